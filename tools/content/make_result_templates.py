#!/usr/bin/env python3
"""Writes the stage's result screens, the pause popup, the all-levels-cleared
popup, their animations and their art:
  resources/Prefabs_v2/Popup/LevelResult/LevelClear (*).json    the stage is won: full-screen, the stars
                                                                fill in turn, the score, "Next" and
                                                                "World Map" ("Step 3"); Normal rides
                                                                on over land or sea, the story stages
                                                                show their hero
  resources/Prefabs_v2/Popup/LevelResult/Fx-LevelFail (*).json  the stage is lost: a window drops in
                                                                with a way to go on, "Retry" or, with
                                                                no heart left, "Get hearts"
  resources/Prefabs_v2/Fx/NewScore/NewScore.json                the new-best badge beside the score
  resources/Prefabs_v2/Popup/InGame(Pause)/Menu (InGame_Sub).json   the pause menu: three mute
                                                                toggles, "Resume", "Retry", "World Map"
  resources/Prefabs_v2/Popup/Clear all level/Max Level Clear.json   every level is cleared
  resources/Animators/Result-*.json                             the stars, the turning rays, the
                                                                boat's bobbing, the rider, the drop
                                                                of the fail window
  resources/Art/Result/*.svg                                    their art (docs/art-ui.md's style)
Every text comes from the localisation table; the script stops if a key it
uses is missing there or lacks one of the four languages.
Run with --check to verify the files are current."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

from make_board_templates import dumps, tidy, write_files  # noqa: E402
from make_popup_templates import button as popup_button, sprite, text  # noqa: E402
from make_ui_art import RAMP, bold, gloss_dot, poly, star_points  # noqa: E402
from svg_kit import INK, INKED, lg, n, stroke_pair, svg  # noqa: E402

CREAM = "#fffdf4"
GLOSS = CREAM


def radial(gid, stops, cx=None, cy=None, r=None):
    """A radial gradient; stops are (offset, colour, opacity). With a centre
    and radius it is in the image's own units."""
    where = (' gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"' % (n(cx), n(cy), n(r))
             if r is not None else "")
    return ('<radialGradient id="%s"%s>' % (gid, where)
            + "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (n(o), c, n(a)) for o, c, a in stops)
            + "</radialGradient>")


def stops(gid, *pairs, diagonal=False):
    """A vertical (or slightly tilted) gradient through several stops."""
    x = ' x1="0.25" y1="0" x2="0.75" y2="1"' if diagonal else ' x1="0" y1="0" x2="0" y2="1"'
    return ('<linearGradient id="%s"%s>' % (gid, x)
            + "".join('<stop offset="%s" stop-color="%s"/>' % (n(o), c) for o, c in pairs)
            + "</linearGradient>")


def pts(points):
    return "M" + "L".join("%s %s" % (n(x), n(y)) for x, y in points) + "Z"


def soft_shadow(cx, cy, rx, ry, opacity=0.3):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s"/>'
            % (n(cx), n(cy), n(rx), n(ry), INK, n(opacity)))


class Scatter:
    """A small fixed pseudo-random sequence, so the art is the same on every
    run and every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return self.state / float(1 << 31)

    def between(self, a, b):
        return a + (b - a) * self.next()


# ------------------------------------------------------------- the backdrop

def sky_svg():
    """The clear screen's sky, overscanned for tall and wide phones: blue at
    the top to the warm horizon cream, a soft sun behind the stars and a few
    flat-bottomed clouds."""
    w, h = 1000, 1800

    def cloud(x, y, s, opacity):
        d = "M%s %s" % (n(x - 70 * s), n(y))
        for r, ex, ey in ((26, -34, -26), (36, 28, -30), (28, 72, 0)):
            d += "A%s %s 0 0 1 %s %s" % (n(r * s), n(r * s), n(x + ex * s), n(y + ey * s))
        return '<path d="%sZ" fill="#fffaf0" opacity="%s"/>' % (d, n(opacity))

    body = ('<rect width="%d" height="%d" fill="url(#s)"/>' % (w, h)
            + '<circle cx="500" cy="560" r="520" fill="url(#sun)"/>'
            + cloud(170, 330, 1.2, 0.8) + cloud(840, 250, 1.0, 0.75) + cloud(120, 760, 0.8, 0.7)
            + cloud(890, 700, 0.9, 0.7) + cloud(560, 130, 0.7, 0.6))
    defs = (stops("s", (0, "#86c6e8"), (0.22, "#b4ddf0"), (0.42, "#e6f0e6"), (0.55, "#fbf0d4"), (1, "#fdf3d8"))
            + radial("sun", [(0, "#fffbea", 0.95), (0.45, "#fff6d8", 0.5), (1, "#fff6d8", 0)]))
    return svg(w, h, body, defs)


def rays_svg():
    """Sixteen soft light rays from the middle, fading outwards; the screen
    turns it slowly behind the stars."""
    s, c, k = 1000, 500, 16
    wedges = []
    for i in range(k):
        a0 = math.radians(i * 360 / k)
        a1 = math.radians(i * 360 / k + 360 / k * 0.55)
        wedges.append("M%d %dL%s %sL%s %sZ" % (c, c, n(c + c * math.cos(a0)), n(c + c * math.sin(a0)),
                                              n(c + c * math.cos(a1)), n(c + c * math.sin(a1))))
    body = '<path d="%s" fill="url(#r)"/>' % "".join(wedges)
    defs = radial("r", [(0, CREAM, 0.85), (0.35, CREAM, 0.45), (1, CREAM, 0)], c, c, c)
    return svg(s, s, body, defs)


def bunting_svg():
    """A festive string of pennants in two swags across the top of the screen,
    in the kit's red, gold, green, blue and cream."""
    w, h = 1000, 150
    colours = ["red", "gold", "green", "blue", "cream"]
    rope = "M-10 14Q250 84 500 14Q750 84 1010 14"

    def on_rope(x):
        # The quadratic swag: y at a given x.
        seg0 = x < 500
        x0, x1 = (-10, 500) if seg0 else (500, 1010)
        t = (x - x0) / (x1 - x0)
        y = (1 - t) ** 2 * 14 + 2 * (1 - t) * t * 84 + t * t * 14
        slope = 2 * (1 - t) * (84 - 14) + 2 * t * (14 - 84)
        return y, slope / (x1 - x0)

    flags = []
    i = 0
    for x in range(30, 1000, 62):
        if abs(x - 500) < 20:
            continue
        y, dy = on_rope(x)
        a = math.atan(dy)
        half = 24
        lx, ly = x - half * math.cos(a), y - half * math.sin(a)
        rx, ry = x + half * math.cos(a), y + half * math.sin(a)
        tip = (x, y + 52)
        r = RAMP[colours[i % len(colours)]]
        tri = pts([(lx, ly), (rx, ry), tip])
        flags.append('<path d="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (tri, r[2], INK)
                     + '<path d="%s" fill="%s"/>' % (pts([(lx + 5, ly + 3), (x, y + 3), (tip[0] - 2, tip[1] - 12)]),
                                                    r[1])
                     + '<path d="M%s %sL%s %s" stroke="%s" stroke-width="2.5" opacity=".8"/>'
                     % (n(lx + 8), n(ly + 6), n(x - 2), n(y + 22), r[0]))
        i += 1
    body = ('<path d="%s" fill="none" stroke="%s" stroke-width="7"/>' % (rope, INK)
            + '<path d="%s" fill="none" stroke="%s" stroke-width="3"/>' % (rope, RAMP["wood"][1])
            + "".join(flags))
    return svg(w, h, body)


def confetti_svg(seed):
    """Paper confetti scattered over a tall area, in the kit's light tones;
    thinner near the middle, where the stars and the hero stand."""
    w, h = 1000, 1000
    rnd = Scatter(seed)
    colours = [RAMP[r][k] for r in ("red", "gold", "green", "blue") for k in (1, 2)] + ["#f296b7", "#c3adf5"]
    pieces = []
    for _ in range(70):
        x, y = rnd.between(20, w - 20), rnd.between(20, h - 20)
        if abs(x - 500) < 170 and rnd.next() < 0.7:
            x = 500 + (330 + rnd.between(0, 160)) * (1 if x > 500 else -1)
        colour = colours[int(rnd.next() * len(colours)) % len(colours)]
        kind = rnd.next()
        rot = rnd.between(0, 180)
        if kind < 0.55:
            pw, ph = rnd.between(9, 13), rnd.between(16, 24)
            pieces.append('<rect x="%s" y="%s" width="%s" height="%s" rx="2" fill="%s" transform="rotate(%s %s %s)"/>'
                          % (n(x - pw / 2), n(y - ph / 2), n(pw), n(ph), colour, n(rot), n(x), n(y)))
        elif kind < 0.8:
            pieces.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (n(x), n(y), n(rnd.between(5, 8)), colour))
        else:
            d = "M%s %sq8 -10 16 0t16 0" % (n(x - 16), n(y))
            pieces.append('<path d="%s" fill="none" stroke="%s" stroke-width="5" transform="rotate(%s %s %s)"/>'
                          % (d, colour, n(rot), n(x), n(y)))
    return svg(w, h, '<g opacity=".9">%s</g>' % "".join(pieces))


# --------------------------------------------------------------- the ribbons

def ribbon_svg(ramp, trim):
    """A large title banner with folded tails; 9-sliced left and right
    (border 120), so only its straight middle stretches. The title's centre
    is 20 units above the image's centre."""
    w, h = 640, 160
    r, t = RAMP[ramp], RAMP[trim]
    tail = pts([(4, 46), (78, 46), (78, 150), (4, 150), (32, 98)])
    fold = pts([(50, 118), (78, 118), (78, 150)])
    mirrored = '<g transform="matrix(-1 0 0 1 %d 0)">%s</g>'
    tails = ('<path d="%s" fill="url(#t)"%s/>' % (tail, INKED)
             + '<path d="%s" fill="%s"%s/>' % (fold, r[4], INKED))
    body = (tails + mirrored % (w, tails)
            + '<rect x="50" y="8" width="%d" height="112" rx="14" fill="url(#f)"%s/>' % (w - 100, INKED)
            + '<rect x="52" y="100" width="%d" height="18" rx="10" fill="%s" opacity=".6"/>' % (w - 104, r[3])
            + '<rect x="64" y="15" width="%d" height="12" rx="6" fill="%s" opacity=".55"/>' % (w - 128, r[0])
            + '<path d="M58 34H%d" stroke="%s" stroke-width="5"/>' % (w - 58, t[1])
            + '<path d="M58 94H%d" stroke="%s" stroke-width="5"/>' % (w - 58, t[2])
            + '<path d="M58 38.5H%d" stroke="%s" stroke-width="2" opacity=".5"/>' % (w - 58, r[4])
            + '<path d="M58 98.5H%d" stroke="%s" stroke-width="2" opacity=".5"/>' % (w - 58, r[4]))
    defs = lg("f", r[1], r[2]) + lg("t", r[3], r[4])
    return svg(w, h, body, defs)


# ----------------------------------------------------------------- the stars

STAR_SIZE = 160


def star_path(cx, cy, ro, ri):
    return poly(star_points(cx, cy, ro, ri))


def star_svg():
    """A big gold star standing on a darker lip, cut into lit and shaded
    facets like a gem, with a gloss streak and a glint at the top left."""
    s = STAR_SIZE
    g = RAMP["gold"]
    cx, cy, ro, ri = 80, 82, 70, 33
    outer = star_points(cx, cy, ro, ri)
    lip = star_path(cx, cy + 6, ro, ri)
    facets = []
    for i in range(10):
        a, b = outer[i], outer[(i + 1) % 10]
        # The facets facing down-right are in shadow.
        mid = ((a[0] + b[0]) / 2 - cx, (a[1] + b[1]) / 2 - cy)
        if mid[0] * 0.6 + mid[1] * 0.8 > 8:
            facets.append(pts([(cx, cy), a, b]))
    body = (bold(lip, g[4], 3)
            + bold(poly(outer), "url(#f)", 3)
            + '<path d="%s" fill="%s" opacity=".45"/>' % ("".join(facets), g[3])
            + "".join('<path d="M%s %sL%s %s" stroke="%s" stroke-width="2" opacity=".55"/>'
                      % (n(cx), n(cy), n(x), n(y), g[3]) for x, y in outer[1::2])
            + '<path d="M%s %sL%s %sL%s %s" fill="none" stroke="%s" stroke-width="5" opacity=".8"/>'
            % (n(outer[9][0] + 4), n(outer[9][1] + 3), n(outer[0][0]), n(outer[0][1] + 9),
               n(outer[0][0] + 3), n(outer[0][1] + 22), g[0])
            + gloss_dot(54, 58, 9, 5)
            + '<circle cx="72" cy="40" r="4" fill="%s" opacity=".9"/>' % GLOSS)
    return svg(s, s, body, lg("f", g[1], g[2], True))


def star_socket_svg():
    """An empty star socket: the star's shape pressed into the surface in
    stone grey, shaded at the top left as the kit's insets are."""
    s = STAR_SIZE
    gr = RAMP["grey"]
    cx, cy, ro, ri = 80, 82, 70, 33
    outline = star_path(cx, cy, ro, ri)
    face = star_path(cx + 3, cy + 4, ro - 7, ri - 4)
    body = (bold(outline, gr[4], 3)
            + '<path d="%s" fill="url(#f)" stroke="url(#f)" stroke-width="4"/>' % face
            + '<path d="%s" fill="none" stroke="%s" stroke-width="2" opacity=".35"/>' % (
                star_path(cx + 3, cy + 4, ro - 16, ri - 9), gr[0]))
    return svg(s, s, body, lg("f", gr[3], gr[2], True))


def star_glow_svg():
    body = '<circle cx="128" cy="128" r="128" fill="url(#g)"/>'
    defs = radial("g", [(0, "#fff6c8", 0.95), (0.35, "#ffe27a", 0.6), (0.7, "#ffd65c", 0.18), (1, "#ffd65c", 0)])
    return svg(256, 256, body, defs)


def sparkle_svg():
    """A four-pointed twinkle, cream with a gold rim."""
    d = "M32 3Q35.5 28.5 61 32Q35.5 35.5 32 61Q28.5 35.5 3 32Q28.5 28.5 32 3Z"
    body = ('<path d="%s" fill="%s" stroke="%s" stroke-width="2.5"/>' % (d, CREAM, RAMP["gold"][3])
            + '<circle cx="32" cy="32" r="5" fill="%s"/>' % RAMP["gold"][0])
    return svg(64, 64, body)


def badge_svg():
    """The new-best badge: a gold rosette with a berry-red middle for the
    words and the score."""
    g, r = RAMP["gold"], RAMP["red"]
    c = 110
    burst = poly(star_points(c, c, 104, 90, 16))
    tails = (pts([(70, 160), (100, 178), (84, 216), (70, 200), (52, 206)])
             + pts([(150, 160), (120, 178), (136, 216), (150, 200), (168, 206)]))
    body = ('<path d="%s" fill="%s"%s/>' % (tails, r[3], INKED)
            + bold(burst, "url(#g)", 2)
            + '<circle cx="%d" cy="%d" r="80" fill="%s"%s/>' % (c, c + 3, r[4], INKED)
            + '<circle cx="%d" cy="%d" r="76" fill="url(#r)"/>' % (c, c)
            + '<circle cx="%d" cy="%d" r="70" fill="none" stroke="%s" stroke-width="3" stroke-dasharray="2 9"/>'
            % (c, c, g[1])
            + '<path d="M62 64A64 64 0 0 1 106 44" fill="none" stroke="%s" stroke-width="6" opacity=".6"/>' % r[0])
    defs = lg("g", g[1], g[3], True) + lg("r", r[2], r[3], True)
    return svg(220, 220, body, defs)


# ----------------------------------------------------------------- the icons

def cream_face():
    c = RAMP["cream"]
    return lg("f", c[0], c[2], True)


def icon_map_svg():
    """A folded parchment map with a dotted path to a red cross."""
    c, r, gr = RAMP["cream"], RAMP["red"], RAMP["green"]
    sheet = pts([(10, 24), (34, 14), (62, 24), (86, 14), (86, 72), (62, 82), (34, 72), (10, 82)])
    body = (bold(sheet, "url(#f)", 2)
            + '<path d="%s" fill="%s" opacity=".6"/>' % (pts([(34, 14), (62, 24), (62, 82), (34, 72)]), c[3])
            + '<path d="M34 15V71M62 25V81" stroke="%s" stroke-width="2.5" opacity=".7"/>' % c[4]
            + '<path d="M18 64C26 50 36 62 46 48S60 34 70 36" fill="none" stroke="%s" stroke-width="4" '
              'stroke-dasharray="1 8"/>' % INK
            + '<circle cx="24" cy="42" r="7" fill="%s" stroke="%s" stroke-width="2.5"/>' % (gr[2], INK)
            + stroke_pair("M70 28L80 38M80 28L70 38", r[2], 4)
            + gloss_dot(22, 30, 5, 3, -20, ".8"))
    return svg(96, 96, body, cream_face())


def icon_retry_svg():
    """A cream arrow running round a circle: play the stage again."""
    arc = "M74 52A27 27 0 1 1 62 27"
    head = pts([(52, 12), (74, 24), (56, 40)])
    body = (stroke_pair(arc, "url(#f)", 12)
            + bold(head, "url(#f)", 2)
            + '<path d="M28 36A22 22 0 0 1 40 27" fill="none" stroke="%s" stroke-width="3" opacity=".9"/>' % GLOSS)
    return svg(96, 96, body, cream_face())


def icon_ambience_svg():
    """The birdsong and wind of the world: a cream leaf on two gusts."""
    leaf = "M22 70C18 40 42 18 78 16C80 52 58 76 22 70Z"
    vein = "M24 68C40 54 52 42 66 28M40 54L38 42M50 44L60 46"
    gusts = "M8 40C16 34 22 40 30 36M6 84H40C50 84 54 76 48 72"
    body = (stroke_pair(gusts, "url(#f)", 5)
            + bold(leaf, "url(#f)", 2)
            + '<path d="%s" fill="none" stroke="%s" stroke-width="3" opacity=".8"/>' % (vein, RAMP["cream"][4])
            + gloss_dot(36, 44, 5, 3, -40, ".9"))
    return svg(96, 96, body, cream_face())


def icon_off_svg():
    """The muted mark laid over a sound icon: a red ring with a slash."""
    r = RAMP["red"]
    slash = "M22 22L74 74"
    body = ('<circle cx="48" cy="48" r="38" fill="none" stroke="%s" stroke-width="19"/>' % INK
            + '<path d="%s" stroke="%s" stroke-width="19"/>' % (slash, INK)
            + '<circle cx="48" cy="48" r="38" fill="none" stroke="url(#r)" stroke-width="10"/>'
            + '<path d="%s" stroke="url(#r)" stroke-width="10"/>' % slash
            + '<path d="M24 34A30 30 0 0 1 36 19" fill="none" stroke="%s" stroke-width="3" opacity=".75"/>' % r[0])
    return svg(96, 96, body, lg("r", r[1], r[3], True))


def hourglass_svg():
    """An hourglass with all its sand run down: no moves left."""
    w, g, b = RAMP["wood"], RAMP["gold"], RAMP["blue"]
    glass = "M34 26H86C86 46 68 54 66 60C68 66 86 74 86 94H34C34 74 52 66 54 60C52 54 34 46 34 26Z"
    sand = "M40 92C42 80 52 74 60 72C68 74 78 80 80 92Z"
    body = (soft_shadow(60, 112, 40, 5, 0.22)
            + '<path d="%s" fill="%s" opacity=".55"%s/>' % (glass, b[1], INKED)
            + '<path d="%s" fill="url(#s)" stroke="%s" stroke-width="2"/>' % (sand, g[4])
            + '<path d="M60 66V72" stroke="%s" stroke-width="3"/>' % g[3]
            + '<path d="M42 32C44 42 50 48 56 54" fill="none" stroke="%s" stroke-width="4" opacity=".85"/>' % GLOSS
            + '<rect x="22" y="12" width="76" height="16" rx="6" fill="url(#w)"%s/>' % INKED
            + '<rect x="22" y="92" width="76" height="16" rx="6" fill="url(#w)"%s/>' % INKED
            + '<path d="M30 17H76M30 97H76" stroke="%s" stroke-width="3" opacity=".7"/>' % w[0]
            + '<path d="M28 28V92M92 28V92" stroke="%s" stroke-width="10"/>' % INK
            + '<path d="M28 28V92M92 28V92" stroke="%s" stroke-width="4"/>' % w[2])
    defs = lg("w", w[1], w[3]) + lg("s", g[1], g[2])
    return svg(120, 120, body, defs)


def heart_broken_svg():
    """A red heart split by a jagged crack, the halves leaning apart."""
    r = RAMP["red"]
    left = ("M58 98C40 85 18 70 18 46C18 32 29 22 41 22C49 22 55 27 58 33"
            "L52 48L62 60L52 74L60 86Z")
    right = ("M62 98C80 85 102 70 102 46C102 32 91 22 79 22C71 22 65 27 62 33"
             "L56 48L66 60L56 74L64 86Z")
    body = (soft_shadow(60, 112, 40, 5, 0.22)
            + '<g transform="rotate(-8 40 90) translate(-4 0)"><path d="%s" fill="url(#f)"%s/>%s</g>'
            % (left, INKED, gloss_dot(34, 40, 8, 5))
            + '<g transform="rotate(8 80 90) translate(4 0)"><path d="%s" fill="url(#f)"%s/></g>' % (right, INKED))
    return svg(120, 120, body, lg("f", r[1], r[2], True))


def trophy_svg():
    """A gold cup with a star on it, on a wooden plinth: every level done."""
    g, w = RAMP["gold"], RAMP["wood"]
    cup = "M50 22H150V56C150 98 124 120 100 122C76 120 50 98 50 56Z"
    handles = "M52 38C24 36 22 80 62 90M148 38C176 36 178 80 138 90"
    stem = pts([(88, 120), (112, 120), (118, 150), (82, 150)])
    star = poly(star_points(100, 66, 24, 11))
    body = (soft_shadow(100, 192, 70, 8, 0.25)
            + stroke_pair(handles, g[2], 9)
            + '<path d="%s" fill="url(#g)"%s/>' % (stem, INKED)
            + '<path d="%s" fill="url(#g)"%s/>' % (cup, INKED)
            + '<path d="M60 30H140" stroke="%s" stroke-width="6" opacity=".7"/>' % g[0]
            + '<path d="M62 50C62 86 80 106 96 112" fill="none" stroke="%s" stroke-width="5" opacity=".6"/>' % GLOSS
            + '<path d="M140 54C138 90 122 108 104 114" fill="none" stroke="%s" stroke-width="5" opacity=".5"/>' % g[3]
            + bold(star, RAMP["red"][2], 2)
            + '<rect x="74" y="148" width="52" height="12" rx="4" fill="url(#g)"%s/>' % INKED
            + '<rect x="56" y="158" width="88" height="32" rx="8" fill="url(#w)"%s/>' % INKED
            + '<rect x="80" y="167" width="40" height="14" rx="3" fill="%s" stroke="%s" stroke-width="2"/>'
            % (g[1], g[4])
            + '<path d="M64 164H136" stroke="%s" stroke-width="3" opacity=".6"/>' % w[0]
            + '<circle cx="66" cy="40" r="5" fill="%s"/>' % GLOSS)
    defs = lg("g", g[1], g[2], True) + lg("w", w[1], w[3])
    return svg(200, 200, body, defs)


def firework_svg():
    """A burst of light in pale cream with no outline, for the game to tint:
    rays of dots and streaks round a bright core."""
    c = 120
    parts = []
    for i in range(14):
        a = math.radians(i * 360 / 14)
        x0, y0 = c + 28 * math.cos(a), c + 28 * math.sin(a)
        x1, y1 = c + 92 * math.cos(a), c + 92 * math.sin(a)
        parts.append('<path d="M%s %sL%s %s" stroke="#ffffff" stroke-width="6" opacity=".9"/>'
                     % (n(x0), n(y0), n(x1), n(y1)))
        parts.append('<circle cx="%s" cy="%s" r="6" fill="#ffffff"/>'
                     % (n(c + 108 * math.cos(a)), n(c + 108 * math.sin(a))))
        b = a + math.radians(360 / 28)
        parts.append('<circle cx="%s" cy="%s" r="4" fill="#ffffff" opacity=".8"/>'
                     % (n(c + 70 * math.cos(b)), n(c + 70 * math.sin(b))))
    body = ('<circle cx="%d" cy="%d" r="60" fill="url(#g)"/>' % (c, c) + "".join(parts)
            + '<circle cx="%d" cy="%d" r="14" fill="#ffffff"/>' % (c, c))
    return svg(240, 240, body, radial("g", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)]))


# ---------------------------------------------------------------- the scenes

SCENE_W, SCENE_H = 1000, 1100  # the ground of the clear screen, below the sky


def hill_path(y0, points, bottom):
    """A closed hill layer through (x, y) points and down to the bottom."""
    d = "M0 %sV%s" % (n(bottom), n(y0))
    px, py = 0, y0
    for x, y in points:
        mx = (px + x) / 2
        d += "C%s %s %s %s %s %s" % (n(mx), n(py), n(mx), n(y), n(x), n(y))
        px, py = x, y
    return d + "V%sZ" % n(bottom)


def tree(x, y, s, dark, light):
    r = 26 * s
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#7a5236"/>'
            % (n(x - 4 * s), n(y - 6 * s), n(8 * s), n(30 * s), n(3 * s))
            + '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (n(x), n(y - r), n(r), dark)
            + '<circle cx="%s" cy="%s" r="%s" fill="%s" opacity=".7"/>' % (n(x - r * .3), n(y - r * 1.3), n(r * .55),
                                                                           light))


def castle(x, y, s, colour, roof):
    """A distant castle silhouette, its base at (x, y)."""
    def p(px, py):
        return "%s %s" % (n(x + px * s), n(y - py * s))
    towers = [(-90, 60, 18), (-40, 110, 22), (0, 150, 26), (40, 110, 22), (90, 60, 18)]
    body = '<path d="M%sL%sL%sL%sZ" fill="%s"/>' % (p(-100, 0), p(-100, 40), p(100, 40), p(100, 0), colour)
    for tx, th, tw in towers:
        body += '<path d="M%sL%sL%sL%sZ" fill="%s"/>' % (p(tx - tw / 2, 0), p(tx - tw / 2, th), p(tx + tw / 2, th),
                                                         p(tx + tw / 2, 0), colour)
        body += '<path d="M%sL%sL%sZ" fill="%s"/>' % (p(tx - tw / 2 - 3, th), p(tx, th + tw * 1.1),
                                                     p(tx + tw / 2 + 3, th), roof)
    body += '<path d="M%sL%sL%sL%sZ" fill="%s"/>' % (p(-10, 0), p(-10, 22), p(10, 22), p(10, 0), roof)
    body += '<path d="M%sV%sL%sL%s" fill="%s"/>' % (p(0, 176), n(y - 196 * s), p(18, 190), p(0, 184), "#eaa39c")
    return body


def flowers(rnd, count, x0, x1, y0, y1):
    out = []
    for _ in range(count):
        x, y = rnd.between(x0, x1), rnd.between(y0, y1)
        colour = ("#fff3c4", "#f6b6a6", "#fdf3d8", "#f296b7")[int(rnd.next() * 4) % 4]
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity=".9"/>' % (n(x), n(y), n(rnd.between(4, 6)),
                                                                                colour))
    return "".join(out)


def land_svg():
    """The land scene under the sky: far hills with the castle, a road across
    the middle for the knight, and meadow below, calm where the score and
    the buttons sit. Its top is the horizon."""
    w, h = SCENE_W, SCENE_H
    rnd = Scatter(7)
    road = ("M0 200C160 186 300 206 500 198C700 190 840 208 1000 194V248C840 262 700 242 500 254"
            "C300 266 160 240 0 254Z")
    road_edge = "M0 254C160 240 300 266 500 254C700 242 840 262 1000 248"
    road_top = "M0 202C160 188 300 208 500 200C700 192 840 210 1000 196"
    pebbles = "".join('<ellipse cx="%s" cy="%s" rx="%s" ry="3" fill="#d9c590"/>'
                      % (n(rnd.between(10, 990)), n(rnd.between(212, 244)), n(rnd.between(4, 8))) for _ in range(26))
    body = ('<path d="%s" fill="#c9e2cf"/>' % hill_path(52, [(180, 28), (420, 56), (640, 22), (860, 48), (1000, 34)], h)
            + castle(720, 40, 0.5, "#b4c2da", "#9dabc7")
            + '<path d="%s" fill="#b6dba0"/>' % hill_path(92, [(200, 60), (460, 98), (700, 66), (1000, 86)], h)
            + tree(150, 76, 0.6, "#8fc47e", "#c6e6b2") + tree(186, 82, 0.48, "#8fc47e", "#c6e6b2")
            + tree(880, 86, 0.55, "#8fc47e", "#c6e6b2")
            + '<path d="%s" fill="#9acd80"/>' % hill_path(150, [(240, 118), (520, 160), (780, 126), (1000, 148)], h)
            + tree(70, 150, 0.9, "#6fae5a", "#a8d98a") + tree(930, 146, 0.8, "#6fae5a", "#a8d98a")
            + tree(310, 140, 0.7, "#6fae5a", "#a8d98a")
            + '<path d="%s" fill="#86c46c"/>' % hill_path(192, [(260, 176), (520, 194), (760, 180), (1000, 190)], h)
            + '<path d="%s" fill="#eadbb0"/>' % road
            + '<path d="%s" fill="none" stroke="#d2bd86" stroke-width="6"/>' % road_edge
            + '<path d="%s" fill="none" stroke="#f6ecc8" stroke-width="4"/>' % road_top
            + pebbles
            + '<path d="%s" fill="#7bbb62"/>' % hill_path(258, [(300, 282), (640, 264), (1000, 286)], h)
            + '<path d="%s" fill="#6aaf55"/>' % hill_path(500, [(260, 460), (600, 520), (1000, 480)], h)
            + '<path d="%s" fill="#5fa44e"/>' % hill_path(840, [(340, 800), (700, 860), (1000, 830)], h)
            + flowers(rnd, 26, 20, 980, 290, 460) + flowers(rnd, 16, 20, 980, 540, 800)
            + tree(60, 400, 1.4, "#4b8d40", "#84c06a") + tree(950, 430, 1.3, "#4b8d40", "#84c06a"))
    return svg(w, h, body)


def sea_svg():
    """The sea scene under the sky: an island with a castle on the horizon,
    then water deepening towards the bottom with soft wave marks."""
    w, h = SCENE_W, SCENE_H
    rnd = Scatter(11)
    b = RAMP["blue"]
    island = "M640 64C670 30 760 22 800 40C830 24 880 36 900 64Z"
    waves = []
    for _ in range(46):
        x, y = rnd.between(10, 990), rnd.between(90, 1080)
        s = 0.6 + (y / h) * 1.2
        waves.append('<path d="M%s %sq%s -%s %s 0t%s 0" fill="none" stroke="%s" stroke-width="%s" opacity="%s"/>'
                     % (n(x), n(y), n(9 * s), n(7 * s), n(18 * s), n(18 * s), CREAM, n(2 + s * 1.5),
                        n(0.35 + 0.25 * rnd.next())))
    body = ('<rect y="56" width="%d" height="%d" fill="url(#w)"/>' % (w, h - 56)
            + '<path d="%s" fill="#9acd80"/>' % island
            + castle(770, 40, 0.3, "#b4c2da", "#9dabc7")
            + '<path d="M0 60H1000" stroke="%s" stroke-width="5" opacity=".7"/>' % CREAM
            + '<ellipse cx="500" cy="130" rx="260" ry="26" fill="%s" opacity=".25"/>' % CREAM
            + "".join(waves))
    defs = stops("w", (0, b[1]), (0.25, "#8ccbe8"), (0.6, b[2]), (1, "#5aa6d4"))
    return svg(w, h, body, defs)


def sea_front_svg():
    """A row of gentle wave crests that fades into the water below it; the
    screen lays it in front of the boat's hull and sways it."""
    w, h = 1100, 90
    b = RAMP["blue"]
    crest = "M0 30"
    for i in range(0, w, 110):
        crest += "Q%s 14 %s 30T%d 30" % (n(i + 27.5), n(i + 55), i + 110)
    foam = "".join('<circle cx="%d" cy="%d" r="3" fill="%s" opacity=".7"/>' % (i + 55, 40, CREAM)
                   for i in range(0, w, 220))
    body = ('<path d="%sV%dH0Z" fill="url(#f)"/>' % (crest, h)
            + '<path d="%s" fill="none" stroke="%s" stroke-width="4" opacity=".9"/>' % (crest, CREAM)
            + foam)
    defs = ('<linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset=".3" stop-color="%s" stop-opacity=".85"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>' % (b[1], b[2], b[2]))
    return svg(w, h, body, defs)


def boat_sail_svg():
    """The boat's mast and sail (drawn behind the knight)."""
    c, r, w = RAMP["cream"], RAMP["red"], RAMP["wood"]
    sail = "M118 24C150 48 164 96 160 132H122Z"
    jib = "M110 40C88 70 80 104 84 132H108Z"
    body = ('<path d="M114 8V140" stroke="%s" stroke-width="12"/>' % INK
            + '<path d="M114 8V140" stroke="%s" stroke-width="5"/>' % w[2]
            + '<path d="%s" fill="url(#s)"%s/>' % (sail, INKED)
            + '<path d="M126 70H156M124 104H160" stroke="%s" stroke-width="5" opacity=".8"/>' % r[2]
            + '<path d="%s" fill="url(#s)"%s/>' % (jib, INKED)
            + '<path d="M114 10L142 16L114 24Z" fill="%s" stroke="%s" stroke-width="3"/>' % (r[2], INK))
    return svg(240, 150, body, lg("s", c[0], c[2], True))


def boat_hull_svg():
    """The boat's wooden hull (drawn in front of the knight's legs)."""
    w, g = RAMP["wood"], RAMP["gold"]
    hull = "M6 20H234C226 56 200 74 170 76H70C40 74 14 56 6 20Z"
    body = ('<path d="%s" fill="url(#h)"%s/>' % (hull, INKED)
            + '<path d="M12 34H228" stroke="%s" stroke-width="3" opacity=".8"/>' % w[3]
            + '<path d="M24 52H216" stroke="%s" stroke-width="3" opacity=".6"/>' % w[3]
            + '<rect x="4" y="14" width="232" height="14" rx="7" fill="url(#r)"%s/>' % INKED
            + '<path d="M14 18H226" stroke="%s" stroke-width="3" opacity=".7"/>' % w[0]
            + "".join('<circle cx="%d" cy="44" r="7" fill="%s" stroke="%s" stroke-width="2.5"/>' % (x, g[1], INK)
                      for x in (66, 120, 174)))
    defs = lg("h", w[1], w[3]) + lg("r", w[0], w[2])
    return svg(240, 80, body, defs)


def pony_svg(frame):
    """The knight's cream pony, facing right, with a honey mane, a red
    saddle cloth and its legs in one of two trotting poses."""
    c, g, r = RAMP["cream"], RAMP["gold"], RAMP["red"]
    if frame == 1:
        legs = [(70, 128, -14), (92, 130, 8), (140, 130, -8), (160, 128, 16)]
    else:
        legs = [(70, 130, 10), (92, 128, -12), (140, 128, 14), (160, 130, -10)]
    leg_art = ""
    for x, y, lean in legs:
        d = "M%d 98L%s %d" % (x, n(x + lean), y)
        leg_art += ('<path d="%s" stroke="%s" stroke-width="20"/>' % (d, INK)
                    + '<path d="%s" stroke="url(#b)" stroke-width="12"/>' % d
                    + '<path d="M%s %dH%s" stroke="%s" stroke-width="9"/>' % (n(x + lean - 3), y - 2, n(x + lean + 3),
                                                                             g[4]))
    body_d = "M50 70C50 52 70 46 100 46H146C170 46 182 60 180 80C178 100 160 106 140 106H80C60 106 50 92 50 70Z"
    neck = "M152 60C154 40 162 22 176 14L194 22C204 28 208 40 204 48L190 54C184 56 178 62 176 76Z"
    tail = "M54 62C30 58 18 76 22 100C32 88 40 84 52 84Z"
    mane = "M170 14C160 20 152 34 150 58L162 56C164 40 170 28 178 20Z"
    body = (soft_shadow(114, 138, 78, 7, 0.28)
            + '<path d="%s" fill="url(#m)"%s/>' % (tail, INKED)
            + leg_art
            + '<path d="%s" fill="url(#b)"%s/>' % (body_d, INKED)
            + '<path d="%s" fill="url(#b)"%s/>' % (neck, INKED)
            + '<path d="%s" fill="url(#m)" stroke="%s" stroke-width="3"/>' % (mane, INK)
            + '<path d="M180 12L184 2L190 16Z" fill="%s" stroke="%s" stroke-width="3"/>' % (c[2], INK)
            + '<circle cx="190" cy="30" r="3.5" fill="%s"/>' % INK
            + '<circle cx="198" cy="44" r="2" fill="%s"/>' % INK
            + '<circle cx="186" cy="42" r="4" fill="#f58e70" opacity=".6"/>'
            + '<path d="M84 48H136V82C136 86 132 88 128 88H92C88 88 84 86 84 82Z" fill="url(#r)" stroke="%s" '
              'stroke-width="3"/>' % INK
            + '<path d="M86 80H134" stroke="%s" stroke-width="4"/>' % g[1]
            + '<path d="M66 58C76 52 92 50 104 50" fill="none" stroke="%s" stroke-width="4" opacity=".9"/>' % GLOSS)
    defs = lg("b", c[0], c[2], True) + lg("m", g[1], g[3], True) + lg("r", r[1], r[3])
    return svg(220, 150, body, defs)


def chain_broken_svg():
    """A snapped chain lying on the grass, two whole links and a burst one:
    the wizard's bonds are broken."""
    g = RAMP["grey"]
    link = "M%s %sA%s %s 0 1 1 %s %sA%s %s 0 1 1 %s %sZ"

    def ring(cx, cy, rx, ry):
        return link % (n(cx - rx), n(cy), n(rx), n(ry), n(cx + rx), n(cy), n(rx), n(ry), n(cx - rx), n(cy))
    burst = "M92 22A14 11 0 1 0 110 40M100 18A14 11 0 0 1 114 30"
    body = (soft_shadow(64, 58, 56, 5, 0.25)
            + stroke_pair(ring(26, 38, 17, 10), "url(#s)", 7)
            + stroke_pair(ring(58, 34, 9, 15), "url(#s)", 7)
            + stroke_pair(burst, "url(#s)", 7)
            + '<path d="M86 8L82 2M118 12L124 6M122 46L128 50" stroke="%s" stroke-width="3"/>' % RAMP["gold"][2]
            + '<path d="M14 34A12 7 0 0 1 24 29M52 24A6 9 0 0 1 56 20" fill="none" stroke="%s" stroke-width="2.5" '
              'opacity=".9"/>' % g[0])
    return svg(132, 64, body, lg("s", g[1], g[3], True))


def podium_svg():
    """A round grassy mound with flowers, where a hero stands."""
    gr = RAMP["green"]
    rnd = Scatter(3)
    body = ('<ellipse cx="170" cy="62" rx="164" ry="48" fill="%s"%s/>' % (gr[3], INKED)
            + '<ellipse cx="170" cy="52" rx="160" ry="40" fill="url(#g)"/>'
            + '<ellipse cx="140" cy="36" rx="100" ry="14" fill="%s" opacity=".5"/>' % gr[0]
            + flowers(rnd, 12, 50, 290, 40, 74))
    return svg(340, 114, body, lg("g", gr[1], gr[2]))


def art_files():
    """{name under Art/Result/: SVG text}."""
    return {
        "Sky": sky_svg(),
        "Rays": rays_svg(),
        "Bunting": bunting_svg(),
        "Confetti-1": confetti_svg(5),
        "Confetti-2": confetti_svg(23),
        "Ribbon-Red": ribbon_svg("red", "gold"),
        "Ribbon-Blue": ribbon_svg("blue", "cream"),
        "Star": star_svg(),
        "Star-Socket": star_socket_svg(),
        "Star-Glow": star_glow_svg(),
        "Sparkle": sparkle_svg(),
        "Badge-New": badge_svg(),
        "Icon-Map": icon_map_svg(),
        "Icon-Retry": icon_retry_svg(),
        "Icon-Ambience": icon_ambience_svg(),
        "Icon-Off": icon_off_svg(),
        "Hourglass": hourglass_svg(),
        "Heart-Broken": heart_broken_svg(),
        "Trophy": trophy_svg(),
        "Firework": firework_svg(),
        "Land": land_svg(),
        "Sea": sea_svg(),
        "Sea-Front": sea_front_svg(),
        "Boat-Sail": boat_sail_svg(),
        "Boat-Hull": boat_hull_svg(),
        "Pony-1": pony_svg(1),
        "Pony-2": pony_svg(2),
        "Podium": podium_svg(),
        "Chain-Broken": chain_broken_svg(),
    }


# =============================================================== templates

RESULT = "Prefabs_v2/Popup/LevelResult/"
ART = "Result/"
SHADOW = "UI/Shadow_Soft"
OUTLINED = {"bold": True, "outline": True, "outlineColor": INK}
WOOD_TEXT = RAMP["wood"][3]

# The clear screen's layout (design units, y up, the screen's centre at 0).
TITLE_Y = 460
STARS = [((-172, 262), 150, 12), ((0, 292), 180, 0), ((172, 262), 150, -12)]  # centre, size, tilt
FEET_Y = -100          # where the heroes stand (the podium's top)
ROAD_Y = -78           # where the rider's hooves are
SCORE_Y = -238         # the score plate's centre, the same in every clear screen
BUTTONS_Y = -392
HORIZON_Y = 150        # the top of the land and sea scenes
BUTTON_H = 116         # every button at least 96 high: a thumb's size on a phone
STAR_TIMES = (0.25, 0.7, 1.15)  # when each star lands


def node(name, pos=(0, 0), components=(), children=(), **extra):
    out = {"name": name}
    if tuple(pos) != (0, 0):
        out["position"] = list(pos)
    out.update(extra)
    if components:
        out["components"] = list(components)
    if children:
        out["children"] = list(children)
    return out


def art(name, image, size, depth, pos=(0, 0), colour=None, **extra):
    more = {"color": colour} if colour else {}
    s = sprite(name, image, size, depth, pos, more)
    s.update(extra)
    return s


def word(name, key, pos, size, font, depth, lines=1, colour=INK, **style):
    """A localised label; two lines or more wrap."""
    return text(name, key, pos, size, font, depth, lines, colour, style or None)


def title_word(name, key, pos, size, font, depth):
    return word(name, key, pos, size, font, depth, 1, CREAM, **OUTLINED)


def pop(delay=0.0, duration=0.35, start=0.0):
    """A spring-in from `start` to full size."""
    return {"type": "TweenScale", "from": [start, start, 1], "to": [1, 1, 1], "delay": delay, "duration": duration,
            "ease": "BackOut", "ignoreTimeScale": True}


def popped(obj, delay=0.0, duration=0.35, start=0.0):
    obj.setdefault("components", []).append(pop(delay, duration, start))
    obj["scale"] = [start, start, 1]
    return obj


def sway(by, duration, delay=0.0, pos=(0, 0)):
    x, y = pos
    return {"type": "TweenPosition", "from": [x, y], "to": [x + by[0], y + by[1]], "duration": duration,
            "delay": delay, "style": "PingPong", "idle": True, "ease": "InOutQuad", "ignoreTimeScale": True}


def action_button(name, pos, image, size, hook, key=None, icon=None, depth=40, icon_size=58, font=32):
    """A popup button calling `hook` on the popup's root; its label (and an
    icon at its left end) sit on the face, 5 units above the middle."""
    b = popup_button(name, pos, image, size, key, depth=depth)
    b["components"][2]["hook"] = hook
    if key:
        label = b["children"][0]["components"][0]
        label["fontSize"] = font
    if icon:
        w = size[0]
        left = -w / 2 + 22
        ix = left + icon_size / 2
        text_left, text_right = left + icon_size + 6, w / 2 - 20
        b["children"][0]["position"] = [(text_left + text_right) / 2, 5]
        b["children"][0]["components"][0]["size"] = [text_right - text_left, 60]
        b["children"].insert(0, art("Icon", icon, (icon_size, icon_size), depth + 1, (ix, 6)))
    return b


def close_button(pos, hook="OnClickClose", depth=40):
    """The round close button; its tap area is larger than its art, a thumb's size."""
    b = action_button("Close", pos, "UI/Button_Close", (88, 88), hook, depth=depth)
    b["components"][0]["border"] = 0
    b["components"][1]["size"] = [108, 108]
    return b


# ------------------------------------------------------------- the stars

def stars():
    """Three grey sockets; the animator fills them (Result-Stars)."""
    kids = []
    for i, ((x, y), size, tilt) in enumerate(STARS, 1):
        k = size / 150
        kids.append(node("Star %d" % i, (x, y), rotation=tilt, children=[
            art("Shadow", SHADOW, (size * 0.9, size * 0.25), 21, (0, -size * 0.46)),
            art("Socket", ART + "Star-Socket", (size, size), 22),
            art("Glow", ART + "Star-Glow", (260 * k, 260 * k), 23, colour="#ffffff00"),
            art("Fill", ART + "Star", (size, size), 24, scale=[0, 0, 1]),
            art("Twinkle", ART + "Sparkle", (56 * k, 56 * k), 25, (size * 0.36, size * 0.34), scale=[0, 0, 1]),
            art("Twinkle 2", ART + "Sparkle", (40 * k, 40 * k), 25, (-size * 0.4, -size * 0.1), scale=[0, 0, 1]),
        ]))
    return node("Stars", components=[{"type": "Animator", "controller": "Animators/Result-Stars"}], children=kids)


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


def stars_animator():
    """"Result (Star1..3)" fill one to three sockets in turn: each star drops
    in big and turning, bounces to its size, its glow flares and settles and
    two twinkles flash. The sockets left stay grey."""
    def star_tracks(i, at):
        p = "Star %d/" % i
        if at is None:
            return [track(p + "Fill", "scale", [[0, [0, 0, 1]]]), track(p + "Glow", "alpha", [[0, 0]]),
                    track(p + "Twinkle", "scale", [[0, [0, 0, 1]]]), track(p + "Twinkle 2", "scale", [[0, [0, 0, 1]]])]

        def t(d):
            return round(at + d, 3)

        return [
            track(p + "Fill", "scale", [[0, [0, 0, 1]], [t(0), [0, 0, 1]], [t(0.16), [1.35, 1.35, 1]],
                                        [t(0.28), [0.9, 0.9, 1]], [t(0.38), [1.05, 1.05, 1]], [t(0.46), [1, 1, 1]]]),
            track(p + "Fill", "rotation", [[0, -50], [t(0), -50], [t(0.28), 0]]),
            track(p + "Glow", "alpha", [[0, 0], [t(0.1), 0], [t(0.22), 1], [t(0.7), 0.6]]),
            track(p + "Glow", "scale", [[0, [0.4, 0.4, 1]], [t(0.1), [0.4, 0.4, 1]], [t(0.3), [1.2, 1.2, 1]],
                                        [t(0.7), [1, 1, 1]]]),
            track(p + "Twinkle", "scale", [[0, [0, 0, 1]], [t(0.2), [0, 0, 1]], [t(0.36), [1.2, 1.2, 1]],
                                           [t(0.6), [0, 0, 1]]]),
            track(p + "Twinkle", "rotation", [[0, 0], [t(0.2), 0], [t(0.6), 90]]),
            track(p + "Twinkle 2", "scale", [[0, [0, 0, 1]], [t(0.3), [0, 0, 1]], [t(0.44), [1, 1, 1]],
                                             [t(0.66), [0, 0, 1]]]),
        ]

    clips = {"Empty": {"length": 0.1, "tracks": sum((star_tracks(i, None) for i in (1, 2, 3)), [])}}
    for count in (1, 2, 3):
        tracks = []
        for i in (1, 2, 3):
            tracks += star_tracks(i, STAR_TIMES[i - 1] if i <= count else None)
        clips["Star%d" % count] = {"length": round(STAR_TIMES[count - 1] + 0.8, 3), "tracks": tracks}
    triggers = ["Result (Star%d)" % k for k in (1, 2, 3)]
    return {
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "clips": clips,
        "states": [{"name": "Empty", "clip": "Empty"}] + [{"name": "Star%d" % k, "clip": "Star%d" % k}
                                                          for k in (1, 2, 3)],
        "entry": "Empty",
        "transitions": [{"from": "Any", "to": "Star%d" % k, "conditions": [{"param": triggers[k - 1]}],
                         "toSelf": False} for k in (1, 2, 3)],
    }


def loop_animator(clip, length, tracks):
    return {"parameters": [], "clips": {clip: {"length": length, "loop": True, "idle": True, "tracks": tracks}},
            "states": [{"name": clip, "clip": clip}], "entry": clip, "transitions": []}


def rays_animator():
    return loop_animator("Turn", 60, [track("", "rotation", [[0, 0], [60, -360]])])


def bob_animator():
    """A boat on a swell: it rocks and rises a little."""
    return loop_animator("Bob", 3, [
        track("", "rotation", [[0, -3], [1.5, 3], [3, -3]]),
        track("", "position", [[0, [0, 0]], [0.75, [0, 7]], [1.5, [0, 0]], [2.25, [0, 7]], [3, [0, 0]]]),
    ])


RIDE = 16.0   # seconds for one crossing of the road


def ride_animator():
    """The rider comes from left of the middle, rides off to the right and
    comes back in from the left, over and over."""
    half = RIDE * 560 / 1280
    return loop_animator("Ride", RIDE, [track("", "position", [
        [0, [-120, ROAD_Y]], [round(half, 3), [560, ROAD_Y]], [round(half + 0.01, 3), [-600, ROAD_Y]],
        [RIDE, [-120, ROAD_Y]]])])


# ---------------------------------------------------------- the clear screen

def backdrop(ground):
    """The festive back of every clear screen: the sky and its turning rays,
    the ground below the horizon, confetti and the bunting along the top."""
    sky = art("Sky", ART + "Sky", (1000, 1800), 1)
    sky["components"].append({"type": "BoxCollider2D", "size": [1000, 1800]})  # taps on the screen stop here
    return node("Backdrop", children=[
        sky,
        node("Rays", (0, STARS[1][0][1]), components=[
            {"type": "Sprite", "image": ART + "Rays", "size": [1100, 1100], "depth": 2, "color": "#ffffffb0"},
            {"type": "Animator", "controller": "Animators/Result-Rays"}]),
        ground,
        node("Confetti", components=[sway((0, -18), 3.2)], children=[
            art("Confetti 1", ART + "Confetti-1", (1000, 1000), 8, (0, 380)),
            art("Confetti 2", ART + "Confetti-2", (1000, 1000), 8, (0, -420))]),
        node("Bunting", components=[
            {"type": "Sprite", "image": ART + "Bunting", "size": [1000, 150], "depth": 9},
            {"type": "Anchor", "side": "Top", "safeArea": False, "offset": [0, -64]}]),
    ])


def land(name="Land", children=()):
    top = HORIZON_Y
    return node(name, children=[art("Ground", ART + "Land", (SCENE_W, SCENE_H), 3, (0, top - SCENE_H / 2))]
                + list(children))


def rider():
    """The knight on his pony, trotting along the road."""
    pony = {"type": "SpriteAnimation", "frames": [ART + "Pony-1", ART + "Pony-2"], "framesPerSecond": 6,
            "loop": True}
    return node("Rider", (-120, ROAD_Y), components=[{"type": "Animator", "controller": "Animators/Result-Ride"}],
                children=[node("Trot", components=[sway((0, 4), 1 / 6)], children=[
                    art("Knight", "Character/Knight-Idle-1", (150, 150), 12, (-8, 90)),
                    node("Pony", (0, 55), components=[
                        {"type": "Sprite", "image": ART + "Pony-1", "size": [220, 150], "depth": 13}, pony]),
                ])])


def sea():
    """The sea with the knight's boat rocking on it."""
    top = HORIZON_Y
    boat = node("Boat", (0, -70), children=[node("Bob", components=[
        {"type": "Animator", "controller": "Animators/Result-Bob"}], children=[
        art("Sail", ART + "Boat-Sail", (240, 150), 12, (6, 96)),
        art("Knight", "Character/Knight-Idle-1", (140, 140), 13, (-20, 70)),
        art("Hull", ART + "Boat-Hull", (240, 80), 14, (0, 4)),
    ])])
    return node("Sea", active=False, children=[
        art("Water", ART + "Sea", (SCENE_W, SCENE_H), 3, (0, top - SCENE_H / 2)),
        node("Swell", (0, -30), components=[
            {"type": "Sprite", "image": ART + "Sea-Front", "size": [1100, 90], "depth": 11, "color": "#ffffff80"},
            sway((-40, 0), 3.4, pos=(0, -30))]),
        boat,
        node("Waves", (0, -112), components=[
            {"type": "Sprite", "image": ART + "Sea-Front", "size": [1100, 90], "depth": 15},
            sway((55, 0), 2.6, pos=(0, -112))]),
    ])


def standing(name, frames, feet_x, size, depth, feet_y=FEET_Y, floor=66 / 74, fps=2.0, flip=False):
    """A character of the board's art standing with its feet at (feet_x,
    feet_y), breathing through its idle frames."""
    w, h = (size, size) if isinstance(size, (int, float)) else size
    cy = feet_y + h * (floor - 0.5)
    sprite_c = {"type": "Sprite", "image": frames[0], "size": [w, h], "depth": depth}
    if flip:
        sprite_c["flipX"] = True
    comps = [sprite_c]
    if len(frames) > 1:
        comps.append({"type": "SpriteAnimation", "frames": list(frames), "framesPerSecond": fps, "loop": True,
                      "idle": True})
    return node(name, (feet_x, round(cy, 2)), components=comps)


def podium(width=360):
    return art("Podium", ART + "Podium", (width, width * 114 / 340), 10, (0, FEET_Y - 8))


def glow(pos, size, depth, colour="#ffffffc0"):
    return art("Glow", ART + "Star-Glow", (size, size), depth, pos, colour)


def twinkles(points, depth=18):
    out = []
    for i, (x, y, s, delay) in enumerate(points, 1):
        t = art("Twinkle %d" % i, ART + "Sparkle", (s, s), depth, (x, y))
        t["components"].append({"type": "TweenScale", "from": [0.2, 0.2, 1], "to": [1, 1, 1], "duration": 0.9,
                                "delay": delay, "style": "PingPong", "idle": True, "ease": "InOutQuad", "ignoreTimeScale": True})
        t["scale"] = [0.2, 0.2, 1]
        out.append(t)
    return out


def floating_hearts(points, depth=18):
    out = []
    for i, (x, y, s, delay) in enumerate(points, 1):
        h = art("Heart %d" % i, "UI/Icon_Heart", (s, s), depth, (x, y))
        h["components"].append(sway((0, 24), 1.4, delay, (x, y)))
        out.append(h)
    return out


def fireworks(points, depth=6):
    out = []
    for i, (x, y, size, colour, delay) in enumerate(points, 1):
        f = art("Firework %d" % i, ART + "Firework", (size, size), depth, (x, y), colour)
        f["components"] += [
            {"type": "TweenScale", "from": [0.2, 0.2, 1], "to": [1, 1, 1], "duration": 1.3, "delay": delay,
             "style": "Loop", "idle": True, "ease": "OutCubic", "ignoreTimeScale": True},
            {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 1.3, "delay": delay, "style": "Loop", "idle": True,
             "ease": "InQuad", "ignoreTimeScale": True}]
        f["scale"] = [0.2, 0.2, 1]
        out.append(f)
    return out


def hero_princess():
    return node("Hero", children=[
        glow((20, 10), 420, 9, "#ffffffa0"), podium(),
        standing("Knight", ["Character/Knight-Win"], -96, 190, 12),
        standing("Princess", ["Character/Princess-Idle-1", "Character/Princess-Idle-2"], 56, 240, 13),
        *floating_hearts([(-190, 90, 44, 0), (196, 120, 36, 0.5), (150, 30, 28, 0.9)]),
        *twinkles([(-40, 120, 40, 0.2), (210, -10, 34, 0.6)]),
    ])


def hero_wizard():
    return node("Hero", children=[
        glow((30, 10), 440, 9, "#f2eaffd0"), podium(),
        standing("Knight", ["Character/Knight-Win"], -100, 190, 12),
        standing("Wizard", ["Character/Wizard-Idle-1", "Character/Wizard-Idle-2"], 60, 240, 13),
        art("Chain", ART + "Chain-Broken", (120, 58), 14, (138, FEET_Y - 10), rotation=-6),
        *twinkles([(-30, 130, 44, 0), (200, 110, 36, 0.3), (210, -40, 30, 0.7), (-200, 60, 32, 0.5)]),
    ])


def hero_boss():
    return node("Hero", children=[
        glow((60, 0), 440, 9, "#ffffffa0"), podium(440),
        standing("Boss", ["Boss/Boss-Fallen"], 70, (300, 200), 12, floor=140 / 148),
        standing("Knight", ["Character/Knight-Win"], -150, 200, 13),
        *twinkles([(-150, 120, 40, 0), (200, 100, 34, 0.4), (-240, 0, 30, 0.8)]),
    ])


def hero_kingdom():
    return node("Hero", children=[
        glow((0, 20), 480, 9, "#ffffffb0"), podium(460),
        standing("Knight", ["Character/Knight-Win"], -140, 180, 12),
        standing("King", ["Character/King-Idle-1", "Character/King-Idle-2"], 150, 190, 12, flip=True),
        standing("Princess", ["Character/Princess-Idle-1", "Character/Princess-Idle-2"], 4, 230, 13),
        *floating_hearts([(-230, 100, 36, 0.2), (240, 130, 32, 0.7)]),
        *fireworks([(-250, 150, 210, "#f0ad2eff", 0), (262, 130, 190, "#dc5744ff", 0.45),
                    (-280, 30, 140, "#468cbdff", 0.9), (286, 10, 150, "#5aa844ff", 1.2)]),
    ])


def step3():
    """The score line and the two buttons. The score's label is at the same
    place on every clear screen, so the new-best badge fits them all."""
    score = node("Score", (0, SCORE_Y), children=[
        art("Shadow", SHADOW, (400, 40), 29, (0, -56)),
        sprite("Plate", "Popup/Message-Plate", (440, 120), 30, extra={"border": 60}),
        word("Caption", "Result.Score", (-130, 4), (130, 40), 26, 31, colour=WOOD_TEXT, bold=True),
        node("Label", (58, 4), components=[
            {"type": "Label", "size": [250, 64], "fontSize": 48, "bold": True, "color": INK, "maxLines": 1,
             "depth": 31}]),
    ])
    half = 310 / 2 + 8
    buttons = node("Buttons", (0, BUTTONS_Y), children=[
        action_button("World Map", (-half, 0), "UI/Button_Blue", (310, BUTTON_H), "OnClickWorldMap",
                      "Result.WorldMap", ART + "Icon-Map", depth=34),
        action_button("Next", (half, 0), "UI/Button_Green", (310, BUTTON_H), "OnClickNextStage", "Next",
                      "UI/Icon_Play", depth=34),
    ])
    return node("Step 3", children=[popped(score, 0.5, 0.35), popped(buttons, 0.7, 0.35)])


def title_ribbon(key):
    ribbon = node("Title", (0, TITLE_Y), children=[
        sprite("Ribbon", ART + "Ribbon-Red", (640, 160), 26, extra={"border": [120, 120, 0, 0]}),
        title_word("Label", key, (0, 20), (480, 72), 46, 27),
    ])
    return popped(ribbon, 0.05, 0.4, 0.3)


def level_clear(name, key, middle, ground=None, land_check=False):
    root_comps = [{"type": "LumoUILevelClear", "animatorFX": "Stars", "uiLabelScore": "Step 3/Score/Label"},
                  {"type": "Panel", "alpha": 0},
                  {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.25, "ignoreTimeScale": True}]
    return node(name, components=root_comps, children=[
        backdrop(ground if ground is not None else land()),
        middle,
        stars(),
        title_ribbon(key),
        step3(),
    ])


def level_clear_normal():
    scene = node("Scene", components=[{"type": "LumoUILevelClearLandCheck", "goLand": "Backdrop/Scene/Land",
                                       "goSea": "Backdrop/Scene/Sea"}],
                 children=[land(children=[rider()]), sea()])
    return level_clear("LevelClear (Normal)", "Stage Clear!", node("Hero"), ground=scene)


def new_score():
    """The new-best badge, attached at the clear screen's origin: a rosette
    beside the score plate's right end that springs in, with its words and
    the score the code writes into "Label (Score)"."""
    x, y = 250, SCORE_Y + 88
    badge = node("Badge", (x, y), rotation=-8, children=[
        art("Glow", ART + "Star-Glow", (300, 300), 44, colour="#ffffffc0"),
        art("Rosette", ART + "Badge-New", (176, 176), 45),
        title_word("Caption", "Result.NewBest", (0, 20), (116, 36), 22, 46),
    ])
    score = node("Label (Score)", (x + 2.5, y - 18), rotation=-8, components=[
        {"type": "Label", "size": [116, 40], "fontSize": 28, "bold": True, "color": RAMP["gold"][0],
         "outline": True, "outlineColor": INK, "maxLines": 1, "depth": 46}])
    return node("NewScore", children=[popped(badge, 0, 0.45), popped(score, 0, 0.45),
                                      *twinkles([(x - 90, y + 70, 36, 0.2), (x + 80, y - 86, 30, 0.6)], 47)])


# ------------------------------------------------------------ the windows

WINDOW_W = 600


def window_frame(height, ribbon_art, key, close_hook="OnClickClose", depth=10):
    """A parchment window under a title ribbon, with the close button at its
    top right: the parts every popup here shares. The window's top is at
    height / 2."""
    top = height / 2
    ribbon = node("Title", (0, top + 8), children=[
        sprite("Ribbon", ART + ribbon_art, (520, 130), depth + 6, extra={"border": [98, 98, 0, 0]}),
        title_word("Label", key, (0, 16), (380, 60), 40, depth + 7),
    ])
    return [
        art("Shadow", SHADOW, (WINDOW_W, 70), depth - 1, (0, -top - 6)),
        sprite("Frame", "UI/Panel_Parchment", (WINDOW_W, height), depth, extra={"border": 48}),
        ribbon,
        close_button((WINDOW_W / 2 - 36, top - 30), close_hook, depth + 8),
    ]


def spring_window(children, pos=(0, 0)):
    """The window springs in as the showcase's popup does."""
    w = node("Window", pos, components=[{"type": "TweenScale", "from": [0.85, 0.85, 1], "to": [1, 1, 1],
                                         "duration": 0.3, "ease": "BackOut", "ignoreTimeScale": True}],
             children=children)
    w["scale"] = [0.85, 0.85, 1]
    return w


def faded_root(name, component):
    return {"name": name, "components": [component, {"type": "Panel", "alpha": 0},
                                          {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2,
                                           "ignoreTimeScale": True}]}


# ----------------------------------------------------------- the fail window

FAIL_H = 760
FAIL_KINDS = {
    # name: (title, message, voice hook, picture, continue hook, continue label)
    "Fx-LevelFail (Prefab)": ("Result.OutOfMoves", "Result.FailMoves", "LevelFailSoundKnight", "knight",
                              "OnClickBuyMove", "Result.BuyMoves"),
    "Fx-LevelFail (Prefab) withPrincess": ("Result.OutOfMoves", "Result.FailPrincessWaits",
                                           "LevelFailSoundWithPrincess", "waiting", "OnClickBuyMove",
                                           "Result.BuyMoves"),
    "Fx-LevelFail (Prefab) PrincessDie": ("Result.OhNo", "Result.FailPrincessFallen", "LevelFailSound", "fallen",
                                          "OnClickBuyHp", "Result.Heal"),
}
FAIL_ANIMATOR = {"LevelFailSoundKnight": "Result-Fail", "LevelFailSoundWithPrincess": "Result-Fail withPrincess",
                 "LevelFailSound": "Result-Fail PrincessDie"}
PRICE = "10"


def fail_picture(kind):
    """What went wrong, at a glance: the knight glum beside the run-down
    hourglass, with the princess waiting, or the fallen princess and a
    broken heart."""
    floor = -78
    kids = [sprite("Inset", "UI/Panel_Inset", (500, 230), 11, extra={"border": 28}),
            art("Glow", ART + "Star-Glow", (300, 300), 12, (0, -10), "#ffffff90")]
    if kind == "knight":
        kids += [art("Shadow", SHADOW, (150, 34), 13, (-70, floor)),
                 standing("Knight", ["Character/Knight-Damage-R"], -70, 200, 14, feet_y=floor),
                 art("Hourglass", ART + "Hourglass", (140, 140), 14, (110, -4))]
    elif kind == "waiting":
        kids += [art("Shadow", SHADOW, (300, 34), 13, (-70, floor)),
                 standing("Knight", ["Character/Knight-Damage-R"], -130, 180, 14, feet_y=floor),
                 standing("Princess", ["Character/Princess2-Idle-1", "Character/Princess2-Idle-2"], -10, 180, 14,
                          feet_y=floor, flip=True),
                 art("Hourglass", ART + "Hourglass", (130, 130), 14, (150, -8))]
    else:
        kids += [art("Shadow", SHADOW, (190, 34), 13, (-70, floor)),
                 standing("Princess", ["Character/Princess2-Fallen"], -70, 210, 14, feet_y=floor),
                 art("Heart", ART + "Heart-Broken", (140, 140), 14, (120, -4))]
    return node("Picture", (0, 190), children=kids)


def continue_button(hook, key):
    """Go on for gold: the offer on the left, the price (a coin and 10) on a
    wooden tag at the right."""
    w = 480
    b = popup_button("Continue", (0, -112), "UI/Button_Gold", (w, 124), None, depth=30)
    b["components"][2]["hook"] = hook
    b["children"] = [
        word("Label", key, (-66, 6), (300, 64), 38, 31, 1, CREAM, **OUTLINED),
        node("Price", (158, 6), children=[
            sprite("Tag", "UI/Panel_Wood", (136, 72), 31, extra={"border": 32}),
            art("Coin", "UI/Icon_Gold", (52, 52), 32, (-36, 0)),
            node("Label", (20, 0), components=[
                {"type": "Label", "text": PRICE, "size": [60, 50], "fontSize": 36, "bold": True, "color": CREAM,
                 "outline": True, "outlineColor": INK, "maxLines": 1, "depth": 32}]),
        ]),
    ]
    return b


def level_fail(name):
    title, message, voice, picture, hook, offer = FAIL_KINDS[name]
    retry = node("Retry", (0, -266), children=[
        action_button("Retry", (0, 0), "UI/Button_Blue", (340, BUTTON_H), "OnClickRetry", "Retry",
                      ART + "Icon-Retry", depth=30)])
    no_hearts = node("Heart Zero", (0, -262), active=False, children=[
        word("Line", "Result.NoHearts", (0, 44), (500, 40), 28, 30, bold=True),
        action_button("Get Hearts", (0, -36), "UI/Button_Red", (380, 104), "OnClickHeartShop",
                      "Result.GetHearts", "UI/Icon_Heart", depth=30, icon_size=60)])
    window = node("Window", children=window_frame(FAIL_H, "Ribbon-Blue", title) + [
        fail_picture(picture),
        word("Message", message, (0, 22), (520, 84), 30, 12, 2, bold=True),
        continue_button(hook, offer),
        retry,
        no_hearts,
    ])
    window["position"] = [0, 900]  # where the drop starts; the animator brings it down
    root = faded_root(name, {"type": "LumoUILevelFail", "goRetry": "Window/Retry", "goHeartZero": "Window/Heart Zero"})
    root["components"].append({"type": "Animator", "controller": "Animators/" + FAIL_ANIMATOR[voice]})
    root["children"] = [window]
    return root


def fail_animator(voice):
    """The window drops in from above and bounces to rest; the fail sound's
    hook at once, the voice as it lands; the picture's icon wobbles."""
    return {
        "parameters": [],
        "clips": {"Show": {
            "length": 1.2,
            "events": [{"time": 0, "hook": "levelFailFVS"}, {"time": 0.32, "hook": voice}],
            "tracks": [
                track("Window", "position", [[0, [0, 900]], [0.3, [0, -28]], [0.42, [0, 10]], [0.52, [0, 0]]]),
                track("Window", "rotation", [[0, -6], [0.3, 2], [0.45, -1], [0.55, 0]]),
                track("Window/Picture", "scale", [[0, [1, 1, 1]], [0.3, [1, 1, 1]], [0.4, [1.04, 0.96, 1]],
                                                  [0.5, [1, 1, 1]]]),
            ]}},
        "states": [{"name": "Show", "clip": "Show"}],
        "entry": "Show",
        "transitions": [],
    }


# -------------------------------------------------------------- the pause menu

PAUSE_H = 760
TOGGLES = [("FX Sound", "uiToggleFXSound", "OnClickFXSound", "UI/Icon_Sound", "Sound"),
           ("BGM", "uiToggleBGM", "OnClickBGM", "UI/Icon_Music", "Music"),
           ("ENV", "uiToggleENV", "OnClickENV", ART + "Icon-Ambience", "Pause.Ambience")]


def mute_toggle(name, x, hook, icon, key):
    """A round wooden button with the sound's icon; while it is on (muted)
    the red "off" mark lies over the icon."""
    size = 128
    face_y = size * (52 - 47.5) / 104  # the round button's face is above its middle
    return node(name, (x, 0), components=[
        {"type": "Sprite", "image": "UI/Button_Round_Wood", "size": [size, size], "depth": 20},
        {"type": "BoxCollider2D", "size": [160, 170], "center": [0, -20]},
        {"type": "Toggle", "target": ".", "hook": hook, "checkmark": "Window/Sounds/%s/Off" % name},
        {"type": "LumoUIPlaySound"},
    ], children=[
        art("Icon", icon, (84, 84), 21, (0, face_y)),
        art("Off", ART + "Icon-Off", (96, 96), 22, (0, face_y), active=False),
        word("Label", key, (0, -90), (176, 40), 28, 21, bold=True),
    ])


def pause_menu():
    sounds = node("Sounds", (0, 214), children=[sprite("Inset", "UI/Panel_Inset", (540, 236), 11,
                                                       (0, -22), {"border": 28})]
                  + [mute_toggle(n_, x, hook, icon, key)
                     for (n_, _, hook, icon, key), x in zip(TOGGLES, (-172, 0, 172))])
    buttons = [
        action_button("Resume", (0, -16), "UI/Button_Green", (440, BUTTON_H), "OnClickClose", "Pause.Resume",
                      "UI/Icon_Play"),
        action_button("Retry", (0, -150), "UI/Button_Blue", (440, BUTTON_H), "OnRetry", "Retry", ART + "Icon-Retry"),
        action_button("World Map", (0, -284), "UI/Button_Gold", (440, BUTTON_H), "OnClickWorldMap",
                      "Result.WorldMap", ART + "Icon-Map"),
    ]
    root = faded_root("Menu (InGame_Sub)", dict(
        {"type": "LumoUIPopupPause"},
        **{field: "Window/Sounds/" + n_ for n_, field, _, _, _ in TOGGLES}))
    root["children"] = [spring_window(window_frame(PAUSE_H, "Ribbon-Blue", "Pause.Title") + [sounds] + buttons)]
    return root


# ------------------------------------------------------- every level cleared

MAX_H = 760


def max_level_clear():
    """A festive window: the trophy in its glow under turning rays,
    fireworks round the window, the news and OK."""
    trophy = node("Trophy", (0, 178), children=[
        art("Glow", ART + "Star-Glow", (380, 380), 11, colour="#ffffffd0"),
        art("Cup", ART + "Trophy", (220, 220), 12),
        *twinkles([(-120, 60, 44, 0), (124, 90, 36, 0.4), (110, -70, 30, 0.8)], 13),
    ])
    window = spring_window(window_frame(MAX_H, "Ribbon-Red", "MaxClear.Title") + [
        trophy,
        word("Heading", "MaxClear.Heading", (0, 8), (520, 96), 38, 12, 2, bold=True),
        word("Body", "MaxClear.Body", (0, -96), (500, 80), 28, 12, 2),
        action_button("OK", (0, -258), "UI/Button_Green", (320, BUTTON_H), "OnClickOK", "OK"),
    ])
    rays = node("Rays", (0, 140), components=[
        {"type": "Sprite", "image": ART + "Rays", "size": [1000, 1000], "depth": 1, "color": "#fff3b890"},
        {"type": "Animator", "controller": "Animators/Result-Rays"}])
    root = faded_root("Max Level Clear", {"type": "LumoUIPopupMaxLevelClear"})
    root["children"] = [rays, *fireworks([(-260, 470, 220, "#ffd65cff", 0), (270, 430, 200, "#f296b7ff", 0.5),
                                          (-250, -450, 180, "#a8dcf2ff", 0.9), (250, -470, 200, "#c2ea96ff", 0.3)], 2),
                        art("Confetti", ART + "Confetti-1", (1000, 1000), 3), window]
    return root


# ------------------------------------------------------------------ the texts

def used_keys(value, out):
    if isinstance(value, dict):
        if value.get("type") == "Localize":
            out.add(value["key"])
        for v in value.values():
            used_keys(v, out)
    elif isinstance(value, list):
        for v in value:
            used_keys(v, out)
    return out


def check_texts(templates, table_path):
    """Every key the templates use is in the table in all four languages."""
    with open(table_path, encoding="utf-8") as f:
        table = json.load(f)
    missing = []
    for key in sorted(used_keys(list(templates.values()), set())):
        langs = table.get(key, {})
        for lang in ("EN", "KO", "JA", "TH"):
            if not langs.get(lang):
                missing.append("%s (%s)" % (key, lang))
    return missing


# ------------------------------------------------------------------ the files

def templates():
    out = {
        RESULT + "LevelClear (Normal).json": level_clear_normal(),
        RESULT + "LevelClear (Princess).json": level_clear("LevelClear (Princess)", "Result.Princess", hero_princess()),
        RESULT + "LevelClear (Wizard).json": level_clear("LevelClear (Wizard)", "Result.Wizard", hero_wizard()),
        RESULT + "LevelClear (Boss).json": level_clear("LevelClear (Boss)", "Result.Boss", hero_boss()),
        RESULT + "LevelClear (Princess) Last.json": level_clear("LevelClear (Princess) Last", "Result.Kingdom",
                                                                hero_kingdom()),
        "Prefabs_v2/Fx/NewScore/NewScore.json": new_score(),
        "Prefabs_v2/Popup/InGame(Pause)/Menu (InGame_Sub).json": pause_menu(),
        "Prefabs_v2/Popup/Clear all level/Max Level Clear.json": max_level_clear(),
    }
    for name in FAIL_KINDS:
        out[RESULT + name + ".json"] = level_fail(name)
    return out


def animators():
    out = {"Result-Stars": stars_animator(), "Result-Rays": rays_animator(), "Result-Bob": bob_animator(),
           "Result-Ride": ride_animator()}
    for voice, name in FAIL_ANIMATOR.items():
        out[name] = fail_animator(voice)
    return {"Animators/%s.json" % k: v for k, v in out.items()}


def files():
    data = dict(templates())
    data.update(animators())
    out = {rel: dumps(tidy(value)) + "\n" for rel, value in data.items()}
    out.update({"Art/" + ART + name + ".svg": text_ for name, text_ in art_files().items()})
    return out


def write_checked(templates_, out, argv):
    """Writes `out` (or checks it with --check) once every text key the
    templates use is in the localisation table in all four languages."""
    root = next((a for a in argv if a != "--check"), None)
    table = os.path.join(root or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"),
                         "Localization", "Text.json")
    missing = check_texts(templates_, table)
    if missing:
        print("missing from %s: %s" % (table, ", ".join(missing)))
        return 1
    return write_files(out, argv)


def main(argv):
    return write_checked(templates(), files(), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
