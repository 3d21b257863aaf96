#!/usr/bin/env python3
"""Writes the hearts and gold purchase screens and their art:
  resources/Prefabs_v2/Popup/Add Heart/Heart Shop        the heart shop: three packs for gold and a free heart
  resources/Prefabs_v2/Popup/Add Heart/HeartAdded        the hearts just bought
  resources/Prefabs_v2/Popup/Not Enough/*                not enough gold, gold stars or hearts
  resources/Prefabs_v2/Popup/Item Purchase Confirm/Purchase (Item)   buying a booster for gold
  resources/Prefabs_v2/Popup/Item/Big Item-1..4          the boosters drawn large on their glow
  resources/Animators/Shop-Glow.json, Purchase (Item).json
  resources/Art/Shop/*.svg    the shop's backdrop, heart packs, tags, badges, glow and icons
Labels the code fills have no text here; every other text comes from the
localisation table, and every key used must be there in all four languages.
Run with --check to verify the files are current."""
import json
import math
import os
import re
import sys

from make_board_templates import write_files
from make_item_templates import KINDS, RAMP, badge_svg, shadow, star
from make_popup_templates import CREAM, button, sprite, text
from svg_kit import INK, INKED, LINE, lg, n, stroke_pair, svg

ART = "Shop/"
HEART_SHOP = "Prefabs_v2/Popup/Add Heart/"
NOT_ENOUGH = "Prefabs_v2/Popup/Not Enough/"
LANGUAGES = ("EN", "KO", "JA", "TH")
ON_COLOUR = {"bold": True, "outline": True, "outlineColor": INK}  # cream on buttons, ribbons, wood and tags
BUTTON_H = 104        # every button here is at least a thumb high
RIBBON_H = 110        # the ribbon's natural height; its title sits 11 above the middle


def filled(name, pos, size, font, depth, colour=INK, extra=None, lines=1):
    """A label the code fills: no localisation key, no text."""
    label = {"type": "Label", "size": list(size), "fontSize": font, "color": colour, "wrap": lines > 1,
             "maxLines": lines, "depth": depth}
    label.update(extra or {})
    return {"name": name, "position": list(pos), "components": [label]}


def group(name, pos, children, active=True, components=None):
    node = {"name": name, "position": list(pos), "components": components or [], "children": children}
    if not active:
        node["active"] = False
    return node


def pop_in(delay, duration=0.4, start=0.0):
    return {"type": "TweenScale", "from": [start, start, 1], "to": [1, 1, 1], "delay": delay, "duration": duration,
            "ease": "BackOut", "ignoreTimeScale": True}


def twinkle(delay):
    return {"type": "TweenScale", "from": [0.6, 0.6, 1], "to": [1.1, 1.1, 1], "delay": delay, "duration": 0.7,
            "ease": "InOutQuad", "style": "PingPong", "ignoreTimeScale": True}


def spinning_glow(name, size, depth, pos=(0, 0)):
    glow = sprite(name, ART + "Glow", (size, size), depth, pos)
    glow["components"].append({"type": "Animator", "controller": "Animators/Shop-Glow"})
    return glow


def tag(name, image, pos, size, depth, key=None, font=22):
    """A small rounded tag (bonus, best value, free) with its text."""
    node = sprite(name, image, size, depth, pos, {"border": [36, 36, 0, 0]})
    label = (text("Label", key, (0, 3), (size[0] - 28, size[1] - 8), font, depth + 1, 1, CREAM, ON_COLOUR) if key
             else filled("Label", (0, 3), (size[0] - 28, size[1] - 8), font, depth + 1, CREAM, ON_COLOUR))
    node["children"] = [label]
    return node


def timer(pos, width, depth=12):
    """The refill line on a wooden plate: a heart with a clock, "Next heart
    in" and below it the time the code fills (as "[b]07:59[/b]")."""
    icon_x = -width / 2 + 52
    text_l, text_r = icon_x + 44, width / 2 - 24
    text_x, text_w = (text_l + text_r) / 2, text_r - text_l
    plate = sprite("Timer", "UI/Panel_Wood", (width, 92), depth, pos, {"border": 32})
    plate["children"] = [
        sprite("Heart", "UI/Icon_Heart", (64, 64), depth + 1, (icon_x - 4, 6)),
        sprite("Clock", ART + "Icon-Clock", (44, 44), depth + 2, (icon_x + 20, -14)),
        text("Label", "Shop.NextHeart", (text_x, 20), (text_w, 34), 24, depth + 1, 1, CREAM, ON_COLOUR),
        filled("Time", (text_x, -15), (text_w, 44), 36, depth + 1, RAMP["gold"][1], ON_COLOUR),
    ]
    return plate


def window(name, components, size, children, title, close_hook=None, backdrop=None, y=0):
    """A popup: a parchment window (centred at y) under a ribbon with its
    title and a close button on its corner, fading and springing in; a
    full-screen one has its backdrop behind."""
    w, h = size
    ribbon = sprite("Ribbon", ART + "Ribbon-Red", (440, RIBBON_H), 12, (0, y + h / 2 + 2), {"border": [90, 90, 0, 0]})
    ribbon["children"] = [title]
    body = [sprite("Frame", "UI/Panel_Parchment", size, 10, (0, y), {"border": 48}), ribbon]
    if close_hook:
        close = button("Close", (w / 2 - 22, y + h / 2 - 22), "UI/Button_Close", (88, 88), border=0, depth=16,
                       hook=close_hook)
        close["components"][1]["size"] = [BUTTON_H, BUTTON_H]  # the kit's cross, with a thumb-sized tap area
        body.append(close)
    body += children
    root = {
        "name": name,
        "components": components + [
            {"type": "Panel", "alpha": 0},
            {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2, "ignoreTimeScale": True},
        ],
        "children": [],
    }
    if backdrop:
        root["children"].append(backdrop)
    root["children"].append({
        "name": "Window",
        "scale": [0.85, 0.85, 1],
        "components": [{"type": "TweenScale", "from": [0.85, 0.85, 1], "to": [1, 1, 1], "duration": 0.3,
                        "ease": "BackOut", "ignoreTimeScale": True}],
        "children": body,
    })
    return root


def title_text(key):
    return text("Title", key, (0, 11), (300, 56), 36, 13, 1, CREAM, ON_COLOUR)


def labelled_button(name, pos, image, size, key, hook, icon=None, icon_size=60, font=34):
    """A bar button with its word, and an icon on its left when given."""
    node = button(name, pos, image, size, hook=hook)
    w = size[0]
    if icon:
        icon_x = -w / 2 + 24 + icon_size / 2
        text_l = icon_x + icon_size / 2 + 6
        node["children"] = [
            sprite("Icon", icon, (icon_size, icon_size), 15, (icon_x, 5)),
            text("Label", key, ((text_l + w / 2 - 18) / 2, 5), (w / 2 - 18 - text_l, 60), font, 15, 1, CREAM,
                 ON_COLOUR),
        ]
    else:
        node["children"] = [text("Label", key, (0, 5), (w - 36, 60), font, 15, 1, CREAM, ON_COLOUR)]
    return node


# ---------------------------------------------------------------- heart shop
SHOP_W, SHOP_H, SHOP_Y = 660, 760, 70    # the parchment window of the heart shop
ROW_W, ROW_H = 590, 170                  # a pack's card
PACKS = [  # name, hearts art and drawn size, hook text, whether it has a bonus badge, row centre
    ("Pack 1", "Hearts-1", (138, 120), "Heart-1", False, 200),
    ("Pack 3", "Hearts-3", (160, 122), "Heart-4", True, 10),
    ("Pack 5", "Hearts-5", (176, 130), "Heart-9", True, -180),
]
# The free heart stands apart, under the window on the shop's wall, so the
# window looks whole while no video is ready and the code hides it.
FREE_Y, FREE_H = -420, 130


def pack_row(name, art, art_size, hook_text, bonus, y, best):
    row = sprite(name, "UI/List_Row", (ROW_W, ROW_H), 11, (0, y), {"border": 32})
    buy = button("Buy", (170, -4), "UI/Button_Gold", (210, BUTTON_H), depth=14, hook="OnClickGoldHeart",
                 hook_text=hook_text)
    buy["children"] = [
        sprite("Coin", "UI/Icon_Gold", (56, 56), 15, (-54, 5)),
        filled("Price", (22, 5), (112, 56), 40, 15, CREAM, ON_COLOUR),
    ]
    row["children"] = [
        sprite("Hearts", ART + art, art_size, 12, (-192, 2)),
        filled("Amount", (-36, 26 if bonus else 0), (150, 64), 50, 13, RAMP["red"][3],
               {"bold": True, "outline": True, "outlineColor": CREAM}),
        buy,
    ]
    if bonus:
        row["children"].append(tag("Bonus", ART + "Tag-Red", (-36, -36), (176, 50), 13))
    if best:
        row["children"].append(tag("Best", ART + "Tag-Green", (170, ROW_H / 2 + 2), (188, 48), 17, "Shop.BestValue", 21))
    return row


def free_row():
    w, h = ROW_W, FREE_H
    row = button("Free Heart", (0, FREE_Y), "UI/Button_Blue", (w, h), hook="OnClickFreeHeart")
    row["children"] = [
        sprite("Icon", ART + "Icon-Video", (92, 92), 15, (-w / 2 + 70, 5)),
        text("Label", "Shop.FreeHeart", (-6, 5), (300, h - 30), 27, 15, 2, CREAM,
             dict(ON_COLOUR, lineSpacing=0.95)),
        tag("Free", ART + "Tag-Gold", (w / 2 - 82, 5), (128, 56), 15, "Shop.Free", 26),
    ]
    return row


def heart_shop():
    fields = {"type": "LumoUIHeartShop", "uiLabelChargeTime": "Window/Timer/Time", "goFreeHeart": "Window/Free Heart"}
    for name, *_ in PACKS:
        k = name.split()[1]
        fields["uiLabelBuyHeart" + k] = "Window/%s/Amount" % name
        fields["uiLabelHeart%sGoldQty" % k] = "Window/%s/Buy/Price" % name
        if k != "1":
            fields["uiLabelHeart%sBounusGold" % k] = "Window/%s/Bonus/Label" % name
    rows = [pack_row(name, art, size, hook, bonus, y, name == "Pack 5") for name, art, size, hook, bonus, y in PACKS]
    children = [timer((0, 355), 470)] + rows + [free_row()]
    return window("Heart Shop", [fields], (SHOP_W, SHOP_H), children, title_text("Hearts"), "OnClickClose",
                  sprite("Backdrop", ART + "Backdrop", (1000, 1800), 1), SHOP_Y)


# ---------------------------------------------------------------- heart added
ADDED = (560, 600)


def heart_added():
    heart = group("Heart", (0, 80), [
        group("Beat", (0, 0), [sprite("Sprite", ART + "Hearts-1", (196, 170), 14)],
              components=[{"type": "TweenScale", "from": [1, 1, 1], "to": [1.06, 1.06, 1], "delay": 0.7,
                           "duration": 0.45, "ease": "InOutQuad", "style": "PingPong", "ignoreTimeScale": True}]),
    ], components=[pop_in(0.12, 0.5)])
    heart["scale"] = [0, 0, 1]
    amount = filled("Amount", (104, 6), (160, 80), 64, 16, CREAM, ON_COLOUR)
    amount["scale"] = [0, 0, 1]
    amount["components"].append(pop_in(0.45, 0.35))
    sparkles = []
    for i, (x, y, s) in enumerate(((-128, 176, 44), (132, 196, 56), (-150, 20, 36), (150, -4, 40))):
        sp = sprite("Sparkle %d" % (i + 1), ART + "Sparkle", (s, s), 15, (x, y))
        sp["components"].append(twinkle(0.2 * i))
        sparkles.append(sp)
    children = [spinning_glow("Glow", 360, 11, (0, 84)), heart] + sparkles + [
        amount,
        filled("Desc", (0, -112), (480, 84), 34, 13, INK, {"bold": True}, lines=2),
        labelled_button("OK", (0, -214), "UI/Button_Green", (260, BUTTON_H), "OK", "OnClickOK"),
    ]
    return window("HeartAdded", [{"type": "LumoUIHeartAdded", "uiLabelAmount": "Window/Amount",
                                  "uiDesc": "Window/Desc"}], ADDED, children, title_text("Shop.ThankYou"))


# ---------------------------------------------------------------- not enough
NOT_ENOUGH_SIZE = (580, 580)
HEART_SIZE = (580, 690)


def warning_icon(image, y, size=150):
    """The missing thing on a soft glow with a red "!" badge."""
    return group("Icon", (0, y), [
        sprite("Glow", ART + "Glow", (270, 270), 11, extra={"color": "#ffffffb0"}),
        sprite("Sprite", image, (size, size), 12),
        sprite("Alert", ART + "Badge-Alert", (64, 64), 13, (size / 2 - 12, size / 2 - 18)),
    ], components=[pop_in(0.1, 0.4, 0.6)])


def not_enough(name, component, image, title_key, key):
    h = NOT_ENOUGH_SIZE[1]
    children = [
        warning_icon(image, 118),
        text("Text", key, (0, -50), (490, 124), 30, 12, 3, INK, {"bold": True}),
        labelled_button("OK", (0, -h / 2 + 92), "UI/Button_Green", (260, BUTTON_H), "OK", "OnClickOK"),
    ]
    return window(name, [{"type": component}], NOT_ENOUGH_SIZE, children, title_text(title_key), "OnClose")


def not_enough_heart():
    h = HEART_SIZE[1]
    children = [
        warning_icon(ART + "Heart-Empty", 180, 156),
        group("In Game", (0, 30), [text("Text", "NotEnough.InGame", (0, 0), (490, 110), 30, 12, 3, INK,
                                        {"bold": True})]),
        group("In Worldmap", (0, 30), [text("Text", "NotEnough.InWorldmap", (0, 0), (490, 110), 30, 12, 3, INK,
                                            {"bold": True})], active=False),
        timer((0, -96), 420),
        labelled_button("Get Hearts", (0, -h / 2 + 94), "UI/Button_Gold", (340, BUTTON_H), "Shop.GetHearts",
                        "OnClickOK", "UI/Icon_Heart", 64),
    ]
    root = {"type": "LumoUIPopupNotEnoughHeart", "uiLabelChargeTime": "Window/Timer/Time",
            "inGame": "Window/In Game", "inWorldmap": "Window/In Worldmap"}
    return window("Not Enough Heart", [root], HEART_SIZE, children, title_text("NotEnough.HeartTitle"), "OnClose")


# ---------------------------------------------------------------- booster purchase
BUY_SIZE = (600, 720)
ITEM_Y = 176
INFO_Y = -62
ACTION_Y = -BUY_SIZE[1] / 2 + 96


def buy_item():
    buy = button("Buy", (0, ACTION_Y), "UI/Button_Gold", (360, BUTTON_H + 4), hook="OnClickBuy")
    buy["children"] = [
        text("Label", "BuyItem.Buy", (-72, 5), (170, 60), 36, 15, 1, CREAM, ON_COLOUR),
        sprite("Divider", ART + "Divider", (6, 64), 15, (18, 5)),
        sprite("Coin", "UI/Icon_Gold", (54, 54), 15, (58, 5)),
        filled("Price", (122, 5), (84, 56), 38, 15, CREAM, ON_COLOUR),
    ]
    desc = group("Desc", (0, INFO_Y), [
        sprite("Plate", "UI/Panel_Inset", (520, 170), 11, extra={"border": 28}),
        filled("Text", (2, -2), (430, 140), 30, 12, INK, {"lineSpacing": 1.05}, lines=3),
    ])
    got = group("Got", (0, INFO_Y), [
        sprite("Check", "UI/Toggle_Check", (72, 72), 12, (0, 50)),
        filled("Text", (0, -30), (500, 100), 32, 12, RAMP["green"][4], {"bold": True}, lines=2),
    ], active=False)
    ok = group("OK", (0, ACTION_Y), [
        labelled_button("Button", (0, 0), "UI/Button_Green", (260, BUTTON_H), "OK", "OnClickOK"),
    ], active=False)
    burst = sprite("Burst", "Fx/Fx-Burst", (320, 320), 18, (0, ITEM_Y), {"color": "#ffffff00"})
    sparkles = []
    for i, (x, y, s) in enumerate(((-118, 70, 46), (124, 96, 56), (-100, -58, 34), (112, -50, 40))):
        sp = sprite("Sparkle %d" % (i + 1), ART + "Sparkle", (s, s), 19, (x, y))
        sp["components"].append(twinkle(0.15 * i))
        sparkles.append(sp)
    sparkles = group("Sparkles", (0, ITEM_Y), sparkles, active=False)
    children = [
        sprite("Stand", "UI/Shadow_Soft", (200, 44), 11, (0, ITEM_Y - 86)),
        group("Item Pos", (0, ITEM_Y), []),
        burst, sparkles, desc, got, buy, ok,
    ]
    fields = {"type": "LumoUIPopupBuyItem", "animator": ".", "goItemPos": "Window/Item Pos",
              "uiLabelPrice": "Window/Buy/Price", "uiLabelName": "Window/Ribbon/Title",
              "uiLabelDesc": "Window/Desc/Text", "uiLabelGotMsg": "Window/Got/Text"}
    title = filled("Title", (0, 11), (300, 56), 36, 13, CREAM, ON_COLOUR)
    return window("Purchase (Item)", [fields, {"type": "Animator", "controller": "Animators/Purchase (Item)"}],
                  BUY_SIZE, children, title, "OnClickClose")


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def buy_item_animator():
    """Before "Purchased" the offer shows (description, buy button); after
    it the booster jumps and bounces in a golden burst and the got message
    and OK pop in where they were."""
    y = ITEM_Y
    shown = lambda path, on: track("Window/" + path, "active", [[0, on]])
    end = 1.0
    return {
        "parameters": [{"name": "Purchased", "type": "trigger"}],
        "clips": {
            "Offer": {"length": 0.1, "tracks": [shown("Buy", True), shown("Desc", True), shown("Got", False),
                                                shown("OK", False), shown("Sparkles", False)]},
            "Purchased": {"length": end, "tracks": [
                shown("Buy", False), shown("Desc", False), shown("Got", True), shown("OK", True),
                track("Window/Sparkles", "active", [[0, False], [0.4, True]]),
                track("Window/Sparkles", "scale", [[0.4, [0.3, 0.3, 1]], [0.6, [1.1, 1.1, 1]], [0.7, [1, 1, 1]]]),
                track("Window/Item Pos", "position", [[0, [0, y]], [0.22, [0, y + 46]], [0.42, [0, y]],
                                                      [0.54, [0, y + 10]], [0.64, [0, y]]]),
                track("Window/Item Pos", "scale", [[0, [1, 1, 1]], [0.08, [1.18, 0.84, 1]], [0.22, [0.9, 1.14, 1]],
                                                   [0.42, [1.2, 0.82, 1]], [0.54, [0.96, 1.05, 1]],
                                                   [0.64, [1.04, 0.97, 1]], [0.76, [1, 1, 1]]]),
                track("Window/Burst", "alpha", [[0, 0], [0.38, 0], [0.46, 1], [end, 0]]),
                track("Window/Burst", "scale", [[0.38, [0.4, 0.4, 1]], [end, [1.5, 1.5, 1]]]),
                track("Window/Got", "scale", [[0, [0.5, 0.5, 1]], [0.3, [0.5, 0.5, 1]], [0.45, [1.1, 1.1, 1]],
                                              [0.55, [1, 1, 1]]]),
                track("Window/OK", "scale", [[0, [0, 0, 1]], [0.45, [0, 0, 1]], [0.6, [1.1, 1.1, 1]],
                                             [0.7, [1, 1, 1]]]),
            ]},
        },
        "states": [{"name": "Offer", "clip": "Offer"}, {"name": "Purchased", "clip": "Purchased"}],
        "entry": "Offer",
        "transitions": [{"from": "Offer", "to": "Purchased", "conditions": [{"param": "Purchased"}]}],
    }


def glow_animator():
    spin = 18.0
    return {
        "parameters": [],
        "clips": {"Spin": {"length": spin, "loop": True, "idle": True, "tracks": [track("", "rotation", [[0, 0], [spin, -360]])]}},
        "states": [{"name": "Spin", "clip": "Spin"}],
        "entry": "Spin",
        "transitions": [],
    }


BIG_ITEMS = {1: "Hammer", 2: "Summon", 3: "Sleep", 4: "Sword"}


def big_item(k):
    """A booster drawn large (about 180 units) on its spinning glow; the
    purchase popup puts it at its item anchor."""
    assert BIG_ITEMS[k] in KINDS
    return {"name": "Big Item-%d" % k, "children": [
        spinning_glow("Glow", 300, 16),
        sprite("Icon", "ItemBar/Booster-%s" % BIG_ITEMS[k], (184, 184), 17),
    ]}


# ------------------------------------------------------------------- art
HEART = ("M48 84C30 71 10 56 10 35C10 22 20 13 31 13C39 13 45 18 48 25"
         "C51 18 57 13 65 13C76 13 86 22 86 35C86 56 66 71 48 84Z")  # the kit's heart, in a 96 box
HEART_W = 76  # its width in that box


def heart(cx, cy, width, rot=0, fill="url(#h)", shade=True, gloss=True):
    """The kit's heart at a centre, width and tilt; its outline stays 4 units."""
    s = width / HEART_W
    body = '<path d="%s" fill="%s"/>' % (HEART, fill)
    if shade:
        body += ('<path d="M81 44C78 59 65 70 50 79" fill="none" stroke="%s" stroke-width="7" opacity=".45"/>'
                 % RAMP["red"][3])
    body += '<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (HEART, INK, n(LINE / s))
    if gloss:
        body += ('<ellipse cx="28" cy="31" rx="9" ry="5.5" fill="%s" opacity=".8" transform="rotate(-35 28 31)"/>'
                 '<circle cx="40" cy="24" r="2.6" fill="%s" opacity=".8"/>' % (CREAM, CREAM))
    return '<g transform="translate(%s %s) rotate(%s) scale(%s) translate(-48 -48.5)">%s</g>' % (
        n(cx), n(cy), n(rot), n(s), body)


def sparkle(cx, cy, r):
    g = RAMP["gold"]
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (star(cx, cy, r), CREAM, g[3])


def heart_defs():
    r = RAMP["red"]
    return lg("h", r[1], r[2], True)


def hearts_svg(w, h, hearts, sparks, floor):
    body = shadow(w / 2, h - 8, floor, 6) + "".join(heart(*p) for p in hearts) + "".join(sparkle(*s) for s in sparks)
    return svg(w, h, body, heart_defs())


def hearts_1_svg():
    # One plump heart with a sparkle.
    return hearts_svg(150, 130, [(75, 64, 112)], [(128, 20, 11)], 44)


def hearts_3_svg():
    # Three hearts: two tilted behind, one in front.
    return hearts_svg(176, 134, [(50, 56, 80, -16), (126, 56, 80, 16), (88, 72, 104)],
                      [(158, 16, 10), (16, 22, 7)], 70)


def hearts_5_svg():
    # A heap of five: three behind, two in front, and sparkles.
    return hearts_svg(190, 140, [(38, 50, 66, -20), (95, 38, 72), (152, 50, 66, 20), (64, 84, 88, -8),
                                 (126, 84, 88, 8)],
                      [(174, 18, 11), (14, 26, 8), (96, 8, 7)], 84)


def heart_empty_svg():
    # An empty heart: a grey socket recessed like the kit's insets, with a
    # crack down its middle.
    g = RAMP["grey"]
    defs = lg("e", g[1], g[0]) + lg("b", g[3], g[2])
    s = 136 / HEART_W
    face = '<path d="%s" fill="url(#e)" transform="translate(52 48) scale(.82) translate(-48 -48.5)"/>' % HEART
    crack = "M48 25L43 37L52 45L44 57L50 66"
    body = (shadow(80, 144, 50, 6)
            + '<g transform="translate(80 76) scale(%s) translate(-48 -48.5)">' % n(s)
            + '<path d="%s" fill="url(#b)"/>' % HEART
            + face
            + '<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (crack, g[3], n(3.5 / s))
            + '<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (HEART, INK, n(LINE / s))
            + '</g>')
    return svg(160, 150, body, defs)


def glow_svg():
    # Soft golden rays round a warm core, fading to nothing at the rim: no
    # outline, drawn behind things that were just won.
    g = RAMP["gold"]
    c, rays = 160, 12
    wedges = []
    for i in range(rays):
        a = math.radians(i * 360 / rays)
        da = math.radians(7.5)
        p1 = (c + 160 * math.cos(a - da), c + 160 * math.sin(a - da))
        p2 = (c + 160 * math.cos(a + da), c + 160 * math.sin(a + da))
        wedges.append("M%d %dL%s %sL%s %sZ" % (c, c, n(p1[0]), n(p1[1]), n(p2[0]), n(p2[1])))
    defs = ('<radialGradient id="core"><stop offset="0" stop-color="%s" stop-opacity=".95"/>'
            '<stop offset=".35" stop-color="%s" stop-opacity=".6"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</radialGradient>' % (g[0], g[1], g[1])
            + '<radialGradient id="ray" cx="160" cy="160" r="160" gradientUnits="userSpaceOnUse">'
            '<stop offset=".15" stop-color="%s" stop-opacity=".9"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</radialGradient>' % (g[1], g[1]))
    body = ('<path d="%s" fill="url(#ray)"/>' % "".join(wedges)
            + '<circle cx="160" cy="160" r="120" fill="url(#core)"/>')
    return svg(320, 320, body, defs)


def sparkle_svg():
    return svg(48, 48, sparkle(24, 24, 21) + '<circle cx="24" cy="24" r="3" fill="%s"/>' % RAMP["gold"][1])


def clock_svg():
    # A little alarm clock: sky-blue case on two bells, cream face, ink hands.
    b, r = RAMP["blue"], RAMP["red"]
    defs = lg("c", b[1], b[2], True)
    body = ('<path d="M18 56L13 61M46 56L51 61" stroke="%s" stroke-width="5"/>' % INK
            + '<circle cx="15" cy="13" r="9" fill="%s" stroke="%s" stroke-width="3"/>' % (r[2], INK)
            + '<circle cx="49" cy="13" r="9" fill="%s" stroke="%s" stroke-width="3"/>' % (r[2], INK)
            + '<circle cx="32" cy="35" r="26" fill="url(#c)"%s/>' % INKED
            + '<circle cx="32" cy="36" r="18.5" fill="%s" stroke="%s" stroke-width="2.5"/>' % (CREAM, b[3])
            + '<path d="M32 36L32 25M32 36L40 40" fill="none" stroke="%s" stroke-width="3.5"/>' % INK
            + '<circle cx="32" cy="36" r="2.5" fill="%s"/>' % INK
            + '<path d="M13 28A20 20 0 0 1 24 14" fill="none" stroke="%s" stroke-width="3" opacity=".8"/>' % b[0])
    return svg(64, 64, body, defs)


def alert_svg():
    # The kit's red round badge with a cream "!" (drawn, not written).
    mark = stroke_pair("M32 15L32 31", CREAM, 7) + '<circle cx="32" cy="42" r="4.5" fill="%s"%s/>' % (
        CREAM, ' stroke="%s" stroke-width="3"' % INK)
    return badge_svg("red", False).replace("</svg>", mark + "</svg>")


def video_svg():
    # A little screen with a play mark and a heart on its corner: a video
    # gives a heart.
    b = RAMP["blue"]
    defs = lg("s", b[1], b[2]) + heart_defs()
    body = (shadow(46, 90, 32, 5)
            + '<path d="M30 80L24 88M62 80L68 88" stroke="%s" stroke-width="5"/>' % INK
            + '<rect x="6" y="12" width="80" height="68" rx="14" fill="%s"%s/>' % (b[3], INKED)
            + '<rect x="8" y="14" width="76" height="58" rx="12" fill="url(#s)"/>'
            + '<rect x="16" y="21" width="60" height="44" rx="7" fill="%s" stroke="%s" stroke-width="3"/>'
            % (b[4], INK)
            + '<path d="M22 25H56" stroke="%s" stroke-width="3" opacity=".35"/>' % b[1]
            + '<path d="M40 32L58 43L40 54Z" fill="%s" stroke="%s" stroke-width="3"/>' % (CREAM, INK)
            + '<path d="M20 17H70" stroke="%s" stroke-width="3" opacity=".7"/>' % b[0]
            + heart(76, 70, 34, 10, gloss=False, shade=False))
    return svg(96, 96, body, defs)


def tag_svg(ramp):
    # A raised pill tag: a 6-unit lip, a gloss band; slices at 36 left and right.
    c = RAMP[ramp]
    defs = lg("f", c[1], c[2])
    body = ('<rect x="2" y="2" width="196" height="52" rx="24" fill="%s"%s/>' % (c[3], INKED)
            + '<rect x="4" y="4" width="192" height="42" rx="21" fill="url(#f)"/>'
            + '<path d="M26 12H174" stroke="%s" stroke-width="4" opacity=".65"/>' % c[0]
            + '<circle cx="17" cy="15" r="3" fill="%s" opacity=".85"/>' % CREAM)
    return svg(200, 56, body, defs)


def divider_svg():
    # A groove between a button's word and its price.
    g = RAMP["gold"]
    return svg(6, 64, '<path d="M2 4V60" stroke="%s" stroke-width="2.5"/><path d="M4.5 6V62" stroke="%s" '
               'stroke-width="1.5" opacity=".8"/>' % (g[3], g[0]))


def recoloured(path, src, dst):
    """An image of the kit in another of its ramps (tone for tone)."""
    with open(path, encoding="utf-8") as f:
        image = f.read()
    table = dict(zip(RAMP[src], RAMP[dst]))
    return re.sub(r"#[0-9a-f]{6}", lambda m: table.get(m.group(0), m.group(0)), image)


def backdrop_svg():
    # The shop's wall behind the window: a warm wall with soft rays and faint
    # hearts and coins, a red-and-cream awning at the top and the wooden
    # counter at the bottom. A background: no outlines. 1000x1800, so it
    # covers taller and wider screens than the 720x1280 design area.
    w, h = 1000, 1800
    r, wd, cr, g = RAMP["red"], RAMP["wood"], RAMP["cream"], RAMP["gold"]
    cx, cy = 500, 820
    rays = []
    for i in range(20):
        a = math.radians(i * 18)
        da = math.radians(4.5)
        rays.append("M%d %dL%s %sL%s %sZ" % (cx, cy, n(cx + 1300 * math.cos(a - da)), n(cy + 1300 * math.sin(a - da)),
                                             n(cx + 1300 * math.cos(a + da)), n(cy + 1300 * math.sin(a + da))))
    defs = ('<linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fbd9c8"/>'
            '<stop offset=".55" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (cr[1], cr[2])
            + '<radialGradient id="ray" cx="%d" cy="%d" r="900" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="%s" stop-opacity=".7"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</radialGradient>' % (cx, cy, CREAM, CREAM)
            + lg("top", wd[1], wd[2]) + lg("front", wd[2], wd[3])
            + '<linearGradient id="under" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s" '
            'stop-opacity=".22"/><stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>' % (INK, INK))
    deco = ""
    for i, (x, y, s, kind) in enumerate(((120, 520, 60, "h"), (880, 600, 48, "c"), (90, 900, 44, "c"),
                                         (910, 960, 64, "h"), (160, 1260, 52, "h"), (850, 1320, 40, "c"),
                                         (520, 470, 36, "h"), (300, 1400, 34, "c"), (700, 1420, 46, "h"))):
        if kind == "h":
            sc = s / HEART_W
            deco += ('<path d="%s" fill="%s" opacity=".22" transform="translate(%d %d) rotate(%d) scale(%s) '
                     'translate(-48 -48.5)"/>' % (HEART, r[1], x, y, (-1) ** i * 14, n(sc)))
        else:
            deco += ('<circle cx="%d" cy="%d" r="%s" fill="%s" opacity=".28"/>'
                     '<circle cx="%d" cy="%d" r="%s" fill="none" stroke="%s" stroke-width="4" opacity=".3"/>'
                     % (x, y, n(s / 2), g[1], x, y, n(s / 2 - 7), g[3]))
    # The awning: ten stripes ending in scallops, a darker band at its hem.
    stripe_w, hem = 100, 330
    awning = '<rect x="0" y="%d" width="%d" height="90" fill="url(#under)"/>' % (hem + 40, w)
    for i in range(10):
        x = i * stripe_w
        face, dark = (r[2], r[3]) if i % 2 == 0 else (cr[0], cr[3])
        d = "M%d 0H%dV%dA50 50 0 0 1 %d %dZ" % (x, x + stripe_w, hem, x, hem)
        awning += '<path d="%s" fill="%s"/>' % (d, face)
        awning += ('<path d="M%d %dA50 50 0 0 0 %d %d" fill="none" stroke="%s" stroke-width="14" opacity=".55"/>'
                   % (x + 7, hem, x + stripe_w - 7, hem, dark))
    awning += '<rect x="0" y="0" width="%d" height="54" fill="%s"/>' % (w, wd[3])
    awning += '<rect x="0" y="54" width="%d" height="10" fill="%s" opacity=".5"/>' % (w, wd[4])
    awning += '<path d="M0 24H%d" stroke="%s" stroke-width="5" opacity=".5"/>' % (w, wd[1])
    # The counter: a lighter top board, then planks.
    top = 1470
    counter = ('<rect x="0" y="%d" width="%d" height="24" fill="%s" opacity=".25"/>' % (top - 24, w, INK)
               + '<rect x="0" y="%d" width="%d" height="46" fill="url(#top)"/>' % (top, w)
               + '<path d="M0 %dH%d" stroke="%s" stroke-width="5" opacity=".7"/>' % (top + 8, w, wd[0])
               + '<rect x="0" y="%d" width="%d" height="%d" fill="url(#front)"/>' % (top + 46, w, h - top - 46)
               + '<rect x="0" y="%d" width="%d" height="10" fill="%s" opacity=".6"/>' % (top + 46, w, wd[4]))
    for x in range(125, w, 250):
        counter += '<path d="M%d %dV%d" stroke="%s" stroke-width="5" opacity=".6"/>' % (x, top + 56, h, wd[4])
        counter += '<circle cx="%d" cy="%d" r="5" fill="%s" opacity=".8"/>' % (x - 20, top + 82, wd[0])
    body = ('<rect width="%d" height="%d" fill="url(#wall)"/>' % (w, h)
            + '<path d="%s" fill="url(#ray)"/>' % "".join(rays)
            + deco + awning + counter)
    return svg(w, h, body, defs)


# ------------------------------------------------------------------- texts

def keys_used(node, found):
    if isinstance(node, dict):
        if node.get("type") == "Localize":
            found.add(node["key"])
        for v in node.values():
            keys_used(v, found)
    elif isinstance(node, list):
        for v in node:
            keys_used(v, found)
    return found


def missing_texts(templates, root):
    """The keys the templates use that the localisation table lacks in a language."""
    with open(os.path.join(root, "Localization", "Text.json"), encoding="utf-8") as f:
        table = json.load(f)
    used = set()
    for data in templates.values():
        keys_used(data, used)
    used.update(("Heart added", "BONUS {0}%"))  # texts the code formats into the labels
    return sorted("%s (%s)" % (k, lang) for k in used for lang in LANGUAGES if not table.get(k, {}).get(lang))


def resources_root(argv):
    rest = [a for a in argv if a != "--check"]
    return rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def files(root):
    templates = {
        HEART_SHOP + "Heart Shop.json": heart_shop(),
        HEART_SHOP + "HeartAdded.json": heart_added(),
        NOT_ENOUGH + "Not Enough Gold.json":
            not_enough("Not Enough Gold", "LumoUIPopupNotEnoughGold", "UI/Icon_Gold", "NotEnough.GoldTitle",
                       "NotEnough.Gold"),
        NOT_ENOUGH + "Not Enough GoldStar.json":
            not_enough("Not Enough GoldStar", "LumoUIPopupNotEnoughGoldStar", "UI/Icon_Star",
                       "NotEnough.GoldStarTitle", "NotEnough.GoldStar"),
        NOT_ENOUGH + "Not Enough Heart.json": not_enough_heart(),
        "Prefabs_v2/Popup/Item Purchase Confirm/Purchase (Item).json": buy_item(),
        "Animators/Purchase (Item).json": buy_item_animator(),
        "Animators/Shop-Glow.json": glow_animator(),
    }
    for k in BIG_ITEMS:
        templates["Prefabs_v2/Popup/Item/Big Item-%d.json" % k] = big_item(k)
    missing = missing_texts(templates, root)
    if missing:
        raise SystemExit("missing in Localization/Text.json: " + ", ".join(missing))
    out = {rel: json.dumps(data, ensure_ascii=False, indent=2) + "\n" for rel, data in templates.items()}
    art = {
        "Backdrop": backdrop_svg(), "Hearts-1": hearts_1_svg(), "Hearts-3": hearts_3_svg(),
        "Hearts-5": hearts_5_svg(), "Heart-Empty": heart_empty_svg(), "Glow": glow_svg(), "Sparkle": sparkle_svg(),
        "Icon-Clock": clock_svg(), "Icon-Video": video_svg(), "Badge-Alert": alert_svg(), "Divider": divider_svg(),
        "Tag-Red": tag_svg("red"), "Tag-Green": tag_svg("green"), "Tag-Gold": tag_svg("gold"),
        "Ribbon-Red": recoloured(os.path.join(root, "Art", "UI", "Ribbon.svg"), "green", "red"),
    }
    for name, image in art.items():
        out["Art/" + ART + name + ".svg"] = image
    return out


def main(argv):
    return write_files(files(os.path.normpath(resources_root(argv))), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
