#!/usr/bin/env python3
"""Writes the title screen, the loading screens and the world map's popups:
  resources/Scenes/Intro.json                         the title: the opening picture (first run), the
                                                      knight and princess before the king's castle, and
                                                      the cat's castle fallen after the boss; Start,
                                                      language and quit on each
  resources/Scenes/Loading.json, Loading (Boss).json  the knight dozing under his oak, and the storm over
                                                      the cat's castle; a progress bar and its line
  resources/Prefabs_v2/Loading/ServerConnect (Fail)   the server could not be reached: Retry
  resources/Prefabs_v2/Popup/Start Level/Start        a level's start: land or sea, its stars, two
                                                      boosters and Go
  resources/Prefabs_v2/Popup/Locked Stage/Stage Locked (Prefab)   the door keeper's gate: pay with gold
                                                      stars or gold
  resources/Prefabs_v2/Popup/WorldMap/WorldMap(List)  the seven worlds in a scrolling list, with the
                                                      knight's pin and the story so far
  resources/Prefabs_v2/Popup/WorldMap/WorldPosition (Knight), WorldMap(History)   their parts
  resources/Animators/Intro-*.json, Start Level.json, Stage Locked.json
The art comes from tools/art/make_flow_art.py. Labels the code fills have no
text here; every other text comes from the localisation table, and the
script stops if a key it uses is missing there in one of the four languages.
Usage: tools/content/make_flow_templates.py [--check] [RESOURCES_DIR]"""
import os
import sys

from make_board_templates import dumps, tidy, write_files
from make_result_templates import (OUTLINED, SHADOW, STAR_TIMES, action_button, art, check_texts, close_button,
                                   fireworks, node, pop, standing, sway, title_word, track, twinkles,
                                   word)
from make_popup_templates import CREAM, sprite
from svg_kit import INK

POPUP = "Prefabs_v2/Popup/"
INTRO, LOADING, FLOW = "Intro/", "Loading/", "Popup/"
BUTTON_H = 112          # popup buttons: a thumb's size and more
SKY = (1000, 1800)      # backdrops overscan every phone's shape
LAND = (1000, 1300)     # the land images; their horizon is 300 below their top
HORIZON_Y = 40          # where the land's horizon sits on the design screen
LAND_Y = HORIZON_Y + 300 - LAND[1] / 2


def filled(name, pos, size, font, depth, colour=INK, lines=1, **style):
    """A label the code fills: no key, no text."""
    label = {"type": "Label", "size": list(size), "fontSize": font, "color": colour, "wrap": lines > 1,
             "maxLines": lines, "depth": depth}
    label.update(style)
    return node(name, pos, components=[label])


def drift(start, by, duration):
    """A slow drift to and fro (clouds on the wind); it never jumps."""
    x, y = start
    return {"type": "TweenPosition", "from": [x - by / 2, y], "to": [x + by / 2, y], "duration": duration,
            "style": "PingPong", "idle": True, "ease": "InOutQuad", "ignoreTimeScale": True}


def frames(name, images, size, depth, pos=(0, 0), fps=2.0, flip=False):
    c = {"type": "Sprite", "image": images[0], "size": list(size), "depth": depth}
    if flip:
        c["flipX"] = True
    comps = [c]
    if len(images) > 1:
        comps.append({"type": "SpriteAnimation", "frames": list(images), "framesPerSecond": fps, "loop": True, "idle": True})
    return node(name, pos, components=comps)


def dim(depth=1, alpha="73"):
    """A full-screen veil under a full-screen popup; it also takes the taps
    that miss the window."""
    d = art("Dim", FLOW + "Dim", SKY, depth, colour="#ffffff" + alpha)
    d["components"].append({"type": "BoxCollider2D", "size": list(SKY)})
    return d


def hidden(obj):
    obj["active"] = False
    return obj


def faded(name, components, children):
    return node(name, components=list(components) + [
        {"type": "Panel", "alpha": 0},
        {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2, "ignoreTimeScale": True}], children=children)


def spring(children, pos=(0, 0)):
    w = node("Window", pos, components=[{"type": "TweenScale", "from": [0.85, 0.85, 1], "to": [1, 1, 1],
                                         "duration": 0.3, "ease": "BackOut", "ignoreTimeScale": True}],
             children=children)
    w["scale"] = [0.85, 0.85, 1]
    return w


def window_parts(size, title, close_hook, ribbon="Ribbon-Red", depth=10):
    """The parchment window, its ribbon with the title (a label node) and the
    close button on its top right corner."""
    w, h = size
    top = h / 2
    parts = [
        art("Shadow", SHADOW, (w, 70), depth - 1, (0, -top - 6)),
        sprite("Frame", "UI/Panel_Parchment", size, depth, extra={"border": 48}),
        node("Title", (0, top + 8), children=[
            sprite("Ribbon", "Result/" + ribbon, (540, 135), depth + 6, extra={"border": [100, 100, 0, 0]}),
            title,
        ]),
    ]
    if close_hook:
        parts.append(close_button((w / 2 - 34, top - 30), close_hook, depth + 8))
    return parts


def ribbon_title(key, depth=17):
    return title_word("Label", key, (0, 17), (380, 62), 40, depth)


# =============================================================== Start Level

START_SIZE = (630, 880)
PICTURE = (520, 250)
PICTURE_Y = 228
START_STARS = [((-150, 28), 108, 12), ((0, 48), 132, 0), ((150, 28), 108, -12)]
ITEMS_Y = -170
GO_Y = -356


def rider(pos, scale):
    """The knight on his pony, trotting (the clear screen's rider, smaller)."""
    trot = node("Trot", components=[sway((0, 4), 1 / 6)], children=[
        art("Knight", "Character/Knight-Idle-1", (150, 150), 22, (-8, 90)),
        node("Pony", (0, 55), components=[
            {"type": "Sprite", "image": "Result/Pony-1", "size": [220, 150], "depth": 23},
            {"type": "SpriteAnimation", "frames": ["Result/Pony-1", "Result/Pony-2"], "framesPerSecond": 6,
             "loop": True, "idle": True}]),
    ])
    r = node("Rider", pos, components=[sway((40, 0), 3.2, pos=pos)], children=[trot])
    r["scale"] = [scale, scale, 1]
    return r


def boat(pos, scale):
    b = node("Boat", pos, children=[node("Bob", components=[
        {"type": "Animator", "controller": "Animators/Result-Bob"}], children=[
        art("Sail", "Result/Boat-Sail", (240, 150), 22, (6, 96)),
        art("Knight", "Character/Knight-Idle-1", (140, 140), 23, (-20, 70)),
        art("Hull", "Result/Boat-Hull", (240, 80), 24, (0, 4)),
    ])])
    b["scale"] = [scale, scale, 1]
    return b


def start_picture():
    """The picture under its frame, clipped to the frame's opening: the land
    with the rider, or the sea with the boat (the code shows one)."""
    w, h = PICTURE
    clip = {"type": "Panel", "clip": True, "clipSize": [w - 8, h - 8]}
    land = node("Land", children=[art("Picture", FLOW + "Start-Land", PICTURE, 20),
                                  rider((-60, -88), 0.6)])
    sea = node("Sea", active=False, children=[
        art("Picture", FLOW + "Start-Sea", PICTURE, 20),
        boat((10, -78), 0.66),
        node("Waves", (0, -110), components=[
            {"type": "Sprite", "image": "Result/Sea-Front", "size": [1100, 90], "depth": 25, "color": "#ffffffd0"},
            sway((50, 0), 2.6, pos=(0, -110))]),
    ])
    return node("Picture", (0, PICTURE_Y), children=[
        node("View", components=[clip], children=[land, sea]),
        sprite("Frame", FLOW + "Frame-Picture", (w + 40, h + 40), 30, extra={"border": 44}),
    ])


def start_stars():
    """Three sockets under the picture; the animator's triggers pop in one to
    three stars."""
    kids = []
    for i, ((x, y), size, tilt) in enumerate(START_STARS, 1):
        k = size / 150
        kids.append(node("Star %d" % i, (x, y), rotation=tilt, children=[
            art("Shadow", SHADOW, (size * 0.9, size * 0.25), 31, (0, -size * 0.46)),
            art("Socket", "Result/Star-Socket", (size, size), 32),
            art("Glow", "Result/Star-Glow", (260 * k, 260 * k), 33, colour="#ffffff00"),
            art("Fill", "Result/Star", (size, size), 34, scale=[0, 0, 1]),
            art("Twinkle", "Result/Sparkle", (56 * k, 56 * k), 35, (size * 0.36, size * 0.34), scale=[0, 0, 1]),
        ]))
    return node("Stars", children=kids)


def start_animator():
    """"LevelResult-GS1..3" fill one to three sockets in turn (each star drops
    in turning, bounces to size, its glow flares); the rest stay grey."""
    def star_tracks(i, at):
        p = "Window/Stars/Star %d/" % i
        if at is None:
            return [track(p + "Fill", "scale", [[0, [0, 0, 1]]]), track(p + "Glow", "alpha", [[0, 0]]),
                    track(p + "Twinkle", "scale", [[0, [0, 0, 1]]])]

        def t(d):
            return round(at + d, 3)
        return [
            track(p + "Fill", "scale", [[0, [0, 0, 1]], [t(0), [0, 0, 1]], [t(0.16), [1.3, 1.3, 1]],
                                        [t(0.28), [0.92, 0.92, 1]], [t(0.38), [1.04, 1.04, 1]], [t(0.46), [1, 1, 1]]]),
            track(p + "Fill", "rotation", [[0, -50], [t(0), -50], [t(0.28), 0]]),
            track(p + "Glow", "alpha", [[0, 0], [t(0.1), 0], [t(0.22), 1], [t(0.7), 0.55]]),
            track(p + "Twinkle", "scale", [[0, [0, 0, 1]], [t(0.2), [0, 0, 1]], [t(0.36), [1.2, 1.2, 1]],
                                           [t(0.6), [0, 0, 1]]]),
        ]

    # The popup springs in for 0.3 s; the first star lands after it.
    times = [round(0.3 + t * 0.8, 3) for t in STAR_TIMES]
    clips = {"Empty": {"length": 0.1, "tracks": sum((star_tracks(i, None) for i in (1, 2, 3)), [])}}
    for count in (1, 2, 3):
        tracks = []
        for i in (1, 2, 3):
            tracks += star_tracks(i, times[i - 1] if i <= count else None)
        clips["GS%d" % count] = {"length": round(times[count - 1] + 0.8, 3), "tracks": tracks}
    triggers = ["LevelResult-GS%d" % k for k in (1, 2, 3)]
    return {
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "clips": clips,
        "states": [{"name": "Empty", "clip": "Empty"}] + [{"name": "GS%d" % k, "clip": "GS%d" % k} for k in (1, 2, 3)],
        "entry": "Empty",
        "transitions": [{"from": "Any", "to": "GS%d" % k, "conditions": [{"param": triggers[k - 1]}],
                         "toSelf": False} for k in (1, 2, 3)],
    }


def booster_slot(name, x):
    """The stage's booster widget, as in the stage's item bar, on the world map."""
    return {"template": "Prefabs_v2/HUD(InGame) Puzzle Navi/Item/Item", "name": name, "position": [x, 0],
            "set": {".": {"LumoUIWorldMapStartItem": {"worldMap": True}}}}


def start_level():
    w, h = START_SIZE
    boosters = node("Boosters", (0, ITEMS_Y + 38), children=[
        sprite("Inset", "UI/Panel_Inset", (530, 226), 11, (0, -24), {"border": 28}),
        node("Heading", (0, 70), children=[
            sprite("Plate", "UI/Panel_Wood", (250, 58), 12, extra={"border": 28}),
            word("Label", "Start.Boosters", (0, 2), (220, 44), 28, 13, 1, CREAM, **OUTLINED),
        ]),
    ])
    items = node("Items", (0, ITEMS_Y - 14), children=[booster_slot("Item1", -112), booster_slot("Item2", 112)])
    go = action_button("Go", (0, GO_Y), "UI/Button_Green", (380, BUTTON_H + 12), "OnClickGo", "Start.Go",
                       "UI/Icon_Play", depth=40, icon_size=64, font=44)
    go["components"].append({"type": "TweenScale", "from": [1, 1, 1], "to": [1.04, 1.04, 1], "delay": 0.6,
                             "duration": 0.6, "style": "PingPong", "idle": True, "ease": "InOutQuad", "ignoreTimeScale": True})
    title = filled("Label", (0, 17), (380, 62), 42, 17, CREAM, **OUTLINED)
    window = spring(window_parts(START_SIZE, title, "OnClickClose") + [
        start_picture(), start_stars(), boosters, items, go])
    fields = {"type": "LumoUIWorldMapStart", "animator": ".", "goLand": "Window/Picture/View/Land",
              "goSea": "Window/Picture/View/Sea", "uiTitle": "Window/Title/Label",
              "uiItems": ["Window/Items/Item1", "Window/Items/Item2"], "anchor": "Window"}
    return faded("Start", [fields, {"type": "Animator", "controller": "Animators/Start Level"}], [dim(), window])


# ============================================================ Stage Locked

LOCK_SIZE = (630, 860)


def pay_button(name, x, image, icon, hook):
    b = action_button(name, (x, 0), image, (250, BUTTON_H), hook, depth=40)
    b["children"] = [
        art("Icon", icon, (66, 66), 41, (-64, 6)),
        filled("Price", (28, 5), (130, 60), 42, 41, CREAM, **OUTLINED),
    ]
    return b


def stage_locked():
    w, h = LOCK_SIZE
    picture = node("Picture", (0, 196), children=[
        sprite("Inset", "UI/Panel_Inset", (540, 290), 11, (0, -6), {"border": 28}),
        art("Sky", "Popup/Start-Land", (520, 270), 12, (0, -6)),
        art("Shadow", SHADOW, (420, 50), 13, (0, -120)),
        art("Gate", FLOW + "Gate", (272, 256), 14, (-70, -12)),
        standing("Keeper", ["Terrain/DoorKeeper-Idle-1", "Terrain/DoorKeeper-Idle-2"], 140, 190, 15,
                 feet_y=-128, flip=True),
    ])
    picture["children"][1]["components"][0]["color"] = "#ffffffb0"
    notice = node("Notice", (0, -24), children=[
        sprite("Plate", "Popup/Message-Plate", (540, 136), 12, extra={"border": 60}),
        filled("Text", (0, 2), (470, 100), 28, 13, INK, 3, bold=True, lineSpacing=1.0),
    ])
    pay = node("Pay", (0, -162), children=[
        pay_button("Star", -140, "UI/Button_Blue", "UI/Icon_Star", "OnClickStar"),
        pay_button("Gold", 140, "UI/Button_Gold", "UI/Icon_Gold", "OnClickGold"),
        filled("Star Need", (-140, -84), (240, 44), 28, 13, RAMP_BLUE_DEEP),
        filled("Gold Need", (140, -84), (240, 44), 28, 13, RAMP_WOOD_DARK),
    ])
    ok = action_button("OK", (0, -h / 2 + 82), "UI/Button_Green", (280, BUTTON_H), "OnClickOK", "OK", depth=40,
                       font=40)
    sub = node("Sub Notice", (0, 40), active=False, children=[
        art("Shadow", SHADOW, (500, 60), 60, (0, -58)),
        sprite("Plate", "Popup/Message-Plate", (540, 120), 61, extra={"border": 60}),
        art("Icon Star", "UI/Icon_Star", (76, 76), 62, (-200, 2)),
        art("Icon Gold", "UI/Icon_Gold", (76, 76), 62, (-200, 2), active=False),
        word("Star", "Not enough gold stars", (36, 2), (400, 80), 28, 62, 2, RAMP_RED_DARK, bold=True),
        hidden(word("Gold", "Not enough gold", (36, 2), (400, 80), 28, 62, 2, RAMP_RED_DARK, bold=True)),
    ])
    window = spring(window_parts(LOCK_SIZE, ribbon_title("Lock.Title"), "OnClickClose", "Ribbon-Blue")
                    + [picture, notice, pay, ok, sub])
    fields = {"type": "LumoUIPopupStageLocked", "animator": ".", "uiStarPrice": "Window/Pay/Star/Price",
              "uiGoldPrice": "Window/Pay/Gold/Price", "uiStarNeed": "Window/Pay/Star Need",
              "uiGoldNeed": "Window/Pay/Gold Need", "uiNotice": "Window/Notice/Text"}
    return faded("Stage Locked (Prefab)", [fields, {"type": "Animator", "controller": "Animators/Stage Locked"}],
                 [dim(), window])


RAMP_BLUE_DEEP = "#346a94"
RAMP_WOOD_DARK = "#6b4127"
RAMP_RED_DARK = "#ae3b36"


def stage_locked_animator():
    """The sub-notice: "Star for locked stage" and "Gold for locked stage" pop
    it up over the window with the matching line; it stays until "Close sub
    notice" (OK or the close button) sinks it away."""
    p = "Window/Sub Notice"

    def show(kind):
        star = kind == "Star"
        return {"length": 0.3, "tracks": [
            track(p, "active", [[0, True]]),
            track(p + "/Star", "active", [[0, star]]), track(p + "/Icon Star", "active", [[0, star]]),
            track(p + "/Gold", "active", [[0, not star]]), track(p + "/Icon Gold", "active", [[0, not star]]),
            track(p, "scale", [[0, [0.4, 0.4, 1]], [0.16, [1.08, 1.08, 1]], [0.26, [1, 1, 1]]]),
        ]}
    hide = {"length": 0.2, "tracks": [
        track(p, "scale", [[0, [1, 1, 1]], [0.2, [0.6, 0.6, 1]]]),
        track(p, "active", [[0, True], [0.2, False]]),
    ]}
    idle = {"length": 0.1, "tracks": [track(p, "active", [[0, False]])]}
    triggers = ["Star for locked stage", "Gold for locked stage", "Close sub notice"]
    return {
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "clips": {"Hidden": idle, "Star": show("Star"), "Gold": show("Gold"), "Close": hide},
        "states": [{"name": n_, "clip": n_} for n_ in ("Hidden", "Star", "Gold", "Close")],
        "entry": "Hidden",
        "transitions": [
            {"from": "Any", "to": "Star", "conditions": [{"param": triggers[0]}]},
            {"from": "Any", "to": "Gold", "conditions": [{"param": triggers[1]}]},
            {"from": "Star", "to": "Close", "conditions": [{"param": triggers[2]}]},
            {"from": "Gold", "to": "Close", "conditions": [{"param": triggers[2]}]},
            {"from": "Close", "to": "Hidden", "exitTime": 1.0},
            # A close with nothing shown is spent here, so it cannot close the next notice at once.
            {"from": "Hidden", "to": "Hidden", "conditions": [{"param": triggers[2]}]},
        ],
    }


# ============================================================ the world list

WORLDS = 7
LIST_SIZE = (640, 1010)
VIEW = (590, 836)
ROW = (560, 172)


def world_row(k):
    """A world's card: its picture, number and name, a Go button, the
    knight's anchor (the sixth child) and the history list under it."""
    w, h = ROW
    go = action_button("Go", (w / 2 - 66, -4), "UI/Button_Round_Green", (104, 104), "OpenWorld", depth=24)
    go["components"][0]["border"] = 0
    go["components"][1]["size"] = [120, 120]
    go["components"][2]["hookText"] = str(k)
    go["children"] = [art("Icon", "UI/Icon_Play", (60, 60), 25, (2, 5))]
    number = node("Number", (-w / 2 + 40, h / 2 - 30), children=[
        art("Badge", "UI/Icon_Star", (68, 68), 24),
        node("Label", (0, -3), components=[{"type": "Label", "text": str(k), "size": [50, 40], "fontSize": 28,
                                            "bold": True, "color": CREAM, "outline": True, "outlineColor": INK,
                                            "maxLines": 1, "depth": 25}]),
    ])
    return node("World %d" % k, children=[
        sprite("Card", "UI/List_Row", ROW, 20, extra={"border": 32}),
        art("Picture", FLOW + "World-%d" % k, (180, 126), 21, (-w / 2 + 110, 4)),
        number,
        word("Name", "World.%d.Name" % k, (40, 4), (236, 90), 28, 22, 2, INK, bold=True, lineSpacing=0.95),
        go,
        node("Knight", (-w / 2 + 180, 52)),
        node("History", (-w / 2 + 40, -h / 2 - 6), components=[{"type": "Table", "columns": 1,
                                                                   "padding": [0, 2]}]),
    ])


def world_list():
    w, h = LIST_SIZE
    rows = [world_row(k) for k in range(1, WORLDS + 1)]
    view = node("List", (0, -30), components=[
        {"type": "Panel", "clip": True, "clipSize": list(VIEW)},
        {"type": "BoxCollider2D", "size": list(VIEW), "depth": 19},
        {"type": "ScrollView", "content": "Window/List/Rows", "movement": "Vertical"},
    ], children=[node("Rows", (-ROW[0] / 2, VIEW[1] / 2), components=[{"type": "Table", "columns": 1,
                                                                           "padding": [0, 9]}], children=rows)])
    # The rows' places as the table lays them out (it puts their left edges on
    # the content's origin), so the first frame shows them there too.
    y = -9
    for r in rows:
        r["position"] = [ROW[0] / 2, y - ROW[1] / 2]
        y -= ROW[1] + 18
    inset = sprite("Inset", "UI/Panel_Inset", (VIEW[0] + 16, VIEW[1] + 16), 11, (0, -30), {"border": 28})
    window = spring(window_parts(LIST_SIZE, ribbon_title("WorldList.Title"), "Close", "Ribbon-Blue")
                    + [inset, view])
    return faded("WorldMap(List)", [{"type": "LumoUIWolrdMap"}], [window])


def knight_marker():
    """The knight's pin on his world's card: it bobs over its anchor."""
    return node("WorldPosition (Knight)", children=[
        art("Shadow", SHADOW, (50, 16), 27, (0, 2)),
        node("Pin", components=[sway((0, 8), 0.7, pos=(0, 0))], children=[
            art("Sprite", FLOW + "Knight-Pin", (76, 95), 28, (0, 46))]),
    ])


def history_entry():
    """One line of the story so far: a star bullet and the text the code fills."""
    return node("WorldMap(History)", components=[
        {"type": "Label", "size": [470, 84], "fontSize": 21, "color": INK, "wrap": True, "maxLines": 3,
         "align": "Left", "depth": 22, "lineSpacing": 0.95}], children=[art("Bullet", FLOW + "Bullet", (24, 24), 22, (-250, 26))])


# ========================================================= connection failed

def connect_failed():
    size = (580, 560)
    children = window_parts(size, ribbon_title("Network error"), None, "Ribbon-Blue") + [
        node("Icon", (0, 104), components=[pop(0.1, 0.4, 0.6)], children=[
            art("Glow", "Result/Star-Glow", (260, 260), 11, colour="#ffffff90"),
            art("Sprite", FLOW + "Icon-Offline", (192, 168), 12)]),
        word("Text", "Connect.Fail", (0, -46), (500, 110), 28, 12, 3, INK, bold=True),
        action_button("Retry", (0, -186), "UI/Button_Green", (340, BUTTON_H), "OnClickRetry", "Retry",
                      "Result/Icon-Retry", depth=40, font=36),
    ]
    return faded("ServerConnect (Fail)", [{"type": "LumoUIPopupConnectFailed"}], [dim(), spring(children)])


# =================================================================== the title

LOGO = (730, 430)
LOGO_Y = 420
START_Y = -452
FEET_Y = -300


def logo(scale=0.84, y=LOGO_Y, depth=40):
    w, h = LOGO
    return node("Logo", (0, y), children=[
        node("Float", components=[sway((0, 10), 1.6)], children=[
            art("Sprite", INTRO + "Logo", (w * scale, h * scale), depth)]),
        *twinkles([(-250, 110, 40, 0.1), (280, 40, 34, 0.6), (-290, -90, 28, 1.0), (150, 150, 30, 1.3)], depth + 1),
    ])


def start_button():
    b = action_button("Start", (0, START_Y), "UI/Button_Green", (440, 140), "OnClickStart", "Intro.Start",
                      depth=60, font=54)
    b["components"] = [c for c in b["components"] if c["type"] != "LumoUIPlaySound"]
    b["components"][2]["target"] = "."
    label = b["children"][0]["components"][0]
    label["size"] = [380, 80]
    b["children"][0]["position"] = [0, 7]
    pulse = node("Pulse", children=[b], components=[
        {"type": "TweenScale", "from": [1, 1, 1], "to": [1.05, 1.05, 1], "duration": 0.7, "delay": 0.5,
         "style": "PingPong", "idle": True, "ease": "InOutQuad", "ignoreTimeScale": True}])
    return pulse


def corner_button(name, side, icon, hook, icon_size=68):
    """A round wooden button in a bottom corner of the screen."""
    x = 76 if side == "BottomLeft" else -76
    b = node(name, components=[
        {"type": "Sprite", "image": "UI/Button_Round_Wood", "size": [104, 104], "depth": 60},
        {"type": "BoxCollider2D", "size": [120, 120]},
        {"type": "Button", "target": ".", "hook": hook, "clickSound": ""},
        {"type": "Anchor", "side": side, "offset": [x, 86]},
    ], children=[art("Icon", icon, (icon_size, icon_size), 61, (0, 2.5))])
    return b


def buttons():
    return [start_button(),
            corner_button("Language", "BottomLeft", "UI/Icon_Language", "OnSetLang"),
            corner_button("Quit", "BottomRight", INTRO + "Icon-Exit", "OnClickExit")]


def sky(image, clouds, depth=1):
    kids = [art("Sky", INTRO + image, SKY, depth)]
    for i, (cloud, x, y, w, speed) in enumerate(clouds, 1):
        h = w * 170 / 400
        c = art("Cloud %d" % i, INTRO + cloud, (w, h), depth + 1, (x, y))
        c["components"].append(drift((x, y), 160, speed))
        kids.append(c)
    return node("Sky", children=kids)


def hero(name, images, x, size, depth, flip=False, fps=2.0):
    """A character standing with his feet on the title's ground, with a
    "Hop" node between for the animator."""
    h = size
    cy = h * (66 / 74 - 0.5)
    return node(name, (x, FEET_Y), children=[
        node("Hop", children=[frames("Sprite", images, (size, size), depth, (0, cy), fps, flip)])])


def heroes_animator():
    """"StartIntro_FB(LogOut)": the knight and the princess hop for joy, then
    stand again."""
    hop = [[0, [0, 0]], [0.15, [0, 46]], [0.3, [0, 0]], [0.45, [0, 30]], [0.6, [0, 0]]]
    later = [[0, [0, 0]], [0.1, [0, 0]], [0.25, [0, 40]], [0.4, [0, 0]], [0.55, [0, 26]], [0.7, [0, 0]]]
    return {
        "parameters": [{"name": "StartIntro_FB(LogOut)", "type": "trigger"}],
        "clips": {"Idle": {"length": 1, "loop": True, "tracks": []},
                  "Hop": {"length": 0.8, "tracks": [track("Knight/Hop", "position", hop),
                                                    track("Princess/Hop", "position", later)]}},
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Hop", "clip": "Hop"}],
        "entry": "Idle",
        "transitions": [{"from": "Any", "to": "Hop", "conditions": [{"param": "StartIntro_FB(LogOut)"}]},
                        {"from": "Hop", "to": "Idle", "exitTime": 1.0}],
    }


def title_animator():
    """The logo drops in from above the screen and bounces to rest, on entry
    and again on "ExitGame_Show"."""
    y = LOGO_Y
    keys = [[0, [0, y + 700]], [0.45, [0, y - 24]], [0.6, [0, y + 10]], [0.72, [0, y]]]
    return {
        "parameters": [{"name": "ExitGame_Show", "type": "trigger"}],
        "clips": {"Show": {"length": 0.8, "tracks": [track("Logo", "position", keys),
                                                     track("Logo", "rotation", [[0, -8], [0.45, 3], [0.72, 0]])]}},
        "states": [{"name": "Show", "clip": "Show"}],
        "entry": "Show",
        "transitions": [{"from": "Any", "to": "Show", "conditions": [{"param": "ExitGame_Show"}]}],
    }


def land(image, depth=3):
    return art("Land", INTRO + image, LAND, depth, (0, LAND_Y))


def podium(depth, width=470):
    return art("Podium", "Result/Podium", (width, width * 114 / 340), depth, (0, FEET_Y - 10))


CASTLE_BASE_Y = -36   # the castle stands on the first hill, below the logo


def castle(image, size, depth=4):
    w, h = size
    return art("Castle", INTRO + image, size, depth, (0, CASTLE_BASE_Y + h / 2))


def step_opening():
    """The first run: dawn over the kingdom, the cat's castle dark on the far
    mountain under its storm, and the knight with his pony setting out."""
    return node("Step-0", active=False, children=[
        sky("Sky-Dawn", [("Cloud-1", -220, 520, 360, 90), ("Cloud-2", 260, 330, 260, 70)]),
        land("Land-Dawn"),
        podium(8, 500),
        frames("Pony", ["Result/Pony-1"], (230, 157), 9, (120, FEET_Y + 70)),
        hero("Knight", ["Character/Knight-Idle-1", "Character/Knight-Idle-2"], -110, 270, 10),
        logo(),
    ] + buttons())


def step_title(fallen):
    """The title: the king's castle on the hill with the knight and the
    princess before it, or after the boss the cat's castle fallen under a
    rainbow, with confetti and fireworks."""
    clouds = [("Cloud-1", -240, 540, 360, 80), ("Cloud-2", 250, 300, 280, 60), ("Cloud-2", -80, 170, 200, 100)]
    kids = [sky("Sky-Day", clouds)]
    if fallen:
        kids.append(art("Rainbow", INTRO + "Rainbow", (1000, 520), 2, (0, HORIZON_Y + 190)))
    kids.append(land("Land-Day"))
    if fallen:
        kids.append(castle("Castle-Cat-Fallen", (360, 347)))
        kids += fireworks([(-250, 260, 200, "#ffd65cff", 0), (260, 200, 180, "#f296b7ff", 0.6),
                           (-240, -40, 150, "#a8dcf2ff", 1.1)], 5)
        kids.append(node("Confetti", components=[sway((0, -18), 3.2)], children=[
            art("Confetti 1", "Result/Confetti-1", (1000, 1000), 6, (0, 160))]))
        knight_art, princess_art = ["Character/Knight-Win"], ["Character/Princess-Idle-1", "Character/Princess-Idle-2"]
    else:
        kids.append(castle("Castle-King", (340, 316)))
        knight_art = ["Character/Knight-Idle-1", "Character/Knight-Idle-2"]
        princess_art = ["Character/Princess-Idle-1", "Character/Princess-Idle-2"]
    kids.append(podium(8))
    kids.append(node("Animation", components=[{"type": "Animator", "controller": "Animators/Intro-Heroes"}],
                     children=[hero("Knight", knight_art, -110, 250, 10),
                               hero("Princess", princess_art, 110, 250, 10)]))
    kids.append(node("Quit Game", components=[{"type": "Animator", "controller": "Animators/Intro-Title"}],
                     children=[logo()]))
    return node("Step-3" if fallen else "Step-2", active=not fallen, children=kids + buttons())


def version_label():
    return node("Version", components=[
        {"type": "Label", "size": [300, 32], "fontSize": 20, "bold": True, "color": CREAM, "outline": True,
         "outlineColor": INK, "maxLines": 1, "depth": 60},
        {"type": "Anchor", "side": "Bottom", "offset": [0, 26]}])


def blur_root():
    return node("Blur UI Root", components=[{"type": "UiBackdrop", "backdrop": "Blur", "layer": "Panel (Blur UI)"}],
                children=[
                    node("Blur", active=False, components=[{"type": "BackgroundBlur", "depth": 899, "passes": 3,
                                                            "dim": "#1a102066"}]),
                    node("Panel (Blur UI)", components=[{"type": "Panel", "depth": 900}])])


def intro_scene():
    steps = ["UI Root/Step-%d" % i for i in range(4)]
    root = node("SceneIntro", components=[{"type": "LumoSceneIntro", "goStep": steps, "appVer": "UI Root/Version"},
                                          {"type": "LumoBuildCheck"}],
                children=[node("UI Root", children=[step_opening(), node("Step-1", active=False), step_title(False),
                                                    step_title(True), version_label()])])
    return {"objects": [root, blur_root()]}


# ================================================================ loading

BAR_Y = -520


def loading_board(depth=60):
    """A wooden sign low on the screen with the line the code writes and the
    progress bar."""
    return [
        sprite("Board", "UI/Panel_Wood", (580, 156), depth, (0, BAR_Y + 40), {"border": 32}),
        filled("Message", (0, BAR_Y + 70), (520, 44), 28, depth + 1, CREAM, **OUTLINED),
        node("Bar", (0, BAR_Y + 10), components=[
            {"type": "Sprite", "image": "UI/Bar_Back", "size": [500, 44], "border": 20, "depth": depth + 1},
            {"type": "ProgressBar", "foreground": "UI Root/Bar/Fill", "text": "None"},
        ], children=[node("Fill", components=[{"type": "Sprite", "image": "UI/Bar_Fill_Gold", "size": [500, 44],
                                                 "border": 20, "fillAmount": 0, "depth": depth + 2}])]),
    ]


def loading_scene(boss):
    if boss:
        picture = [
            art("Sky", INTRO + "Sky-Storm", SKY, 1),
            node("Clouds", children=[
                art("Cloud 1", INTRO + "Cloud-Storm", (560, 238), 2, (-230, 470)),
                art("Cloud 2", INTRO + "Cloud-Storm", (440, 187), 2, (260, 370))]),
            art("Crag", LOADING + "Crag", (1000, 700), 3, (0, -480)),
            art("Aura", "Result/Star-Glow", (760, 760), 3, (0, 60), colour="#c060b0a0"),
            art("Castle", INTRO + "Castle-Cat", (500, 482), 4, (0, 45)),
            flash("Lightning 1", (250, 250), (150, 315), 0.0, 5),
            flash("Lightning 2", (-280, 180), (110, 231), 1.7, 5, flip=True),
            node("Rain", components=[{"type": "TweenPosition", "from": [0, 450], "to": [-120, -450], "duration": 1.2,
                                      "style": "Loop", "idle": True, "ease": "Linear", "ignoreTimeScale": True}], children=[
                art("Rain 1", LOADING + "Rain", (1000, 900), 6, (0, 0)),
                art("Rain 2", LOADING + "Rain", (1000, 900), 6, (0, 900))]),
            bat("Bat 1", (-220, 220), 96, 0.0),
            bat("Bat 2", (190, 520), 70, 0.4),
            bat("Bat 3", (-40, 330), 56, 0.9),
        ]
    else:
        picture = [
            sky("Sky-Gold", [("Cloud-1", -240, 520, 340, 90), ("Cloud-2", 240, 300, 260, 70)]),
            land("Land-Day"),
            art("Oak", LOADING + "Oak", (560, 640), 4, (-130, -60)),
            art("Knight", LOADING + "Knight-Rest", (200, 200), 6, (-100, -290)),
            node("Snore", (-16, -150), components=[sway((8, 14), 1.4, pos=(-16, -150))], children=[
                art("Zz", LOADING + "Zz", (72, 72), 7)]),
            frames("Pony", ["Result/Pony-1"], (220, 150), 6, (190, -312), flip=True),
            *twinkles([(-260, 60, 30, 0), (60, 120, 24, 0.5), (230, -60, 26, 1.0), (-40, -20, 20, 1.4)], 8),
        ]
    ui = [node("Picture", children=picture), logo(0.7, 440)]
    ui += loading_board()
    ui.append(node("Popup", components=[{"type": "Panel", "depth": 300}]))
    root = node("SceneLoading", components=[{"type": "LumoSceneLoading", "uiProgress": "UI Root/Bar",
                                              "goPopup": "UI Root/Popup", "loadingMsg": "UI Root/Message"}],
                children=[node("UI Root", children=ui)])
    return {"objects": [root, blur_root()]}


def flash(name, pos, size, delay, depth, flip=False):
    """A bolt that flashes now and then: it shows for a blink each lap."""
    f = art(name, LOADING + "Lightning", size, depth, pos, colour="#ffffff00")
    if flip:
        f["components"][0]["flipX"] = True
    f["components"].append({"type": "TweenAlpha", "from": 4, "to": -30, "duration": 3.4, "delay": delay,
                            "style": "Loop", "idle": True, "ease": "OutCubic", "ignoreTimeScale": True})
    return f


def bat(name, pos, width, delay):
    b = art(name, LOADING + "Bat", (width, width * 60 / 96), 7, pos)
    b["components"].append(sway((30, 18), 1.3, delay, pos))
    return b


# ==================================================================== files

def templates():
    return {
        POPUP + "Start Level/Start.json": start_level(),
        POPUP + "Locked Stage/Stage Locked (Prefab).json": stage_locked(),
        POPUP + "WorldMap/WorldMap(List).json": world_list(),
        POPUP + "WorldMap/WorldPosition (Knight).json": knight_marker(),
        POPUP + "WorldMap/WorldMap(History).json": history_entry(),
        "Prefabs_v2/Loading/ServerConnect (Fail).json": connect_failed(),
        "Scenes/Intro.json": intro_scene(),
        "Scenes/Loading.json": loading_scene(False),
        "Scenes/Loading (Boss).json": loading_scene(True),
    }


def animators():
    return {"Animators/Start Level.json": start_animator(), "Animators/Stage Locked.json": stage_locked_animator(),
            "Animators/Intro-Heroes.json": heroes_animator(), "Animators/Intro-Title.json": title_animator()}


# Texts the code writes into labels here; they must be in the table too.
CODE_TEXTS = ["Level {0}", "Lockstage mgs", "Loading", "Loading-3", "Loading-InGame-1", "Loading-InGame-2"]


def main(argv):
    root = next((a for a in argv if a != "--check"), None)
    table = os.path.join(root or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"),
                         "Localization", "Text.json")
    data = dict(templates())
    probe = dict(data)
    probe["texts the code uses"] = [{"type": "Localize", "key": k} for k in CODE_TEXTS]
    missing = check_texts(probe, table)
    if missing:
        print("missing from %s: %s" % (table, ", ".join(missing)))
        return 1
    data.update(animators())
    out = {rel: dumps(tidy(value)) + "\n" for rel, value in data.items()}
    return write_files(out, argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
