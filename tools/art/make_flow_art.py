#!/usr/bin/env python3
"""Writes the art of the title screen, the loading screens and the world
map's popups:

  resources/Art/Intro/*.svg    the logo, the skies, the landscapes, the king's
                               castle, the cat's castle (standing and fallen),
                               clouds, the rainbow and the quit icon
  resources/Art/Loading/*.svg  the resting knight under his tree, the storm
                               over the cat's castle, lightning and rain
  resources/Art/Popup/*.svg    the start popup's land and sea pictures and
                               their frame, the locked gate, the seven worlds'
                               pictures, the knight's pin, the history bullet,
                               the lost-connection icon and the dim backdrop

The style is docs/art-ui.md's: Plum Ink outlines on the pieces in front,
none on the far landscape, light from the top left, no text in any image
(the logo's letters are drawn shapes), no bitmaps and no filters.

Usage: tools/art/make_flow_art.py [--check] [ART_DIR]
--check writes nothing and exits with 1 when a file is missing or differs.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "content"))

from make_character_art import Pose, knight  # noqa: E402
from make_result_templates import Scatter, hill_path, radial, stops  # noqa: E402
from make_ui_art import GLOSS, INK, LINE, RAMP, bold, poly, star_points, write_art  # noqa: E402
from svg_kit import INKED, lg, n, stroke_pair, svg  # noqa: E402

CREAM = GLOSS
# Ramps added here: gloss, light, mid, dark, deep, as in the UI kit.
STONE = ("#fbf6ee", "#eae0d0", "#d2c4ae", "#ad9d86", "#857560")     # the king's castle, warm and pale
NIGHT = ("#a99ccc", "#7a6da3", "#5a4e80", "#41375f", "#2b2442")     # the cat's castle
PLUM_ROOF = ("#d9a3d6", "#a8659f", "#80477d", "#5f3360", "#42233f")
EYE = ("#fffbe0", "#ffe98a", "#ffc94a", "#e89a2a")                  # the glow of the cat's windows
ART_W, ART_H = 1000, 1800   # backdrops overscan the 720x1280 design screen


def pts(points):
    return "M" + "L".join("%s %s" % (n(x), n(y)) for x, y in points) + "Z"


def sparkle(cx, cy, r, fill=CREAM, edge=RAMP["gold"][3], width=2.5):
    k = r * 0.28
    d = ("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ"
         % (n(cx), n(cy - r), n(cx + k), n(cy - k), n(cx + r), n(cy), n(cx + k), n(cy + k), n(cx), n(cy + r),
            n(cx - k), n(cy + k), n(cx - r), n(cy), n(cx - k), n(cy - k), n(cx), n(cy - r)))
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (d, fill, edge, n(width))


def circle_d(cx, cy, r):
    return "M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z" % (n(cx - r), n(cy), n(r), n(r), n(2 * r), n(r), n(r),
                                                        n(-2 * r))


def cloud_path(x, y, s):
    """A flat-bottomed cloud of puffs, its bottom centre at (x, y): one path
    of overlapping circles and a rounded base."""
    puffs = ((-56, -30, 32), (4, -48, 46), (58, -30, 36), (94, -16, 20), (-92, -16, 20))
    d = "".join(circle_d(x + dx * s, y + dy * s, r * s) for dx, dy, r in puffs)
    return d + "M%s %sH%sA%s %s 0 0 0 %s %sH%sA%s %s 0 0 0 %s %sZ" % (
        n(x - 92 * s), n(y), n(x + 94 * s), n(16 * s), n(16 * s), n(x + 94 * s), n(y - 32 * s), n(x - 92 * s),
        n(16 * s), n(16 * s), n(x - 92 * s), n(y))


# =============================================================== the logo

LOGO_W, LOGO_H = 730, 430
LOGO_SHIFT = (16, 22)  # room for the crown and the sparkles round the word
STEM = 58        # the letters' stroke
BORDER = 11      # the cream sticker edge round them
EDGE = 5         # the ink outside it
INNER = 4        # the ink line round each letter
DEPTH = 14       # how far the letters stand out (their lip)

# The letters' strokes (centre lines) in the logo's units: a capital L, then
# u, m and o on one baseline, each with its own tilt and hop so the word
# bounces. The o is a ring round a glowing light.
BASE, XTOP, LTOP = 328, 220, 126
LETTERS = [
    # (centre lines, tilt, hop, highlight strokes along the upper left)
    ("M58 %d V%d H142" % (LTOP, BASE), -4, 0, ["M47 %d V%d" % (LTOP + 10, BASE - 40)]),
    ("M196 %d V%d A44 44 0 0 0 284 %d M284 %d V%d" % (XTOP, BASE - 44, BASE - 44, XTOP, BASE), 3, -6,
     ["M185 %d V%d" % (XTOP + 8, BASE - 50), "M273 %d V%d" % (XTOP + 8, XTOP + 40)]),
    ("M340 %d V%d A44 44 0 0 1 428 %d V%d M428 %d A44 44 0 0 1 516 %d V%d"
     % (BASE, XTOP + 44, XTOP + 44, BASE, XTOP + 44, XTOP + 44, BASE), -2, 4,
     ["M329 %d V%d A55 55 0 0 1 372 %d" % (BASE - 30, XTOP + 44, XTOP - 7),
      "M417 %d A55 55 0 0 1 460 %d" % (XTOP + 40, XTOP - 7)]),
    ("M612 %d A54 54 0 1 0 612.01 %d" % (XTOP + 2, XTOP + 2), 5, -8,
     ["M571 %d A42 42 0 0 1 600 %d" % (XTOP + 70, XTOP + 17)]),
]
O_CENTRE = (612, XTOP + 56)
RAY = 100        # the light's rays round the o, inside the image


def letter_box(d):
    """The middle of a letter's centre lines (its tilt turns about it)."""
    if d.startswith("M612"):
        return O_CENTRE
    xs, ys = [], []
    for part in re.findall(r"[MVHA][^MVHA]*", d):
        vals = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", part)]
        if part[0] in "MA":
            xs.append(vals[-2])
            ys.append(vals[-1])
        elif part[0] == "V":
            ys.append(vals[0])
        else:
            xs.append(vals[0])
    return (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2


def logo_svg():
    """"Lumo" in chunky gold letters on a cream sticker edge with an ink rim,
    standing out on a honey-brown lip: each letter tilts and hops a little.
    A crown sits askew on the L and the o is a ring round a glowing light
    with rays behind it. Sparkles round the word."""
    g, r, b = RAMP["gold"], RAMP["red"], RAMP["blue"]

    def placed(draw):
        out = ""
        for d, tilt, hop, _ in LETTERS:
            cx, cy = letter_box(d)
            out += '<g transform="translate(0 %s) rotate(%s %s %s)">%s</g>' % (n(hop), n(tilt), n(cx), n(cy),
                                                                               draw(d))
        return out

    def stroke(d, colour, width, dy=0, opacity=None):
        op = ' opacity="%s"' % n(opacity) if opacity is not None else ""
        move = ' transform="translate(0 %s)"' % n(dy) if dy else ""
        return '<path d="%s" fill="none" stroke="%s" stroke-width="%s"%s%s/>' % (d, colour, n(width), op, move)

    def swept(d, colour, width):
        return "".join(stroke(d, colour, width, dy) for dy in (0, DEPTH / 2, DEPTH))

    outer = STEM + 2 * (BORDER + EDGE)
    ox, oy = O_CENTRE
    rays = []
    for i in range(14):
        a0 = math.radians(i * 360 / 14 - 90)
        da = math.radians(7)
        rays.append("M%s %sL%s %sL%s %sZ" % (n(ox), n(oy), n(ox + RAY * math.cos(a0 - da)),
                                             n(oy + RAY * math.sin(a0 - da)), n(ox + RAY * math.cos(a0 + da)),
                                             n(oy + RAY * math.sin(a0 + da))))
    # The crown, askew on the L's top: its own sticker edge like the letters'.
    crown = pts([(-44, 22), (-50, -26), (-24, -2), (0, -40), (24, -2), (50, -26), (44, 22)])
    band = "M-44 10H44"

    def crown_layers():
        t = '<g transform="translate(66 %d) rotate(-14)">' % (LTOP - 52)
        return (t + '<path d="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (crown, INK, INK, n(2 * (BORDER + EDGE)))
                + '<path d="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (crown, CREAM, CREAM, n(2 * BORDER))
                + '<path d="%s" fill="url(#crown)" stroke="%s" stroke-width="%s"/>' % (crown, INK, INNER)
                + '<path d="M-40 2H40" stroke="%s" stroke-width="8" opacity=".7"/>' % g[3]
                + '<path d="%s" stroke="%s" stroke-width="3"/>' % (band, INK)
                + '<circle cx="0" cy="-6" r="9" fill="url(#ruby)" stroke="%s" stroke-width="3"/>' % INK
                + '<circle cx="-30" cy="0" r="6" fill="%s" stroke="%s" stroke-width="3"/>' % (b[2], INK)
                + '<circle cx="30" cy="0" r="6" fill="%s" stroke="%s" stroke-width="3"/>' % (b[2], INK)
                + "".join('<circle cx="%d" cy="%d" r="5" fill="%s" stroke="%s" stroke-width="3"/>' % (x, y, g[1], INK)
                          for x, y in ((-50, -26), (0, -40), (50, -26)))
                + '<path d="M-36 -12L-40 -2M-3 -24L-6 -14" stroke="%s" stroke-width="4" opacity=".85"/>' % CREAM
                + '<circle cx="-3" cy="-9" r="2.5" fill="%s"/>' % CREAM
                + "</g>")

    body = ('<path d="%s" fill="url(#ray)"/>' % "".join(rays)
            + placed(lambda d: stroke(d, INK, outer, DEPTH + 8, 0.25))
            + placed(lambda d: swept(d, INK, outer))
            + placed(lambda d: swept(d, "url(#edge)", STEM + 2 * BORDER))
            + crown_layers()
            + placed(lambda d: swept(d, INK, STEM + 2 * INNER))
            + placed(lambda d: stroke(d, g[4], STEM, DEPTH) + stroke(d, g[3], STEM, DEPTH / 2))
            + placed(lambda d: stroke(d, "url(#face)", STEM))
            + placed(lambda d: stroke(d, g[2], 10, STEM / 2 - 9, 0.55)))
    # The light inside the o and the letters' highlights.
    for d, tilt, hop, lights in LETTERS:
        cx, cy = letter_box(d)
        inner = ""
        if d.startswith("M612"):
            inner = ('<circle cx="%s" cy="%s" r="26" fill="url(#light)"/>' % (n(ox), n(oy))
                     + sparkle(ox, oy, 15, CREAM, g[2], 2))
        body += '<g transform="translate(0 %s) rotate(%s %s %s)">%s%s</g>' % (
            n(hop), n(tilt), n(cx), n(cy), inner,
            "".join(stroke(h, CREAM, 11, 0, 0.8) for h in lights))
    body += (sparkle(150, 92, 20) + sparkle(182, 130, 11) + sparkle(688 - 24, 150, 16)
             + sparkle(520, 178, 12) + sparkle(24, 300, 13))
    defs = (lg("face", g[0], g[2]).replace('x1="0" y1="0" x2="0" y2="1"',
                                          'gradientUnits="userSpaceOnUse" x1="0" y1="%d" x2="0" y2="%d"'
                                          % (LTOP - 30, BASE + 30))
            + stops("edge", (0, CREAM), (0.7, CREAM), (1, RAMP["cream"][2]))
            + lg("crown", g[1], g[2], True) + lg("ruby", r[1], r[3], True)
            + radial("light", [(0, "#ffffff", 1), (0.5, "#fff6c8", 1), (1, g[1], 1)])
            + radial("ray", [(0, "#fff6c8", 1), (0.5, "#ffd65c", 0.7), (1, "#ffd65c", 0)], ox, oy, RAY))
    body = '<g transform="translate(%d %d)">%s</g>' % (LOGO_SHIFT + (body,))
    return svg(LOGO_W, LOGO_H, body, defs)


# ============================================================ the castles

def castle_king_svg():
    """The king's castle of the title screen, drawn as a storybook piece:
    pale warm stone, a tall keep with a red cone roof and a gold pennant,
    two slim towers behind, a crenellated front wall between two round
    towers with blue roofs, a wooden gate, lit windows and a few stones
    drawn in. Its base is the image's bottom edge."""
    w, h = 560, 520
    r, b, g, wd = RAMP["red"], RAMP["blue"], RAMP["gold"], RAMP["wood"]
    s = STONE
    out = []

    def wall(x0, x1, top, bottom, merlon=22, gap=16, fill="url(#stone)"):
        """A wall with merlons along its top."""
        d = "M%s %sV%s" % (n(x0), n(bottom), n(top))
        x = x0
        up = True
        while x < x1 - 0.1:
            step = min(merlon if up else gap, x1 - x)
            if up:
                d += "V%sH%sV%s" % (n(top - 18), n(x + step), n(top))
            else:
                d += "H%s" % n(x + step)
            x += step
            up = not up
        d += "V%sZ" % n(bottom)
        out.append('<path d="%s" fill="%s"%s/>' % (d, fill, INKED))

    def tower(cx, half, top, bottom, roof, roof_h, flag=None, round_=True):
        x0, x1 = cx - half, cx + half
        out.append('<path d="M%s %sV%sH%sV%sZ" fill="url(#stone)"%s/>' % (n(x0), n(bottom), n(top), n(x1), n(bottom),
                                                                            INKED))
        if round_:  # a round tower: a shade down its right side and a rim under the roof
            out.append('<path d="M%s %sV%s" stroke="%s" stroke-width="%s" opacity=".55"/>'
                       % (n(x1 - half * 0.3), n(top + 8), n(bottom - 2), s[3], n(half * 0.35)))
        out.append('<rect x="%s" y="%s" width="%s" height="14" rx="5" fill="%s"%s/>' % (
            n(x0 - 8), n(top - 6), n(2 * half + 16), s[2], INKED))
        cone = "M%s %sL%s %sL%s %sQ%s %s %s %sZ" % (n(x0 - 14), n(top - 4), n(cx), n(top - roof_h), n(x1 + 14),
                                                    n(top - 4), n(cx), n(top + 8), n(x0 - 14), n(top - 4))
        out.append('<path d="%s" fill="url(#%s)"%s/>' % (cone, roof, INKED))
        out.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="5" opacity=".6"/>'
                   % (n(cx - 6), n(top - roof_h + 16), n(x0 - 2), n(top - 8), CREAM))
        out.append('<circle cx="%s" cy="%s" r="6" fill="%s" stroke="%s" stroke-width="3"/>' % (
            n(cx), n(top - roof_h - 2), g[1], INK))
        if flag:
            y0 = top - roof_h - 8
            out.append('<path d="M%s %sV%s" stroke="%s" stroke-width="4"/>' % (n(cx), n(y0), n(y0 - 42), INK))
            out.append('<path d="M%s %sQ%s %s %s %sQ%s %s %s %sZ" fill="%s" stroke="%s" stroke-width="3"/>'
                       % (n(cx + 2), n(y0 - 42), n(cx + 24), n(y0 - 46), n(cx + 44), n(y0 - 34), n(cx + 24),
                          n(y0 - 26), n(cx + 2), n(y0 - 24), flag, INK))

    def window(cx, cy, wdt=22, hgt=34, lit=True):
        d = "M%s %sV%sA%s %s 0 0 1 %s %sV%sZ" % (n(cx - wdt / 2), n(cy + hgt / 2), n(cy - hgt / 2 + wdt / 2),
                                                 n(wdt / 2), n(wdt / 2), n(cx + wdt / 2), n(cy - hgt / 2 + wdt / 2),
                                                 n(cy + hgt / 2))
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (d, "url(#lit)" if lit else "#5b4a5e",
                                                                              INK))
        out.append('<path d="M%s %sV%s" stroke="%s" stroke-width="2.5"/>' % (n(cx), n(cy - hgt / 2 + 4),
                                                                            n(cy + hgt / 2), INK))

    def bricks(spots):
        for x, y, wdt in spots:
            out.append('<path d="M%s %sH%s" stroke="%s" stroke-width="3" opacity=".7"/>' % (n(x), n(y), n(x + wdt),
                                                                                          s[3]))

    out.append(shade_flat(w / 2, h - 6, 260, 16))
    # Back: two slim towers and the keep.
    tower(150, 30, 150, 420, "roofb", 96, b[2])
    tower(410, 30, 150, 420, "roofb", 96, b[2])
    tower(280, 62, 132, 420, "roofr", 120, g[1], round_=False)
    window(280, 200, 28, 44)
    window(150, 210, 18, 30)
    window(410, 210, 18, 30)
    bricks([(232, 170, 20), (300, 250, 22), (240, 290, 18), (318, 186, 16)])
    # The front wall, its gate and the round towers at its ends.
    wall(70, 490, 330, h - 4)
    out.append('<path d="M74 %dH486" stroke="%s" stroke-width="10" opacity=".45"/>' % (h - 14, s[4]))
    gate = "M236 %dV400A44 44 0 0 1 324 400V%dZ" % (h - 4, h - 4)
    out.append('<path d="%s" fill="%s"%s/>' % (gate, s[2], INKED))
    door = "M248 %dV404A32 32 0 0 1 312 404V%dZ" % (h - 4, h - 4)
    out.append('<path d="%s" fill="url(#door)" stroke="%s" stroke-width="3"/>' % (door, INK))
    out.append('<path d="M280 374V%dM262 384V%dM298 384V%d" stroke="%s" stroke-width="3" opacity=".7"/>'
               % (h - 4, h - 4, h - 4, wd[4]))
    out.append('<path d="M250 430H310M250 470H310" stroke="%s" stroke-width="5"/>' % RAMP["grey"][3])
    out.append('<circle cx="290" cy="452" r="4" fill="%s" stroke="%s" stroke-width="2"/>' % (g[1], INK))
    for cx in (160, 400):
        window(cx, 400, 22, 34)
    bricks([(100, 360, 24), (190, 440, 22), (350, 372, 20), (430, 452, 24), (120, 470, 18), (380, 488, 16)])
    tower(66, 44, 250, h - 4, "roofb", 104, r[2])
    tower(494, 44, 250, h - 4, "roofb", 104, r[2])
    window(66, 330)
    window(494, 330)
    bricks([(46, 410, 18), (500, 400, 16), (60, 470, 20)])
    # Banners hanging from the wall, by the gate.
    for x in (206, 354):
        ban = "M%d 346H%dV398L%d 388L%d 398Z" % (x - 12, x + 12, x, x - 12)
        out.append('<path d="%s" fill="url(#banner)" stroke="%s" stroke-width="3"/>' % (ban, INK))
        out.append('<circle cx="%d" cy="366" r="5" fill="%s"/>' % (x, g[1]))
    defs = (lg("stone", s[1], s[2]) + lg("roofr", r[1], r[3], True) + lg("roofb", b[1], b[3], True)
            + lg("door", wd[1], wd[3]) + lg("banner", r[1], r[3])
            + radial("lit", [(0, EYE[0], 1), (0.6, EYE[1], 1), (1, EYE[2], 1)]))
    return svg(w, h, "".join(out), defs)


def shade_flat(cx, cy, rx, ry, opacity=0.25):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s"/>' % (n(cx), n(cy), n(rx), n(ry), INK,
                                                                                n(opacity))


def castle_cat_svg(fallen=False):
    """The cat's dark castle: its keep is a cat's head, two ear roofs on top,
    two glowing almond eyes for windows and a gate with fangs for a mouth;
    crooked towers with plum roofs and tattered flags stand at its sides and
    a tail of stone curls round its right. Fallen, the ears and the towers
    are broken off, the eyes are dark and cracked, rubble lies at its feet,
    ivy grows on it and the kingdom's pennant flies from its top."""
    w, h = 560, 540
    s, pr, g = NIGHT, PLUM_ROOF, RAMP["gold"]
    out = [shade_flat(w / 2, h - 6, 260, 16, 0.3)]

    def inked(d, fill, width=LINE):
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (d, fill, INK, n(width)))

    # The tail: a curl of stone behind the right tower.
    tail = "M430 %dC520 %d 540 380 500 330C470 292 500 250 530 262" % (h - 60, h - 70)
    out.append(stroke_pair(tail, "url(#tailg)", 34))
    if not fallen:
        out.append('<path d="M514 258L544 244L532 274Z" fill="%s" stroke="%s" stroke-width="3"/>' % (s[4], INK))

    def side_tower(cx, top, lean, broken):
        x0, x1 = cx - 34, cx + 34
        body = "M%s %dL%s %sL%s %sL%s %dZ" % (n(x0), h - 4, n(x0 + lean), n(top), n(x1 + lean), n(top), n(x1), h - 4)
        if broken:
            body = ("M%s %dL%s %sL%s %sL%s %sL%s %sL%s %sL%s %dZ"
                    % (n(x0), h - 4, n(x0 + lean * 0.6), n(top + 60), n(cx - 8 + lean * 0.6), n(top + 40),
                       n(cx + 4), n(top + 78), n(cx + 18 + lean * 0.6), n(top + 50), n(x1 + lean * 0.6), n(top + 70),
                       n(x1), h - 4))
        inked(body, "url(#night)")
        out.append('<path d="M%s %sL%s %d" stroke="%s" stroke-width="12" opacity=".5"/>'
                   % (n(x1 - 10 + lean * 0.8), n(top + (80 if broken else 16)), n(x1 - 10), h - 10, s[4]))
        if broken:
            return
        rim = "M%s %sH%s" % (n(x0 - 8 + lean), n(top), n(x1 + 8 + lean))
        out.append(stroke_pair(rim, s[2], 10))
        roof = "M%s %sL%s %sL%s %sZ" % (n(x0 - 12 + lean), n(top - 4), n(cx + lean * 2.2), n(top - 112),
                                        n(x1 + 12 + lean), n(top - 4))
        inked(roof, "url(#roof)")
        out.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="4" opacity=".5"/>'
                   % (n(cx + lean * 2.2 - 4), n(top - 96), n(x0 - 2 + lean), n(top - 10), pr[0]))
        fx, fy = cx + lean * 2.2, top - 112
        out.append('<path d="M%s %sV%s" stroke="%s" stroke-width="4"/>' % (n(fx), n(fy), n(fy - 40), INK))
        inked("M%s %sL%s %sL%s %sL%s %sL%s %sZ" % (n(fx + 2), n(fy - 40), n(fx + 40), n(fy - 34), n(fx + 28),
                                                   n(fy - 27), n(fx + 38), n(fy - 18), n(fx + 2), n(fy - 20)),
              pr[2], 3)
        # A slit window glowing.
        out.append('<path d="M%s %sQ%s %s %s %sQ%s %s %s %sZ" fill="url(#eye)" stroke="%s" stroke-width="3"/>'
                   % (n(cx + lean * 0.7), n(top + 40), n(cx + 10 + lean * 0.7), n(top + 62), n(cx + lean * 0.7),
                      n(top + 84), n(cx - 10 + lean * 0.7), n(top + 62), n(cx + lean * 0.7), n(top + 40), INK))

    side_tower(96, 250, -10, fallen)
    side_tower(464, 262, 12, fallen)
    # The keep: a cat's head on a wide body of stone.
    head_top = 170
    keep = ("M150 %dV340C138 300 144 252 170 222C192 196 232 %d 280 %dC328 %d 368 196 390 222"
            "C416 252 422 300 410 340V%dZ" % (h - 4, head_top, head_top, head_top, h - 4))
    # Walls join the towers to the keep.
    for x0, x1 in ((112, 160), (400, 448)):
        d = "M%d %dV392H%dV404H%dV392H%dV%dZ" % (x0, h - 4, x0, x0 + 20, x1, h - 4)
        inked(d, "url(#night)")
    inked(keep, "url(#night)")
    out.append('<path d="M398 330V%d" stroke="%s" stroke-width="16" opacity=".45"/>' % (h - 12, s[4]))
    out.append('<path d="M166 300C166 260 180 226 214 %d" stroke="%s" stroke-width="6" opacity=".5" fill="none"/>'
               % (head_top + 24, s[1]))
    # The ears.
    for side in (-1, 1):
        cx = 280 + side * 92
        if fallen and side == 1:
            # This ear lies on the ground, tipped over.
            inked("M440 %dL500 %dL470 %dZ" % (h - 8, h - 30, h - 110), "url(#roof)")
            out.append('<path d="M470 %dL458 %d" stroke="%s" stroke-width="5" opacity=".55"/>' % (h - 96, h - 30,
                                                                                                 pr[0]))
            inked("M%d %dL%d %dL%d %dL%d %dL%d %dZ" % (cx - 42, head_top + 12, cx - 30, head_top - 14, cx - 8,
                                                       head_top - 2, cx + 10, head_top - 22, cx + 40, head_top + 8),
                  "url(#night)")
            continue
        if fallen:
            inked("M%d %dL%d %dL%d %dL%d %dL%d %dZ" % (cx - 42, head_top + 12, cx - 28, head_top - 40, cx - 6,
                                                       head_top - 26, cx + 8, head_top - 52, cx + 40, head_top + 8),
                  "url(#roof)")
            continue
        ear = "M%d %dL%d %dL%d %dZ" % (cx - 46, head_top + 14, cx + side * 14, head_top - 120, cx + 46,
                                       head_top + 14)
        inked(ear, "url(#roof)")
        inner = "M%d %dL%d %dL%d %dZ" % (cx - 22, head_top + 4, cx + side * 10, head_top - 76, cx + 22, head_top + 4)
        out.append('<path d="%s" fill="%s" opacity=".8"/>' % (inner, pr[4]))
        out.append('<path d="M%d %dL%d %d" stroke="%s" stroke-width="4" opacity=".5"/>'
                   % (cx + side * 12 - 6, head_top - 100, cx - 38, head_top + 6, pr[0]))
    # The eyes: almond windows, glowing with slit pupils, or dark and cracked.
    for side in (-1, 1):
        ex, ey = 280 + side * 62, 264
        eye = "M%d %dQ%d %d %d %dQ%d %d %d %dZ" % (ex - 40, ey, ex, ey - 40 + side * 4, ex + 40, ey, ex,
                                                   ey + 34, ex - 40, ey)
        if fallen:
            inked(eye, s[4])
            out.append('<path d="M%d %dL%d %dL%d %dL%d %d" fill="none" stroke="%s" stroke-width="3"/>'
                       % (ex - 12, ey - 22, ex - 2, ey - 6, ex - 10, ey + 6, ex + 2, ey + 24, s[1]))
        else:
            out.append('<circle cx="%d" cy="%d" r="64" fill="url(#halo)"/>' % (ex, ey))
            inked(eye, "url(#eye)")
            out.append('<path d="M%d %dQ%d %d %d %dQ%d %d %d %dZ" fill="%s"/>'
                       % (ex, ey - 26, ex + 9, ey, ex, ey + 24, ex - 9, ey, ex, ey - 26, INK))
            out.append('<circle cx="%d" cy="%d" r="4" fill="%s"/>' % (ex - 16, ey - 10, EYE[0]))
        # A brow of stone over each eye: the cat frowns.
        out.append(stroke_pair("M%d %dL%d %d" % (ex - 44, ey - 34 - side * 10 + (-2 if side < 0 else 0),
                                                 ex + 40, ey - 34 + side * 10), s[2], 10))
    # A nose, then the gate with its fangs for a mouth.
    inked("M266 304L294 304L280 320Z", pr[3], 3)
    out.append('<path d="M280 320V332M280 332Q268 342 256 334M280 332Q292 342 304 334" fill="none" '
               'stroke="%s" stroke-width="3"/>' % INK)
    gate = "M216 %dV400Q216 346 280 346Q344 346 344 400V%dZ" % (h - 4, h - 4)
    inked(gate, "#1f1930")
    for x in (236, 324):
        sgn = 1 if x < 280 else -1
        inked("M%d 356L%d 412L%d 366Z" % (x - sgn * 4, x + sgn * 10, x + sgn * 24), CREAM, 3)
    if not fallen:
        out.append('<path d="M232 %dH328" stroke="%s" stroke-width="4" opacity=".6"/>' % (h - 60, EYE[2]))
        out.append('<ellipse cx="280" cy="%d" rx="44" ry="14" fill="%s" opacity=".25"/>' % (h - 30, EYE[1]))
    # Stones drawn in.
    for x, y, wdt in ((170, 420, 28), (360, 440, 24), (180, 500, 22), (380, 500, 26), (190, 360, 20),
                      (372, 380, 18)):
        out.append('<path d="M%d %dH%d" stroke="%s" stroke-width="3" opacity=".8"/>' % (x, y, x + wdt, s[4]))
    if fallen:
        # Cracks, rubble, ivy and the kingdom's pennant on the top.
        out.append('<path d="M300 %dL312 206L298 228L318 250" fill="none" stroke="%s" stroke-width="4"/>'
                   % (head_top + 2, INK))
        out.append('<path d="M170 440L186 470L176 500" fill="none" stroke="%s" stroke-width="3"/>' % INK)
        rnd = Scatter(17)
        for _ in range(14):
            x = rnd.between(40, 520)
            if 200 < x < 360:
                continue
            rr = rnd.between(10, 20)
            y = h - 6 - rr * 0.6
            rock = pts([(x - rr, y + rr * 0.5), (x - rr * 0.7, y - rr * 0.5), (x + rr * 0.3, y - rr * 0.8),
                        (x + rr, y - rr * 0.1), (x + rr * 0.8, y + rr * 0.5)])
            inked(rock, "url(#night)", 3)
        leaves = RAMP["green"]
        for vine in ("M150 %dC170 470 140 430 162 390C176 360 160 330 172 300" % (h - 4),
                     "M410 %dC392 480 418 440 398 400" % (h - 4)):
            out.append('<path d="%s" fill="none" stroke="%s" stroke-width="6"/>' % (vine, leaves[4]))
        for x, y, a in ((160, 470, -30), (150, 420, 30), (168, 372, -20), (166, 320, 30), (404, 470, 20),
                        (404, 420, -30)):
            out.append('<ellipse cx="%d" cy="%d" rx="13" ry="8" fill="%s" stroke="%s" stroke-width="2.5" '
                       'transform="rotate(%d %d %d)"/>' % (x, y, leaves[2], INK, a, x, y))
        # The kingdom's pennant, planted on the broken left ear.
        fx, fy = 196, head_top - 18
        out.append('<path d="M%d %dV%d" stroke="%s" stroke-width="10"/>' % (fx, fy, fy - 84, INK))
        out.append('<path d="M%d %dV%d" stroke="%s" stroke-width="4"/>' % (fx, fy, fy - 84, RAMP["wood"][1]))
        inked("M%d %dQ%d %d %d %dQ%d %d %d %dZ" % (fx + 3, fy - 82, fx + 40, fy - 90, fx + 76, fy - 68, fx + 40,
                                                   fy - 52, fx + 3, fy - 40), "url(#pennant)", 3)
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="2"/>'
                   % (poly(star_points(fx + 32, fy - 64, 12, 5)), g[1], INK))
        out.append('<circle cx="%d" cy="%d" r="7" fill="%s" stroke="%s" stroke-width="3"/>' % (fx, fy - 88, g[1],
                                                                                             INK))
    defs = (lg("night", s[1], s[3]) + lg("roof", pr[1], pr[3], True) + lg("tailg", s[2], s[3])
            + radial("eye", [(0, EYE[0], 1), (0.5, EYE[1], 1), (1, EYE[2], 1)])
            + radial("halo", [(0, EYE[1], 0.55), (1, EYE[1], 0)])
            + lg("pennant", RAMP["blue"][1], RAMP["blue"][3]))
    return svg(w, h, "".join(out), defs)


# ======================================================= skies and lands

def sky_svg(kind):
    """A sky overscanned for every phone: "day" blue to the warm horizon with
    a soft sun, "dawn" rose and apricot with a low sun, "gold" the warm late
    afternoon, "storm" dark plum with a sickly moon behind the clouds."""
    w, h = ART_W, ART_H
    if kind == "day":
        grad = stops("s", (0, "#7fc0e6"), (0.3, "#a8d8f0"), (0.52, "#d8eef0"), (0.62, "#fbf0d4"), (1, "#fdf3d8"))
        sun = (760, 520, 420, "#fffbea")
    elif kind == "dawn":
        grad = stops("s", (0, "#8a7fc4"), (0.25, "#c79ac8"), (0.45, "#f4b8a8"), (0.6, "#ffd8a8"), (1, "#ffe8c4"))
        sun = (280, 980, 520, "#fff0c8")
    elif kind == "gold":
        grad = stops("s", (0, "#86bfe0"), (0.3, "#c4def0"), (0.5, "#ffe7c0"), (0.62, "#ffd9a0"), (1, "#ffe9c4"))
        sun = (780, 860, 560, "#fff4d0")
    else:
        grad = stops("s", (0, "#1c1530"), (0.35, "#33264f"), (0.6, "#4c3866"), (0.75, "#5e4470"), (1, "#3b2c4c"))
        sun = (700, 420, 300, "#d8e6b0")
    sx, sy, sr, sc = sun
    body = ('<rect width="%d" height="%d" fill="url(#s)"/>' % (w, h)
            + '<circle cx="%d" cy="%d" r="%d" fill="url(#sun)"/>' % (sx, sy, sr))
    if kind != "storm":
        body += '<circle cx="%d" cy="%d" r="%d" fill="%s" opacity=".85"/>' % (sx, sy, sr // 6, sc)
    else:
        body += '<circle cx="%d" cy="%d" r="54" fill="%s" opacity=".55"/>' % (sx, sy, sc)
    defs = grad + radial("sun", [(0, sc, 0.9), (0.4, sc, 0.4), (1, sc, 0)])
    return svg(w, h, body, defs)


def tree(x, y, s, dark, light, trunk="#7a5236"):
    r = 26 * s
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>'
            % (n(x - 4 * s), n(y - 6 * s), n(8 * s), n(30 * s), n(3 * s), trunk)
            + '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (n(x), n(y - r), n(r), dark)
            + '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity=".7"/>' % (n(x - r * .3), n(y - r * 1.3), n(r * .55),
                                                                           light))


def pine(x, y, s, dark, light):
    d = pts([(x, y - 84 * s), (x + 24 * s, y - 10 * s), (x - 24 * s, y - 10 * s)])
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#7a5236"/>'
            % (n(x - 4 * s), n(y - 14 * s), n(8 * s), n(20 * s), n(3 * s))
            + '<path d="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (d, dark, dark, n(8 * s))
            + '<path d="%s" fill="%s" opacity=".55"/>' % (pts([(x, y - 80 * s), (x - 5 * s, y - 30 * s),
                                                               (x - 20 * s, y - 14 * s)]), light))


def blooms(rnd, count, x0, x1, y0, y1, colours, rmin=4, rmax=7):
    out = []
    for _ in range(count):
        x, y = rnd.between(x0, x1), rnd.between(y0, y1)
        c = colours[int(rnd.next() * len(colours)) % len(colours)]
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity=".9"/>' % (n(x), n(y), n(rnd.between(rmin, rmax)),
                                                                                c))
    return "".join(out)


LAND_W, LAND_H, HORIZON = 1000, 1300, 300   # the land images: the horizon 300 from their top

LAND_TONES = {
    # far to near: hills, tree dark and light, road, road edge, flowers
    "day": (("#c9e2cf", "#b6dba0", "#9acd80", "#80bf67", "#6aaf55", "#5a9d4a"),
            ("#6fae5a", "#a8d98a", "#4b8d40", "#84c06a"), "#eadbb0", "#d2bd86",
            ("#fff3c4", "#f6b6a6", "#fdf3d8", "#f296b7")),
    "dawn": (("#c8b4cc", "#b3b49a", "#9aa97c", "#80a066", "#6a9258", "#5a824c"),
             ("#6a9658", "#a0c088", "#4b7a42", "#7fa466"), "#ecd0b0", "#cfae8a",
             ("#ffe0c0", "#f6b0a6", "#fdf0d8", "#f2a0b7")),
}


def winding_road(top, bottom, x=500, swing=150, narrow=12, wide=330):
    """A road from the horizon (narrow) down to the bottom (wide), swinging
    left and right as it comes nearer: one closed shape."""
    left, right = [], []
    for i in range(49):
        t = i / 48
        y = top + (bottom - top) * t
        cx = x + swing * math.sin(t * math.pi * 1.6) * t ** 0.7
        half = (narrow + (wide - narrow) * t ** 1.4) / 2
        left.append((cx - half, y))
        right.append((cx + half, y))
    return pts(left + right[::-1])


def land_svg(kind, far=""):
    """Rolling hills from the horizon down, a road winding from the bottom
    up to the middle of the horizon (where a castle stands), trees and
    flowers; `far` is drawn behind the first hill (mountains, a silhouette).
    No outlines: it is the far background."""
    w, h, top = LAND_W, LAND_H, HORIZON
    hills, (t1, t2, t3, t4), road_c, edge, flowers = LAND_TONES[kind]
    rnd = Scatter(29 if kind == "day" else 31)
    road = winding_road(top + 6, h)
    body = (far
            + '<path d="%s" fill="%s"/>' % (hill_path(top + 10, [(200, top - 8), (430, top + 18), (640, top - 12),
                                                               (860, top + 14), (1000, top)], h), hills[0])
            + tree(90, top + 40, 0.55, t1, t2) + tree(120, top + 46, 0.45, t1, t2) + tree(900, top + 40, 0.5, t1, t2)
            + '<path d="%s" fill="%s"/>' % (hill_path(top + 70, [(180, top + 40), (420, top + 90), (700, top + 50),
                                                               (1000, top + 80)], h), hills[1])
            + pine(170, top + 110, 0.6, t1, t2) + pine(205, top + 118, 0.5, t1, t2)
            + tree(820, top + 100, 0.8, t1, t2) + tree(860, top + 108, 0.6, t1, t2)
            + '<path d="%s" fill="%s"/>' % (hill_path(top + 170, [(260, top + 130), (520, top + 190),
                                                                (760, top + 140), (1000, top + 170)], h), hills[2])
            + '<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-opacity=".5"/>' % (road, road_c, edge)
            + tree(120, top + 230, 1.2, t3, t4) + pine(60, top + 250, 1.0, t3, t4)
            + tree(930, top + 220, 1.1, t3, t4) + pine(880, top + 240, 0.9, t3, t4)
            + '<path d="%s" fill="%s" opacity=".92"/>' % (hill_path(top + 360, [(300, top + 320), (620, top + 380),
                                                                               (1000, top + 330)], h), hills[3])
            + '<path d="%s" fill="%s" opacity=".85"/>' % (road, road_c)
            + blooms(rnd, 30, 20, 980, top + 380, top + 560, flowers)
            + '<path d="%s" fill="%s"/>' % (hill_path(top + 600, [(280, top + 560), (640, top + 620),
                                                                (1000, top + 580)], h), hills[4])
            + '<path d="%s" fill="%s" opacity=".9"/>' % (road, road_c)
            + blooms(rnd, 26, 20, 980, top + 620, top + 820, flowers, 5, 8)
            + tree(40, top + 640, 1.8, t3, t4) + tree(960, top + 660, 1.6, t3, t4)
            + '<path d="%s" fill="%s"/>' % (hill_path(top + 860, [(320, top + 830), (700, top + 880),
                                                                (1000, top + 850)], h), hills[5])
            + '<path d="%s" fill="%s" opacity=".9"/>' % (road, road_c)
            + blooms(rnd, 30, 20, 980, top + 880, h - 20, flowers, 6, 10))
    defs = radial("menace", [(0, "#b06a9a", 0.5), (1, "#b06a9a", 0)])
    return svg(w, h, body, defs)


def far_cat_castle():
    """For the dawn land: far mountains on the right and on the highest, the
    cat's castle as a dark silhouette with two glowing eyes, under a storm
    cloud with a flash in it. Flat shapes, no outlines."""
    top = HORIZON
    m = ("M420 %dL560 %dL610 %dL700 %dL780 %dL850 %dL1000 %dV%dZ"
         % (top + 20, top - 70, top - 50, top - 124, top - 70, top - 96, top - 30, top + 60))
    m2 = "M520 %dL640 %dL730 %dL840 %dL960 %dV%dZ" % (top + 20, top - 40, top - 16, top - 60, top + 10, top + 40)
    x, base = 700, top - 120
    towers = ("M%d %dV%dL%d %dL%d %dV%dZM%d %dV%dL%d %dL%d %dV%dZ"
              % (x - 34, base, base - 34, x - 28, base - 58, x - 22, base - 34, base,
                 x + 22, base, base - 34, x + 28, base - 58, x + 34, base - 34, base))
    keep = ("M%d %dV%dQ%d %d %d %dV%dZ" % (x - 20, base, base - 30, x, base - 42, x + 20, base - 30, base)
            + "M%d %dL%d %dL%d %dZM%d %dL%d %dL%d %dZ" % (x - 18, base - 32, x - 16, base - 56, x - 6, base - 38,
                                                          x + 18, base - 32, x + 16, base - 56, x + 6, base - 38))
    eyes = ('<ellipse cx="%d" cy="%d" rx="5" ry="3.5" fill="#ffe27a"/><ellipse cx="%d" cy="%d" rx="5" ry="3.5" '
            'fill="#ffe27a"/>' % (x - 8, base - 24, x + 8, base - 24))
    storm = cloud_path(x + 10, base - 66, 0.9) + cloud_path(x - 70, base - 50, 0.6) + cloud_path(x + 90, base - 46,
                                                                                                0.65)
    bolt = "M%d %dL%d %dL%d %dL%d %d" % (x + 50, base - 80, x + 40, base - 58, x + 50, base - 58, x + 40, base - 36)
    return ('<path d="%s" fill="#a597b8"/>' % m + '<path d="%s" fill="#8f7fa6"/>' % m2
            + '<circle cx="%d" cy="%d" r="70" fill="url(#menace)"/>' % (x, base - 30)
            + '<path d="%s" fill="#4a3b5e"/>' % (towers + keep)
            + eyes
            + '<path d="%s" fill="#5d4c70" opacity=".95"/>' % storm
            + '<path d="%s" fill="none" stroke="#ffe9a0" stroke-width="4" opacity=".9"/>' % bolt)


def cloud_svg(variant):
    """A soft cream cloud (no outline) that drifts across the sky; "storm"
    is a heavy plum one."""
    w, h = 400, 170
    if variant == "storm":
        body = ('<path d="%s" fill="#4b3a62"/>' % cloud_path(200, 160, 1.6)
                + '<path d="%s" fill="#5e4a76" opacity=".9"/>' % cloud_path(230, 130, 1.1))
        return svg(w, h, body)
    s = 1.55 if variant == 1 else 1.2
    body = ('<path d="%s" fill="%s"/>' % (cloud_path(200, 160, s), "#fffaf0")
            + '<path d="%s" fill="#ffffff" opacity=".7"/>' % cloud_path(180, 130, s * 0.6))
    return svg(w, h, body)


def rainbow_svg():
    """Six soft bands in an arch, fading at the feet: the sky after the storm."""
    w, h = 1000, 520
    cols = ["#f58e70", "#ffc26a", "#ffe680", "#a8dc8c", "#8cc8ec", "#b8a0e4"]
    body = ""
    for i, c in enumerate(cols):
        r = 470 - i * 26
        body += '<path d="M%s %dA%s %s 0 0 1 %s %d" fill="none" stroke="%s" stroke-width="28"/>' % (
            n(500 - r), h, n(r), n(r), n(500 + r), h, c)
    defs = ('<linearGradient id="fade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" '
            'stop-opacity=".75"/><stop offset=".75" stop-color="#fff" stop-opacity=".5"/><stop offset="1" '
            'stop-color="#fff" stop-opacity="0"/></linearGradient>')
    return svg(w, h, '<g opacity=".8">%s</g>' % body, defs)


def icon_exit_svg():
    """A wooden door ajar with a cream arrow leaving it: quit the game."""
    wd, c = RAMP["wood"], RAMP["cream"]
    body = ('<rect x="14" y="10" width="50" height="76" rx="6" fill="%s"%s/>' % (wd[4], INKED)
            + '<path d="M18 84V14L46 22V90Z" fill="url(#d)" stroke="%s" stroke-width="4"/>' % INK
            + '<circle cx="40" cy="56" r="3.5" fill="%s"/>' % RAMP["gold"][1]
            + '<path d="M24 26L40 30" stroke="%s" stroke-width="3" opacity=".7"/>' % wd[0]
            + stroke_pair("M52 48H84", "url(#a)", 9)
            + bold(pts([(72, 34), (90, 48), (72, 62)]), c[1], 2))
    return svg(96, 96, body, lg("d", wd[1], wd[3]) + lg("a", c[0], c[2]))


# ======================================================== the loading art

def knight_rest_svg():
    """The knight dozing: the board's knight (the characters' own skeleton)
    settled lower, his sword lowered, eyes shut in two calm arcs."""
    bob = 3
    doc = knight(Pose(bob=bob, breath=1, arm_b=-8, arm_f=40, eyes="shut", mouth="smile",
                      legs=((-1, 0), (1, 0))), sword_ang=100)
    x0, y = 37 + 3, 27 + bob + 1 + 2
    lids = "".join('<path d="M%s %sQ%s %s %s %s" stroke="%s" stroke-width="2"/>'
                   % (n(ex - 2.6), n(y - 0.5), n(ex), n(y + 2.2), n(ex + 2.6), n(y - 0.5), INK)
                   for ex in (x0 - 4.5, x0 + 4.5))
    return doc.replace("</svg>", lids + "</svg>")


def zz_svg():
    """Three cream "z" shapes rising, the sleeper's snore (drawn, not written)."""
    def zed(x, y, size):
        d = "M%s %sH%sL%s %sH%s" % (n(x), n(y), n(x + size), n(x), n(y + size), n(x + size))
        return stroke_pair(d, CREAM, max(4, size / 4.5))
    return svg(96, 96, zed(10, 58, 22) + zed(44, 32, 17) + zed(70, 10, 13))


def oak_svg():
    """The big oak the knight rests under: a stout trunk on spreading roots, a
    crown of round leafy puffs lit from the top left, a few red apples."""
    w, h = 560, 640
    gr, wd, r = RAMP["green"], RAMP["wood"], RAMP["red"]
    trunk = ("M232 %dC244 560 250 470 246 400C242 360 214 330 170 318L178 300C222 306 250 326 262 350"
             "C266 320 262 290 250 262L272 258C284 290 290 320 288 352C302 324 332 306 372 300L378 318"
             "C338 328 310 356 306 400C302 470 310 560 330 %dC300 %d 262 %d 232 %dZ" % (h - 30, h - 30, h - 22, h - 22,
                                                                                    h - 30))
    roots = ("M232 %dC210 %d 184 %d 160 %dM330 %dC352 %d 380 %d 404 %d"
             % (h - 34, h - 26, h - 22, h - 16, h - 34, h - 26, h - 22, h - 16))
    puffs = [(120, 250, 92), (210, 170, 110), (330, 150, 116), (440, 230, 96), (170, 300, 80), (300, 270, 104),
             (420, 310, 76), (260, 90, 84), (380, 80, 70), (90, 170, 62), (480, 150, 62)]
    crown_d = "".join(circle_d(x, y, rr) for x, y, rr in puffs)
    lights = [(150, 200, 44), (230, 120, 50), (340, 98, 52), (100, 150, 26), (270, 60, 30), (390, 48, 26)]
    body = (shade_flat(w / 2, h - 18, 230, 20, 0.22)
            + stroke_pair(roots, wd[2], 16)
            + '<path d="%s" fill="url(#bark)"%s/>' % (trunk, INKED)
            + '<path d="M262 420C262 480 266 540 274 %d" stroke="%s" stroke-width="4" opacity=".6" fill="none"/>'
            % (h - 40, wd[4])
            + '<ellipse cx="290" cy="470" rx="10" ry="14" fill="%s" stroke="%s" stroke-width="3"/>' % (wd[4], INK)
            + '<path d="M244 410C240 450 240 500 246 540" stroke="%s" stroke-width="5" opacity=".5" fill="none"/>'
            % wd[0]
            + '<path d="%s" fill="%s" stroke="%s" stroke-width="%d"/>' % (crown_d, INK, INK, 2 * LINE)
            + '<path d="%s" fill="url(#leaf)"/>' % crown_d
            + "".join('<circle cx="%d" cy="%d" r="%d" fill="%s" opacity=".55"/>' % (x, y, rr, gr[1])
                      for x, y, rr in lights)
            + "".join('<path d="M%d %dQ%d %d %d %d" fill="none" stroke="%s" stroke-width="4" opacity=".6"/>'
                      % (x - 20, y, x, y - 12, x + 20, y, gr[3])
                      for x, y in ((180, 260), (320, 220), (420, 270), (250, 160), (120, 210)))
            + "".join('<circle cx="%d" cy="%d" r="11" fill="url(#apple)" stroke="%s" stroke-width="3"/>'
                      '<circle cx="%d" cy="%d" r="3" fill="%s"/>' % (x, y, INK, x - 4, y - 4, CREAM)
                      for x, y in ((150, 290), (360, 250), (450, 300), (250, 240), (300, 330)))
            + "".join('<circle cx="%d" cy="%d" r="%d" fill="%s" opacity=".9"/>' % (x, y, rr, CREAM)
                      for x, y, rr in ((200, 100, 6), (330, 70, 7), (96, 196, 4))))
    defs = lg("bark", wd[1], wd[3]) + lg("leaf", gr[1], gr[3]) + lg("apple", r[1], r[3], True)
    return svg(w, h, body, defs)


def crag_svg():
    """The dark crag the cat's castle stands on: a cliff of plum rock with
    ledges and a stair winding up to the gate, dead trees on its shoulders;
    its top is flat where the castle's base goes."""
    w, h = 1000, 700
    s = NIGHT
    rock = ("M0 %dV260L120 200L220 150L300 96L340 60H660L700 96L780 150L880 210L1000 250V%dZ" % (h, h))
    ledges = ("M300 96L380 150L460 140M560 170L600 170L700 96M220 150L300 230L280 320M780 150L720 240L760 330"
              "M120 200L160 300M880 210L840 320M400 300L440 430M640 300L620 460")
    # The stair: steps from the bottom up to the gate, narrowing as they climb.
    left, right = [], []
    for i in range(17):
        t = i / 16
        y = 700 - t * 636
        cx = 500 + 60 * math.sin(t * math.pi * 1.5) * (1 - t)
        half = 100 - 58 * t
        left.append((cx - half, y))
        right.append((cx + half, y))
    steps = '<path d="%s" fill="%s" opacity=".75"/>' % (pts(left + right[::-1]), s[3])
    for i in range(9):
        t = i / 8
        y = 660 - t * 580
        cx = 500 + 60 * math.sin(t * math.pi * 1.5) * (1 - t)
        half = 90 - 52 * t
        steps += ('<path d="M%s %sH%s" stroke="%s" stroke-width="%s"/>'
                  % (n(cx - half), n(y), n(cx + half), s[1], n(22 - 12 * t))
                  + '<path d="M%s %sH%s" stroke="%s" stroke-width="3" opacity=".8"/>'
                  % (n(cx - half), n(y + 11 - 6 * t), n(cx + half), s[4]))

    def dead_tree(x, y, k, flip):
        sx = -1 if flip else 1
        d = ("M%s %sC%s %s %s %s %s %sM%s %sL%s %sM%s %sL%s %sM%s %sL%s %s"
             % (n(x), n(y), n(x + sx * 6 * k), n(y - 40 * k), n(x - sx * 8 * k), n(y - 70 * k), n(x + sx * 10 * k),
                n(y - 110 * k), n(x + sx * 2 * k), n(y - 60 * k), n(x + sx * 34 * k), n(y - 86 * k),
                n(x - sx * 2 * k), n(y - 84 * k), n(x - sx * 30 * k), n(y - 104 * k), n(x + sx * 24 * k),
                n(y - 80 * k), n(x + sx * 40 * k), n(y - 78 * k)))
        return stroke_pair(d, s[4], 7 * k)

    body = ('<path d="%s" fill="url(#rock)"%s/>' % (rock, INKED)
            + '<path d="%s" fill="none" stroke="%s" stroke-width="5" opacity=".7"/>' % (ledges, s[4])
            + '<path d="M340 64H660" stroke="%s" stroke-width="8" opacity=".6"/>' % s[1]
            + '<path d="M230 160L300 104M130 208L210 160" stroke="%s" stroke-width="5" opacity=".5"/>' % s[1]
            + steps
            + dead_tree(150, 214, 1.1, False) + dead_tree(860, 222, 1.2, True) + dead_tree(250, 150, 0.7, True))
    defs = stops("rock", (0, s[2]), (0.5, s[3]), (1, s[4]))
    return svg(w, h, body, defs)


def lightning_svg():
    """A forked bolt, pale gold with a soft glow; the screen flashes it."""
    w, h = 200, 420
    bolt = "M120 6L64 170L110 176L52 300L92 304L40 414"
    fork = "M80 240L140 280L128 330"
    body = ('<path d="%s" fill="none" stroke="#fff4b0" stroke-width="26" opacity=".25"/>' % bolt
            + stroke_pair(bolt, "#fff8d0", 8) + stroke_pair(fork, "#fff8d0", 5))
    return svg(w, h, body)


def rain_svg():
    """Slanted streaks of rain over a tall tile (it repeats as the screen
    scrolls it): pale lilac, no outline."""
    w, h = 1000, 900
    rnd = Scatter(41)
    body = ""
    for _ in range(110):
        x, y = rnd.between(0, w + 100), rnd.between(0, h)
        ln = rnd.between(40, 80)
        body += '<path d="M%s %sL%s %s" stroke="#cbbfe8" stroke-width="%s" opacity="%s"/>' % (
            n(x), n(y), n(x - ln * 0.35), n(y + ln), n(rnd.between(2, 3.5)), n(rnd.between(0.25, 0.55)))
    return svg(w, h, body)


def bat_svg():
    """A little bat in flight, a dark plum silhouette with yellow eyes."""
    s = NIGHT
    wings = "M48 30C36 14 18 12 4 22C14 24 18 32 16 40C24 34 34 36 40 42ZM48 30C60 14 78 12 92 22C82 24 78 32 80 40C72 34 62 36 56 42Z"
    body = ('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (wings, s[4], INK)
            + '<ellipse cx="48" cy="36" rx="11" ry="13" fill="%s" stroke="%s" stroke-width="3"/>' % (s[3], INK)
            + '<path d="M40 26L42 16L47 24ZM56 26L54 16L49 24Z" fill="%s" stroke="%s" stroke-width="2.5"/>' % (s[3], INK)
            + '<circle cx="44" cy="34" r="2.5" fill="%s"/><circle cx="52" cy="34" r="2.5" fill="%s"/>' % (EYE[1], EYE[1]))
    return svg(96, 60, body)


# ============================================================ the popups

PIC_W, PIC_H = 520, 250     # the start popup's pictures
THUMB_W, THUMB_H = 200, 140  # the world list's pictures


def framed(w, h, body, defs, radius=18):
    """A picture cut to a rounded rectangle with an ink rim (a clip, not a
    filter)."""
    clip = '<clipPath id="cut"><rect x="2" y="2" width="%d" height="%d" rx="%d"/></clipPath>' % (w - 4, h - 4,
                                                                                               radius)
    return svg(w, h, '<g clip-path="url(#cut)">%s</g><rect x="2" y="2" width="%d" height="%d" rx="%d" fill="none"%s/>'
               % (body, w - 4, h - 4, radius, INKED), defs + clip)


def sky_band(w, h, top, bottom, gid="sky"):
    return ('<rect width="%d" height="%d" fill="url(#%s)"/>' % (w, h, gid),
            stops(gid, (0, top), (0.7, bottom), (1, bottom)))


def start_land_svg():
    """The road the knight rides along: sky, far hills with a castle, a
    sandy road across the lower third and the meadow in front. The rider is
    drawn over it by the popup."""
    w, h = PIC_W, PIC_H
    rnd = Scatter(53)
    sky, sky_def = sky_band(w, h, "#9ed3ee", "#fbf0d4")
    far_castle = ('<path d="M352 104V78H360V70H368V78H376V58L384 44L392 58V78H400V70H408V78H416V104Z" '
                  'fill="#b4c2da"/><path d="M384 44V30L396 34L384 38" fill="#eaa39c"/>')
    road = "M0 178C120 168 260 186 520 172V214C300 226 150 206 0 220Z"
    body = (sky
            + '<circle cx="90" cy="60" r="70" fill="url(#sun)"/>'
            + '<path d="%s" fill="#fffaf0" opacity=".9"/>' % cloud_path(190, 60, 0.45)
            + '<path d="%s" fill="%s"/>' % (hill_path(104, [(120, 88), (300, 110), (460, 90), (520, 100)], h), "#c9e2cf")
            + far_castle
            + '<path d="%s" fill="%s"/>' % (hill_path(140, [(140, 118), (330, 146), (520, 126)], h), "#9acd80")
            + tree(60, 140, 0.7, "#6fae5a", "#a8d98a") + tree(470, 132, 0.6, "#6fae5a", "#a8d98a")
            + pine(100, 146, 0.5, "#5f9e4f", "#9ccf82")
            + '<path d="%s" fill="%s"/>' % (hill_path(168, [(260, 160), (520, 166)], h), "#80bf67")
            + '<path d="%s" fill="#eadbb0"/>' % road
            + '<path d="M0 220C150 206 300 226 520 214" fill="none" stroke="#d2bd86" stroke-width="5"/>'
            + "".join('<ellipse cx="%s" cy="%s" rx="%s" ry="2.5" fill="#d9c590"/>'
                      % (n(rnd.between(10, 510)), n(rnd.between(184, 208)), n(rnd.between(3, 6))) for _ in range(16))
            + '<path d="%s" fill="%s"/>' % (hill_path(226, [(200, 220), (520, 232)], h), "#6aaf55")
            + blooms(rnd, 18, 10, 510, 228, 246, ("#fff3c4", "#f6b6a6", "#f296b7")))
    defs = sky_def + radial("sun", [(0, "#fff8e4", 0.9), (1, "#fff8e4", 0)])
    return framed(w, h, body, defs)


def start_sea_svg():
    """The sea the knight sails: sky, an island with a castle on the horizon
    and water deepening towards the front, with wave marks. The boat is
    drawn over it by the popup."""
    w, h = PIC_W, PIC_H
    rnd = Scatter(59)
    b = RAMP["blue"]
    sky, sky_def = sky_band(w, h, "#9ed3ee", "#eef6f0")
    island = "M330 110C350 84 420 80 446 96C470 86 500 96 510 110Z"
    waves = "".join('<path d="M%s %sq%s -%s %s 0t%s 0" fill="none" stroke="%s" stroke-width="%s" opacity=".55"/>'
                    % (n(x), n(y), n(7 * k), n(5 * k), n(14 * k), n(14 * k), CREAM, n(1.5 + k))
                    for x, y, k in ((rnd.between(10, 500), rnd.between(124, 240), 0.6 + i / 20) for i in range(22)))
    body = (sky
            + '<path d="%s" fill="#fffaf0" opacity=".9"/>' % cloud_path(120, 58, 0.5)
            + '<path d="%s" fill="#fffaf0" opacity=".7"/>' % cloud_path(330, 44, 0.32)
            + '<rect y="108" width="%d" height="%d" fill="url(#sea)"/>' % (w, h - 108)
            + '<path d="%s" fill="#9acd80"/>' % island
            + '<path d="M400 92V74H406V68H412V74H418V60L424 50L430 60V74H436V68H442V74H448V92Z" fill="#b4c2da"/>'
            + '<path d="M0 110H520" stroke="%s" stroke-width="4" opacity=".7"/>' % CREAM
            + '<ellipse cx="220" cy="140" rx="160" ry="14" fill="%s" opacity=".25"/>' % CREAM
            + waves)
    defs = sky_def + stops("sea", (0, b[1]), (0.35, "#8ccbe8"), (1, b[2]))
    return framed(w, h, body, defs)


def frame_svg():
    """A wooden picture frame with gold corner studs and an open middle;
    9-sliced (border 44), so any picture can sit in it."""
    wd, g = RAMP["wood"], RAMP["gold"]
    outer = "M2 28A26 26 0 0 1 28 2H172A26 26 0 0 1 198 28V172A26 26 0 0 1 172 198H28A26 26 0 0 1 2 172Z"
    inner = "M26 40A14 14 0 0 1 40 26H160A14 14 0 0 1 174 40V160A14 14 0 0 1 160 174H40A14 14 0 0 1 26 160Z"
    studs = "".join('<circle cx="%d" cy="%d" r="6" fill="url(#stud)" stroke="%s" stroke-width="2.5"/>' % (x, y, INK)
                    for x in (14, 186) for y in (14, 186))
    body = ('<path d="%s%s" fill="url(#wood)" fill-rule="evenodd"%s/>' % (outer, inner, INKED)
            + '<path d="M10 22A14 14 0 0 1 22 10" fill="none" stroke="%s" stroke-width="3" opacity=".7"/>' % wd[0]
            + '<path d="%s" fill="none" stroke="%s" stroke-width="6" opacity=".55"/>' % (inner, wd[4])
            + '<path d="%s" fill="none"%s/>' % (inner, INKED)
            + studs)
    return svg(200, 200, body, lg("wood", wd[1], wd[3]) + lg("stud", g[0], g[3], True))


def gate_svg():
    """The door keeper's gate: a stone arch in a bit of wall, its two wooden
    doors shut with iron bands and a big gold padlock, a torch on each side."""
    w, h = 340, 320
    s, wd, g, r = STONE, RAMP["wood"], RAMP["gold"], RAMP["red"]
    wall = "M14 %dV110H40V92H66V110H92V92H248V110H274V92H300V110H326V%dZ" % (h - 6, h - 6)
    arch = "M88 %dV170A82 82 0 0 1 252 170V%dZ" % (h - 6, h - 6)
    door = "M104 %dV172A66 66 0 0 1 236 172V%dZ" % (h - 6, h - 6)
    body = (shade_flat(w / 2, h - 8, 160, 10)
            + '<path d="%s" fill="url(#stone)"%s/>' % (wall, INKED)
            + "".join('<path d="M%d %dH%d" stroke="%s" stroke-width="3" opacity=".7"/>' % (x, y, x + 24, s[3])
                      for x, y in ((30, 140), (280, 150), (40, 220), (290, 240), (26, 280), (280, 290)))
            + '<path d="%s" fill="%s"%s/>' % (arch, s[2], INKED)
            + '<path d="%s" fill="url(#door)" stroke="%s" stroke-width="3"/>' % (door, INK)
            + '<path d="M170 106V%d" stroke="%s" stroke-width="4"/>' % (h - 6, INK)
            + '<path d="M106 196H234M106 270H234" stroke="%s" stroke-width="7"/>' % RAMP["grey"][3]
            + '<path d="M106 196H234M106 270H234" stroke="%s" stroke-width="2" opacity=".6"/>' % RAMP["grey"][1]
            + "".join('<circle cx="%d" cy="%d" r="3.5" fill="%s" stroke="%s" stroke-width="1.5"/>' % (x, y, RAMP["grey"][1],
                                                                                                  INK)
                      for x in (120, 150, 190, 220) for y in (196, 270))
            + '<path d="M136 128V%dM204 128V%d" stroke="%s" stroke-width="3" opacity=".6"/>' % (h - 6, h - 6, wd[4])
            # the padlock
            + '<path d="M154 214V200A16 16 0 0 1 186 200V214" fill="none" stroke="%s" stroke-width="16"/>' % INK
            + '<path d="M154 214V200A16 16 0 0 1 186 200V214" fill="none" stroke="%s" stroke-width="8"/>'
            % RAMP["grey"][1]
            + '<rect x="142" y="208" width="56" height="46" rx="10" fill="url(#lock)"%s/>' % INKED
            + '<path d="M170 222A6 6 0 0 1 174 233L176 242H164L166 233A6 6 0 0 1 170 222Z" fill="%s"/>' % INK
            + '<path d="M150 214H190" stroke="%s" stroke-width="3" opacity=".7"/>' % g[0])
    for x in (50, 290):
        body += ('<rect x="%d" y="150" width="12" height="40" rx="3" fill="%s"%s/>' % (x - 6, wd[2], INKED)
                 + '<path d="M%d 150C%d 136 %d 128 %d 116C%d 128 %d 136 %d 150Z" fill="url(#flame)" stroke="%s" '
                 'stroke-width="3"/>' % (x - 12, x - 14, x - 4, x, x + 6, x + 14, x + 12, INK)
                 + '<circle cx="%d" cy="132" r="26" fill="url(#glow)"/>' % x)
    defs = (lg("stone", s[1], s[2]) + lg("door", wd[1], wd[3]) + lg("lock", g[1], g[2], True)
            + lg("flame", g[0], r[2]) + radial("glow", [(0, EYE[1], 0.6), (1, EYE[1], 0)]))
    return svg(w, h, body, defs)


def world_svg(k):
    """The world list's small picture of world k."""
    w, h = THUMB_W, THUMB_H
    rnd = Scatter(60 + k)
    b, gr = RAMP["blue"], RAMP["green"]
    defs = ""
    if k == 1:  # meadows and forest, the first castle
        sky, defs = sky_band(w, h, "#9ed3ee", "#fbf0d4")
        body = (sky + '<path d="%s" fill="#c9e2cf"/>' % hill_path(74, [(60, 62), (140, 78), (200, 66)], h)
                + '<path d="M110 72V50H116V44H122V50H128V34L134 24L140 34V50H146V44H152V50H158V72Z" fill="#b4c2da"/>'
                + '<path d="%s" fill="#9acd80"/>' % hill_path(96, [(80, 84), (200, 100)], h)
                + pine(30, 100, 0.5, "#5f9e4f", "#9ccf82") + pine(52, 104, 0.42, "#5f9e4f", "#9ccf82")
                + tree(176, 98, 0.5, "#6fae5a", "#a8d98a")
                + '<path d="%s" fill="#6aaf55"/>' % hill_path(120, [(100, 112), (200, 122)], h)
                + blooms(rnd, 10, 6, 194, 118, 136, ("#fff3c4", "#f6b6a6", "#f296b7"), 2.5, 4))
    elif k == 2:  # the coast: sand, sea and a boat
        sky, defs = sky_band(w, h, "#8fcdef", "#e6f4f4")
        body = (sky + '<rect y="70" width="%d" height="%d" fill="%s"/>' % (w, h, b[2])
                + '<path d="M0 70H200" stroke="%s" stroke-width="3" opacity=".8"/>' % CREAM
                + "".join('<path d="M%d %dq5 -4 10 0t10 0" fill="none" stroke="%s" stroke-width="2" opacity=".7"/>'
                          % (x, y, CREAM) for x, y in ((20, 86), (120, 80), (70, 100), (150, 104)))
                + '<path d="M0 112C60 100 120 118 200 104V140H0Z" fill="#f4e1b5"/>'
                + '<path d="M96 84H132L126 94H102Z" fill="%s"/><path d="M114 84V58L130 82Z" fill="%s"/>'
                % (RAMP["wood"][2], CREAM)
                + '<path d="M160 104V62H172V104Z" fill="%s"/><path d="M160 74H172M160 88H172" stroke="%s" '
                  'stroke-width="5"/><path d="M158 62H174L166 52Z" fill="%s"/>' % (CREAM, RAMP["red"][2],
                                                                                 RAMP["red"][3])
                + '<circle cx="166" cy="66" r="10" fill="#fff6c8" opacity=".6"/>'
                + '<path d="M10 124Q30 116 46 126" fill="none" stroke="#e2c891" stroke-width="3"/>')
    elif k == 3:  # mountains up to the cat's dark castle
        sky, defs = sky_band(w, h, "#5a4a7e", "#c8a0b8")
        body = (sky + '<path d="M0 110L40 60L70 80L110 30L150 76L180 56L200 70V140H0Z" fill="#7e6e9c"/>'
                + '<path d="M96 46L110 30L124 46L116 42L110 48L104 42Z" fill="#e8e0f0"/>'
                + '<path d="M94 34V18L98 10L102 18V22H118V18L122 10L126 18V34Z" fill="#3b2f52"/>'
                + '<circle cx="105" cy="26" r="2" fill="#ffe27a"/><circle cx="115" cy="26" r="2" fill="#ffe27a"/>'
                + '<path d="M0 120L50 90L90 108L140 84L200 104V140H0Z" fill="#5e5180"/>'
                + '<path d="M0 134L60 114L120 130L200 116V140H0Z" fill="#473d66"/>'
                + '<path d="%s" fill="#3f3356" opacity=".9"/>' % cloud_path(150, 20, 0.3))
    elif k == 4:  # desert and oases
        sky, defs = sky_band(w, h, "#f5c77e", "#ffeccc")
        body = (sky + '<circle cx="150" cy="36" r="18" fill="#fff4d0"/>'
                + '<path d="M0 84C50 66 110 90 200 72V140H0Z" fill="#f0c890"/>'
                + '<path d="M0 108C70 88 130 112 200 96V140H0Z" fill="#e8b070"/>'
                + '<ellipse cx="70" cy="110" rx="34" ry="8" fill="#6bb8e0"/>'
                + '<path d="M60 108C58 92 60 80 66 70" fill="none" stroke="#8c5a33" stroke-width="4"/>'
                + '<path d="M66 70C54 62 44 64 38 70M66 70C76 60 88 62 94 68M66 70C62 58 66 50 74 46M66 70C56 66 50 56'
                  ' 52 50" fill="none" stroke="#5aa844" stroke-width="5"/>'
                + '<path d="M150 112V88M150 98H142V90M150 94H158V86" fill="none" stroke="#3d8237" stroke-width="6"/>'
                + '<path d="M0 130C60 118 140 136 200 124V140H0Z" fill="#d89c5c"/>')
    elif k == 5:  # snowy peaks
        sky, defs = sky_band(w, h, "#a8d4f0", "#eef6fb")
        body = (sky + '<path d="M0 100L50 40L80 70L120 24L170 80L200 60V140H0Z" fill="#c8d8ea"/>'
                + '<path d="M38 54L50 40L62 54L56 52L50 58L44 52ZM106 40L120 24L134 40L126 38L120 44L114 38Z" '
                  'fill="#ffffff"/>'
                + '<path d="M0 118L60 92L110 112L160 96L200 108V140H0Z" fill="#f2f7fb"/>'
                + pine(40, 122, 0.42, "#3d7050", "#e8f2ee") + pine(60, 126, 0.35, "#3d7050", "#e8f2ee")
                + pine(160, 120, 0.4, "#3d7050", "#e8f2ee")
                + "".join('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity=".9"/>'
                          % (n(rnd.between(6, 194)), n(rnd.between(6, 100)), n(rnd.between(1.5, 3))) for _ in range(18)))
    elif k == 6:  # the merchants' towns and markets
        sky, defs = sky_band(w, h, "#9ed3ee", "#fdf3d8")
        houses = ""
        for x, hw, hh, roof in ((8, 40, 44, "#dc5744"), (46, 34, 56, "#468cbd"), (80, 44, 40, "#f0ad2e"),
                                (124, 36, 52, "#5aa844"), (160, 36, 46, "#dc5744")):
            base = 104
            houses += ('<rect x="%d" y="%d" width="%d" height="%d" fill="#fdf3d8"/>' % (x, base - hh, hw, hh)
                       + '<path d="M%d %dL%s %dL%d %dZ" fill="%s"/>' % (x - 4, base - hh, n(x + hw / 2), base - hh - 18,
                                                                       x + hw + 4, base - hh, roof)
                       + '<rect x="%s" y="%d" width="8" height="10" fill="#c9861c"/>' % (n(x + hw / 2 - 4),
                                                                                       base - hh + 10))
        stall = ""
        for i in range(6):
            stall += '<path d="M%d 104H%dV114A%d %d 0 0 1 %d 114Z" fill="%s"/>' % (
                40 + i * 20, 60 + i * 20, 10, 10, 40 + i * 20, "#dc5744" if i % 2 == 0 else "#fffdf4")
        body = (sky + houses + '<rect y="104" width="200" height="36" fill="#eadbb0"/>' + stall
                + '<rect x="42" y="114" width="116" height="16" fill="#b47d47"/>'
                + "".join('<circle cx="%d" cy="120" r="4" fill="%s"/>' % (x, c)
                          for x, c in ((56, "#f58e70"), (70, "#ffd65c"), (84, "#8fd064"), (128, "#f58e70"),
                                       (142, "#ffd65c")))
                + '<path d="M0 20Q50 34 100 20Q150 34 200 20" fill="none" stroke="#8c5a33" stroke-width="2"/>'
                + "".join('<path d="M%d %dl6 0l-3 8Z" fill="%s"/>' % (x, 24 + (6 if 30 < x < 70 or 130 < x < 170 else 1),
                                                                      ("#dc5744", "#ffd65c", "#6bb8e0")[i % 3])
                          for i, x in enumerate(range(10, 196, 16))))
    else:  # islands and sea, up to the king's castle
        sky, defs = sky_band(w, h, "#8fcdef", "#fbf0d4")
        body = (sky + '<rect y="72" width="%d" height="%d" fill="%s"/>' % (w, h, b[2])
                + '<path d="M0 72H200" stroke="%s" stroke-width="3" opacity=".8"/>' % CREAM
                + '<path d="M20 96C30 84 60 82 74 96Z" fill="#9acd80"/>'
                + '<path d="M44 90C42 80 44 72 48 66M48 66C40 62 34 64 30 68M48 66C56 60 62 62 66 66" fill="none" '
                  'stroke="#5aa844" stroke-width="3"/>'
                + '<path d="M90 118C106 92 170 88 196 118Z" fill="#8fd064"/>'
                + '<path d="M122 100V76H128V70H134V76H140V58L146 48L152 58V76H158V70H164V76H170V100Z" fill="%s"/>'
                % STONE[1]
                + '<path d="M140 58L146 44L152 58ZM122 76L125 66L128 76ZM164 76L167 66L170 76Z" fill="%s"/>'
                % RAMP["red"][2]
                + '<path d="M146 44V34L156 38L146 42" fill="%s"/>' % RAMP["gold"][1]
                + "".join('<path d="M%d %dq5 -4 10 0t10 0" fill="none" stroke="%s" stroke-width="2" opacity=".7"/>'
                          % (x, y, CREAM) for x, y in ((10, 120), (60, 130), (150, 132), (100, 84))))
    return framed(w, h, body, defs, 14)


def knight_pin_svg():
    """The knight's pin on the world list: his portrait (the board's knight
    cut to a circle) in a gold ring on a red map pin."""
    w, h = 96, 120
    r, g = RAMP["red"], RAMP["gold"]
    face = knight(Pose(arm_b=-5, arm_f=25))
    inner = re.sub(r"^<svg[^>]*>", "", face.strip())[:-len("</svg>")]
    inner = re.sub(r'id="g(\d+)"', r'id="k\1"', inner).replace("url(#g", "url(#k")
    # The knight's own drawing settings (ink outline, round joins) go on its group.
    portrait = ('<g clip-path="url(#ring)"><circle cx="48" cy="46" r="31" fill="url(#bg)"/>'
                '<g transform="translate(48 50) scale(2) translate(-39 -27)" fill="none" stroke="%s" '
                'stroke-width="3">%s</g></g>' % (INK, inner))
    pin = "M48 116C40 100 12 86 8 56A40 40 0 1 1 88 56C84 86 56 100 48 116Z"
    body = (shade_flat(48, 114, 16, 4, 0.3)
            + '<path d="%s" fill="url(#pin)"%s/>' % (pin, INKED)
            + '<circle cx="48" cy="46" r="36" fill="url(#gold)" stroke="%s" stroke-width="3"/>' % INK
            + '<path d="M22 30A30 30 0 0 1 36 16" fill="none" stroke="%s" stroke-width="3" opacity=".9"/>' % g[0]
            + portrait
            + '<circle cx="48" cy="46" r="31" fill="none" stroke="%s" stroke-width="3"/>' % INK
            + '<path d="M28 36A22 22 0 0 1 40 24" fill="none" stroke="%s" stroke-width="3" opacity=".8"/>' % CREAM)
    defs = (lg("pin", r[1], r[3], True) + lg("gold", g[1], g[3], True) + lg("bg", RAMP["blue"][0], RAMP["blue"][1])
            + '<clipPath id="ring"><circle cx="48" cy="46" r="31"/></clipPath>')
    return svg(w, h, body, defs)


def bullet_svg():
    g = RAMP["gold"]
    return svg(28, 28, '<path d="%s" fill="url(#f)" stroke="%s" stroke-width="2.5"/>' % (
        poly(star_points(14, 15, 12, 5.5)), INK), lg("f", g[1], g[2], True))


def offline_svg():
    """No connection: a cream cloud with the signal's arcs, the outer ones
    broken off and grey, and a red badge with a cross."""
    w, h = 160, 140
    c, b, gr, r = RAMP["cream"], RAMP["blue"], RAMP["grey"], RAMP["red"]
    cloud = cloud_path(80, 112, 0.72)
    body = (shade_flat(80, 128, 60, 6, 0.2)
            + '<path d="%s" fill="%s" stroke="%s" stroke-width="%d"/>' % (cloud, INK, INK, 2 * LINE)
            + '<path d="%s" fill="url(#c)"/>' % cloud
            + '<circle cx="80" cy="96" r="6" fill="%s" stroke="%s" stroke-width="2.5"/>' % (b[3], INK)
            + stroke_pair("M66 84A20 20 0 0 1 94 84", b[2], 6)
            + '<path d="M54 72A36 36 0 0 1 74 62M88 62A36 36 0 0 1 106 72" fill="none" stroke="%s" stroke-width="5" '
              'stroke-dasharray="6 7"/>' % gr[2]
            + '<circle cx="124" cy="38" r="24" fill="url(#r)"%s/>' % INKED
            + stroke_pair("M114 28L134 48M134 28L114 48", CREAM, 6)
            + '<path d="M44 76A30 30 0 0 1 60 60" fill="none" stroke="%s" stroke-width="4" opacity=".9"/>' % c[0])
    return svg(w, h, body, lg("c", c[0], c[2]) + lg("r", r[1], r[3], True))


def dim_svg():
    return svg(8, 8, '<rect width="8" height="8" fill="%s"/>' % INK)


# ================================================================ files

def files():
    yield "Intro/Logo", logo_svg()
    yield "Intro/Castle-King", castle_king_svg()
    yield "Intro/Castle-Cat", castle_cat_svg()
    yield "Intro/Castle-Cat-Fallen", castle_cat_svg(True)
    for kind in ("day", "dawn", "gold", "storm"):
        yield "Intro/Sky-" + kind.capitalize(), sky_svg(kind)
    yield "Intro/Land-Day", land_svg("day")
    yield "Intro/Land-Dawn", land_svg("dawn", far_cat_castle())
    yield "Intro/Cloud-1", cloud_svg(1)
    yield "Intro/Cloud-2", cloud_svg(2)
    yield "Intro/Cloud-Storm", cloud_svg("storm")
    yield "Intro/Rainbow", rainbow_svg()
    yield "Intro/Icon-Exit", icon_exit_svg()
    yield "Loading/Knight-Rest", knight_rest_svg()
    yield "Loading/Zz", zz_svg()
    yield "Loading/Oak", oak_svg()
    yield "Loading/Crag", crag_svg()
    yield "Loading/Lightning", lightning_svg()
    yield "Loading/Rain", rain_svg()
    yield "Loading/Bat", bat_svg()
    yield "Popup/Start-Land", start_land_svg()
    yield "Popup/Start-Sea", start_sea_svg()
    yield "Popup/Frame-Picture", frame_svg()
    yield "Popup/Gate", gate_svg()
    for k in range(1, 8):
        yield "Popup/World-%d" % k, world_svg(k)
    yield "Popup/Knight-Pin", knight_pin_svg()
    yield "Popup/Bullet", bullet_svg()
    yield "Popup/Icon-Offline", offline_svg()
    yield "Popup/Dim", dim_svg()


def main(argv):
    return write_art(files(), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
