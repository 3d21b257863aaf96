#!/usr/bin/env python3
"""Writes the popups built on LumoUIBase and their art:
  resources/Prefabs_v2/Popup/Message/Message (Cancel) UseItem         the booster was given back
  resources/Prefabs_v2/Popup/Message/Message (Disable Item) SleepPill  the monster is already asleep
  resources/Prefabs_v2/Sandbox/Popup (Settings)                        the showcase's settings popup
  resources/Art/Popup/*.svg   the message plate and the two messages' icons
The messages pop up, stay a moment and fade; the fade's end closes them
(the hook "Close"). Texts come from the localisation table.
Run with --check to verify the files are current."""
import json
import math
import sys

from make_board_templates import write_files
from svg_kit import INK, INKED, lg, n, stroke_pair, svg

CREAM = "#fffdf4"
MESSAGE = "Prefabs_v2/Popup/Message/"
ART = "Popup/"
# The palette's ramps: gloss, light, mid, dark, deep.
RAMP = {
    "green": ("#c2ea96", "#8fd064", "#5aa844", "#3d8237", "#2c602b"),
    "gold": ("#fff3b8", "#ffd65c", "#f0ad2e", "#c9861c", "#96601a"),
    "wood": ("#e0ad74", "#b47d47", "#8c5a33", "#6b4127", "#4e2f1d"),
    "cream": ("#fffdf4", "#fdf3d8", "#f4e1b5", "#e2c891", "#c4a06a"),
    "lilac": ("#efe7ff", "#c3adf5", "#9b7fe0", "#7459c4", "#553f99"),
}

# ---------------------------------------------------------------- messages
MESSAGE_Y = 150       # over the board's upper half, clear of the HUD
PLATE = (560, 132)    # drawn size; the art is 9-sliced
PLATE_BORDER = 60
ICON = 96
SHOW_SECONDS = 1.1    # fully shown, then
FADE_SECONDS = 0.4    # the fade: about 1.5 s in all


def sprite(name, image, size, depth, pos=(0, 0), extra=None):
    c = {"type": "Sprite", "image": image, "size": list(size), "depth": depth}
    c.update(extra or {})
    return {"name": name, "position": list(pos), "components": [c]}


def text(name, key, pos, size, font, depth, lines, colour=INK, extra=None):
    label = {"type": "Label", "size": list(size), "fontSize": font, "color": colour, "wrap": lines > 1,
             "maxLines": lines, "depth": depth}
    label.update(extra or {})
    return {"name": name, "position": list(pos), "components": [label, {"type": "Localize", "key": key}]}


def message(name, component, icon, key):
    """A parchment plate with an icon on its left and one or two lines of
    text; it pops in, shows for a moment and fades, then closes itself. It
    has no collider, so taps go through to the board."""
    w, h = PLATE
    icon_x = -w / 2 + 24 + ICON / 2
    text_x = icon_x + ICON / 2 + 12
    text_w = w / 2 - 30 - text_x
    return {
        "name": name,
        "components": [
            {"type": component},
            {"type": "Panel"},
            {"type": "TweenAlpha", "from": 1, "to": 0, "delay": SHOW_SECONDS, "duration": FADE_SECONDS,
             "ease": "InQuad", "ignoreTimeScale": True, "target": ".", "finishedHook": "Close"},
        ],
        "children": [{
            "name": "Window",
            "position": [0, MESSAGE_Y],
            "scale": [0.7, 0.7, 1],
            "components": [{"type": "TweenScale", "from": [0.7, 0.7, 1], "to": [1, 1, 1], "duration": 0.25,
                            "ease": "BackOut", "ignoreTimeScale": True}],
            "children": [
                sprite("Shadow", "UI/Shadow_Soft", (w - 40, 44), 9, (0, -h / 2 + 6)),
                sprite("Plate", ART + "Message-Plate", PLATE, 10, extra={"border": PLATE_BORDER}),
                sprite("Icon", ART + icon, (ICON, ICON), 11, (icon_x, 2)),
                text("Text", key, (text_x + text_w / 2, 2), (text_w, h - 36), 30, 12, 2, extra={"bold": True}),
            ],
        }],
    }


# ------------------------------------------------------------- showcase popup

def button(name, pos, image, size, label_key=None, border=40, depth=14, hook="Close", hook_text=None):
    """A popup button: its click calls the hook on the popup's root (by
    default closing it; hook_text is the text handed to the hook) and plays
    the popup's click cue (the button-sound component), so the toolkit's own
    click is off."""
    press = {"type": "Button", "target": ".", "hook": hook, "clickSound": ""}
    if hook_text is not None:
        press["hookText"] = hook_text
    node = {
        "name": name,
        "position": list(pos),
        "components": [
            {"type": "Sprite", "image": image, "size": list(size), "border": border, "depth": depth},
            {"type": "BoxCollider2D", "size": list(size)},
            press,
            {"type": "LumoUIPlaySound"},
        ],
    }
    if label_key:
        node["children"] = [text("Label", label_key, (0, 5), (size[0] - 30, 60), 34, depth + 1, 1, CREAM,
                                 {"bold": True, "outline": True, "outlineColor": INK})]
    return node


def sandbox_popup():
    """The showcase's settings popup, as the showcase drew it before: a
    parchment window under a ribbon with its title, a greeting in the four
    scripts, a body text, a close button and OK. It fades and springs in."""
    greeting = {"name": "Greeting", "position": [0, 150],
                "components": [{"type": "Label", "text": "Hello! · 안녕하세요! · こんにちは! · สวัสดี!",
                                "size": [540, 50], "fontSize": 28, "bold": True, "color": INK, "maxLines": 1,
                                "depth": 12}]}
    title = text("Title", "Settings", (0, 11), (320, 60), 40, 13, 1, CREAM,
                 {"bold": True, "outline": True, "outlineColor": INK})
    ribbon = sprite("Ribbon", "UI/Ribbon", (470, 110), 12, (0, 270), {"border": [90, 90, 0, 0]})
    ribbon["children"] = [title]
    return {
        "name": "Popup (Settings)",
        "components": [
            {"type": "LumoUISandboxPopup"},
            {"type": "Panel", "alpha": 0},
            {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2, "ignoreTimeScale": True},
        ],
        "children": [{
            "name": "Window",
            "scale": [0.85, 0.85, 1],
            "components": [{"type": "TweenScale", "from": [0.85, 0.85, 1], "to": [1, 1, 1], "duration": 0.3,
                            "ease": "BackOut", "ignoreTimeScale": True}],
            "children": [
                sprite("Frame", "UI/Panel_Parchment", (600, 560), 10, extra={"border": 48}),
                ribbon,
                button("Close", (268, 252), "UI/Button_Close", (88, 88), border=0),
                greeting,
                text("Body", "Sandbox.PopupBody", (0, 20), (520, 190), 26, 12, 6),
                button("OK", (0, -200), "UI/Button_Green", (240, 96), "OK"),
            ],
        }],
    }


# ------------------------------------------------------------------- art



def plate_svg():
    # A parchment plate on a wooden rim: the rim's lip darker at the bottom,
    # the face from 12 units in, a gloss band along the top. Only the
    # straight middle stretches (border 60 on every side).
    w, h = 240, 132
    wd, cr = RAMP["wood"], RAMP["cream"]
    defs = lg("r", wd[1], wd[3]) + lg("f", cr[0], cr[2])
    body = ('<rect x="2" y="2" width="%d" height="%d" rx="40" fill="url(#r)"%s/>' % (w - 4, h - 4, INKED)
            + '<rect x="5" y="%d" width="%d" height="8" rx="4" fill="%s" opacity=".5"/>' % (h - 16, w - 10, wd[4])
            + '<rect x="12" y="11" width="%d" height="%d" rx="30" fill="%s"/>' % (w - 24, h - 26, cr[3])
            + '<rect x="14" y="13" width="%d" height="%d" rx="28" fill="url(#f)"/>' % (w - 28, h - 32)
            + '<rect x="12" y="11" width="%d" height="%d" rx="30" fill="none" stroke="%s" stroke-width="3"/>'
            % (w - 24, h - 26, INK)
            + '<path d="M44 22H%d" stroke="%s" stroke-width="5" opacity=".8"/>' % (w - 44, CREAM)
            + '<path d="M28 8H%d" stroke="%s" stroke-width="3" opacity=".6"/>' % (w - 28, wd[0]))
    return svg(w, h, body, defs)


def returned_svg():
    # A gold star token with a green arrow curling back round it from the
    # right to the top left: the booster comes back.
    g, gr = RAMP["gold"], RAMP["green"]
    defs = lg("g", g[1], g[3], True)
    star = []
    for i in range(10):
        r = 17 if i % 2 == 0 else 7.5
        a = -math.pi / 2 + i * math.pi / 5
        star.append("%s %s" % (n(44 + r * math.cos(a)), n(52 + r * math.sin(a))))
    arc = "M80 54A34 34 0 1 1 36 20"
    head = "M26 8L42 19L28 32"
    body = ('<ellipse cx="46" cy="90" rx="30" ry="5" fill="%s" opacity=".22"/>' % INK
            + '<circle cx="44" cy="52" r="26" fill="url(#g)"%s/>' % INKED
            + '<circle cx="44" cy="52" r="19" fill="none" stroke="%s" stroke-width="3"/>' % g[3]
            + '<path d="M%sZ" fill="%s" stroke="%s" stroke-width="2.5"/>' % ("L".join(star), CREAM, g[4])
            + '<path d="M28 38A22 22 0 0 1 40 31" fill="none" stroke="%s" stroke-width="3.5" opacity=".9"/>' % g[0]
            + stroke_pair(arc, gr[2], 8)
            + stroke_pair(head, gr[2], 8)
            + '<path d="M78 46A30 30 0 0 0 70 30" fill="none" stroke="%s" stroke-width="3" opacity=".85"/>' % gr[0])
    return svg(96, 96, body, defs)


def zed(x, y, size, colour):
    d = "M%s %sL%s %sL%s %sL%s %s" % (n(x), n(y), n(x + size), n(y), n(x), n(y + size), n(x + size), n(y + size))
    return stroke_pair(d, colour, max(3, size / 4))


def asleep_svg():
    # A lilac crescent moon with a sleeping eye and its "Z z": the monster is
    # already asleep.
    li = RAMP["lilac"]
    defs = lg("m", li[1], li[3], True)
    moon = "M58 14A34 34 0 1 0 82 68A28 28 0 1 1 58 14Z"
    body = ('<ellipse cx="46" cy="90" rx="30" ry="5" fill="%s" opacity=".22"/>' % INK
            + '<path d="%s" fill="url(#m)"%s/>' % (moon, INKED)
            + '<path d="M22 44A30 30 0 0 1 40 22" fill="none" stroke="%s" stroke-width="4" opacity=".85"/>' % li[0]
            + '<path d="M30 56Q38 63 46 56" fill="none" stroke="%s" stroke-width="4"/>' % INK
            + '<circle cx="30" cy="70" r="4" fill="#f58e70" opacity=".7"/>'
            + zed(64, 30, 18, CREAM) + zed(80, 12, 11, CREAM))
    return svg(96, 96, body, defs)


def files():
    out = {
        MESSAGE + "Message (Cancel) UseItem.json":
            message("Message (Cancel) UseItem", "LumoUIPopupItemCancle", "Icon-Returned", "Message.ItemCancel"),
        MESSAGE + "Message (Disable Item) SleepPill.json":
            message("Message (Disable Item) SleepPill", "LumoUIPopupSleepPillDisable", "Icon-Asleep",
                    "Message.SleepPillDisable"),
        "Prefabs_v2/Sandbox/Popup (Settings).json": sandbox_popup(),
    }
    text_files = {rel: json.dumps(data, ensure_ascii=False, indent=2) + "\n" for rel, data in out.items()}
    text_files["Art/" + ART + "Message-Plate.svg"] = plate_svg()
    text_files["Art/" + ART + "Icon-Returned.svg"] = returned_svg()
    text_files["Art/" + ART + "Icon-Asleep.svg"] = asleep_svg()
    return text_files


def main(argv):
    return write_files(files(), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
