#!/usr/bin/env python3
"""Writes the boosters' effect art (resources/Art/Fx/Booster-*): the hammer,
the sword and its slash, the impact sparks, the sleeping pill with its
broken halves, its burst of sleep dust and glow, and the sleep marker's "z";
see docs/art/terrain-fx.md.

The hammer, the sword and the pill are objects: they carry the board's ink
outline and light from the top left. Slashes, sparks, dust and glows are
soft and bright like the other effects (opacity ramps, no ink).

Usage: tools/art/make_booster_fx_art.py [OUT_ROOT]   (default: resources/Art)
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the tree clean of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_terrain_fx_art import (MAGIC, R, crescent, circle, ellipse, glow, gloss_dot, inked, lbox, lin,  # noqa: E402
                                 line, op, path, polar, pts, rad, rect, sparkle, stroked)
from make_ui_art import write_art, GLOSS, INK, n, star_points, svg  # noqa: E402

STEEL, WOOD, GOLD, RED, BLUE = R["steel"], R["wood"], R["gold"], R["red"], R["blue"]
W3 = inked(3)


# ---------------------------------------------------------------- hammer

def hammer():
    """A big wooden mallet standing upright (96 x 150): steel-capped head on
    top, a handle with a red grip; the effect swings it about the grip's end
    (48, 146)."""
    body = (
        # handle and grip
        rect(40, 50, 16, 96, 7, "url(#h)", W3)
        + rect(38.5, 110, 19, 32, 6, "url(#g)", W3)
        + line("M40 118L56 113M40 126L56 121M40 134L56 129", RED[3], 2)
        + rect(43, 56, 3.5, 48, 1.75, WOOD[0], op(.7))
        + ellipse(48, 144, 9, 5, "url(#s)", W3)
        # head: wood between two steel caps
        + rect(14, 10, 68, 44, 10, "url(#w)", W3)
        + line("M26 22H70M22 42H60", WOOD[3], 2, op(.8))
        + rect(4, 6, 20, 52, 8, "url(#s)", W3)
        + rect(72, 6, 20, 52, 8, "url(#s)", W3)
        + line("M11 12V52M85 12V52", STEEL[3], 2)
        + path(pts(star_points(48, 32, 9, 4)), GOLD[1], inked(2))
        + rect(26, 14, 42, 4, 2, WOOD[0], op(.75))
        + gloss_dot(12, 16, 4, 2.4) + gloss_dot(80, 16, 4, 2.4)
    )
    defs = (lbox("h", (0, WOOD[1]), (1, WOOD[3]), x1=0, x2=1, y2=0)
            + lbox("g", (0, RED[1]), (1, RED[3]), x1=0, x2=1, y2=0)
            + lbox("w", (0, WOOD[1]), (.6, WOOD[2]), (1, WOOD[3]))
            + lbox("s", (0, STEEL[0]), (.45, STEEL[1]), (1, STEEL[3])))
    return svg(96, 150, body, defs)


def spark():
    """The hammer's impact: a gold star burst, streaks and glints (96 x 96)."""
    g = GOLD
    body = circle(48, 48, 46, "url(#o)")
    for a in range(0, 360, 45):
        x0, y0 = polar(48, 48, 26, a + 22)
        x1, y1 = polar(48, 48, 44, a + 22)
        body += line(f"M{n(x0)} {n(y0)}L{n(x1)} {n(y1)}", GLOSS, 3, op(.85))
    body += (path(pts(star_points(48, 48, 38, 15, 8)), "url(#b)")
             + path(pts(star_points(48, 48, 20, 9, 8)), GLOSS, op(.95))
             + sparkle(16, 18, 6) + sparkle(80, 22, 5) + sparkle(78, 78, 5.5, g[0]) + sparkle(18, 76, 4.5, g[0]))
    defs = (glow("o", g[1], .65, .28)
            + rad("b", (0, GLOSS), (.45, g[0]), (.8, g[1]), (1, g[2])))
    return svg(96, 96, body, defs)


# ---------------------------------------------------------------- sword

def sword():
    """A broadsword pointing right (160 x 44): gold guard with a red gem, blue
    grip, steel blade with its fuller."""
    blade = "M48 13H136L156 22L136 31H48Z"
    body = (
        path(blade, "url(#b)", W3)
        + line("M54 22H130", STEEL[3], 2.5)
        + line("M52 16.5H134", GLOSS, 2, op(.85))
        + rect(14, 16, 28, 12, 5, "url(#g)", W3)
        + line("M20 16V28M27 16V28M34 16V28", BLUE[4], 1.8)
        + circle(10, 22, 7, "url(#o)", W3) + gloss_dot(8, 19.5, 2.4, 1.4)
        + rect(38, 3, 12, 38, 6, "url(#o)", W3)
        + circle(44, 22, 4, RED[2], inked(1.8)) + gloss_dot(42.8, 20.6, 1.4, .9, o=.9)
        + rect(40.5, 6, 3, 12, 1.5, GLOSS, op(.7))
    )
    defs = (lbox("b", (0, STEEL[0]), (.5, STEEL[1]), (1, STEEL[3]))
            + lbox("g", (0, BLUE[1]), (1, BLUE[3]))
            + lbox("o", (0, GOLD[1]), (.6, GOLD[2]), (1, GOLD[3])))
    return svg(160, 44, body, defs)


def sword_trail():
    """The slash across a row (240 x 80): a long pale-blue sweep, widest and
    brightest at its leading right end, fading to nothing at the left."""
    body = (path(crescent(120, 300, 262, 243, 298, 34, .8, 12), "url(#a)")
            + path(crescent(120, 300, 269, 247, 297, 9, .8, 12), GLOSS)
            + sparkle(222, 58, 7) + sparkle(170, 30, 4.5) + sparkle(92, 34, 3.5, BLUE[0]))
    defs = lin("a", 0, 40, 240, 40, (0, BLUE[1], 0), (.3, BLUE[1], .6), (.7, BLUE[0], .9), (1, GLOSS))
    return svg(240, 80, body, defs)


def slash_spark():
    """A struck piece's glint along the slash: a sky-blue cross flash (64 x 64)."""
    body = (circle(32, 32, 30, "url(#o)")
            + sparkle(32, 32, 26, "url(#b)") + sparkle(32, 32, 12)
            + line("M12 44L52 20", GLOSS, 3, op(.9)))
    defs = (glow("o", BLUE[1], .6, .25) + rad("b", (0, GLOSS), (.5, BLUE[0]), (1, BLUE[1])))
    return svg(64, 64, body, defs)


# ---------------------------------------------------------------- sleeping pill

PILL_LILAC = (MAGIC[0], MAGIC[1], MAGIC[2], "#8064c8", "#5f4a9c")
CAPSULE = "M14 3H34A11 11 0 0 1 34 25H14A11 11 0 0 1 14 3Z"


def moon(x, y, r, fill, extra=""):
    """A crescent moon facing right."""
    return path(f"M{n(x)} {n(y - r)}A{n(r)} {n(r)} 0 1 0 {n(x)} {n(y + r)}"
                f"A{n(r * .75)} {n(r * .75)} 0 1 1 {n(x)} {n(y - r)}Z", fill, extra)


def pill():
    """The sleeping pill (48 x 28): a lilac and cream capsule with a moon and
    a star."""
    body = (
        path("M24 3H14A11 11 0 0 0 14 25H24Z", "url(#l)")
        + path("M24 3H34A11 11 0 0 1 34 25H24Z", "url(#c)")
        + line("M24 4V24", INK, 2)
        + path(CAPSULE, "none", W3)
        + moon(15, 14, 5.5, GOLD[1], inked(1.4))
        + path(pts(star_points(34, 14, 5.5, 2.4)), GOLD[1], inked(1.4))
        + rect(10, 6.5, 28, 3, 1.5, GLOSS, op(.8))
    )
    defs = (lbox("l", (0, PILL_LILAC[1]), (1, PILL_LILAC[3]))
            + lbox("c", (0, GLOSS), (1, R["cream"][2])))
    return svg(48, 28, body, defs)


def pill_shell(k):
    """One broken half of the capsule (28 x 28): 1 the lilac left half, 2 the
    cream right half, with a jagged break."""
    if k == 1:
        d = "M18 3H14A11 11 0 0 0 14 25H18L21 21L17 17L22 13L18 9L21 5Z"
        fill, defs = "url(#l)", lbox("l", (0, PILL_LILAC[1]), (1, PILL_LILAC[3]))
        glint = rect(8, 6.5, 8, 3, 1.5, GLOSS, op(.8))
    else:
        d = "M10 3H14A11 11 0 0 1 14 25H10L7 21L11 17L6 13L10 9L7 5Z"
        fill, defs = "url(#c)", lbox("c", (0, GLOSS), (1, R["cream"][2]))
        glint = rect(11, 6.5, 8, 3, 1.5, GOLD[0], op(.9))
    return svg(28, 28, path(d, fill, W3) + glint, defs)


def sleep_puff():
    """The pill's burst (96 x 96): a lilac cloud of sleep dust with little gold
    stars and moons."""
    c = PILL_LILAC
    body = "".join(circle(x, y, r, "url(#p)", stroked(c[2], 1.5, ' stroke-opacity=".4"')) for x, y, r in
                   ((48, 50, 24), (30, 44, 16), (66, 44, 16), (38, 30, 15), (60, 30, 14), (48, 66, 15)))
    for x, y, s in ((16, 20, 6), (82, 26, 5), (80, 74, 5.5), (14, 70, 4.5)):
        body += path(pts(star_points(x, y, s, s * .45)), GOLD[1], stroked(GOLD[3], 1.2))
    body += (moon(52, 12, 5, GOLD[0], stroked(GOLD[3], 1.2)) + moon(30, 84, 4, GOLD[0], stroked(GOLD[3], 1.2))
             + sparkle(48, 46, 8) + sparkle(30, 34, 4) + sparkle(66, 58, 4))
    return svg(96, 96, body, rad("p", (0, GLOSS, .95), (.5, c[0], .9), (.85, c[1], .6), (1, c[2], 0)))


def pill_glow():
    """The light round the flying pill (64 x 64)."""
    body = circle(32, 32, 31, "url(#g)") + sparkle(14, 16, 4) + sparkle(50, 48, 3)
    return svg(64, 64, body, rad("g", (0, GLOSS, .9), (.4, MAGIC[0], .6), (.75, MAGIC[1], .25), (1, MAGIC[1], 0)))


def sleep_z():
    """The sleep marker's letter (32 x 32): a bold Cream White "z" with an ink
    rim and a lilac shade, as the monsters' own sleep mark."""
    d = "M8 8H24L8 24H24"
    body = (line(d, INK, 9) + line(d, PILL_LILAC[1], 5.2)
            + line("M8 7.2H24L8 23.2H24", GLOSS, 3.2))
    return svg(32, 32, body)


def files():
    yield "Fx/Booster-Hammer", hammer()
    yield "Fx/Booster-Spark", spark()
    yield "Fx/Booster-Sword", sword()
    yield "Fx/Booster-SwordTrail", sword_trail()
    yield "Fx/Booster-SlashSpark", slash_spark()
    yield "Fx/Booster-Pill", pill()
    yield "Fx/Booster-PillShell-1", pill_shell(1)
    yield "Fx/Booster-PillShell-2", pill_shell(2)
    yield "Fx/Booster-SleepPuff", sleep_puff()
    yield "Fx/Booster-PillGlow", pill_glow()
    yield "Fx/Booster-Z", sleep_z()


def main():
    return write_art(files(), sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
