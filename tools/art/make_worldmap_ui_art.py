#!/usr/bin/env python3
"""Writes the world map's markers (resources/Art/Worldmap/*.svg): the level
badges, the lock and its gate opened, the door keeper's speech bubble, the
knight's and the escorts' pins with their portraits, the boss mark, the
status bar's plate and alert badge and the teleport puff.

The portraits are the board's characters (tools/art/make_character_art.py)
framed round their heads, so they change with them. UI kit style
(docs/art-ui.md): plum ink outlines, light from the top left, a lip under
what can be tapped; no text, no bitmaps, no filters.

Usage: tools/art/make_worldmap_ui_art.py [--check] [OUT_ROOT]   (default resources/Art)
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import GLOSS, INK, RAMP, gloss_dot, n, poly, star_points, write_art  # noqa: E402
import make_character_art as chars  # noqa: E402

INKED = ' stroke="%s" stroke-width="4"' % INK
R = dict(RAMP)
R.update({
    "plum": ("#e9dcf2", "#b7a0cf", "#8c72ad", "#6a5289", "#4a3866"),
    "dark": ("#b8a9c6", "#6e5f86", "#4b3d5e", "#2e2440", "#1f1830"),
    "pink": ("#ffe8f0", "#ffc4d9", "#f596ba", "#d76e98", "#a94f74"),
})


def svg(w, h, body, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
            'stroke-linejoin="round" stroke-linecap="round">%s%s</svg>\n' % (w, h, w, h, d, body))


def lg(gid, a, b, tilt=False):
    x = ' x1="0.25" y1="0" x2="0.75" y2="1"' if tilt else ' x1="0" y1="0" x2="0" y2="1"'
    return ('<linearGradient id="%s"%s><stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (gid, x, a, b))


def circle(x, y, r, fill, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (n(x), n(y), n(r), fill, extra)


def ellipse(x, y, rx, ry, fill, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (n(x), n(y), n(rx), n(ry), fill, extra)


def path(d, fill="none", extra=""):
    return '<path d="%s" fill="%s"%s/>' % (d, fill, extra)


def rect(x, y, w, h, r, fill, extra=""):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s/>'
            % (n(x), n(y), n(w), n(h), n(r), fill, extra))


def stroke(colour, width):
    return ' stroke="%s" stroke-width="%s"' % (colour, n(width))


def shadow(cx, cy, rx, ry, o=0.25):
    return ellipse(cx, cy, rx, ry, INK, ' opacity="%s"' % n(o))


# ------------------------------------------------------------------ badges

BADGE = 96


def badge(face, rim, lip):
    """A round badge standing on a lip: a rim ring, an enamel face with a
    gloss band, the light from the top left."""
    m = BADGE / 2
    defs = lg("rim", rim[1], rim[3]) + lg("face", face[1], face[2], True)
    body = (shadow(m, BADGE - 9, 34, 7, 0.22)
            + circle(m, m + 2, m - 5, lip, INKED)
            + circle(m, m - 2, m - 8, "url(#rim)")
            + circle(m, m - 2, m - 17, face[3])
            + circle(m, m - 1, m - 19, "url(#face)")
            + path("M%s %sA%s %s 0 0 1 %s %s" % (n(m - 22), n(m - 16), n(27), n(27), n(m + 18), n(m - 22)),
                   "none", stroke(face[0], 5) + ' opacity=".75"')
            + circle(m - 24, m - 16, 3, GLOSS, ' opacity=".85"')
            + path("M%s %sA%s %s 0 0 1 %s %s" % (n(m - 32), n(m - 20), n(m - 12), n(m - 12), n(m + 6), n(m - 38)),
                   "none", stroke(rim[0], 3) + ' opacity=".8"')
            + circle(m, m - 2, m - 8, "none", stroke(INK, 3)))
    return svg(BADGE, BADGE, body, defs)


def level_active():
    return badge(R["red"], R["gold"], R["gold"][4])


def level_deactive():
    return badge(R["grey"], R["grey"], R["grey"][4])


def chest(x, y, s, wood, band, gem):
    """A treasure chest, its front centred on (x, y)."""
    body = (rect(x - 26 * s, y - 8 * s, 52 * s, 30 * s, 4 * s, wood[2], INKED)
            + path("M%s %sV%sQ%s %s %s %sQ%s %s %s %sV%sZ" % (
                n(x - 26 * s), n(y - 6 * s), n(y - 14 * s), n(x - 26 * s), n(y - 32 * s), n(x), n(y - 32 * s),
                n(x + 26 * s), n(y - 32 * s), n(x + 26 * s), n(y - 14 * s), n(y - 6 * s)), wood[1], INKED)
            + path("M%s %sQ%s %s %s %s" % (n(x - 20 * s), n(y - 18 * s), n(x - 16 * s), n(y - 28 * s), n(x - 2 * s),
                                         n(y - 28 * s)), "none", stroke(wood[0], 3) + ' opacity=".8"')
            + rect(x - 29 * s, y - 10 * s, 58 * s, 8 * s, 3 * s, band[1], stroke(INK, 3))
            + rect(x - 6 * s, y - 14 * s, 12 * s, 16 * s, 3 * s, band[1], stroke(INK, 3))
            + circle(x, y - 6 * s, 2.5 * s, gem))
    return body


def level_reward(grey=False):
    """A reward stage: a gold badge with a chest on it (the number sits on
    the chest's front)."""
    face = R["grey"] if grey else R["gold"]
    rim = R["grey"] if grey else R["red"]
    wood = R["grey"] if grey else R["wood"]
    band = R["grey"] if grey else R["gold"]
    size = 104
    m = size / 2
    defs = lg("rim", rim[1], rim[3]) + lg("face", face[0], face[2], True)
    sparkle = "" if grey else "".join(
        path(poly(star_points(x, y, r, r * 0.4, 4)), GLOSS, stroke(INK, 2))
        for x, y, r in ((20, 22, 7), (86, 26, 6), (84, 74, 5)))
    body = (shadow(m, size - 9, 38, 7, 0.22)
            + circle(m, m + 2, m - 5, rim[4], INKED)
            + circle(m, m - 2, m - 8, "url(#rim)")
            + circle(m, m - 2, m - 16, face[3])
            + circle(m, m - 1, m - 18, "url(#face)")
            + chest(m, m + 6, 0.95, wood, band, R["red"][2] if not grey else R["grey"][3])
            + circle(m, m - 2, m - 8, "none", stroke(INK, 3))
            + sparkle)
    return svg(size, size, body, defs)


# ------------------------------------------------------------------- locks

def gate(open_):
    """A wooden barrier across the path between two posts; locked, a gold
    padlock hangs on it; open, the bar swings up and the lock hangs open."""
    w, h = 120, 110
    wd, gd, gr = R["wood"], R["gold"], R["grey"]
    defs = lg("post", wd[1], wd[3]) + lg("bar", wd[0], wd[2]) + lg("lock", gd[1], gd[3], True)
    body = shadow(60, 100, 54, 8, 0.22)
    for x in (14, 106):
        body += rect(x - 9, 34, 18, 66, 5, "url(#post)", INKED)
        body += circle(x, 32, 11, wd[2], INKED) + circle(x - 3, 29, 3, GLOSS, ' opacity=".7"')
    if not open_:
        for y in (48, 70):
            body += rect(14, y, 92, 16, 6, "url(#bar)", INKED)
            body += path("M24 %sH96" % n(y + 5), "none", stroke(wd[0], 3) + ' opacity=".8"')
        body += path("M48 52V44A12 12 0 0 1 72 44V52", "none", stroke(INK, 11)) + path(
            "M48 52V44A12 12 0 0 1 72 44V52", "none", stroke(gr[1], 5))
        body += rect(40, 52, 40, 34, 8, "url(#lock)", INKED)
        body += circle(60, 66, 5, INK) + path("M60 68V78", "none", stroke(INK, 5))
        body += gloss_dot(49, 59, 5, 3)
    else:
        # the upper bar swung up against its post, the lower one gone
        body += ('<g transform="rotate(-80 14 56)">' + rect(14, 48, 58, 16, 6, "url(#bar)", INKED)
                 + path("M24 53H62", "none", stroke(wd[0], 3) + ' opacity=".8"') + "</g>")
        body += path("M82 82V62A10 10 0 0 1 102 62V67", "none", stroke(INK, 10)) + path(
            "M82 82V62A10 10 0 0 1 102 62V67", "none", stroke(gr[1], 4))
        body += rect(74, 80, 34, 26, 7, "url(#lock)", INKED) + circle(91, 92, 4, INK)
        for x, y, r in ((66, 30, 7), (96, 44, 5)):
            body += path(poly(star_points(x, y, r, r * 0.4, 4)), GLOSS, stroke(INK, 2))
    return svg(w, h, body, defs)


def talkbox():
    """The door keeper's speech bubble; its tail points down to the left."""
    w, h = 240, 104
    cr = R["cream"]
    d = ("M30 6H210Q236 6 236 32V56Q236 80 210 80H70L40 100L46 80H30Q4 80 4 56V32Q4 6 30 6Z")
    body = (path(d, cr[0], INKED)
            + path("M30 14H206", "none", stroke(cr[3], 3) + ' opacity=".5"'))
    return svg(w, h, body)


# ----------------------------------------------------------------- markers

def embed(text, prefix, x, y, size, view):
    """A character's SVG placed as a picture inside another (ids renamed)."""
    inner = re.sub(r"^<svg[^>]*>", "", text.strip())
    inner = inner[:-len("</svg>")]
    inner = inner.replace('id="', 'id="%s' % prefix).replace("url(#", "url(#%s" % prefix)
    vx, vy, vw, vh = view
    return ('<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s %s %s %s" fill="none" stroke="%s" '
            'stroke-width="3" stroke-linejoin="round" stroke-linecap="round">%s</svg>'
            % (n(x), n(y), n(size), n(size), n(vx), n(vy), n(vw), n(vh), INK, inner))


def portrait(character, backdrop, prefix):
    """A round picture of a character's head and shoulders on a sky or
    meadow backdrop."""
    size = 76
    m = size / 2
    defs = (lg("bg", backdrop[0], backdrop[1])
            + '<clipPath id="c"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (n(m), n(m), n(m - 3)))
    body = (circle(m, m, m - 3, "url(#bg)")
            + '<g clip-path="url(#c)">' + circle(m - 16, m + 30, 26, backdrop[2], ' opacity=".6"')
            + embed(character, prefix, -2, 0, size + 4, (7, -1, 60, 60)) + "</g>"
            + circle(m, m, m - 3, "none", stroke(INK, 3)))
    return svg(size, size, body, defs)


def navi_frame(ramp):
    """The pin: a round frame on a stem whose tip marks the spot (its
    shadow is a sprite of its own, so it stays on the ground as the pin
    bobs)."""
    w, h = 100, 136
    c = R[ramp]
    m = w / 2
    defs = lg("ring", c[1], c[3], True)
    body = (path("M%s %sL%s %sL%s %sZ" % (n(m - 16), n(80), n(m), n(h - 6), n(m + 16), n(80)), c[2], INKED)
            + path("M%s %sL%s %s" % (n(m - 6), n(88), n(m - 1), n(h - 16)), "none", stroke(c[0], 3)
                   + ' opacity=".7"')
            + circle(m, 48, 45, "url(#ring)", INKED)
            + circle(m, 48, 38, INK)
            + path("M%s %sA40 40 0 0 1 %s %s" % (n(m - 34), n(34), n(m + 8), n(8)), "none", stroke(c[0], 4)
                   + ' opacity=".85"')
            + circle(m - 30, 26, 3.2, GLOSS, ' opacity=".9"'))
    return svg(w, h, body, defs)


def boss_mark():
    """The cat's castle on a spiky dark badge with glowing eyes: the boss
    waits here."""
    size = 124
    m = size / 2
    dk, pl = R["dark"], R["plum"]
    spikes = []
    for k in range(24):
        a = math.pi * 2 * k / 24
        r = 58 if k % 2 == 0 else 48
        spikes.append((m + r * math.cos(a), m + 2 + r * math.sin(a)))
    defs = lg("face", pl[2], dk[3], True) + lg("sky", "#8c72ad", "#4b3d5e")
    towers = ""
    for tx, top, w in ((m - 28, 56, 9), (m + 28, 56, 9), (m, 40, 13)):
        towers += rect(tx - w, top, 2 * w, 92 - top, 1, dk[2], stroke(INK, 2.5))
        towers += path(poly([(tx - w - 3, top + 1), (tx - w * 0.8, top - w * 1.6), (tx - w * 0.1, top - w * 0.5),
                             (tx + w * 0.1, top - w * 0.5), (tx + w * 0.8, top - w * 1.6), (tx + w + 3, top + 1)]),
                       dk[3], stroke(INK, 2.5))
        for ex in (tx - w * 0.42, tx + w * 0.42):
            towers += path("M%s %sq%s %s %s 0q%s %s %s 0z" % (n(ex - 3.5), n(top + 12), n(3.5), n(-5), n(7), n(-3.5),
                                                             n(5), n(-7)), "#ffd84a")
    body = (shadow(m, size - 8, 40, 7, 0.3)
            + path(poly(spikes), dk[3], INKED)
            + circle(m, m, 44, "url(#sky)", stroke(INK, 3))
            + circle(m + 20, m - 22, 8, "#fff3b8", ' opacity=".85"')
            + rect(m - 38, 74, 76, 18, 1, dk[2], stroke(INK, 2.5))
            + towers
            + path("M%s 92V82Q%s 72 %s 82V92Z" % (n(m - 8), n(m), n(m + 8)), dk[4])
            + path("M%s %sA44 44 0 0 1 %s %s" % (n(m - 36), n(m - 14), n(m - 4), n(m - 42)), "none",
                   stroke(pl[0], 3) + ' opacity=".6"'))
    return svg(size, size, body, defs)


# ---------------------------------------------------------------- the HUD

def hud_plate():
    """The status bar's plate under a number: a dark wooden pill with a
    recessed face (9-sliced, border 32)."""
    w, h = 160, 64
    wd = R["wood"]
    defs = lg("f", wd[3], wd[4]) + lg("rim", wd[1], wd[2])
    body = (rect(2, 2, w - 4, h - 4, 28, "url(#rim)", INKED)
            + rect(9, 10, w - 18, h - 22, 21, "url(#f)")
            + path("M30 8H130", "none", stroke(wd[0], 3) + ' opacity=".7"'))
    return svg(w, h, body, defs)


def badge_alert():
    """A red dot with an exclamation mark: a quest is done."""
    size = 48
    rd = R["red"]
    defs = lg("f", rd[1], rd[3], True)
    body = (circle(24, 24, 21, "url(#f)", INKED)
            + path("M24 12V27", "none", stroke(GLOSS, 7))
            + circle(24, 35, 3.8, GLOSS)
            + gloss_dot(15, 14, 4, 2.5))
    return svg(size, size, body, defs)


def fx_puff():
    """A soft cloud puff for the teleport."""
    w, h = 120, 96
    puffs = [(38, 56, 24), (62, 44, 30), (86, 58, 22), (60, 66, 24)]
    body = "".join(circle(x, y, r, "#ffffff", ' opacity=".9"') for x, y, r in puffs)
    body += "".join(circle(x - r * 0.3, y - r * 0.35, r * 0.45, "#ffffff") for x, y, r in puffs[:2])
    return svg(w, h, body)


# ------------------------------------------------------------------ files

def files():
    yield "Level-Active", level_active()
    yield "Level-DeActive", level_deactive()
    yield "Level-Reward", level_reward()
    yield "Level-Reward-DeActive", level_reward(True)
    yield "Stage-Lock", gate(False)
    yield "Stage-release", gate(True)
    yield "Talkbox", talkbox()
    yield "Navi-Frame-Knight", navi_frame("blue")
    yield "Navi-Frame-Princess", navi_frame("pink")
    yield "Navi-Frame-Merchant", navi_frame("gold")
    P = chars.Pose
    yield "Navi-Knight", portrait(chars.knight(P(arm_b=-5, arm_f=25)), ("#bfe2f1", "#93cdea", "#fffdf4"), "k")
    yield "Navi-Princess", portrait(chars.princess(P(arm_f=12, arm_b=-12)), ("#ffe8f0", "#f9b3cc", "#fffdf4"), "p")
    yield "Navi-Merchant", portrait(chars.merchant(P(arm_b=-10, arm_f=(70, 150))), ("#e4f3c6", "#a9d67a", "#fffdf4"),
                                    "m")
    yield "Boss-Mark", boss_mark()
    yield "Hud-Plate", hud_plate()
    yield "Badge-Alert", badge_alert()
    yield "Fx-Puff", fx_puff()


def main(argv):
    return write_art(files(), argv, "Worldmap")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
