#!/usr/bin/env python3
"""Writes the in-stage item bar and its art:
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Item/Item        one booster (the world map's start popup reuses it)
  resources/Prefabs_v2/HUD(InGame) Puzzle Navi/Item/Item Slot   the bar under the board: the stage's two boosters
  resources/Art/ItemBar/*.svg   the four boosters (in colour and greyed), the button (owned, none),
                                the count badge, the "+" badge and the chosen ring
Run with --check to verify the files are current."""
import json
import re
import sys

from make_board_templates import write_files
from svg_kit import INK, INKED, lg, n, stroke_pair, svg

CREAM = "#fffdf4"
ITEM = "Prefabs_v2/HUD(InGame) Puzzle Navi/Item/"
ART = "ItemBar/"
# The palette's ramps: gloss, light, mid, dark, deep.
RAMP = {
    "green": ("#c2ea96", "#8fd064", "#5aa844", "#3d8237", "#2c602b"),
    "gold": ("#fff3b8", "#ffd65c", "#f0ad2e", "#c9861c", "#96601a"),
    "blue": ("#e0f4fc", "#a8dcf2", "#6bb8e0", "#468cbd", "#346a94"),
    "red": ("#ffd0bc", "#f58e70", "#dc5744", "#ae3b36", "#7e2d2e"),
    "grey": ("#f2efe9", "#d3cdc4", "#aba49a", "#878076", "#66605a"),
    "wood": ("#e0ad74", "#b47d47", "#8c5a33", "#6b4127", "#4e2f1d"),
    "cream": ("#fffdf4", "#fdf3d8", "#f4e1b5", "#e2c891", "#c4a06a"),
    "steel": ("#ffffff", "#e6ecf1", "#b9c5cf", "#8b98a6", "#66727f"),
    "lilac": ("#efe7ff", "#c3adf5", "#9b7fe0", "#7459c4", "#553f99"),
}

# ---------------------------------------------------------------- layout
BAR_Y = -520     # the bar's centre: under a 10x10 board (its lowest row ends near -385), above the screen's edge
GAP = 240        # between the two buttons' centres
BUTTON = 150     # the button's drawn size
HIT = 184        # the tap area: a thumb's width at phone size
ICON = 100
BADGE = 62
BADGE_AT = (52, 50)
RING = 188
KINDS = ["Hammer", "Summon", "Sleep", "Sword"]


def sprite(name, image, size, depth, pos=(0, 0), extra=None, active=True):
    c = {"type": "Sprite", "image": image, "size": list(size), "depth": depth}
    c.update(extra or {})
    node = {"name": name, "position": list(pos), "components": [c]}
    if not active:
        node["active"] = False
    return node


def label(name, pos, size, font, depth):
    return {"name": name, "position": list(pos),
            "components": [{"type": "Label", "size": list(size), "fontSize": font, "bold": True, "align": "Center",
                            "color": CREAM, "outline": True, "outlineColor": INK, "depth": depth, "maxLines": 1}]}


def item():
    """A round button with the booster's icon, a count badge (or a "+" badge
    with none owned) at its top right and a pulsing ring while chosen. The
    button object takes the taps; pressing shrinks it a little."""
    face_y = 4  # the button art's face sits a little above its middle (the lip is below)
    ring = sprite("Chosen", ART + "Ring-Chosen", (RING, RING), 200, (0, face_y), active=False)
    ring["components"].append({"type": "TweenScale", "from": [1, 1, 1], "to": [1.06, 1.06, 1], "duration": 0.45,
                               "style": "PingPong", "ease": "InOutQuad"})
    button = {
        "name": "Button",
        "components": [{"type": "BoxCollider2D", "size": [HIT, HIT], "depth": 210},
                       {"type": "Button", "hook": "OnClickItem", "pressScale": 0.9},
                       {"type": "LumoUIItem", "parent": "."}],
        "children": [
            sprite("Shadow", "UI/Shadow_Soft", (BUTTON, 40), 199, (0, -BUTTON / 2 + 6)),
            ring,
            sprite("On", ART + "Button-On", (BUTTON, BUTTON), 201),
            sprite("Off", ART + "Button-Off", (BUTTON, BUTTON), 201, active=False),
            sprite("Icon", ART + "Booster-Hammer", (ICON, ICON), 202, (0, face_y)),
            {"name": "Count", "position": list(BADGE_AT),
             "children": [sprite("Badge", ART + "Badge-Count", (BADGE, BADGE), 204),
                          label("Label", (0, 2), (BADGE + 10, 40), 30, 205)]},
            sprite("Add", ART + "Badge-Add", (BADGE, BADGE), 204, BADGE_AT, active=False),
        ],
    }
    return {
        "name": "Item",
        "components": [{"type": "LumoUIWorldMapStartItem", "icon": "Button/Icon", "active": "Button/On",
                        "inactive": "Button/Off", "count": "Button/Count", "amount": "Button/Count/Label",
                        "add": "Button/Add", "chosen": "Button/Chosen", "button": "Button"}],
        "children": [button],
    }


def item_slot():
    names = ["Item1", "Item2"]
    return {
        "name": "Item Slot",
        "position": [0, BAR_Y],
        "components": [{"type": "LumoUIItemSlot", "items": names}],
        "children": [{"template": ITEM + "Item", "name": n, "position": [(i - 0.5) * GAP, 0]}
                     for i, n in enumerate(names)],
    }


# ------------------------------------------------------------------- art



def shadow(cx, cy, rx, ry):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity=".22"/>' % (n(cx), n(cy), n(rx), n(ry), INK)


def hammer_svg():
    # A war hammer leaning right: a steel head with dark bands on a wooden
    # handle with a wrapped grip.
    s, w = RAMP["steel"], RAMP["wood"]
    defs = lg("h", s[1], s[3], True) + lg("b", s[3], s[4], True)
    grip = "".join('<path d="M%s %sL%s %s" stroke="%s" stroke-width="3"/>'
                   % (n(x - 5), n(y - 4), n(x + 5), n(y + 4), w[4])
                   for x, y in ((27, 78), (32, 71), (37, 64)))
    body = (shadow(46, 93, 26, 5)
            + stroke_pair("M24 86L60 36", w[2], 10)
            + '<path d="M24 86L60 36" stroke="%s" stroke-width="3" opacity=".8" transform="translate(-2 -1)"/>' % w[0]
            + grip
            + '<g transform="rotate(36 62 32)">'
            '<rect x="30" y="17" width="64" height="30" rx="6" fill="url(#h)"%s/>' % INKED
            + '<rect x="30" y="17" width="12" height="30" rx="5" fill="url(#b)"%s/>' % INKED
            + '<rect x="82" y="17" width="12" height="30" rx="5" fill="url(#b)"%s/>' % INKED
            + '<rect x="46" y="22" width="32" height="5" rx="2.5" fill="%s" opacity=".85"/>' % s[0]
            + '<circle cx="62" cy="38" r="3" fill="%s"/>' % s[3]
            + '</g>'
            + '<circle cx="46" cy="22" r="3" fill="%s" opacity=".9"/>' % CREAM)
    return svg(100, 100, body, defs)


def summon_svg():
    # A curved calling horn in gold with darker rings, a wooden mouthpiece and
    # the call rising from its bell.
    g, w = RAMP["gold"], RAMP["wood"]
    defs = lg("g", g[1], g[3], True)
    horn = "M16 69Q54 70 62 20L86 44Q64 94 16 79Z"
    rings = ""
    for (x1, y1), (x2, y2) in (((32, 67.5), (37, 80)), ((46, 58), (56, 75.5))):
        rings += '<path d="M%s %sL%s %s" stroke="%s" stroke-width="5" stroke-linecap="butt"/>' % (
            n(x1), n(y1), n(x2), n(y2), w[3])
    body = (shadow(50, 93, 34, 5)
            + '<path d="%s" fill="url(#g)"/>' % horn
            + rings
            + '<path d="M24 70Q50 68 58 34" fill="none" stroke="%s" stroke-width="3.5" opacity=".85"/>' % g[0]
            + '<path d="%s" fill="none"%s/>' % (horn, INKED)
            + '<ellipse cx="74" cy="32" rx="17" ry="8.5" transform="rotate(45 74 32)" fill="%s"%s/>' % (g[3], INKED)
            + '<ellipse cx="75" cy="31" rx="11" ry="4.5" transform="rotate(45 75 31)" fill="%s"/>' % g[4]
            + '<rect x="6" y="68" width="12" height="13" rx="4" fill="%s" stroke="%s" stroke-width="3"/>' % (w[2], INK)
            + '<path d="M84 10Q94 12 96 22" fill="none" stroke="%s" stroke-width="4"/>' % INK
            + '<path d="M88 2Q100 4 98 14" fill="none" stroke="%s" stroke-width="3" opacity=".8"/>' % INK)
    return svg(100, 100, body, defs)


def zed(x, y, size):
    d = "M%s %sL%s %sL%s %sL%s %s" % (n(x), n(y), n(x + size), n(y), n(x), n(y + size), n(x + size), n(y + size))
    return stroke_pair(d, RAMP["lilac"][3], max(3, size / 4))


def sleep_svg():
    # A sleeping pill: a capsule half lilac, half cream, with its "z z".
    li, cr = RAMP["lilac"], RAMP["cream"]
    defs = lg("l", li[1], li[3], True) + lg("c", cr[0], cr[2], True)
    left = "M50 36L30 36A16 16 0 0 0 30 68L50 68Z"
    right = "M50 36L70 36A16 16 0 0 1 70 68L50 68Z"
    body = (shadow(46, 92, 32, 5)
            + '<g transform="rotate(-35 50 56)">'
            + '<rect x="14" y="36" width="72" height="32" rx="16" fill="%s"%s/>' % (INK, INKED)
            + '<path d="%s" fill="url(#l)"/>' % left
            + '<path d="%s" fill="url(#c)"/>' % right
            + '<rect x="14" y="36" width="72" height="32" rx="16" fill="none"%s/>' % INKED
            + '<path d="M50 36L50 68" stroke="%s" stroke-width="3"/>' % INK
            + '<path d="M24 44Q30 41 42 41" fill="none" stroke="%s" stroke-width="4" opacity=".85"/>' % li[0]
            + '<path d="M58 41L72 41" fill="none" stroke="%s" stroke-width="4" opacity=".9"/>' % CREAM
            + '</g>'
            + zed(62, 8, 16) + zed(84, 2, 10))
    return svg(100, 100, body, defs)


def sword_svg():
    # A sword on the diagonal: steel blade with its fuller, a gold guard,
    # a wrapped grip and a gem in the pommel.
    s, g, w, r = RAMP["steel"], RAMP["gold"], RAMP["wood"], RAMP["red"]
    defs = lg("s", s[1], s[3], True) + lg("g", g[1], g[3], True)
    body = (shadow(50, 94, 30, 5)
            + '<g transform="rotate(45 50 50)">'
            + '<path d="M50 2L59 14L59 64L41 64L41 14Z" fill="url(#s)"%s/>' % INKED
            + '<path d="M50 14L50 60" stroke="%s" stroke-width="3"/>' % s[3]
            + '<path d="M45 16L45 58" stroke="%s" stroke-width="2.5" opacity=".9"/>' % s[0]
            + '<rect x="28" y="62" width="44" height="10" rx="5" fill="url(#g)"%s/>' % INKED
            + '<rect x="44" y="72" width="12" height="16" rx="3" fill="%s"%s/>' % (w[3], INKED)
            + '<path d="M44 77L56 75M44 83L56 81" stroke="%s" stroke-width="2.5"/>' % w[1]
            + '<circle cx="50" cy="92" r="6" fill="url(#g)" stroke="%s" stroke-width="3"/>' % INK
            + '<circle cx="50" cy="92" r="2.5" fill="%s"/>' % r[2]
            + '</g>')
    return svg(100, 100, body, defs)


ICONS = {"Hammer": hammer_svg, "Summon": summon_svg, "Sleep": sleep_svg, "Sword": sword_svg}


def greyed(text):
    """The same art in the stone greys: every colour but the ink becomes a
    grey of its own lightness, so the icon reads as not owned."""
    lo, hi = (0x66, 0x60, 0x5a), (0xf2, 0xef, 0xe9)

    def grey(m):
        c = m.group(0).lower()
        if c == INK:
            return c
        rgb = [int(c[i:i + 2], 16) for i in (1, 3, 5)]
        t = (0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]) / 255
        return "#" + "".join("%02x" % round(a + (b - a) * t) for a, b in zip(lo, hi))

    return re.sub(r"#[0-9a-fA-F]{6}", grey, text)


def button_svg(rim, face):
    # A raised round button: a rim on its darker lip and a parchment face
    # where the icon sits, with the gloss band at the top.
    c, f = RAMP[rim], RAMP[face]
    defs = lg("r", c[1], c[2]) + lg("f", f[0], f[2])
    body = ('<circle cx="80" cy="80" r="76" fill="%s"%s/>' % (c[3], INKED)
            + '<circle cx="80" cy="75.5" r="69.5" fill="url(#r)"/>'
            + '<circle cx="80" cy="76" r="56" fill="%s" stroke="%s" stroke-width="3"/>' % (f[3], c[3])
            + '<circle cx="81.5" cy="77.5" r="52" fill="url(#f)"/>'
            + '<path d="M34 54A50 50 0 0 1 80 24" fill="none" stroke="%s" stroke-width="5" opacity=".7"/>' % c[0]
            + '<circle cx="38" cy="44" r="4.5" fill="%s" opacity=".85"/>' % CREAM)
    return svg(160, 160, body, defs)


def badge_svg(ramp, plus):
    c = RAMP[ramp]
    defs = lg("f", c[1], c[2])
    body = ('<circle cx="32" cy="32" r="28" fill="%s"%s/>' % (c[3], INKED)
            + '<circle cx="32" cy="29" r="23.5" fill="url(#f)"/>'
            + '<path d="M17 20A18 18 0 0 1 32 11" fill="none" stroke="%s" stroke-width="4" opacity=".7"/>' % c[0])
    if plus:
        cross = "M32 17L32 41M20 29L44 29"
        body += stroke_pair(cross, CREAM, 7)
    return svg(64, 64, body, defs)


def star(cx, cy, r):
    k = r * 0.32
    return "M%s %sL%s %sL%s %sL%s %sL%s %sL%s %sL%s %sL%s %sZ" % (
        n(cx), n(cy - r), n(cx + k), n(cy - k), n(cx + r), n(cy), n(cx + k), n(cy + k),
        n(cx), n(cy + r), n(cx - k), n(cy + k), n(cx - r), n(cy), n(cx - k), n(cy - k))


def ring_svg():
    # A golden ring around the chosen button, a soft glow and four sparks.
    g = RAMP["gold"]
    defs = ('<radialGradient id="glow"><stop offset=".72" stop-color="%s" stop-opacity="0"/>'
            '<stop offset=".86" stop-color="%s" stop-opacity=".75"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</radialGradient>' % (g[1], g[1], g[1]))
    sparks = "".join('<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (star(x, y, 10), CREAM, g[3])
                     for x, y in ((30, 30), (158, 30), (30, 158), (158, 158)))
    body = ('<circle cx="94" cy="94" r="93" fill="url(#glow)"/>'
            + '<circle cx="94" cy="94" r="80" fill="none" stroke="%s" stroke-width="14"/>' % INK
            + '<circle cx="94" cy="94" r="80" fill="none" stroke="%s" stroke-width="7"/>' % g[1]
            + '<path d="M40 58A66 66 0 0 1 94 14" fill="none" stroke="%s" stroke-width="3" opacity=".9"/>' % g[0]
            + sparks)
    return svg(188, 188, body, defs)


def files():
    out = {ITEM + "Item.json": item(), ITEM + "Item Slot.json": item_slot()}
    text = {rel: json.dumps(data, ensure_ascii=False, indent=2) + "\n" for rel, data in out.items()}
    for kind in KINDS:
        art = ICONS[kind]()
        text["Art/" + ART + "Booster-%s.svg" % kind] = art
        text["Art/" + ART + "Booster-%s-Off.svg" % kind] = greyed(art)
    text["Art/" + ART + "Button-On.svg"] = button_svg("gold", "cream")
    text["Art/" + ART + "Button-Off.svg"] = button_svg("grey", "grey")
    text["Art/" + ART + "Badge-Count.svg"] = badge_svg("red", False)
    text["Art/" + ART + "Badge-Add.svg"] = badge_svg("green", True)
    text["Art/" + ART + "Ring-Chosen.svg"] = ring_svg()
    return text


def main(argv):
    return write_files(files(), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
