#!/usr/bin/env python3
"""Writes the bosses' effect and HUD art (resources/Art/Boss): the mid-bosses'
shots, their trails and hit sparks, mid-boss 2's charge-up, the boss's claw,
the dust of a jump, the stress points, the boss's health bar and the
portrait marks with their frame; see docs/art/foes.md.

Effects are soft and bright like the other effects (opacity ramps, little
ink); the shots are objects and carry the foes' ink outline. The portraits
are the bosses' own idle art (tools/art/make_foe_art.py) framed in a disc.

Usage: tools/art/make_boss_fx_art.py [OUT_ROOT]   (default: resources/Art)
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the tree clean of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_foe_art as foe  # noqa: E402
from make_terrain_fx_art import (R, blade, circle, crescent, ellipse, glow, gloss_dot, inked, lbox, line,  # noqa: E402
                                 op, path, polar, pts, rad, rect, sparkle, stroked)
from make_ui_art import write_art, GLOSS, INK, n, star_points, svg  # noqa: E402

WATER = R["blue"]
STONE = R["grey"]
EMBER = ("#ffe2b0", "#ffb35e", "#f08a2c", "#c4661c", "#8f4a18")  # the foes' pumpkin ramp


# ---------------------------------------------------------------- shots

def boss1_bullet():
    """Mid-boss 1's shot: a boulder it kicks up, rolling (44 x 44)."""
    s = STONE
    rim = [polar(22, 22, 18 * k, a) for a, k in zip(range(0, 360, 40), (1, .94, 1.02, .96, 1, .93, 1.03, .95, .99))]
    d = pts(rim)
    body = (path(d, "url(#f)", inked(3))
            + line("M15 13L21 20L18 27M21 20L29 18", s[4], 2)
            + line("M27 30l4 3", s[3], 1.8)
            + circle(30, 12, 2.4, R["green"][2], op(.85)) + circle(33, 15, 1.6, R["green"][1], op(.85))
            + gloss_dot(14, 12, 4.5, 2.6))
    return svg(44, 44, body, lbox("f", (0, s[1]), (.6, s[2]), (1, s[3]), x1=.25, x2=.75))


def boss2_bullet():
    """Mid-boss 2's shot: a wobbling water bubble (44 x 44)."""
    b = WATER
    body = (circle(22, 22, 18, "url(#f)", stroked(b[4], 2.5))
            + path(crescent(22, 22, 13, 110, 250, 3, .5), GLOSS, op(.75))
            + gloss_dot(15, 14, 5, 3)
            + circle(28, 28, 3, "none", stroked(GLOSS, 1.5, ' stroke-opacity=".8"'))
            + circle(31, 19, 1.6, GLOSS, op(.8)))
    defs = rad("f", (0, GLOSS, .55), (.55, b[1], .75), (.9, b[2], .9), (1, b[3], .95), cx=.4, cy=.4)
    return svg(44, 44, body, defs)


def trail(puffs, defs):
    return svg(60, 26, puffs, defs)


def boss1_trail():
    """Dust kicked up behind the rolling boulder (it flies to the left)."""
    c, w = R["cream"], R["wood"]
    body = "".join(ellipse(x, 13 + dy, r * 1.3, r, "url(#p)", op(o)) for x, dy, r, o in
                   ((10, 0, 9, 1), (26, -2, 7.5, .9), (40, 1, 6, .75), (52, -1, 4.5, .55)))
    body += line("M6 5H30M10 21H36", w[1], 2.2, op(.7))
    return trail(body, rad("p", (0, c[1], 1), (.5, c[3], .95), (.85, w[0], .7), (1, w[1], 0)))


def boss2_trail():
    """Droplets and streaks behind the bubble."""
    b = WATER
    body = (line("M4 8H34M2 18H44M16 13H54", b[1], 2.5, op(.7))
            + "".join(circle(x, y, r, "url(#d)", op(o)) for x, y, r, o in
                      ((12, 12, 4.5, .9), (28, 7, 3.2, .75), (40, 19, 3, .6), (52, 10, 2.2, .45))))
    return trail(body, rad("d", (0, GLOSS), (.6, b[1]), (1, b[2]), cx=.35, cy=.35))


def boss2_charge():
    """Water gathering between the crab's claws: a swirl closing in (84 x 84)."""
    b = WATER
    body = circle(42, 42, 40, "url(#g)")
    for i, col in enumerate((b[1], GLOSS, b[2])):
        a0 = i * 120
        body += path(crescent(42, 42, 12, a0, a0 + 220, 6, .7, 8, r1=36), col, op(.9))
    for a, r, s in ((30, 36, 4.5), (150, 34, 3.5), (260, 30, 3), (340, 20, 2.6)):
        x, y = polar(42, 42, r, a)
        body += circle(x, y, s, b[1], stroked(b[3], 1.2))
    body += sparkle(42, 42, 7)
    return svg(84, 84, body, glow("g", b[0], .8, .35))


# ---------------------------------------------------------------- hits

def boss1_spark():
    """The boulder's hit: an orange burst with stone chips flying out (84 x 84)."""
    s = STONE
    body = (circle(42, 42, 40, "url(#g)")
            + path(pts(star_points(42, 42, 36, 15, 7)), "url(#o)")
            + path(pts(star_points(42, 42, 20, 9, 7)), GLOSS, op(.95)))
    for x, y, r, t in ((12, 18, 6, 10), (70, 14, 5.5, 40), (74, 56, 6, 75), (14, 66, 5, 20), (44, 78, 4.5, 55)):
        corners = [polar(x, y, r * k, t + i * 72) for i, k in enumerate((1, .8, 1.05, .75, .95))]
        body += path(pts(corners), "url(#s)", inked(1.5))
    defs = (glow("g", EMBER[1], .7, .3) + rad("o", (0, GLOSS), (.45, EMBER[0]), (.8, EMBER[1]), (1, EMBER[2]))
            + lbox("s", (0, s[1]), (1, s[3]), x1=.2, x2=.8))
    return svg(84, 84, body, defs)


def boss2_spark():
    """The bubble's hit: a splash with droplets thrown round (84 x 84)."""
    b = WATER
    splash = []
    for i in range(16):
        a = i * 22.5
        splash.append(polar(42, 42, 34 if i % 2 == 0 else 18 + (i % 4) * 2, a))
    body = (circle(42, 42, 40, "url(#g)")
            + path(pts(splash), "url(#o)", op(.95))
            + circle(42, 42, 12, GLOSS, op(.9)))
    for a, r, s in ((-60, 38, 4), (20, 39, 3.5), (100, 37, 4.5), (170, 38, 3.2), (240, 36, 3.8)):
        x, y = polar(42, 42, r, a)
        body += circle(x, y, s, "url(#d)", stroked(b[3], 1.2))
    body += sparkle(30, 28, 5)
    defs = (glow("g", b[1], .7, .3) + rad("o", (0, GLOSS), (.5, b[0]), (.85, b[1]), (1, b[2]))
            + rad("d", (0, GLOSS), (.6, b[1]), (1, b[2]), cx=.35, cy=.35))
    return svg(84, 84, body, defs)


def boss_claw():
    """The boss's claw: three curved slashes, top right to bottom left, in its
    red and gold (104 x 104)."""
    r = R["red"]
    body = circle(52, 52, 50, "url(#g)")
    for off in (-18, 0, 18):
        x, y = off * .71, off * .71
        body += (path(blade(88 + x, 12 + y, 16 + x, 86 + y, 15 - abs(off) * .2, -8), "url(#s)", inked(2))
                 + path(blade(82 + x, 18 + y, 24 + x, 78 + y, 3.5, -8), GLOSS, op(.9)))
    body += sparkle(84, 14, 6) + sparkle(18, 88, 4.5, EMBER[0])
    defs = (glow("g", EMBER[1], .55, .22) + lbox("s", (0, EMBER[0]), (.35, r[1]), (.75, r[2]), (1, r[3]), x1=1, x2=0))
    return svg(104, 104, body, defs)


def boss_dust():
    """A dust puff, drawn once and sized by the effects (64 x 42; puffs to the
    right, the effects mirror it)."""
    c = R["cream"]
    body = "".join(circle(x, y, rr, "url(#p)", stroked(c[3], 1.5, ' stroke-opacity=".45"')) for x, y, rr in
                   ((26, 26, 15), (40, 24, 13), (50, 30, 10), (14, 30, 10), (32, 14, 11)))
    body += "".join(circle(x, y, 1.6, c[3], op(.7)) for x, y in ((10, 38), (56, 38), (44, 12)))
    return svg(64, 42, body, rad("p", (0, GLOSS, .95), (.55, c[1], .85), (.8, c[2], .55), (1, c[3], 0)))


# ---------------------------------------------------------------- HUD

def stress_socket():
    """An empty stress point: a sunk iron socket (40 x 40)."""
    i = foe.RAMP["iron"]
    body = (circle(20, 21, 17, INK, op(.25))
            + circle(20, 20, 16, "url(#f)", inked(2.5))
            + circle(20, 20, 10, i[4], op(.55))
            + path(crescent(20, 20, 12, 200, 300, 2.2), i[0], op(.6)))
    return svg(40, 40, body, lbox("f", (0, i[2]), (1, i[4])))


FLAME = "M20 5C24 11 30 14 29 22C28.4 28 24.6 31 20 31C15.4 31 11.6 28 11 22C10.4 16 16 13 20 5Z"
FLAME_CORE = "M20 15C22 18.4 25 20.4 24.4 24C24 26.6 22.2 28 20 28C17.8 28 16 26.6 15.6 24C15.2 21 18 19 20 15Z"


def stress_mark(size, glowing):
    """A full stress point: an ember flame in the socket; `size` scales the
    flame (the pop frames draw it larger, with a glow and sparkles)."""
    i = foe.RAMP["iron"]
    k = size
    tf = f' transform="translate(20 20) scale({n(k)}) translate(-20 -19)"'
    body = ""
    if glowing:
        body += circle(20, 20, 19.5, "url(#g)")
    body += (circle(20, 20, 16, "url(#s)", inked(2.5))
             + f"<g{tf}>" + path(FLAME, "url(#f)", inked(2.2)) + path(FLAME_CORE, EMBER[0]) + "</g>"
             + gloss_dot(14, 13, 3, 1.8))
    if glowing:
        body += sparkle(6, 8, 3.5) + sparkle(34, 10, 3) + sparkle(33, 33, 2.5, EMBER[0])
    defs = (lbox("s", (0, R["red"][3]), (1, R["red"][4])) + lbox("f", (0, EMBER[1]), (.55, EMBER[2]), (1, R["red"][2]))
            + glow("g", EMBER[0], .9, .45))
    return svg(40, 40, body, defs)


def bar_fill():
    """The boss's health: a berry-red fill the size of the guide bars (88 x 20)."""
    r = R["red"]
    w, h = 88, 20
    body = (rect(4, 4, w - 8, h - 8, (h - 8) / 2, "url(#f)")
            + rect(8, 6, w - 16, 3, 1.5, GLOSS, op(.6)))
    return svg(w, h, body, lbox("f", (0, r[1]), (.65, r[2]), (1, r[3])))


def mark_frame():
    """The portrait's bezel: an iron ring with gold studs and a red gem at the
    top; its middle is open (72 x 72)."""
    i, g = foe.RAMP["iron"], R["gold"]
    ring = "M36 3A33 33 0 1 1 35.99 3ZM36 11A25 25 0 1 0 36.01 11Z"
    body = (circle(36, 38, 29, "none", stroked(INK, 8, ' stroke-opacity=".25"'))
            + path(ring, "url(#f)", f'{inked(3)} fill-rule="evenodd"')
            + circle(36, 36, 25, "none", stroked(i[4], 2)))
    for a in (30, 90, 150, 210, 330):
        x, y = polar(36, 36, 29, a)
        body += circle(x, y, 2.2, g[1], stroked(INK, 1.2))
    body += (path("M36 0L42 6L36 12L30 6Z", R["red"][2], inked(2)) + gloss_dot(34, 5, 1.6, 1)
             + path(crescent(36, 36, 29, 190, 250, 2.5), i[0], op(.7)))
    return svg(72, 72, body, lbox("f", (0, i[1]), (.5, i[2]), (1, i[3]), x1=.25, x2=.75))


# Portraits: the boss's art, its centre (in its own image) and scale, and the
# disc behind it (top and bottom colours).
PORTRAITS = [
    (lambda: foe.boar(foe.State("Idle-1", "open", "smile", 0)), (38, 33), .95, (R["blue"][0], R["blue"][2])),
    (lambda: foe.crab(foe.State("Idle-1", "open", "smile", 0)), (74, 34), .7, (R["green"][0], R["green"][2])),
    (lambda: foe.dragon(foe.State("Idle-1", "open", "smile", 0)), (111, 46), .55, ("#8d6fd0", "#4c3a80")),
]


def mark(k):
    """A boss's portrait for the HUD: its head in a 50-wide disc (56 x 56)."""
    draw, (cx, cy), scale_, (top, bottom) = PORTRAITS[k]
    foe.outline(4)
    art = draw()
    foe.outline(3)
    gid = f"m{k + 1}"
    foe.GRADS[gid + "c"] = f'<clipPath id="{gid}c"><circle cx="28" cy="28" r="25"/></clipPath>'
    foe.GRADS[gid + "b"] = foe.lg(gid + "b", (0, top), (1, bottom))
    body = (circle(28, 28, 25, f"url(#{gid}b)")
            + f'<g clip-path="url(#{gid}c)"><g transform="translate(28 30) scale({n(scale_)}) '
              f'translate({n(-cx)} {n(-cy)})">{art}</g></g>')
    return foe.doc(56, 56, body)


def files():
    yield "Boss/Boss1-Bullet", boss1_bullet()
    yield "Boss/Boss2-Bullet", boss2_bullet()
    yield "Boss/Boss1-Trail", boss1_trail()
    yield "Boss/Boss2-Trail", boss2_trail()
    yield "Boss/Boss2-Charge", boss2_charge()
    yield "Boss/Boss1-Spark", boss1_spark()
    yield "Boss/Boss2-Spark", boss2_spark()
    yield "Boss/Boss-Claw", boss_claw()
    yield "Boss/Boss-Dust", boss_dust()
    yield "Boss/Boss-Stress-Empty", stress_socket()
    yield "Boss/Boss-Stress-Full", stress_mark(.8, False)
    yield "Boss/Boss-Stress-Pop", stress_mark(1.05, True)
    yield "Boss/Boss-Bar-Fill", bar_fill()
    yield "Boss/Boss-Mark-Frame", mark_frame()
    for k in range(3):
        yield f"Boss/Boss-Mark-{k + 1}", mark(k)


def main():
    return write_art(files(), sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
