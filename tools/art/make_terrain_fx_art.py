#!/usr/bin/env python3
"""Writes the terrain, effect and notification art (resources/Art/Terrain, Fx
and Notify); see docs/art/terrain-fx.md.

Terrain pieces are 74x74 cells. Rivers, walls and doors come in joined
variants: a middle piece is open on two opposite sides and draws nothing but
straight bands across those edges, so neighbours meet without a seam; end
pieces round off the closed side. Effects are soft and bright (opacity ramps,
no ink); notifications are Cream White bubbles with an ink outline.

Usage: tools/art/make_terrain_fx_art.py [OUT_ROOT]   (default resources/Art)
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import write_art, GLOSS, INK, RAMP, n, path, star_points, svg  # noqa: E402
from make_board_art import BLOCKS as BOARD_BLOCKS  # noqa: E402  (the ten block colours)

R = dict(RAMP)  # gloss, light, mid, dark, deep
R.update({
    "stone": ("#eef2f8", "#c6cfe0", "#9dabc4", "#74829f", "#56627c"),  # castle wall, grey-blue
    "steel": ("#f4f8fc", "#d4e0ec", "#a5b8cd", "#7a8fa9", "#5a6c87"),  # as the knight's armour
    "skin":  ("#fff4ea", "#ffe1c8", "#f8c7a4", "#e0a27e", "#b97a5e"),  # as the characters
})
BLUSH = "#f59a8c"
END_GRAIN = "#f2cf9c"                                   # cut face of a log
MAGIC = ("#e3d8ff", "#b9a6f2", "#a98ce8", "#9b84e6")    # glow, light, mid, rim of spells and swirls
SMOKE = ("#efe6f2", "#d9cde0")                          # a monster's vanishing puff
WASH = "#e7f5fb"                                        # the board refresh's glow
# Face colours of the blocks, by colour id 1..10, as the board draws them.
BLOCKS = tuple(b["face"] for b in sorted(BOARD_BLOCKS, key=lambda b: b["id"]))


def stroked(colour, width, extra=""):
    return f' stroke="{colour}" stroke-width="{n(width)}"{extra}'


def inked(width):
    return stroked(INK, width)


W3 = inked(3)  # board outline
W4 = inked(4)  # bubble outline, as the UI kit


# ---------------------------------------------------------------- helpers

def mix(a, b, t):
    pa, pb = (tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in (a, b))
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(pa, pb))


def stops(*ss):
    out = ""
    for s in ss:
        alpha = f' stop-opacity="{n(s[2])}"' if len(s) > 2 else ""
        out += f'<stop offset="{n(s[0])}" stop-color="{s[1]}"{alpha}/>'
    return out


def lin(gid, x1, y1, x2, y2, *ss):
    """Linear gradient in user space, so joined pieces share exact colours."""
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{n(x1)}" y1="{n(y1)}" '
            f'x2="{n(x2)}" y2="{n(y2)}">{stops(*ss)}</linearGradient>')


def lbox(gid, *ss, x2=0, y2=1, x1=0):
    return (f'<linearGradient id="{gid}" x1="{n(x1)}" y1="0" x2="{n(x2)}" y2="{n(y2)}">'
            f'{stops(*ss)}</linearGradient>')


def rad(gid, *ss, cx=.5, cy=.5, r=.5):
    return (f'<radialGradient id="{gid}" cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}">'
            f'{stops(*ss)}</radialGradient>')


def glow(gid, colour, peak=.8, mid=.35):
    """Soft disc: `colour` fading out to the rim."""
    return rad(gid, (0, colour, peak), (.55, colour, mid), (1, colour, 0))


def circle(x, y, r, fill, extra=""):
    return f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="{fill}"{extra}/>'


def ellipse(x, y, rx, ry, fill, extra=""):
    return f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry)}" fill="{fill}"{extra}/>'


def rect(x, y, w, h, r, fill, extra=""):
    return (f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(r)}" '
            f'fill="{fill}"{extra}/>')


def line(d, colour, width, extra=""):
    return path(d, "none", stroked(colour, width, extra))


def op(v):
    return f' opacity="{n(v)}"'


def pts(points):
    """Closed polygon, one decimal."""
    return "M" + "L".join(f"{round(x, 1):g} {round(y, 1):g}" for x, y in points) + "Z"


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def sparkle(x, y, r, fill=GLOSS, extra=""):
    """Four-pointed glint."""
    k = r * .2
    tips = ((x + r, y), (x, y + r), (x - r, y), (x, y - r))
    pulls = ((x + k, y - k), (x + k, y + k), (x - k, y + k), (x - k, y - k))
    d = f"M{n(x)} {n(y - r)}" + "".join(f"Q{n(px)} {n(py)} {n(tx)} {n(ty)}"
                                        for (px, py), (tx, ty) in zip(pulls, tips))
    return path(d + "Z", fill, extra)


def crescent(cx, cy, r, a0, a1, width, head=.5, steps=8, r1=None):
    """A stroke round (cx, cy) from angle a0 to a1 (degrees), its radius going from
    r to r1 (a spiral; a circle when r1 is None), swelling to `width` at fraction
    `head` of its length and tapering to points at both ends."""
    r1 = r if r1 is None else r1
    outer, inner = [], []
    for i in range(steps + 1):
        t = i / steps
        s = t / head if t <= head else (1 - t) / (1 - head)
        w = width / 2 * math.sin(s * math.pi / 2) ** .8
        a, rr = a0 + (a1 - a0) * t, r + (r1 - r) * t
        outer.append(polar(cx, cy, rr + w, a))
        inner.append(polar(cx, cy, rr - w, a))
    return "M" + smooth(outer) + "L" + smooth(inner[::-1]) + "Z"


def smooth(p):
    """Points joined by a smooth curve (Catmull-Rom as cubic Beziers), without the leading M."""
    f = lambda v: f"{round(v, 1):g}"  # noqa: E731
    out = f"{f(p[0][0])} {f(p[0][1])}"
    for i in range(len(p) - 1):
        a, b, c, d = p[max(i - 1, 0)], p[i], p[i + 1], p[min(i + 2, len(p) - 1)]
        c1 = (b[0] + (c[0] - a[0]) / 6, b[1] + (c[1] - a[1]) / 6)
        c2 = (c[0] - (d[0] - b[0]) / 6, c[1] - (d[1] - b[1]) / 6)
        out += f"C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(c[0])} {f(c[1])}"
    return out


def blade(x0, y0, x1, y1, width, bend=0):
    """A lens from (x0, y0) to (x1, y1), `width` across its middle, its spine bowed
    sideways by `bend`."""
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy)
    nx, ny = -dy / ln, dx / ln
    cx, cy = (x0 + x1) / 2 + nx * bend, (y0 + y1) / 2 + ny * bend
    return (f"M{n(x0)} {n(y0)}Q{n(cx + nx * width)} {n(cy + ny * width)} {n(x1)} {n(y1)}"
            f"Q{n(cx - nx * width)} {n(cy - ny * width)} {n(x0)} {n(y0)}Z")


def gloss_dot(x, y, rx, ry, rot=-35, o=.75):
    return ellipse(x, y, rx, ry, GLOSS, f'{op(o)} transform="rotate({n(rot)} {n(x)} {n(y)})"')


def bold(d, fill, grow, w=3):
    """Rounded compound shape: a wide ink stroke under the fill (as the UI kit)."""
    return path(d, INK, inked(2 * grow + 2 * w)) + path(d, fill, stroked(fill, 2 * grow))


def floor_shadow(cx=37, w=50):
    return ellipse(cx, 58, w / 2, 6, "url(#sh)")


SHADOW = rad("sh", (0, INK, .3), (.6, INK, .18), (1, INK, 0))


# ---------------------------------------------------------------- joined terrain
# Open sides (left, right, top, bottom) of each joined variant.
JOINS = {"Single": (0, 0, 0, 0), "Top": (0, 0, 0, 1), "Center": (0, 0, 1, 1), "Bottom": (0, 0, 1, 0),
         "HTop": (0, 1, 0, 0), "HCenter": (1, 1, 0, 0), "HBottom": (1, 0, 0, 0)}


def box(x0, y0, x1, y1, r, open_l, open_r, fill, extra=""):
    """Rounded band; an open side runs far past the cell edge (so it is cut there)."""
    x0, x1 = (-40 if open_l else x0), (114 if open_r else x1)
    return rect(x0, y0, x1 - x0, y1 - y0, r, fill, extra)


def river(open_l, open_r, pond=False):
    """A river running left-right (vertical rivers are this, mirrored on the diagonal).

    Across the flow: ink bank line, sand, the far bank's earth wall in shade, then
    the water, lit towards the near bank, with a foam line; nothing changes along
    the flow, so joined cells meet exactly."""
    s, w, b, c = R["cream"], R["wood"], R["blue"], R["green"]
    r0 = 26 if pond else 22
    xa, xb = (0 if open_l else 5.5 + r0 - 6), (74 if open_r else 68.5 - r0 + 6)
    body = (box(5.5, 5.5, 68.5, 68.5, r0, open_l, open_r, "url(#s)", W3)
            + box(11, 11, 63, 63, r0 - 6, open_l, open_r, "url(#e)")
            + box(15, 16, 63, 63, r0 - 10, open_l, open_r, "url(#w)")
            + line(f"M{n(xa)} 9H{n(xb)}", s[0], 2.5, op(.8))
            + line(f"M{n(xa)} 60H{n(xb)}", b[0], 2.5, op(.85)))
    # flow streaks, kept clear of the cell edges
    for x, y, k in ((18, 28, 10), (41, 43, 12), (50, 25, 7)) if not pond else ((24, 40, 8), (44, 50, 6)):
        if (open_l or x > 22) and (open_r or x + 2 * k < 52):
            body += line(f"M{x} {y}q{n(k / 2)} -3 {k} 0t{k} 0", b[0], 2.5, op(.75))
    if pond:  # a lily pad
        body += (path("M44 29A9 7 0 1 0 53 33L46 31Z", c[2], inked(2))
                 + path("M40 28A6 4 0 0 1 46 25", "none", stroked(c[0], 2)))
    defs = (lin("s", 0, 5, 0, 69, (0, s[1]), (1, s[3]))
            + lin("e", 0, 11, 0, 24, (0, w[3]), (1, w[2]))
            + lin("w", 0, 16, 0, 63, (0, b[3]), (.45, b[2]), (1, b[1])))
    return body, defs


def river_file(variant):
    o = JOINS[variant]
    if variant.startswith("H") or variant == "Single":
        body, defs = river(o[0], o[1], variant == "Single")
    else:  # Top / Center / Bottom: mirror the left-right river on the diagonal
        body, defs = river(o[2], o[3])
        body = f'<g transform="matrix(0 1 1 0 0 0)">{body}</g>'
    return svg(74, 74, body, defs)


NOTCHES = (0, 37, 74)  # crenel centres along the top; period 37 divides the cell


def wall_outline(ol, orr, ot, ob, bottom=68.5):
    """Outline of a wall piece: battlements along a closed top, rounded closed corners."""
    x0, x1 = (-3 if ol else 5.5), (77 if orr else 68.5)
    y0, y1 = (-3 if ot else 5.5), (77 if ob else bottom)
    rr = 9
    tl = rr if not (ol or ot) else 0
    tr = rr if not (orr or ot) else 0
    br = rr if not (orr or ob) else 0
    bl = rr if not (ol or ob) else 0
    d = f"M{n(x0)} {n(y0 + tl)}"
    if tl:
        d += f"A{rr} {rr} 0 0 1 {n(x0 + tl)} {n(y0)}"
    if not ot:
        for c in NOTCHES:
            a, b = max(c - 8, x0), min(c + 8, x1)
            if (c - 8 < x0 and not ol) or (c + 8 > x1 and not orr):
                continue
            d += f"H{n(a)}V15H{n(b)}V{n(y0)}"
    d += f"H{n(x1 - tr)}"
    if tr:
        d += f"A{rr} {rr} 0 0 1 {n(x1)} {n(y0 + tr)}"
    d += f"V{n(y1 - br)}"
    if br:
        d += f"A{rr} {rr} 0 0 1 {n(x1 - br)} {n(y1)}"
    d += f"H{n(x0 + bl)}"
    if bl:
        d += f"A{rr} {rr} 0 0 1 {n(x0)} {n(y1 - bl)}"
    return d + "Z"


def merlon_spans(ol, orr):
    """x ranges of the merlon tops, for their gloss."""
    x0, x1 = (-3 if ol else 5.5), (77 if orr else 68.5)
    cuts = [c for c in NOTCHES if not ((c - 8 < x0 and not ol) or (c + 8 > x1 and not orr))]
    edges = [x0] + [e for c in cuts for e in (c - 8, c + 8)] + [x1]
    return [(a, b) for a, b in zip(edges[::2], edges[1::2]) if b - a > 6]


def wall_base(variant, ramp):
    """Silhouette (Dark, the lip shows at a closed bottom), lit face, gloss.
    Pieces joined top-bottom shade left to right instead of top to bottom."""
    ol, orr, ot, ob = JOINS[variant]
    c = R[ramp]
    vertical = ot or ob
    body = (path(wall_outline(ol, orr, ot, ob), c[3], W3)
            + path(wall_outline(ol, orr, ot, ob, 63), "url(#f)"))
    if not ot:
        for a, b in merlon_spans(ol, orr):
            body += rect(max(a, -1) + 4, 8, min(b, 75) - max(a, -1) - 8, 3, 1.5, c[0], op(.7))
        body += line(f"M{n(-1 if ol else 8)} 20H{n(75 if orr else 66)}", c[3], 2)
    if vertical:
        top, bot = (-1 if ot else 22), (75 if ob else 58)
        body += rect(8.5, top, 3, bot - top, 1.5, c[0], op(.55))
    grad = (lin("f", 5, 0, 69, 0, (0, c[1]), (1, c[2])) if vertical
            else lin("f", 0, 5, 0, 63, (0, c[1]), (1, c[2])))
    return body, grad


def castle_file(variant):
    ol, orr, ot, ob = JOINS[variant]
    body, defs = wall_base(variant, "stone")
    dark = R["stone"][3]
    xl, xr = (-1 if ol else 8), (75 if orr else 66)
    if ot or ob:  # courses every 18 units, running on through the joins
        rows = [16, 34, 52, 70]
        joints = {16: (22, 52), 34: (37,), 52: (22, 52), 70: (37,)}  # joint x below each course
        top, bot = (-1 if ot else 20), (75 if ob else 63)
        courses = [y for y in rows if top < y < bot]
        d = "".join(f"M{xl} {y}H{xr}" for y in courses)
        for y, y_end in zip([rows[-1] - 74] + rows, rows + [rows[0] + 74]):
            ya, yb = max(y, top), min(y_end, bot)
            if yb - ya > 4:
                d += "".join(f"M{x} {ya}V{yb}" for x in joints[y % 74])
    else:  # courses across a horizontal wall
        d = f"M{xl} 34H{xr}M{xl} 49H{xr}"
        for ya, yb, xs in ((20, 34, (12, 49)), (34, 49, (30, 67)), (49, 63, (12, 49))):
            d += "".join(f"M{x} {ya}V{yb}" for x in xs if xl + 3 < x < xr - 3)
    body += line(d, dark, 2)
    return svg(74, 74, body, defs)


def door_file(variant):
    """Wooden gate with iron bands in a stone frame: battlements over a closed top,
    stone posts at closed sides, an arch where both meet."""
    ol, orr, ot, ob = JOINS[variant]
    body, defs = wall_base(variant, "stone")
    w, s = R["wood"], R["stone"]
    x0, x1 = (-3 if ol else 15), (77 if orr else 59)
    y0, y1 = (-3 if ot else 22), (77 if ob else 63)
    arch = 20 if not (ol or orr) else 14
    tl = arch if not (ol or ot) else 0
    tr = arch if not (orr or ot) else 0
    d = f"M{n(x0)} {n(y1)}V{n(y0 + tl)}"
    if tl:
        d += f"A{tl} {tl} 0 0 1 {n(x0 + tl)} {n(y0)}"
    d += f"H{n(x1 - tr)}"
    if tr:
        d += f"A{tr} {tr} 0 0 1 {n(x1)} {n(y0 + tr)}"
    d += f"V{n(y1)}Z"
    body += path(d, "url(#g)", inked(2))
    # planks, iron bands with rivets
    top = y0 if ot else y0 + 3  # clear of the arch
    planks = "".join(f"M{x} {n(top)}V{n(y1)}" for x in (9, 28, 46, 65) if x0 + 4 < x < x1 - 4)
    body += line(planks, w[3], 2)
    for y in (31, 49):
        a, b = max(x0, -1), min(x1, 75)
        if not ot and not (ol or orr):  # the arch leaves the top band short
            a, b = a + (3 if y < 40 else 0), b - (3 if y < 40 else 0)
        body += rect(a, y, b - a, 6, 0, s[4]) + rect(a, y + 1, b - a, 1.5, 0, s[1], op(.6))
        body += "".join(circle(x, y + 3.5, 1.6, s[0]) for x in (18, 37, 56) if a + 3 < x < b - 3)
    if variant == "Single":  # ring pull
        body += circle(50, 43, 3, "none", stroked(s[4], 2))
    vertical = ot or ob
    defs += (lin("g", 0, 0, 74, 0, (0, w[1]), (1, w[2])) if vertical
             else lin("g", 0, 20, 0, 63, (0, w[1]), (1, w[2])))
    return svg(74, 74, body, defs)


def bridge_file(vertical):
    """Three logs lashed together, laid across the cell in the walking direction
    (left-right for Bridge-H), over a soft shadow on the water."""
    w = R["wood"]
    body = rect(-2, 18, 78, 44, 8, INK, op(.22))
    for i, y in enumerate((14, 28, 42)):
        body += (rect(1.5, y + 1.5, 71, 13, 6.5, "url(#l)", W3)
                 + line(f"M{8 + 6 * i} {y + 6}H{30 + 5 * i}M{40 - 3 * i} {y + 10}H{62 - 4 * i}", w[3], 2)
                 + rect(7, y + 3.5, 58, 2.5, 1.25, w[0], op(.7)))
        for x in (5.5, 68.5):  # cut ends with their rings
            body += (ellipse(x, y + 8, 4, 6.5, "url(#c)", inked(2))
                     + ellipse(x, y + 8, 1.6, 3, "none", stroked(w[2], 1.5)))
    for x in (17, 57):  # rope lashings
        body += rect(x - 2.5, 13, 5, 46, 2.5, R["cream"][3], inked(2))
        body += line(f"M{x - 2.5} 28H{x + 2.5}M{x - 2.5} 42H{x + 2.5}", R["cream"][4], 1.5)
    defs = (lbox("l", (0, w[1]), (.6, w[2]), (1, w[3]))
            + lbox("c", (0, END_GRAIN), (1, w[0])))
    if vertical:
        body = f'<g transform="matrix(0 1 1 0 0 0)">{body}</g>'
    return svg(74, 74, body, defs)


def door_keeper(pose):
    """Stout guard facing right: steel helmet, red tunic, coin purse, spear.
    pose: idle-1, idle-2 (2 units of squash), pass (a step aside, eyes smiling)."""
    sk, st, rd, w, g = R["skin"], R["steel"], R["red"], R["wood"], R["gold"]
    happy = pose == "pass"
    spear = (line("M60 14V64", INK, 6.5) + line("M60 14V64", w[1], 2.5)
             + path("M60 4.5Q65 10 63 15H57Q55 10 60 4.5Z", "url(#t)", inked(2.5))
             + rect(56, 15, 8, 3.5, 1.5, g[2], inked(2)))
    figure = (rect(23, 56, 11, 10, 4, w[4], W3) + rect(39, 56, 11, 10, 4, w[4], W3)
              + path("M17 56C14 42 22 34 37 34C52 34 60 42 57 56Q37 62 17 56Z", "url(#b)", W3)  # tunic
              + line("M37 35V58", rd[3], 2)
              + rect(15.5, 47, 43, 6, 2, w[3], inked(2.5)) + rect(33, 46, 8, 8, 2, g[1], inked(2))
              # coin purse on the belt
              + path("M21 52Q15 54 16 60Q22 65 28 60Q29 54 23 52Z", "url(#p)", inked(2.5))
              + line("M19 51L22 54L25 51", INK, 2)
              + circle(22, 59, 2.6, g[1], stroked(g[3], 1.5)))
    face = (circle(38, 25, 14.5, "url(#k)", W3)
            + ellipse(47, 30, 3.5, 2.2, BLUSH, op(.6)) + ellipse(34, 30, 3.5, 2.2, BLUSH, op(.6)))
    if happy:
        face += line("M37 26q2 -3 4 0M45 26q2 -3 4 0", INK, 2)
        face += line("M40 35.5Q43 38.5 46 35.5", INK, 1.8)
    else:
        face += (ellipse(39, 25.5, 1.8, 2.6, INK) + ellipse(47, 25.5, 1.8, 2.6, INK)
                 + circle(39.6, 24.4, .7, GLOSS) + circle(47.6, 24.4, .7, GLOSS))
    face += (path("M36 32Q43 28 50 32Q47 36 43 33.5Q39 36 36 32Z", w[2], inked(2))  # moustache
             + circle(43, 29.5, 2.4, sk[3]))
    helmet = (path("M22 22C22 7 54 7 54 22Z", "url(#h)", W3)
              + rect(20.5, 19, 35, 5.5, 2.5, st[3], inked(2.5))
              + path("M34 8.5Q38 2.5 42 8.5Z", rd[2], inked(2))
              + ellipse(31, 13, 4.5, 2, GLOSS, f'{op(.75)} transform="rotate(-30 31 13)"'))
    hand = ellipse(59, 44, 5, 5, "url(#k)", inked(2.5))
    body = figure + face + helmet + hand
    if pose == "idle-2":  # squashed 2 units onto the floor line
        body = f'<g transform="matrix(1.03 0 0 .968 -1.11 2.11)">{body}</g>'
    body = floor_shadow() + spear + body
    if happy:
        body = (f'<g transform="translate(-8 0)">{body}</g>'
                + sparkle(64, 26, 5, g[1]) + sparkle(66, 42, 3.5, GLOSS))
    defs = (SHADOW + lbox("b", (0, rd[1]), (1, rd[3]), x1=.3, x2=.7)
            + lbox("k", (0, sk[1]), (1, sk[2]), x1=.3, x2=.7)
            + lbox("h", (0, st[1]), (1, st[3]), x1=.2, x2=.8)
            + lbox("t", (0, st[0]), (1, st[2]), x1=.2, x2=.8)
            + lbox("p", (0, w[0]), (1, w[2]), x1=.2, x2=.8))
    return svg(74, 74, body, defs)


# ---------------------------------------------------------------- effects

def shade(c):
    """Light, pale and dark tones of a block colour."""
    return mix(c, GLOSS, .45), mix(c, GLOSS, .78), mix(c, INK, .3)


def fx_block_object(k):
    c = BLOCKS[k - 1]
    light, pale, dark = shade(c)
    body = circle(37, 37, 35, "url(#g)")
    turn = 12 * k
    for i in range(8):  # shards flying out
        a = turn + i * 45
        rin, rout, half = (12, 34, 5.5) if i % 2 == 0 else (14, 28, 4.5)
        mid = polar(37, 37, rin + (rout - rin) * .4, a)
        side = [polar(*mid, half, a + q) for q in (90, -90)]
        body += path(pts([polar(37, 37, rin, a), side[0], polar(37, 37, rout, a), side[1]]), "url(#s)",
                     stroked(dark, 1.5, ' stroke-opacity=".75"'))
    body += circle(37, 37, 11, "url(#c)")
    for a, r, size in ((22, 22, 6), (160, 25, 5), (250, 20, 4.5), (300, 28, 3.5)):
        x, y = polar(37, 37, r, turn + a)
        body += sparkle(x, y, size)
    defs = (glow("g", light, .55, .22) + glow("c", GLOSS, .95, .6)
            + lbox("s", (0, pale), (.45, light), (.8, c), (1, mix(c, INK, .15)), x1=.2, x2=.8))
    return svg(74, 74, body, defs)


# Dust: a Cream White body lit from the top left over a soft rim of warm sand,
# drawn a little down and right, so a puff reads on the light parchment of the
# menus as well as on the green board. All rims go under all bodies, so
# touching puffs make one cloud with one rim.
DUST = R["cream"][4]
PUFF = (rad("p", (0, GLOSS, 1), (.6, R["cream"][1], .96), (1, R["cream"][2], .92), cx=.38, cy=.34, r=.72)
        + rad("q", (0, DUST, .85), (.86, DUST, .8), (1, DUST, 0)))


def fx_block_land(k):
    """Dust kicked up where a block lands, in four arrangements."""
    layouts = {
        1: ((14, 60, 12), (28, 65, 8), (60, 60, 12), (46, 65, 8)),
        2: ((10, 63, 8), (23, 60, 10), (37, 62, 11), (51, 60, 10), (64, 63, 8)),
        3: ((15, 60, 11), (9, 46, 7.5), (8, 34, 4.5), (59, 60, 11), (65, 46, 7.5), (66, 34, 4.5)),
        4: ((37, 60, 13), (20, 63, 10.5), (54, 63, 10.5), (8, 65, 6.5), (66, 65, 6.5)),
    }
    puffs = layouts[k]
    body = "".join(circle(x + .5, y + 1, r + 2.4, "url(#q)") for x, y, r in puffs)
    body += "".join(circle(x, y, r, "url(#p)") for x, y, r in puffs)
    if k == 4:
        grains = ((16, 44), (30, 40), (45, 41), (58, 45))
        body += "".join(circle(x, y, 2, DUST, op(.9)) for x, y in grains)
    return svg(74, 74, body, PUFF)


def fx_burst():
    g = R["gold"]
    body = circle(74, 74, 72, "url(#r)")
    for i in range(12):
        a = i * 30 + 15
        long_ray = i % 2 == 0
        base, tip = (60, 72) if long_ray else (58, 66)
        p1, p2, tip = polar(74, 74, base, a - 3.5), polar(74, 74, base, a + 3.5), polar(74, 74, tip, a)
        body += path(pts([p1, tip, p2]), g[0] if long_ray else GLOSS, op(.8))
    body += circle(74, 74, 52, "none", stroked(GLOSS, 3, ' stroke-opacity=".9"'))
    for a, r, s in ((-50, 52, 9), (70, 54, 7), (190, 50, 8), (130, 38, 4), (300, 40, 4.5)):
        x, y = polar(74, 74, r, a)
        body += sparkle(x, y, s)
    defs = rad("r", (0, GLOSS, 0), (.5, GLOSS, 0), (.66, g[0], .45), (.73, GLOSS, .95),
               (.82, g[1], .5), (1, g[1], 0))
    return svg(148, 148, body, defs)


def fx_ring():
    """A plain white ring with four points, for effects that tint it."""
    w = "#ffffff"
    body = circle(74, 74, 72, "url(#r)")
    for a in (0, 90, 180, 270):
        p1, tip, p2 = polar(74, 74, 58, a - 4), polar(74, 74, 70, a), polar(74, 74, 58, a + 4)
        body += path(pts([p1, tip, p2]), w, op(.9))
    for a, r, s in ((-45, 60, 6), (135, 60, 6), (45, 62, 4), (225, 62, 4)):
        x, y = polar(74, 74, r, a)
        body += sparkle(x, y, s)
    defs = rad("r", (0, w, 0), (.56, w, 0), (.68, w, .55), (.76, w, 1), (.86, w, .45), (1, w, 0))
    return svg(148, 148, body, defs)


def fx_monster_attack():
    """Three claw slashes, top right to bottom left, over a red impact."""
    r = R["red"]
    body = (circle(37, 37, 35, "url(#g)")
            + path(pts(star_points(37, 37, 30, 12, 6)), "url(#i)", op(.7)))
    for off in (-12, 0, 12):
        x, y = off * .71, off * .71
        body += (path(blade(63 + x, 9 + y, 11 + x, 61 + y, 16 - abs(off) * .3, -5), "url(#s)")
                 + path(blade(59 + x, 13 + y, 17 + x, 55 + y, 4, -5), GLOSS, op(.85)))
    defs = (glow("g", r[1], .6, .25) + rad("i", (0, GLOSS), (.4, r[0]), (1, r[2]))
            + lbox("s", (0, r[1]), (.5, r[2]), (1, r[3]), x1=1, x2=0))
    return svg(74, 74, body, defs)


def fx_block_change():
    """A magic swirl: three arcs turning round the block, sparkles."""
    vi, pk = MAGIC[2], BLOCKS[6]
    body = circle(37, 37, 35, "url(#g)")
    for i, col in enumerate((vi, pk, GLOSS)):
        a0 = -60 + i * 120
        body += path(crescent(37, 37, 6, a0, a0 + 250, 7, .75, 7, r1=31), col, op(.9))
    for a, rr, s in ((-20, 31, 5), (150, 30, 4), (250, 18, 3.5), (60, 8, 3)):
        x, y = polar(37, 37, rr, a)
        body += sparkle(x, y, s)
    defs = glow("g", MAGIC[0], .7, .35)
    return svg(74, 74, body, defs)


def fx_damage():
    g, r = R["gold"], R["red"]
    body = (circle(37, 37, 35, "url(#g)")
            + path(pts(star_points(37, 37, 34, 14, 8)), "url(#o)")
            + path(pts(star_points(37, 37, 21, 9, 8)), GLOSS, op(.95))
            + circle(37, 37, 7, GLOSS))
    defs = (glow("g", r[1], .7, .3)
            + rad("o", (0, GLOSS), (.45, g[0]), (.8, g[1]), (1, g[2])))
    return svg(74, 74, body, defs)


def fx_break_monster():
    """A puff of smoke with little stars spinning off."""
    g = R["gold"]
    body = "".join(circle(x, y, r, "url(#p)") for x, y, r in
                   ((37, 40, 17), (23, 43, 12), (51, 43, 12), (30, 29, 12), (46, 29, 12), (37, 52, 10)))
    for x, y, s, rot in ((12, 18, 7, -15), (62, 16, 6, 20), (64, 56, 5.5, 10), (10, 58, 5, -25)):
        d = pts(star_points(0, 0, s, s * .45))
        body += (f'<g transform="translate({x} {y}) rotate({rot})">'
                 + path(d, g[1], stroked(g[3], 1.5)) + "</g>")
    body += sparkle(37, 20, 4) + sparkle(20, 36, 3)
    defs = rad("p", (0, GLOSS, .95), (.65, SMOKE[0], .85), (1, SMOKE[1], 0))
    return svg(74, 74, body, defs)


def fx_break_obstacle():
    """Chips of stone flying out of a dust cloud."""
    s = R["grey"]
    body = circle(37, 40, 30, "url(#d)")
    # (x, y, size, turn) of each chip; its corners sit at uneven distances
    for x, y, r, t in ((15, 20, 8, 10), (55, 13, 7, 40), (63, 40, 7.5, 75), (11, 46, 6.5, 20),
                       (31, 58, 7, 55), (51, 59, 6, 5), (34, 12, 5, 30), (37, 36, 9, 0)):
        corners = [polar(x, y, r * k, t + i * 72) for i, k in enumerate((1, .8, 1.05, .75, .95))]
        body += (path(pts(corners), "url(#s)", inked(1.5))
                 + path(pts([corners[2], corners[3], (x, y)]), s[0], op(.55)))
    body += "".join(circle(x, y, r, s[2], op(.8)) for x, y, r in
                    ((24, 5, 1.8), (68, 26, 2), (4, 32, 1.6), (68, 62, 1.8), (20, 68, 1.5)))
    defs = (rad("d", (0, R["cream"][1], .85), (.6, R["cream"][2], .5), (1, R["cream"][3], 0))
            + lbox("s", (0, s[1]), (1, s[3]), x1=.2, x2=.8))
    return svg(74, 74, body, defs)


def fx_arrow():
    w, st, r = R["wood"], R["steel"], R["red"]
    body = (rect(0, 4.5, 16, 3, 1.5, GLOSS, op(.5))
            + line("M6 6H29", INK, 4.5) + line("M6 6H29", w[1], 2)
            + path("M27 1.5L35.5 6L27 10.5Z", st[1], inked(1.5))
            + path("M3 1.5H10L13 6L10 10.5H3L6 6Z", r[2], inked(1.5))
            + line("M7 3.5L9.5 6", r[0], 1.2))
    return svg(37, 12, body)


def fx_spell():
    vi = R["blue"]
    body = (circle(18.5, 18.5, 18, "url(#g)")
            + circle(18.5, 18.5, 9, "url(#o)")
            + path(crescent(18.5, 18.5, 13, 150, 330, 2.5), GLOSS, op(.8))
            + sparkle(8, 9, 3.5) + sparkle(29, 27, 3) + gloss_dot(15.5, 15, 3, 1.8))
    defs = (glow("g", MAGIC[1], .75, .35)
            + rad("o", (0, GLOSS), (.4, vi[0]), (.85, vi[1]), (1, MAGIC[3]), cx=.4, cy=.4))
    return svg(37, 37, body, defs)


def fx_slash():
    """The knight's sword arc, bright at the edge and fading towards its tail."""
    b = R["blue"]
    body = (path(crescent(30, 44, 31, -130, 40, 17, .62), "url(#a)")
            + path(crescent(30, 44, 34, -120, 36, 5, .62), GLOSS, op(.95))
            + sparkle(57, 36, 5) + sparkle(47, 12, 3.5))
    defs = lin("a", 10, 5, 66, 60, (0, b[1], 0), (.5, b[0], .75), (1, GLOSS, .95))
    return svg(74, 74, body, defs)


def fx_refresh():
    """A whirl over the whole board: three sweeping arcs round a soft glow."""
    g, b = R["gold"], R["blue"]
    body = circle(148, 148, 146, "url(#g)")
    for i, col in enumerate((GLOSS, g[0], b[0], GLOSS, g[0], b[0])):
        a0 = i * 60
        body += path(crescent(148, 148, 20, a0, a0 + 200, 22, .7, 6, r1=132), col, op(.8))
    for a, r, s in ((20, 130, 14), (110, 100, 10), (200, 128, 12), (290, 70, 9), (340, 104, 8),
                    (160, 40, 7)):
        x, y = polar(148, 148, r, a)
        body += sparkle(x, y, s)
    defs = glow("g", WASH, .6, .3)
    return svg(296, 296, body, defs)


# ---------------------------------------------------------------- notifications

BUBBLE = ("M20 2H76A18 18 0 0 1 94 20V44A18 18 0 0 1 76 62H58L48 77L38 62H20"
          "A18 18 0 0 1 2 44V20A18 18 0 0 1 20 2Z")


def bubble(icon, defs=""):
    """Speech bubble with its tail down; the icon is centred on (48, 32)."""
    c = R["cream"]
    body = (path(BUBBLE, "url(#bb)", W4)
            + rect(14, 7, 68, 5, 2.5, GLOSS, op(.9))
            + icon)
    defs = lbox("bb", (0, GLOSS), (.75, c[1]), (1, c[2])) + defs
    return svg(96, 80, body, defs)


def notify_reach():
    d = ("M48 54C38 47 28 40 28 29C28 22 33 17 39 17C43 17 46 19 48 23"
         "C50 19 53 17 57 17C63 17 68 22 68 29C68 40 58 47 48 54Z")
    g = R["gold"]
    body = path(d, "url(#f)", W3) + gloss_dot(37, 26, 4.5, 2.8)
    for x, y, s in ((18, 20, 7), (78, 18, 6), (79, 44, 5)):
        body += path(pts(star_points(x, y, s, s * .45)), g[1], inked(2))
    body += sparkle(20, 45, 4, g[2]) + sparkle(63, 11, 3.5, g[2])
    return bubble(body, lbox("f", (0, R["red"][1]), (1, R["red"][2]), x1=.25, x2=.75))


def coin(x, y, r):
    """Gold coin as the UI kit draws it: Deep rim, lit face, ring, glint."""
    g = R["gold"]
    return (circle(x, y, r, g[4], W3) + circle(x, y - 2, r - 3, "url(#c)")
            + circle(x, y - 2, r - 8, "none", stroked(g[3], 2.5))
            + sparkle(x, y - 2, r * .4, g[3]) + gloss_dot(x - r * .45, y - r * .55, 4, 2.4))


def notify_coin():
    g = R["gold"]
    body = coin(48, 33, 21) + sparkle(74, 15, 5, g[2]) + sparkle(23, 48, 3.5, g[2])
    return bubble(body, lbox("c", (0, g[1]), (1, g[2]), x1=.25, x2=.75))


def notify_key():
    g = R["gold"]
    ring = "M34 32m-11 0a11 11 0 1 0 22 0a11 11 0 1 0 -22 0"
    shaft = "M44 29H74V35H44Z"
    teeth = "M62 35H67V43H62ZM70 35H74V41H70Z"
    body = ""
    for d in (ring, shaft, teeth):
        body += path(d, INK, inked(6))
    body += path(shaft + teeth, "url(#f)")
    body += path(ring, "url(#f)") + circle(34, 32, 4.5, "url(#bb)", inked(2.5))
    body += circle(34, 32, 7.5, "none", stroked(g[3], 1.5))
    body += gloss_dot(29, 25, 3.5, 2) + rect(48, 30, 18, 1.8, .9, GLOSS, op(.7))
    return bubble(body, lbox("f", (0, g[1]), (1, g[2]), x1=.25, x2=.75))


def notify_log():
    w, c = R["wood"], R["green"]
    body = (rect(24, 20, 50, 26, 12, "url(#f)", W3)
            + line("M40 27H60M34 38H54", w[3], 2)
            + rect(40, 23, 26, 2.5, 1.25, w[0], op(.7))
            + ellipse(26, 33, 9, 13, "url(#e)", W3)
            + ellipse(26, 33, 5, 8, "none", stroked(w[1], 1.8))
            + ellipse(26, 33, 1.8, 3, w[2])
            # a sprouting leaf
            + line("M58 20Q58 14 62 12", w[3], 2)
            + path("M62 12Q70 6 75 11Q69 17 62 12Z", c[1], inked(2)))
    defs = (lbox("f", (0, w[1]), (.6, w[2]), (1, w[3]))
            + lbox("e", (0, END_GRAIN), (1, w[0])))
    return bubble(body, defs)


def notify_door_pass():
    g = R["green"]
    d = "M34 33L44 43L63 20"
    body = (line(d, INK, 17) + line(d, "url(#f)", 10)
            + line("M36 31L43 38", g[0], 2.5, op(.8)))
    return bubble(body, lin("f", 30, 18, 64, 46, (0, g[1]), (1, g[3])))


def notify_torch():
    w, g, r = R["wood"], R["gold"], R["red"]
    flame = "M48 7C53 15 62 20 60 30C59 37 54 40 48 40C42 40 37 37 36 30C35 23 42 19 48 7Z"
    inner = "M48 20C51 25 55 28 54 33C53 36 51 37 48 37C45 37 43 36 42 33C42 29 45 26 48 20Z"
    body = (circle(48, 28, 22, "url(#g)")
            + path("M42 38H54L51 58H45Z", "url(#h)", W3)
            + rect(40, 35, 16, 7, 3, R["stone"][3], inked(2.5))
            + path(flame, "url(#f)", W3)
            + path(inner, g[0])
            + line("M44 45H51", w[0], 1.8, op(.6)))
    defs = (glow("g", g[1], .6, .25) + lbox("h", (0, w[1]), (1, w[3]), x1=0, x2=1, y2=0)
            + lbox("f", (0, g[1]), (.55, g[2]), (1, r[2])))
    return bubble(body, defs)


def notify_too_many():
    r = R["red"]
    tri = "M48 15L69 52H27Z"
    body = (bold(tri, "url(#f)", 3) + gloss_dot(43, 25, 3.5, 2, -60)
            + path("M45.5 26H50.5L49.5 40H46.5Z", GLOSS, stroked(GLOSS, 2))
            + circle(48, 46.5, 2.8, GLOSS))
    return bubble(body, lbox("f", (0, r[1]), (1, r[3]), x1=.3, x2=.7))


def notify_moves():
    """A move lost: a pair of footprints and a bold berry-red "-1" (shapes)."""
    r, w = R["red"], R["wood"]
    sole = "M0 -13C6 -13 8 -6 7 0C6 5 3 7 0 7C-3 7 -6 5 -7 0C-8 -6 -6 -13 0 -13Z"
    heel = "M0 10C4 10 5 13 4 16C3 19 1 20 0 20C-1 20 -3 19 -4 16C-5 13 -4 10 0 10Z"
    prints = ""
    for x, y, a in ((20, 30, -14), (35, 22, 12)):
        prints += (f'<g transform="translate({x} {y}) rotate({a}) scale(.85)">'
                   + path(sole, "url(#w)", W3) + path(heel, "url(#w)", W3)
                   + gloss_dot(-3, -7, 2.4, 1.4) + "</g>")
    one = "M64 22L71 17H75V47H68V26L64 28Z"
    body = (prints + bold("M45 30H58V36H45Z", "url(#f)", 2) + bold(one, "url(#f)", 2)
            + rect(47, 31, 9, 1.6, .8, GLOSS, op(.7)) + line("M70 21V30", GLOSS, 1.6, op(.7)))
    defs = (lbox("f", (0, r[1]), (1, r[3]), x1=.3, x2=.7)
            + lbox("w", (0, w[1]), (1, w[3]), x1=.25, x2=.75))
    return bubble(body, defs)


def notify_over_block():
    """Soft highlight round a block (the block is 66x66 at (4, 4), radius 14)."""
    g = R["gold"]
    body = (rect(4, 4, 66, 66, 14, "url(#i)")
            + rect(5, 5, 64, 64, 13, "none", stroked(g[0], 8, ' stroke-opacity=".45"'))
            + rect(5, 5, 64, 64, 13, "none", stroked(GLOSS, 3.5, ' stroke-opacity=".95"'))
            + sparkle(12, 12, 5) + sparkle(63, 62, 3.5))
    defs = rad("i", (0, GLOSS, 0), (.7, GLOSS, .1), (1, GLOSS, .55))
    return svg(74, 74, body, defs)


def notify_part_refresh():
    """Two arrows chasing round a circle."""
    b = R["blue"]
    body = circle(37, 37, 34, "url(#g)")
    arcs, heads = "", ""
    for a0 in (-150, 30):
        a1 = a0 + 115
        p0, p1 = polar(37, 37, 21, a0), polar(37, 37, 21, a1)
        arcs += f"M{n(p0[0])} {n(p0[1])}A21 21 0 0 1 {n(p1[0])} {n(p1[1])}"
        tip = polar(37, 37, 21, a1 + 26)
        l, rr = polar(37, 37, 30, a1), polar(37, 37, 12, a1)
        heads += pts([l, tip, rr])
    body += (line(arcs, INK, 13) + path(heads, INK, inked(6))
             + line(arcs, "url(#f)", 7) + path(heads, "url(#f)")
             + line("M19 26A21 21 0 0 1 28 18", b[0], 2, op(.8)))
    defs = glow("g", GLOSS, .9, .55) + lin("f", 12, 12, 62, 62, (0, b[1]), (1, b[3]))
    return svg(74, 74, body, defs)


def notify_my_turn():
    g = R["gold"]
    arrow = "M17 5H31V21H41L24 42L7 21H17Z"
    body = (bold(arrow, "url(#f)", 2.5) + rect(19.5, 7.5, 3, 14, 1.5, GLOSS, op(.8))
            + gloss_dot(13, 23, 2.5, 1.5, 40, .8))
    return svg(48, 48, body, lbox("f", (0, g[1]), (.7, g[2]), (1, g[3]), x1=.3, x2=.7))


# ---------------------------------------------------------------- files

def files():
    for v in JOINS:
        yield "Terrain/River-" + v, river_file(v)
        yield "Terrain/Castle-" + v, castle_file(v)
        yield "Terrain/Door-" + v, door_file(v)
    yield "Terrain/Bridge-H", bridge_file(False)
    yield "Terrain/Bridge-V", bridge_file(True)
    yield "Terrain/DoorKeeper-Idle-1", door_keeper("idle-1")
    yield "Terrain/DoorKeeper-Idle-2", door_keeper("idle-2")
    yield "Terrain/DoorKeeper-Pass", door_keeper("pass")
    for k in range(1, 11):
        yield f"Fx/Fx-Block-Object{k}", fx_block_object(k)
    for k in range(1, 5):
        yield f"Fx/Fx-Block-Land{k}", fx_block_land(k)
    yield "Fx/Fx-Burst", fx_burst()
    yield "Fx/Fx-Ring", fx_ring()
    yield "Fx/Fx-MonsterAttack", fx_monster_attack()
    yield "Fx/Fx-BlockChange", fx_block_change()
    yield "Fx/Fx-Damage", fx_damage()
    yield "Fx/Fx-Break-Monster", fx_break_monster()
    yield "Fx/Fx-Break-Obstacle", fx_break_obstacle()
    yield "Fx/Fx-Arrow", fx_arrow()
    yield "Fx/Fx-Spell", fx_spell()
    yield "Fx/Fx-Slash", fx_slash()
    yield "Fx/Fx-Refresh", fx_refresh()
    yield "Notify/Notify-Reach", notify_reach()
    yield "Notify/Notify-Coin", notify_coin()
    yield "Notify/Notify-Key", notify_key()
    yield "Notify/Notify-Log", notify_log()
    yield "Notify/Notify-DoorPass", notify_door_pass()
    yield "Notify/Notify-TorchLight", notify_torch()
    yield "Notify/Notify-TooMany", notify_too_many()
    yield "Notify/Notify-Moves", notify_moves()
    yield "Notify/Notify-OverBlock", notify_over_block()
    yield "Notify/Notify-PartRefresh", notify_part_refresh()
    yield "Notify/Notify-MyTurn", notify_my_turn()


def main():
    return write_art(files(), sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
