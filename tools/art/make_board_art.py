#!/usr/bin/env python3
"""Writes the board art: colour blocks (resources/Art/Block), items
(resources/Art/Item) and background tiles, decoration, footsteps, hole and
boss attack area (resources/Art/Board); see docs/art/board.md.

Usage: tools/art/make_board_art.py [OUT_DIR]   (OUT_DIR holds Block/, Item/, Board/)
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import write_art, GLOSS, INK, RAMP, lg, n, path, poly, rect, star_points, svg  # noqa: E402

CELL = 74
LINE = 3            # board outline width
DETAIL = 2          # inner detail lines
EM_LINE = 2.5       # outline of the emblems on blocks
HALF = CELL / 2
DEEP_INK = "#2e1a24"  # darkens the darkest block ramps below the ink

# The ten block colours: face is the middle of the block's face (the colour
# the colour-blind check reads); hues and lightness are spread so that the
# colours stay apart under protanopia, deuteranopia and tritanopia.
BLOCKS = [
    {"id": 1, "name": "leaf", "face": "#90c367"},
    {"id": 2, "name": "book", "face": "#7a45c4"},
    {"id": 3, "name": "drop", "face": "#4593e5"},
    {"id": 4, "name": "star", "face": "#ffee31"},
    {"id": 5, "name": "heart", "face": "#ca5348"},
    {"id": 6, "name": "moon", "face": "#27346b"},
    {"id": 7, "name": "flower", "face": "#f296b7"},
    {"id": 8, "name": "snowflake", "face": "#9fecf6"},
    {"id": 9, "name": "acorn", "face": "#693727"},
    {"id": 10, "name": "diamond", "face": "#276965"},
]

# Board surface
GRASS = "#7db15c"        # field top, flat so tiles join invisibly
GRASS_EDGE = "#578f43"   # grass overhang under a south edge
EARTH = RAMP["wood"][2]  # side face of the raised field
EARTH_DEEP = RAMP["wood"][3]
SAND = ("#fbf0cf", "#f1dfae", "#e4c98e", "#c9a76c")  # footstep: light, mid, lip, prints
WARN = ("#ff7a3c", "#e8452a")                        # boss attack area: glow, edge


def mix(a, b, t):
    """Blend two hex colours (t = 0 gives a, 1 gives b; t < 0 moves away from b)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{min(255, max(0, round(x + (y - x) * t))):02x}" for x, y in zip(ca, cb))


def ramp(face):
    """Gloss, Light, Mid, Dark, Deep around a face colour; Light and Mid lie
    evenly either side of it, so the middle of the face is the face colour."""
    return (mix(face, GLOSS, 0.62), mix(face, GLOSS, 0.18), mix(face, GLOSS, -0.18),
            mix(face, DEEP_INK, 0.38), mix(face, DEEP_INK, 0.6))


def doc(body, defs=""):
    return svg(CELL, CELL, body, defs)


def inked(width=LINE):
    return f' stroke="{INK}" stroke-width="{n(width)}"'


def bold(d, fill, line=EM_LINE, extra=""):
    """A shape with an ink outline `line` wide outside it (ink stroke underneath)."""
    return (path(d, INK, f' stroke="{INK}" stroke-width="{n(2 * line)}"{extra}')
            + path(d, fill, extra))


def stroke(d, colour, width, extra=""):
    return path(d, "none", f' stroke="{colour}" stroke-width="{n(width)}"{extra}')


def circle(x, y, r, fill, extra=""):
    return f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="{fill}"{extra}/>'


def ellipse(x, y, rx, ry, fill, extra=""):
    return f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry)}" fill="{fill}"{extra}/>'


def floor_shadow(gid="sh", cx=HALF, cy=66, rx=25, ry=6):
    """Soft ink ellipse under a standing piece, and its gradient."""
    grad = (f'<radialGradient id="{gid}"><stop offset="0" stop-color="{INK}" stop-opacity=".3"/>'
            f'<stop offset=".6" stop-color="{INK}" stop-opacity=".18"/>'
            f'<stop offset="1" stop-color="{INK}" stop-opacity="0"/></radialGradient>')
    return ellipse(cx, cy, rx, ry, f"url(#{gid})"), grad


# ----------------------------------------------------------------- emblems
# Each emblem is drawn around (0, 0), about 38 units across, in Cream White
# with an ink outline; `dk` is the block's Dark tone for inner details.

def em_leaf(dk):
    leaf = "M-14 14C-17-3-4-16 15-15C16 4 3 17-14 14Z"
    return (stroke("M-14 14L-19 19", INK, 2 * EM_LINE + 3) + stroke("M-14 14L-19 19", GLOSS, 3)
            + bold(leaf, GLOSS)
            + stroke("M-11 11L9-9M-3 3L-3-6M3-3L9-3M-7 7L2 8", dk, DETAIL))


def em_book(dk):
    left = "M0-4C-6-10-13-10-19-7V14C-13 11-6 11 0 16Z"
    right = "M0-4C6-10 13-10 19-7V14C13 11 6 11 0 16Z"
    spark = "M0-21Q1-16 5-15Q1-14 0-9Q-1-14-5-15Q-1-16 0-21Z"
    lines = "M-15-2C-11-4-7-4-4-1M-15 4C-11 2-7 2-4 5M15-2C11-4 7-4 4-1M15 4C11 2 7 2 4 5"
    return (bold(left + right, GLOSS) + stroke("M0-4V15", INK, DETAIL)
            + stroke(lines, dk, DETAIL) + bold(spark, GLOSS, 2))


def em_drop(dk):
    d = "M0-19C6-10 14-3 14 5A14 14 0 0 1-14 5C-14-3-6-10 0-19Z"
    return bold(d, GLOSS) + stroke("M7 4A7 7 0 0 1 2 11", dk, DETAIL)


def em_star(dk):
    d = poly(star_points(0, 1.5, 19.5, 9))
    return (path(d, INK, f' stroke="{INK}" stroke-width="{n(2 * EM_LINE + 4)}"')
            + path(d, GLOSS, f' stroke="{GLOSS}" stroke-width="4"'))


def em_heart(dk):
    d = ("M0 17C-9 10-18 3-18-6C-18-12-13-16-8-16C-4-16-1-13 0-10"
         "C1-13 4-16 8-16C13-16 18-12 18-6C18 3 9 10 0 17Z")
    return bold(d, GLOSS) + stroke("M9-9A5 5 0 0 1 12-4", dk, DETAIL)


def em_moon(dk):
    d = "M4-17A17 17 0 1 0 17 6A13 13 0 0 1 4-17Z"
    return (bold(d, GLOSS)
            + circle(-5, -2, 2.5, dk) + circle(0, 8, 1.8, dk) + circle(-9, 8, 1.5, dk))


def em_flower(dk):
    centres = [(10 * math.sin(math.radians(a)), -10 * math.cos(math.radians(a))) for a in range(0, 360, 72)]
    return ("".join(circle(x, y, 7.5 + EM_LINE, INK) for x, y in centres)
            + "".join(circle(x, y, 7.5, GLOSS) for x, y in centres)
            + circle(0, 0, 6.5, RAMP["gold"][1], inked(EM_LINE)))


def em_snowflake(dk):
    arm = "M0 0V-18M0-10L-6-16M0-10L6-16"
    arms = "".join(f'<path d="{arm}" transform="rotate({a})"/>' for a in range(0, 360, 60))
    return (f'<g fill="none" stroke="{INK}" stroke-width="9.5">{arms}</g>'
            f'<g fill="none" stroke="{GLOSS}" stroke-width="4.5">{arms}</g>'
            + circle(0, 0, 3, dk))


def em_acorn(dk):
    nut = "M-12-3C-12 9-5 15 0 19C5 15 12 9 12-3Z"
    cap = "M-16-2C-16-12-8-16 0-16C8-16 16-12 16-2C16 1-16 1-16-2Z"
    return (stroke("M0-16C0-19 2-21 4-22", INK, 8) + stroke("M0-16C0-19 2-21 4-22", GLOSS, 3)
            + bold(nut, GLOSS) + bold(cap, GLOSS)
            + stroke("M-10-5L-4-13M-3-4L4-14M4-4L10-11", dk, DETAIL)
            + stroke("M-5 5C-5 9-3 12 0 14", dk, DETAIL))


def em_diamond(dk):
    d = poly([(-18, -5), (-9, -15), (9, -15), (18, -5), (0, 17)])
    facets = "M-18-5H18M-9-15L-5-5L0 17M9-15L5-5L0 17M-5-5L0-15L5-5"
    return bold(d, GLOSS) + stroke(facets, dk, DETAIL)


EMBLEMS = {"leaf": em_leaf, "book": em_book, "drop": em_drop, "star": em_star,
           "heart": em_heart, "moon": em_moon, "flower": em_flower,
           "snowflake": em_snowflake, "acorn": em_acorn, "diamond": em_diamond}

# ------------------------------------------------------------------ blocks

LIP = 5  # Dark lip under a block's face


def block(rp, emblem, pose="base"):
    """A bevelled gem tile: body 66x66 at (4, 4) (or its landing squash), a Dark
    lip, a bevel ring, a flatter table and the emblem. pose: base, select, land."""
    w, h = (66 * 1.08, 66 * 0.9) if pose == "land" else (66, 66)
    x0, y0, r = HALF - w / 2, 70 - h, 14
    gloss, light, mid, dark, _ = rp
    if pose == "select":
        light, mid = mix(light, GLOSS, 0.22), mix(mid, GLOSS, 0.18)
    fx, fy, fw, fh = x0 + 1.5, y0 + 1.5, w - 3, h - 3 - LIP
    body = ""
    if pose == "select":  # Cream White halo just outside the outline
        body += rect(x0 - 2.25, y0 - 2.25, w + 4.5, h + 4.5, r + 2.25, "none",
                     f' stroke="{GLOSS}" stroke-width="3.5"')
    body += (rect(x0, y0, w, h, r, dark, inked())
             + rect(fx, fy, fw, fh, r - 1.5, "url(#b)")
             + rect(fx + 5, fy + 5, fw - 10, fh - 10, r - 5, "url(#t)")
             + path(f"M{n(fx + 4)} {n(fy + fh * 0.55)}V{n(fy + 13)}"
                    f"A{n(r - 5)} {n(r - 5)} 0 0 1 {n(fx + 13)} {n(fy + 4)}H{n(fx + fw * 0.6)}",
                    extra=f' stroke="{gloss}" stroke-width="3" opacity=".85"')
             + circle(fx + 7.5, fy + 7.5, 2.2, GLOSS, ' opacity=".9"'))
    if pose == "select":
        body += rect(fx + 1, fy + 1, fw - 2, fh - 2, r - 2.5, "none",
                     f' stroke="{GLOSS}" stroke-width="2" opacity=".7"')
    sx, sy = (1.08, 0.9) if pose == "land" else (1, 1)
    body += (f'<g transform="translate({n(HALF)} {n(fy + fh / 2)}) scale({n(sx)} {n(sy)})">'
             + emblem + "</g>")
    defs = (lg("b", (0, mix(light, GLOSS, 0.3)), (1, mix(mid, dark, 0.3)), x1=0.2, x2=0.8)
            + lg("t", (0, light), (1, mid)))
    return doc(body, defs)


def item_log(scale=1.0):
    """A log around (0, 0): bark body, end grain at the left, a sprout; drawn
    `scale` times larger with unchanged line weights."""
    w = RAMP["wood"]
    c = RAMP["cream"]
    k = 1 / scale
    body = "M-10-11H14A8 11 0 0 1 14 11H-10Z"
    art = (bold(body, "url(#lw)", LINE * k)
           + stroke("M-2-5H10M0 4H13", w[3], DETAIL * k)
           + ellipse(-10, 0, 8, 11, "url(#le)", inked(LINE * k))
           + ellipse(-10, 0, 4.2, 6, "none", f' stroke="{c[4]}" stroke-width="{n(DETAIL * k)}"')
           + circle(-10, 0, 1.3, c[4])
           + path("M4-11C4-17 8-19 12-19C12-15 9-12 4-11Z", RAMP["green"][1], inked(DETAIL * k)))
    return f'<g transform="scale({n(scale)})">{art}</g>'


def log_defs():
    w = RAMP["wood"]
    c = RAMP["cream"]
    return lg("lw", (0, w[1]), (0.55, w[2]), (1, w[3])) + lg("le", (0, c[1]), (1, c[3]))


def item_coin(r):
    """A gold coin of radius r around (0, 0), standing on its Deep rim."""
    g = RAMP["gold"]
    spark = poly(star_points(0, -2, r * 0.38, r * 0.14, 4))
    return (circle(0, 0, r, g[4], inked())
            + circle(0, -2.5, r - 3.5, "url(#cg)")
            + circle(0, -2.5, r - 8, "none", f' stroke="{g[3]}" stroke-width="{DETAIL}"')
            + path(spark, g[3])
            + ellipse(-r * 0.45, -r * 0.55, 4, 2.3, GLOSS,
                      f' opacity=".85" transform="rotate(-35 {n(-r * 0.45)} {n(-r * 0.55)})"'))


def coin_defs():
    g = RAMP["gold"]
    return lg("cg", (0, g[0]), (0.45, g[1]), (1, g[2]), x1=0.25, x2=0.75)


GREY_BLOCK = ramp("#bdb6ab")


def item_block(kind, pose="base"):
    """Neutral stone block carrying a log or a coin (the dropping item pieces)."""
    art = item_log(1.25) if kind == "Log" else item_coin(19)
    doc_text = block(GREY_BLOCK, art, pose)
    extra = log_defs() if kind == "Log" else coin_defs()
    return doc_text.replace("</defs>", extra + "</defs>")


# ------------------------------------------------------------------- items
# Items stand on the cell's floor (y = 66) on a soft shadow.

def item_doc(body, defs):
    shadow, grad = floor_shadow()
    return doc(shadow + body, grad + defs)


def key():
    g = RAMP["gold"]
    bow = "M0-15A15 15 0 1 0 0.01-15ZM0-6A6 6 0 1 1-0.01-6Z"
    shaft = "M-5 10V48H5V44H12V37H5V30H11V22H5V10Z"
    art = (f'<g transform="translate(27 27) rotate(-40)">'
           + bold(shaft, "url(#kg)", LINE)
           + path(bow, "url(#kg)", inked() + ' fill-rule="evenodd"')
           + circle(0, 0, 9.5, "none", f' stroke="{g[3]}" stroke-width="{DETAIL}"')
           + stroke("M-2 16V42", g[0], 2.5, ' opacity=".8"')
           + ellipse(-8, -7, 3.6, 2, GLOSS, ' opacity=".9" transform="rotate(-40 -8 -7)"')
           + "</g>"
           + path(poly(star_points(58, 14, 7, 2.5, 4)), GLOSS, inked(1.5)))
    return item_doc(art, lg("kg", (0, g[1]), (1, g[3]), x1=0.2, x2=0.8))


def torch():
    w, g, r = RAMP["wood"], RAMP["gold"], RAMP["red"]
    stick = "M32 34H42L40 64H34Z"
    cup = "M25 25H49L44.5 37H29.5Z"
    flame = ("M37 3C44 10 50 14 49 22C48 28 43 30 37 30C31 30 26 28 25 22"
             "C24 15 31 12 33 6C35 10 35 12 37 13C38 10 38 7 37 3Z")
    core = "M37 14C41 18 43 21 42 24C41 27 33 27 32 24C31 21 34 19 37 14Z"
    art = (path(stick, "url(#tw)", inked())
           + stroke("M35.5 41V60", w[0], 2, ' opacity=".7"')
           + path(flame, "url(#tf)", inked())
           + path(core, g[0])
           + path(cup, "url(#tc)", inked())
           + stroke("M30 29H44", GLOSS, 2.5, ' opacity=".7"'))
    defs = (lg("tw", (0, w[1]), (1, w[3]), x2=1, y2=0)
            + lg("tf", (0, r[2]), (0.55, g[2]), (1, g[1]))
            + lg("tc", (0, RAMP["grey"][1]), (1, RAMP["grey"][3])))
    return item_doc(art, defs)


def log():
    return item_doc(f'<g transform="translate(39 47)">{item_log(1.45)}</g>', log_defs())


def coin():
    return item_doc(f'<g transform="translate(37 40)">{item_coin(24)}</g>', coin_defs())


def rock():
    s, gr = RAMP["grey"], RAMP["green"]
    outline = "M9 64C5 55 7 44 13 36C17 24 28 15 40 15C53 15 62 25 64 37C67 47 68 57 64 64Z"
    face = "M11.5 58C9 50 11 42 16 36C20 26 29 18.5 40 18.5C51 18.5 59 27 61 38C63 46 63.5 53 62 58Z"
    moss = ("M21 30C25 21 33 17 41 17.5C50 18 56 23 59 31C56 30 54 33 50 32C47 35 43 32 40 34"
            "C36 32 32 35 29 32C26 34 22 33 21 30Z")
    pebble = "M56 65C54 59 57 55 62 55C67 55 70 59 69 65Z"
    art = (path(outline, s[3], inked())
           + path(face, "url(#rf)")
           + path(moss, gr[1], inked(2))
           + stroke("M27 24C33 20 40 19 46 20", gr[0], 2.5, ' opacity=".9"')
           + stroke("M42 38L47 45L45 52M47 45L54 47", s[3], DETAIL)
           + stroke("M16 48C15 43 17 39 20 37", s[0], 3, ' opacity=".9"')
           + path(pebble, "url(#rf)", inked(2.5))
           + circle(29, 48, 2.2, s[3], ' opacity=".6"'))
    return item_doc(art, lg("rf", (0, s[1]), (1, s[2]), x1=0.2, x2=0.8))


# ------------------------------------------------------------------- tiles
# A tile is centred on a grid corner; its quarters belong to the cells
# up-left, up-right, down-left and down-right. The field's top sits RIM units
# beyond its cells, so pieces on edge cells keep the same gap to the border as
# to each other; the side face (SIDE deep) and a soft shadow show below south
# edges. Shapes run EXT units past the tile edge (clipped by the viewBox), so
# every tile edge shows the same profile as its neighbour's.

RIM, SIDE, R_OUT, R_IN, EXT = 4, 8, 20, 14, 20
EDGE = HALF + EXT
QUARTERS = ("UL", "UR", "DL", "DR")
TURNS = {"DR": 0, "DL": 1, "UL": 2, "UR": 3}  # quarter turns clockwise from DR
NEXT = {"UL": ("UR", "DL"), "UR": ("UL", "DR"), "DL": ("UL", "DR"), "DR": ("UR", "DL")}
# Shapes of the down-right quarter around the tile centre (0, 0), as path
# steps; the other quarters are the same turned clockwise (TURNS).
_M, _E, _RO = RIM, EDGE, R_OUT - RIM
SQUARE = [("M", -_M, -_M), ("L", _E, -_M), ("L", _E, _E), ("L", -_M, _E), ("Z",)]
ROUND = [("M", _RO, -_M), ("L", _E, -_M), ("L", _E, _E), ("L", -_M, _E), ("L", -_M, _RO),
         ("A", R_OUT, 1, _RO, -_M), ("Z",)]              # a field corner
FILLET = [("M", _M, _M), ("L", _M + R_IN, _M), ("A", R_IN, 0, _M, _M + R_IN), ("Z",)]  # inner corner
CONVEX = [("M", -_M, _E), ("L", -_M, _RO), ("A", R_OUT, 1, _RO, -_M), ("L", _E, -_M)]
CONCAVE = [("M", _E, _M), ("L", _M + R_IN, _M), ("A", R_IN, 0, _M, _M + R_IN), ("L", _M, _E)]
STRAIGHT = [("M", -_E, _M), ("L", _E, _M)]  # field above; turned for the other sides


def trace(ops, turns, dx=0.0, dy=0.0):
    out = ""
    for op in ops:
        if op[0] == "Z":
            out += "Z"
            continue
        x, y = op[-2:]
        for _ in range(turns):
            x, y = -y, x
        xy = f"{n(x + HALF + dx)} {n(y + HALF + dy)}"
        out += f"A{n(op[1])} {n(op[1])} 0 0 {op[2]} {xy}" if op[0] == "A" else op[0] + xy
    return out


def tile(flags):
    """flags: dict quarter -> bool (the cell of that quarter is in the field)."""
    field = [q for q in QUARTERS if flags[q]]
    if not field:
        return doc("")
    if len(field) == 4:
        return doc(rect(0, 0, CELL, CELL, 0, GRASS))
    fills, edges = [], []
    for q in field:
        alone = not any(flags[a] for a in NEXT[q])
        fills.append((ROUND if alone else SQUARE, TURNS[q]))
        if alone:
            edges.append((CONVEX, TURNS[q]))
    if len(field) == 3:
        hole = next(q for q in QUARTERS if not flags[q])
        fills.append((FILLET, TURNS[hole]))
        edges.append((CONCAVE, TURNS[hole]))
    elif len(field) == 2 and not edges:
        side = {"UL UR": 0, "UR DR": 1, "DL DR": 2, "UL DL": 3}[" ".join(field)]
        edges.append((STRAIGHT, side))

    def shape(pieces, dx=0.0, dy=0.0):
        return "".join(trace(ops, t, dx, dy) for ops, t in pieces)

    body = (path(shape(fills, 2.5, SIDE + 3), INK, ' opacity=".16"')
            + path(shape(fills, 4.5, SIDE + 6), INK, ' opacity=".1"')
            + path(shape(fills, 0, SIDE), EARTH_DEEP)
            + path(shape(fills, 0, SIDE - 4), EARTH)
            + stroke(shape(edges, 0, SIDE), INK, LINE)
            + path(shape(fills, 0, 3.5), GRASS_EDGE)
            + path(shape(fills), GRASS)
            + stroke(shape(edges), INK, LINE))
    return doc(body)


def tile_deco():
    """Checkerboard patch for every other field cell: a faint lighter square."""
    return doc(rect(4, 4, 66, 66, 14, GLOSS, ' opacity=".2"'))


def tile_boss_attack_area():
    """Red-orange warning: glowing edge, hatched inside, semi-transparent."""
    hatch = "".join(f"M{x} 74L{x + 74} 0" for x in range(-74, 74, 12))
    body = (rect(4, 4, 66, 66, 14, "url(#wg)")
            + f'<clipPath id="wc">{rect(4, 4, 66, 66, 14, "#000")}</clipPath>'
            + path(hatch, "none", f' stroke="{WARN[0]}" stroke-width="4" opacity=".28" clip-path="url(#wc)"')
            + rect(4, 4, 66, 66, 14, "none", f' stroke="{WARN[1]}" stroke-width="3" opacity=".9"')
            + rect(7.5, 7.5, 59, 59, 10.5, "none",
                   f' stroke="{RAMP["gold"][1]}" stroke-width="2" opacity=".55"'))
    defs = (f'<radialGradient id="wg"><stop offset=".35" stop-color="{WARN[0]}" stop-opacity=".14"/>'
            f'<stop offset="1" stop-color="{WARN[1]}" stop-opacity=".5"/></radialGradient>')
    return doc(body, defs)


def footstep(sx=1.0, sy=1.0, opacity=1.0):
    """Sandy path stone with two little footprints, centred on its cell; sx, sy
    scale it about the centre for the appear frames (line weights stay)."""
    k = 1 / math.sqrt(sx * sy)

    def print_(x, y, a):  # a boot print: sole and heel
        sole = "M0-10C4-10 5-6 4.5-2C4 1 3 3 0 3C-3 3-4 1-4.5-2C-5-6-4-10 0-10Z"
        return (f'<g transform="translate({x} {y}) rotate({a})">'
                + path(sole, SAND[3]) + ellipse(0, 8, 3.4, 2.8, SAND[3]) + "</g>")

    body = (rect(7, 8, 60, 60, 17, SAND[2], inked(LINE * k))
            + rect(8.5, 9.5, 57, 53, 15.5, "url(#ff)")
            + stroke("M14 36V24A11 11 0 0 1 25 13H44", GLOSS, 3 * k, ' opacity=".9"')
            + print_(28, 41, -12) + print_(46, 27, 10))
    if (sx, sy, opacity) != (1, 1, 1):
        body = (f'<g transform="translate({n(HALF)} {n(HALF)}) scale({n(sx)} {n(sy)}) '
                f'translate(-{n(HALF)} -{n(HALF)})" opacity="{n(opacity)}">{body}</g>')
    return doc(body, lg("ff", (0, SAND[0]), (1, SAND[1])))


# Appear frames: width scale, height scale, opacity (grow, overshoot, settle).
FOOTSTEP_APPEAR = ((0.35, 0.35, 0.5), (0.75, 0.75, 0.85), (1.1, 1.1, 1), (1.04, 0.95, 1))


def hole():
    """An empty cell: a dark pit filling the opening the tiles leave around it
    (66x66 at (4, 4)); its far wall is the earth side face of the field above."""
    wall = "M4 18C4 10 10 4 18 4H56C64 4 70 10 70 18V24C60 28 52 25 44 28C36 31 28 26 20 29C14 31 8 28 4 26Z"
    roots = "M24 27C25 33 23 37 25 41M49 27C48 31 50 34 49 37M58 25C59 28 58 30 59 32"
    body = (rect(4, 4, 66, 66, 14, "url(#hp)")
            + path(wall, "url(#hw)")
            + stroke(roots, RAMP["wood"][4], DETAIL, ' opacity=".9"')
            + ellipse(26, 58, 5, 2.5, "#4a3440") + ellipse(48, 61, 3.5, 2, "#4a3440")
            + rect(4, 4, 66, 66, 14, "none", inked()))
    defs = (lg("hp", (0, "#3a2430"), (1, "#22141b"))
            + lg("hw", (0, EARTH), (1, EARTH_DEEP)))
    return doc(body, defs)


# ------------------------------------------------------------------- files

def files():
    for b in BLOCKS:
        rp = ramp(b["face"])
        art = EMBLEMS[b["name"]](rp[3])
        yield f"Block/Block-{b['id']}", block(rp, art)
        yield f"Block/Block-{b['id']}-Select", block(rp, art, "select")
        yield f"Block/Block-{b['id']}-Land", block(rp, art, "land")
    for kind in ("Log", "Coin"):
        yield f"Block/Block-{kind}", item_block(kind)
        yield f"Block/Block-{kind}-Select", item_block(kind, "select")
        yield f"Block/Block-{kind}-Land", item_block(kind, "land")
    for name, fn in (("Key", key), ("Torch", torch), ("Log", log), ("Coin", coin), ("Rock", rock)):
        yield f"Item/{name}", fn()
    for bits in range(16):
        digits = f"{bits:04b}"
        yield f"Board/Tile_{digits}", tile({q: d == "1" for q, d in zip(QUARTERS, digits)})
    yield "Board/Tile_Deco", tile_deco()
    yield "Board/Tile_BossAttackArea", tile_boss_attack_area()
    yield "Board/FootStep", footstep()
    for i, frame in enumerate(FOOTSTEP_APPEAR, 1):
        yield f"Board/FootStep-Appear-{i}", footstep(*frame)
    yield "Board/Hole", hole()


def main():
    return write_art(files(), sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
