#!/usr/bin/env python3
"""Writes the seven world pictures of the world map (resources/Art/Worldmap/World-N/Tile-I.svg).

Each world is drawn as one long storybook landscape, seen from above with
its trees, houses and castles standing up, and cut into tiles of 1000x1280
(the middle 720 is the design screen; the rest shows on wide screens),
Tile-0 at the bottom. The path runs through the level positions of
tools/content/make_worldmap.py's layout table, so moving a level there and
running both scripts moves the path with it; rivers, shores and bridges are
placed where the path meets them and the scenery keeps clear of the path.

Light art only: flat fills and a few gradients, no filters, no text. Every
run writes the same files (the scatter has fixed seeds).

Usage: tools/art/make_worldmap_art.py [--check] [OUT_ROOT]   (default resources/Art)
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "content"))
from make_ui_art import INK, write_art  # noqa: E402
from make_worldmap import TILE_H, TILE_W, catmull, keeper_offset, parse_layout, path_points  # noqa: E402
from make_worldmap import bezier as bez  # noqa: E402

CREAM = "#fffdf4"
GRAD_REF = re.compile(r"url\(#([\w-]+)\)")
HALF_W = TILE_W / 2
ROAD = 46                 # width of the path
ROAD_EDGE = 8             # its darker verge on each side
CLEAR = ROAD / 2 + ROAD_EDGE + 10   # scenery keeps this far from the path's middle
SCREEN_X = (HALF_W - 370, HALF_W + 370)   # the design screen's width (and a little), in picture units


def n(v):
    s = "%.1f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def mix(a, b, t):
    pa, pb = (tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in (a, b))
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(pa, pb))


class Rand:
    """A fixed pseudo-random sequence, the same on every machine."""

    def __init__(self, seed):
        self.state = seed * 7919 + 17

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % (1 << 31)
        return self.state / float(1 << 31)

    def between(self, a, b):
        return a + (b - a) * self.next()

    def pick(self, items):
        return items[int(self.next() * len(items)) % len(items)]

    def weighted(self, pairs):
        total = sum(w for _, w in pairs)
        r = self.next() * total
        for item, w in pairs:
            r -= w
            if r <= 0:
                return item
        return pairs[-1][0]


# =============================================================================
# Geometry: the path through the stops
# =============================================================================

def split(seg, t):
    """The two halves of a Bezier segment at t."""
    p0, p1, p2, p3 = seg

    def lerp(a, b):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    a, b, c = lerp(p0, p1), lerp(p1, p2), lerp(p2, p3)
    d, e = lerp(a, b), lerp(b, c)
    f = lerp(d, e)
    return (p0, a, d, f), (f, e, c, p3)


def seg_d(seg, move=True):
    p0, c1, c2, p1 = seg
    head = "M%s %s" % (n(p0[0]), n(p0[1])) if move else ""
    return head + "C%s %s %s %s %s %s" % (n(c1[0]), n(c1[1]), n(c2[0]), n(c2[1]), n(p1[0]), n(p1[1]))


def smooth_d(points, closed=False):
    segs = catmull(points, closed)
    d = seg_d(segs[0]) + "".join(seg_d(s, False) for s in segs[1:])
    return d + ("Z" if closed else "")


def seg_box(seg, pad):
    xs = [p[0] for p in seg]
    ys = [p[1] for p in seg]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


class Path:
    """The path in picture units (x from 0 to 1000, y downwards from the
    world's top): its Bezier segments and a dense polyline for distances."""

    def __init__(self, points):
        self.points = points
        self.segs = catmull(points)
        self.samples = []
        for seg in self.segs:
            steps = max(4, int(math.dist(seg[0], seg[3]) / 5))
            for k in range(steps):
                self.samples.append(bez(seg, k / steps))
        self.samples.append(points[-1])
        self.cell = 40
        self.grid = {}
        for p in self.samples:
            self.grid.setdefault((int(p[0] // self.cell), int(p[1] // self.cell)), []).append(p)

    def dist(self, x, y, limit=160):
        r = int(limit // self.cell) + 1
        cx, cy = int(x // self.cell), int(y // self.cell)
        best = limit
        for gx in range(cx - r, cx + r + 1):
            for gy in range(cy - r, cy + r + 1):
                for px, py in self.grid.get((gx, gy), ()):
                    d = math.hypot(px - x, py - y)
                    if d < best:
                        best = d
        return best

    def box_dist(self, box, limit=160):
        x0, y0, x1, y1 = box
        best = limit
        nx = max(2, int((x1 - x0) / 20) + 1)
        ny = max(2, int((y1 - y0) / 20) + 1)
        for i in range(nx):
            for j in range(ny):
                best = min(best, self.dist(x0 + (x1 - x0) * i / (nx - 1), y0 + (y1 - y0) * j / (ny - 1), limit))
        return best


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


# =============================================================================
# The canvas: one long picture, cut into tiles
# =============================================================================

# Layers, bottom to top.
GROUND, PATCH, WATER_BANK, WATER, WATER_TOP, DETAIL, ROAD_UNDER, ROAD_TOP, ROAD_DOTS, SHADOWS, BRIDGE, PROP, AIR = range(13)


PATH_EL = re.compile(r'<path d="([^"]*)"([^>]*)/>')


def merge_paths(body):
    """Joins neighbouring paths drawn with the same paint into one path."""
    out, last_attrs, ds = [], None, []
    pos = 0
    for m in PATH_EL.finditer(body):
        between = body[pos:m.start()]
        if between or m.group(2) != last_attrs:
            if ds:
                out.append('<path d="%s"%s/>' % ("".join(ds), last_attrs))
            out.append(between)
            ds, last_attrs = [], m.group(2)
        ds.append(m.group(1))
        pos = m.end()
    if ds:
        out.append('<path d="%s"%s/>' % ("".join(ds), last_attrs))
    out.append(body[pos:])
    return "".join(out)


class Canvas:
    def __init__(self, world):
        self.world = world
        self.h = world.height
        self.items = []
        self.grads = {}

    def add(self, layer, text, box, key=0.0):
        """key orders the items of a layer: a height (nearer draws later) or
        a paint (so alike items sit together and merge)."""
        if layer > SHADOWS and "data-shadow" in text:
            shadows = "".join(m.group(0) for m in PATH_EL.finditer(text) if "data-shadow" in m.group(2))
            self.add(SHADOWS, shadows.replace(' data-shadow="1"', ""), box, "shadow")
            text = PATH_EL.sub(lambda m: "" if "data-shadow" in m.group(2) else m.group(0), text)
        order = (1, 0, key) if isinstance(key, str) else (0, key, "")
        self.items.append((layer, order, len(self.items), box, text, tuple(GRAD_REF.findall(text))))

    def grad(self, gid, text):
        self.grads[gid] = text
        return "url(#%s)" % gid

    def vgrad(self, gid, *stops):
        """A top-to-bottom gradient on the shape's own box."""
        body = "".join('<stop offset="%s" stop-color="%s"%s/>'
                       % (n(s[0]), s[1], ' stop-opacity="%s"' % n(s[2]) if len(s) > 2 else "") for s in stops)
        return self.grad(gid, '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>'
                         % (gid, body))

    def tiles(self):
        out = []
        for i in range(self.world.tiles):
            top = self.h - TILE_H * (i + 1)
            bottom = top + TILE_H
            chosen = [it for it in self.items if it[3][3] >= top - 1 and it[3][1] <= bottom + 1
                      and it[3][2] >= -1 and it[3][0] <= TILE_W + 1]
            chosen.sort(key=lambda it: (it[0], it[1], it[2]))
            used = []
            for it in chosen:
                for g in it[5]:
                    if g not in used:
                        used.append(g)
            defs = "".join(self.grads[g] for g in sorted(used))
            body = merge_paths("".join(it[4] for it in chosen))
            out.append('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
                       'stroke-linejoin="round" stroke-linecap="round">%s<g transform="translate(0 %s)">%s</g>'
                       '</svg>\n' % (TILE_W, TILE_H, TILE_W, TILE_H, "<defs>%s</defs>" % defs if defs else "",
                                     n(-top), body))
        return out


# =============================================================================
# Drawing kit: shapes in picture units; props stand on their base point
# (x, y) and rise upwards (towards smaller y)
# =============================================================================

def circle_d(x, y, r):
    return "M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z" % (n(x - r), n(y), n(r), n(r), n(2 * r), n(r), n(r), n(-2 * r))


def ellipse_d(x, y, rx, ry):
    return "M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z" % (n(x - rx), n(y), n(rx), n(ry), n(2 * rx), n(rx), n(ry),
                                                         n(-2 * rx))


def rect_d(x, y, w, h, r=0):
    if not r:
        return "M%s %sh%sv%sh%sZ" % (n(x), n(y), n(w), n(h), n(-w))
    r = min(r, w / 2, h / 2)
    return ("M%s %sh%sa%s %s 0 0 1 %s %sv%sa%s %s 0 0 1 %s %sh%sa%s %s 0 0 1 %s %sv%sa%s %s 0 0 1 %s %sZ"
            % (n(x + r), n(y), n(w - 2 * r), n(r), n(r), n(r), n(r), n(h - 2 * r), n(r), n(r), n(-r), n(r),
               n(-(w - 2 * r)), n(r), n(r), n(-r), n(-r), n(-(h - 2 * r)), n(r), n(r), n(r), n(-r)))


# Every shape is a path, so that neighbours drawn alike merge into one
# element (see merge_paths): fewer elements rasterise much faster.
def circle(x, y, r, fill, extra=""):
    return path(circle_d(x, y, r), fill, extra)


def ellipse(x, y, rx, ry, fill, extra=""):
    return path(ellipse_d(x, y, rx, ry), fill, extra)


def rect(x, y, w, h, r, fill, extra=""):
    return path(rect_d(x, y, w, h, r), fill, extra)


def path(d, fill="none", extra=""):
    return '<path d="%s" fill="%s"%s/>' % (d, fill, extra)


def poly(points, close=True):
    return "M" + "L".join("%s %s" % (n(x), n(y)) for x, y in points) + ("Z" if close else "")


def line(d, colour, width, extra=""):
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s"%s/>' % (d, colour, n(width), extra)


def ol(colour=INK, width=2.5):
    return ' stroke="%s" stroke-width="%s"' % (colour, n(width))


def op(v):
    """See-through fill and stroke (never the element's opacity, which
    makes the rasteriser paint the element on a layer of its own)."""
    return ' fill-opacity="%s" stroke-opacity="%s"' % (n(v), n(v)) if v < 1 else ""


SHADOW_FILL = ' fill-opacity="0.16" data-shadow="1"'


def shadow(x, y, rx, ry, o=None):
    """A prop's shadow on the ground; the canvas moves every shadow under
    the props, where one tile's shadows rasterise as a single shape."""
    return path(ellipse_d(x, y, rx, ry), INK, SHADOW_FILL)


# Ramps: light, mid, dark, deep (as the UI kit's Light, Mid, Dark, Deep).
LEAF = ("#9fd46f", "#6cb64c", "#4a9a3c", "#2f6c2c")
LEAF_YELLOW = ("#d9e27a", "#b4cc57", "#8daa3f", "#5e7a2c")
LEAF_AUTUMN = ("#ffc56b", "#f0993a", "#c9702a", "#8a4a22")
LEAF_BLOSSOM = ("#ffe0ec", "#f9b3cc", "#e88bb0", "#b5607f")
PINE = ("#7cc07a", "#4f9a58", "#3a7d47", "#285a35")
PINE_DARK = ("#5e8f73", "#3f6e5a", "#2d5445", "#1f3a31")
WOOD = ("#e0ad74", "#b47d47", "#8c5a33", "#6b4127", "#4e2f1d")
STONE = ("#f2efe9", "#d3cdc4", "#aba49a", "#878076", "#66605a")
ROOFS = ("#dc5744", "#e07a3f", "#468cbd", "#7459c4", "#c9861c", "#5aa844")
WALLS = ("#fdf3d8", "#f4e1b5", "#fffdf4", "#f3d7c4", "#e8eef4")


def tree(x, y, s, leaf=LEAF, trunk=WOOD):
    """A round storybook tree: three puffs on a short trunk."""
    light, mid, dark, deep = leaf
    puffs = [(x, y - 44 * s, 25 * s), (x - 17 * s, y - 31 * s, 18 * s), (x + 17 * s, y - 32 * s, 19 * s)]
    out = shadow(x + 3 * s, y, 24 * s, 7 * s)
    out += rect(x - 5 * s, y - 26 * s, 10 * s, 26 * s, 3 * s, trunk[2], ol(trunk[4], 2.5))
    out += "".join(circle(px, py, r + 2.5, deep) for px, py, r in puffs)
    out += "".join(circle(px, py, r, dark) for px, py, r in puffs)
    out += "".join(circle(px - 2.5 * s, py - 3 * s, r * 0.84, mid) for px, py, r in puffs)
    out += circle(x - 8 * s, y - 52 * s, 11 * s, light) + circle(x - 22 * s, y - 36 * s, 6 * s, light, op(0.8))
    out += circle(x - 11 * s, y - 56 * s, 3.5 * s, CREAM, op(0.55))
    return out, (x - 42 * s, y - 74 * s, x + 42 * s, y + 8 * s)


def pine(x, y, s, leaf=PINE, trunk=WOOD, snow=False):
    """A pine of three tiers."""
    light, mid, dark, deep = leaf
    tiers = [(y - 14 * s, 28 * s, 26 * s), (y - 34 * s, 22 * s, 24 * s), (y - 52 * s, 15 * s, 24 * s)]
    shapes = [poly([(x - w, ty), (x + w, ty), (x, ty - h)]) for ty, w, h in tiers]
    out = shadow(x + 3 * s, y, 22 * s, 6 * s)
    out += rect(x - 4.5 * s, y - 16 * s, 9 * s, 16 * s, 2.5 * s, trunk[2], ol(trunk[4], 2.5))
    out += "".join(path(d, deep, ol(deep, 6)) for d in shapes)
    for (ty, w, h), d in zip(tiers, shapes):
        out += path(d, mid)
        out += path(poly([(x - w, ty), (x, ty), (x, ty - h)]), light, op(0.55))
        if snow:
            out += path(poly([(x - w * 0.55, ty - h * 0.45), (x, ty - h), (x + w * 0.55, ty - h * 0.45),
                              (x + w * 0.2, ty - h * 0.38), (x, ty - h * 0.5), (x - w * 0.25, ty - h * 0.36)]),
                        CREAM, ol(CREAM, 2))
    return out, (x - 32 * s, y - 82 * s, x + 32 * s, y + 8 * s)


def bush(x, y, s, leaf=LEAF, berries=None):
    light, mid, dark, deep = leaf
    puffs = [(x - 10 * s, y - 9 * s, 10 * s), (x + 9 * s, y - 9 * s, 11 * s), (x, y - 16 * s, 12 * s)]
    out = shadow(x + 2 * s, y, 20 * s, 5 * s)
    out += "".join(circle(px, py, r + 2, deep) for px, py, r in puffs)
    out += "".join(circle(px, py, r, dark) for px, py, r in puffs)
    out += "".join(circle(px - 2 * s, py - 2 * s, r * 0.8, mid) for px, py, r in puffs)
    out += circle(x - 5 * s, y - 21 * s, 5 * s, light)
    if berries:
        out += "".join(circle(x + dx * s, y + dy * s, 2.6 * s, berries) for dx, dy in ((-8, -11), (6, -15), (10, -7)))
    return out, (x - 24 * s, y - 32 * s, x + 24 * s, y + 6 * s)


def flowers(x, y, s, rnd, colours=("#fffdf4", "#f6b6a6", "#ffd65c", "#f296b7")):
    out = ""
    for _ in range(5):
        fx, fy = x + rnd.between(-14, 14) * s, y + rnd.between(-7, 7) * s
        out += circle(fx, fy, 3.2 * s, rnd.pick(colours)) + circle(fx, fy, 1.2 * s, "#f0ad2e")
    return out, (x - 20 * s, y - 12 * s, x + 20 * s, y + 12 * s)


def tuft(x, y, s, colour):
    d = "M%s %sq%s %s %s %sM%s %sq%s %s %s %sM%s %sq%s %s %s %s" % (
        n(x - 6 * s), n(y), n(-1 * s), n(-6 * s), n(-3 * s), n(-9 * s),
        n(x), n(y), n(0), n(-8 * s), n(1 * s), n(-12 * s),
        n(x + 6 * s), n(y), n(1 * s), n(-6 * s), n(4 * s), n(-9 * s))
    return line(d, colour, 2.2 * s), (x - 12 * s, y - 14 * s, x + 12 * s, y + 2)


def rock(x, y, s, tone=STONE, moss=None):
    gl, li, mi, dk, dp = tone
    d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ"
         % (n(x - 20 * s), n(y), n(x - 24 * s), n(y - 16 * s), n(x - 10 * s), n(y - 26 * s), n(x + 2 * s),
            n(y - 24 * s), n(x + 16 * s), n(y - 24 * s), n(x + 24 * s), n(y - 12 * s), n(x + 20 * s), n(y),
            n(x + 8 * s), n(y + 3 * s), n(x - 8 * s), n(y + 3 * s), n(x - 20 * s), n(y)))
    out = shadow(x + 3 * s, y + 1, 24 * s, 6 * s)
    out += path(d, mi, ol(dp, 2.5))
    out += path("M%s %sC%s %s %s %s %s %s" % (n(x - 14 * s), n(y - 8 * s), n(x - 14 * s), n(y - 18 * s),
                                              n(x - 4 * s), n(y - 22 * s), n(x + 6 * s), n(y - 20 * s)),
                "none", ol(gl, 4) + op(0.8))
    out += line("M%s %sQ%s %s %s %s" % (n(x + 4 * s), n(y - 2 * s), n(x + 14 * s), n(y - 4 * s), n(x + 17 * s),
                                       n(y - 12 * s)), dk, 2.5)
    if moss:
        out += ellipse(x - 4 * s, y - 22 * s, 9 * s, 4 * s, moss)
    return out, (x - 28 * s, y - 30 * s, x + 28 * s, y + 6 * s)


def mushroom(x, y, s, cap="#dc5744"):
    out = shadow(x + 2 * s, y, 12 * s, 3.5 * s)
    out += rect(x - 4 * s, y - 12 * s, 8 * s, 12 * s, 3 * s, "#fdf3d8", ol(INK, 2))
    out += path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (n(x - 13 * s), n(y - 10 * s), n(x - 12 * s), n(y - 25 * s),
                                                   n(x), n(y - 25 * s), n(x + 12 * s), n(y - 25 * s),
                                                   n(x + 13 * s), n(y - 10 * s)), cap, ol(INK, 2))
    out += circle(x - 5 * s, y - 18 * s, 2.5 * s, CREAM) + circle(x + 5 * s, y - 15 * s, 2 * s, CREAM)
    return out, (x - 16 * s, y - 28 * s, x + 16 * s, y + 5 * s)


def cottage(x, y, s, wall, roof, rnd, chimney=True, snow=False):
    """A cottage seen from the front: walls, a pitched roof, a door and windows."""
    w, h = 30 * s, 30 * s
    out = shadow(x + 4 * s, y, w + 8 * s, 8 * s, 0.2)
    out += rect(x - w, y - h, 2 * w, h, 2 * s, wall, ol())
    if chimney:
        out += rect(x + 12 * s, y - h - 30 * s, 9 * s, 20 * s, 1.5 * s, "#c47a5a", ol())
    roof_d = poly([(x - w - 7 * s, y - h + 2 * s), (x - w * 0.55, y - h - 28 * s), (x + w * 0.55, y - h - 28 * s),
                   (x + w + 7 * s, y - h + 2 * s)])
    out += path(roof_d, roof, ol())
    out += line("M%s %sH%s" % (n(x - w * 0.5), n(y - h - 24 * s), n(x + w * 0.5)), CREAM, 2.5 * s, op(0.5))
    if snow:
        out += path(poly([(x - w - 6 * s, y - h), (x - w * 0.55, y - h - 28 * s), (x + w * 0.55, y - h - 28 * s),
                          (x + w + 6 * s, y - h), (x + w * 0.6, y - h - 8 * s), (x, y - h - 14 * s),
                          (x - w * 0.6, y - h - 6 * s)]), CREAM, ol())
    out += path("M%s %sV%sQ%s %s %s %sV%sZ" % (n(x - 7 * s), n(y), n(y - 13 * s), n(x), n(y - 21 * s),
                                             n(x + 7 * s), n(y - 13 * s), n(y)), WOOD[2], ol(INK, 2))
    for wx in (x - 20 * s, x + 13 * s):
        lit = rnd.next() < 0.5
        out += rect(wx, y - 22 * s, 8 * s, 9 * s, 1.5 * s, "#ffe6a0" if lit else "#a8dcf2", ol(INK, 2))
    return out, (x - w - 12 * s, y - h - 52 * s, x + w + 12 * s, y + 9 * s)


def barn(x, y, s):
    w, h = 34 * s, 34 * s
    out = shadow(x + 4 * s, y, w + 8 * s, 8 * s, 0.2)
    body = poly([(x - w, y), (x - w, y - h), (x, y - h - 26 * s), (x + w, y - h), (x + w, y)])
    out += path(body, "#dc5744", ol())
    out += path(poly([(x - w - 5 * s, y - h + 3 * s), (x, y - h - 30 * s), (x + w + 5 * s, y - h + 3 * s)], False),
                "none", ol(INK, 8) + "")
    out += path(poly([(x - w - 5 * s, y - h + 3 * s), (x, y - h - 30 * s), (x + w + 5 * s, y - h + 3 * s)], False),
                "none", ol("#6b4127", 4))
    out += rect(x - 13 * s, y - 24 * s, 26 * s, 24 * s, 0, "#fdf3d8", ol(INK, 2))
    out += line("M%s %sL%s %sM%s %sL%s %s" % (n(x - 13 * s), n(y - 24 * s), n(x + 13 * s), n(y), n(x + 13 * s),
                                             n(y - 24 * s), n(x - 13 * s), n(y)), "#ae3b36", 3 * s)
    out += circle(x, y - h - 8 * s, 5 * s, "#fdf3d8", ol(INK, 2))
    return out, (x - w - 10 * s, y - h - 36 * s, x + w + 10 * s, y + 9 * s)


def haystack(x, y, s):
    out = shadow(x + 2 * s, y, 20 * s, 5 * s)
    out += path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (n(x - 18 * s), n(y), n(x - 18 * s), n(y - 34 * s), n(x),
                                                   n(y - 34 * s), n(x + 18 * s), n(y - 34 * s), n(x + 18 * s), n(y)),
                "#f0c24a", ol("#96601a", 2.5))
    out += line("M%s %sQ%s %s %s %sM%s %sQ%s %s %s %s" % (n(x - 12 * s), n(y - 10 * s), n(x), n(y - 6 * s),
                                                         n(x + 12 * s), n(y - 10 * s), n(x - 9 * s), n(y - 21 * s),
                                                         n(x), n(y - 18 * s), n(x + 9 * s), n(y - 21 * s)),
                "#c9861c", 2)
    return out, (x - 22 * s, y - 38 * s, x + 22 * s, y + 6 * s)


def sheep(x, y, s, flip=1):
    out = shadow(x + 2 * s, y, 15 * s, 4 * s)
    out += line("M%s %sv6M%s %sv6" % (n(x - 6 * s), n(y - 6 * s), n(x + 6 * s), n(y - 6 * s)), INK, 3 * s)
    puffs = [(x - 7 * s, y - 12 * s, 7 * s), (x + 6 * s, y - 12 * s, 7 * s), (x, y - 17 * s, 8 * s)]
    out += "".join(circle(px, py, r + 2, INK) for px, py, r in puffs)
    out += "".join(circle(px, py, r, CREAM) for px, py, r in puffs)
    out += ellipse(x + 12 * s * flip, y - 15 * s, 5 * s, 4.5 * s, "#5a4550", ol(INK, 1.5))
    return out, (x - 18 * s, y - 28 * s, x + 20 * s, y + 4 * s)


def fence(x0, y0, x1, y1, colour=WOOD):
    length = math.hypot(x1 - x0, y1 - y0)
    posts = max(2, int(length / 22) + 1)
    out = ""
    for rail in (9, 17):
        out += line("M%s %sL%s %s" % (n(x0), n(y0 - rail), n(x1), n(y1 - rail)), colour[4], 5)
        out += line("M%s %sL%s %s" % (n(x0), n(y0 - rail), n(x1), n(y1 - rail)), colour[1], 2.5)
    for k in range(posts):
        t = k / (posts - 1)
        px, py = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        out += rect(px - 2.5, py - 24, 5, 24, 1.5, colour[1], ol(colour[4], 2))
    return out, (min(x0, x1) - 6, min(y0, y1) - 28, max(x0, x1) + 6, max(y0, y1) + 4)


def windmill(x, y, s, turn=0):
    out = shadow(x + 4 * s, y, 30 * s, 8 * s, 0.2)
    out += path(poly([(x - 20 * s, y), (x - 13 * s, y - 62 * s), (x + 13 * s, y - 62 * s), (x + 20 * s, y)]),
                "#fdf3d8", ol())
    out += path("M%s %sQ%s %s %s %sZ" % (n(x - 17 * s), n(y - 60 * s), n(x), n(y - 86 * s), n(x + 17 * s),
                                        n(y - 60 * s)), "#ae3b36", ol())
    out += path("M%s %sV%sQ%s %s %s %sV%sZ" % (n(x - 6 * s), n(y), n(y - 12 * s), n(x), n(y - 19 * s),
                                             n(x + 6 * s), n(y - 12 * s), n(y)), WOOD[2], ol(INK, 2))
    hx, hy = x, y - 62 * s
    for k in range(4):
        a = math.radians(turn + 90 * k)
        ca, sa = math.cos(a), math.sin(a)

        def pt(u, v):
            return (hx + ca * u - sa * v, hy + sa * u + ca * v)
        out += path(poly([pt(6 * s, -2 * s), pt(50 * s, -2 * s), pt(50 * s, 11 * s), pt(10 * s, 11 * s)]),
                    "#f4e1b5", ol(INK, 2))
        out += line(poly([pt(6 * s, 0), pt(50 * s, 0)], False), WOOD[2], 3 * s)
    out += circle(hx, hy, 5 * s, WOOD[1], ol(INK, 2))
    return out, (x - 56 * s, y - 120 * s, x + 56 * s, y + 9 * s)


def well(x, y, s):
    out = shadow(x + 2 * s, y, 20 * s, 5 * s)
    out += line("M%s %sV%sM%s %sV%s" % (n(x - 13 * s), n(y - 10 * s), n(y - 40 * s), n(x + 13 * s), n(y - 10 * s),
                                       n(y - 40 * s)), WOOD[3], 4 * s)
    out += path(poly([(x - 20 * s, y - 36 * s), (x, y - 52 * s), (x + 20 * s, y - 36 * s)]), "#ae3b36", ol(INK, 2))
    out += rect(x - 16 * s, y - 16 * s, 32 * s, 16 * s, 4 * s, STONE[2], ol(INK, 2))
    out += line("M%s %sH%s" % (n(x - 16 * s), n(y - 9 * s), n(x + 16 * s)), STONE[3], 2)
    out += ellipse(x, y - 16 * s, 16 * s, 4 * s, "#5a4550", ol(INK, 2))
    return out, (x - 24 * s, y - 56 * s, x + 24 * s, y + 6 * s)


def logs(x, y, s):
    out = shadow(x + 2 * s, y, 22 * s, 5 * s)
    for dx, dy in ((-9, 0), (9, 0), (0, -11)):
        out += rect(x + dx * s - 14 * s, y + dy * s - 12 * s, 28 * s, 11 * s, 5 * s, WOOD[2], ol(WOOD[4], 2))
        out += ellipse(x + dx * s + 12 * s, y + dy * s - 6.5 * s, 4 * s, 5.5 * s, "#f2cf9c", ol(WOOD[4], 2))
    return out, (x - 28 * s, y - 28 * s, x + 28 * s, y + 5 * s)


def signpost(x, y, s):
    out = shadow(x + 2 * s, y, 10 * s, 3 * s)
    out += rect(x - 2.5 * s, y - 34 * s, 5 * s, 34 * s, 1.5 * s, WOOD[2], ol(INK, 2))
    out += path(poly([(x - 16 * s, y - 34 * s), (x + 12 * s, y - 34 * s), (x + 19 * s, y - 28 * s),
                      (x + 12 * s, y - 22 * s), (x - 16 * s, y - 22 * s)]), WOOD[0], ol(INK, 2))
    return out, (x - 20 * s, y - 38 * s, x + 22 * s, y + 4 * s)


def pond(x, y, rx, ry, rnd, water=("#bfe8f6", "#7cc8ea", "#5fb0dc"), bank="#d9c98f", lilies=True):
    pts = []
    for k in range(10):
        a = 2 * math.pi * k / 10
        r = rnd.between(0.86, 1.08)
        pts.append((x + rx * r * math.cos(a), y + ry * r * math.sin(a)))
    d = smooth_d(pts, True)
    out = path(d, bank, ol(bank, 14))
    out += path(d, water[1])
    out += path(d, "none", ol(water[0], 5) + op(0.7))
    out += ellipse(x - rx * 0.3, y - ry * 0.35, rx * 0.35, ry * 0.16, water[0], op(0.6))
    if lilies:
        for _ in range(3):
            lx, ly = x + rnd.between(-0.5, 0.5) * rx, y + rnd.between(-0.3, 0.45) * ry
            out += path("M%s %sm-7 0a7 5 0 1 0 7 -5z" % (n(lx + 7), n(ly)), "#6cb64c", ol("#3d8237", 1.5))
    return out, (x - rx - 12, y - ry - 12, x + rx + 12, y + ry + 12)


def castle(x, y, s, wall=("#f2efe9", "#d3cdc4", "#aba49a"), roof=("#6bb8e0", "#468cbd"), flag="#dc5744",
           dark=False):
    """A storybook castle seen from the front, its gate at (x, y)."""
    wl, wm, wd = wall
    rl, rd = roof
    out = shadow(x + 6 * s, y + 2 * s, 150 * s, 18 * s, 0.22)

    def tower(tx, base, top, w, cone=True):
        o = rect(tx - w, top, 2 * w, base - top, 0, wm, ol())
        o += rect(tx - w + 4 * s, top + 4 * s, w * 0.6, base - top - 8 * s, 0, wl, op(0.6))
        o += rect(tx - 5 * s, top + 24 * s, 10 * s, 16 * s, 5 * s, "#ffd65c" if dark else "#5a4550", ol(INK, 2))
        if cone:
            o += path(poly([(tx - w - 7 * s, top + 2 * s), (tx, top - w * 2.4), (tx + w + 7 * s, top + 2 * s)]), rl,
                      ol())
            o += path(poly([(tx, top - w * 2.4), (tx + w + 7 * s, top + 2 * s), (tx + 2 * s, top + 2 * s)]), rd)
            o += line(poly([(tx, top - w * 2.4), (tx, top - w * 2.4 - 22 * s)], False), INK, 2.5)
            o += path(poly([(tx, top - w * 2.4 - 22 * s), (tx + 18 * s, top - w * 2.4 - 16 * s),
                            (tx, top - w * 2.4 - 10 * s)]), flag, ol(INK, 2))
        else:
            for k in range(3):
                cx = tx - w + (2 * w) * (k + 0.5) / 3
                o += rect(cx - 5 * s, top - 9 * s, 10 * s, 10 * s, 0, wm, ol())
        return o
    # back towers, curtain wall, front towers, keep
    out += tower(x - 95 * s, y - 50 * s, y - 150 * s, 20 * s)
    out += tower(x + 95 * s, y - 50 * s, y - 150 * s, 20 * s)
    out += tower(x, y - 80 * s, y - 230 * s, 32 * s)
    out += rect(x - 130 * s, y - 90 * s, 260 * s, 90 * s, 0, wm, ol())
    out += rect(x - 126 * s, y - 86 * s, 252 * s, 20 * s, 0, wl, op(0.55))
    for k in range(13):
        cx = x - 130 * s + 20 * s * k + 10 * s
        out += rect(cx - 6 * s, y - 100 * s, 12 * s, 12 * s, 0, wm, ol())
    for bx in (-85, -45, 45, 85):
        out += rect(x + bx * s - 6 * s, y - 60 * s, 12 * s, 18 * s, 6 * s, "#ffd65c" if dark else "#5a4550",
                    ol(INK, 2))
    out += tower(x - 140 * s, y, y - 120 * s, 26 * s)
    out += tower(x + 140 * s, y, y - 120 * s, 26 * s)
    out += path("M%s %sV%sQ%s %s %s %sV%sZ" % (n(x - 26 * s), n(y), n(y - 36 * s), n(x), n(y - 64 * s),
                                             n(x + 26 * s), n(y - 36 * s), n(y)), WOOD[3], ol())
    out += line("M%s %sV%sM%s %sV%sM%s %sV%s" % (n(x - 12 * s), n(y), n(y - 44 * s), n(x), n(y), n(y - 54 * s),
                                                n(x + 12 * s), n(y), n(y - 44 * s)), WOOD[4], 2.5)
    return out, (x - 175 * s, y - 330 * s, x + 175 * s, y + 22 * s)


# =============================================================================
# A world's picture: ground, water, the path, then the scenery around it
# =============================================================================

class Scene:
    def __init__(self, world, seed, gate=None):
        """gate: where the path ends (a castle's door, in world units) in
        place of running on to the world's top."""
        self.world = world
        self.h = world.height
        self.cv = Canvas(world)
        self.rnd = Rand(seed)
        points = path_points(world)
        if gate:
            points = points[:len(world.stops) + 1] + [gate]
        self.path = Path([self.pt(x, y) for x, y in points])
        self.stops = {s.name: self.pt(s.x, s.y) for s in world.stops}
        self.water = []       # (test, margin): test(x, y) is True on water
        self.taken = []       # boxes kept free of scenery
        self.bases = []       # (x, y, r) of the props placed so far
        for lock in world.locks():
            dx, dy = keeper_offset(world, lock)
            kx, ky = self.pt(lock.x + dx, lock.y + dy)
            # the keeper and the speech bubble over him
            self.taken.append((kx - 44, ky - 150, kx + 44, ky + 40))
            self.taken.append((kx - 110, ky - 150, kx + 110, ky - 70))

    def pt(self, x, y):
        return (x + HALF_W, self.h - y)

    def stop(self, name):
        return self.stops[name]

    def wy(self, name):
        """A stop's height in world units (from the bottom)."""
        return self.world.find(name).y

    # -- queries
    def on_water(self, x, y, pad=0):
        return any(test(x, y, pad) for test in self.water)

    def box_on_water(self, box, pad=0):
        x0, y0, x1, y1 = box
        return any(self.on_water(x, y, pad) for x in (x0, (x0 + x1) / 2, x1) for y in (y0, (y0 + y1) / 2, y1))

    def box_taken(self, box):
        x0, y0, x1, y1 = box
        return any(x0 < b[2] and x1 > b[0] and y0 < b[3] and y1 > b[1] for b in self.taken)

    def free(self, box, clear=CLEAR, water_ok=False):
        if self.box_taken(box):
            return False
        if not water_ok and self.box_on_water(box, 6):
            return False
        return self.path.box_dist(box, clear + 1) > clear

    def find_spot(self, want, size, clear=CLEAR + 10, water_ok=False, reach=260, x_range=(60, 940)):
        """The free box of the size nearest to the wanted base point (the
        box stands on its base: it rises size[1] over it)."""
        w, h = size
        wx, wy = want
        best = None
        step = 16
        for ring in range(0, int(reach / step) + 1):
            r = ring * step
            count = max(1, int(2 * math.pi * r / step))
            for k in range(count):
                a = 2 * math.pi * k / count
                x, y = wx + r * math.cos(a), wy + r * math.sin(a)
                if not x_range[0] + w / 2 <= x <= x_range[1] - w / 2 or not h + 10 < y < self.h - 10:
                    continue
                box = (x - w / 2, y - h, x + w / 2, y + 6)
                if self.free(box, clear, water_ok):
                    best = (x, y)
                    break
            if best:
                return best
        return None

    # -- drawing
    def prop(self, made, key=None, layer=PROP):
        text, box = made
        self.cv.add(layer, text, box, box[3] if key is None else key)
        return box

    def landmark(self, maker, want, size, clear=CLEAR + 10, water_ok=False, reach=260, pad=10,
                 x_range=(60, 940)):
        """Puts a big piece (a castle, a village house, a pond) in the free
        spot nearest to where it is wanted and keeps scenery off it."""
        spot = self.find_spot(want, size, clear, water_ok, reach, x_range)
        if spot is None:
            return None
        made = maker(*spot)
        box = self.prop(made)
        self.taken.append((box[0] + pad, box[1] + pad, box[2] - pad, box[3] - pad))
        return spot

    def ground(self, bands):
        """Bands of ground colour: (y in world units, colour) from the
        bottom up, blended between neighbours."""
        pts = sorted(bands)
        self.bands = pts
        for (ya, ca), (yb, cb) in zip(pts, pts[1:]):
            top, bottom = self.h - yb, self.h - ya
            gid = "gr-%s-%s" % (ca[1:], cb[1:])
            fill = self.cv.vgrad(gid, (0, cb), (1, ca)) if ca != cb else ca
            self.cv.add(GROUND, rect(-10, top - 1, TILE_W + 20, bottom - top + 2, 0, fill),
                        (-10, top - 1, TILE_W + 10, bottom + 1))

    def mottle(self, colours, count_per_tile=14, rmin=70, rmax=190, opacity=0.5):
        """Soft patches of lighter and darker ground."""
        rnd = self.rnd
        for _ in range(int(count_per_tile * self.world.tiles)):
            x, y = rnd.between(-60, TILE_W + 60), rnd.between(0, self.h)
            rx = rnd.between(rmin, rmax)
            ry = rx * rnd.between(0.45, 0.7)
            c = colours(y) if callable(colours) else rnd.pick(colours)
            if c:
                el = ellipse(x, y, rx, ry, c, op(opacity))
                self.cv.add(PATCH, el, (x - rx, y - ry, x + rx, y + ry), PATH_EL.match(el).group(2))

    def road(self, edge, fill, dots, sea_route=None):
        """The path: a verge, the road and its pebbles; over water, the boat
        route (a dashed wake) from sea_route's colours."""
        for seg in self.path.segs:
            parts = [(seg, False)]
            if sea_route:
                parts = self.split_on_water(seg)
            for part, wet in parts:
                box = seg_box(part, ROAD / 2 + ROAD_EDGE + 2)
                d = seg_d(part)
                if wet:
                    lane, dash = sea_route
                    self.cv.add(ROAD_UNDER, line(d, lane, 34, op(0.35)), box)
                    self.cv.add(ROAD_TOP, line(d, dash, 7, ' stroke-dasharray="14 13"'), box)
                else:
                    self.cv.add(ROAD_UNDER, line(d, edge, ROAD + 2 * ROAD_EDGE), box)
                    self.cv.add(ROAD_TOP, line(d, fill, ROAD), box)
                    self.cv.add(ROAD_DOTS, line(d, dots, 5, ' stroke-dasharray="2 19"' + op(0.8)), box)

    def split_on_water(self, seg):
        """The segment cut where it leaves or enters the water."""
        cuts, prev = [], None
        steps = 40
        for k in range(steps + 1):
            t = k / steps
            wet = self.on_water(*bez(seg, t))
            if prev is not None and wet != prev:
                cuts.append(t - 0.5 / steps)
            prev = wet
        parts, rest, done = [], seg, 0.0
        for t in cuts:
            local = (t - done) / (1 - done)
            a, rest = split(rest, local)
            parts.append(a)
            done = t
        parts.append(rest)
        out = []
        for part in parts:
            out.append((part, self.on_water(*bez(part, 0.5))))
        return out

    def crossings(self, test):
        """Points where the path crosses into or out of a stretch of water,
        with the path's direction there."""
        out, prev = [], None
        for i, (x, y) in enumerate(self.path.samples):
            wet = test(x, y, 0)
            if prev is not None and wet != prev:
                px, py = self.path.samples[i - 1]
                out.append(((x + px) / 2, (y + py) / 2, math.atan2(y - py, x - px), wet))
            prev = wet
        return out

    def river(self, after, width=54, wave=16, colours=("#bfe8f6", "#7cc8ea", "#5fb0dc"), bank="#d9c98f",
              bridge=None):
        """A river flowing across the world, over the path between the stop
        `after` and the next one, with a bridge there."""
        names = [s.name for s in self.world.stops]
        i = names.index(after)
        seg = self.path.segs[i + 1]
        cx, cy = bez(seg, 0.5)
        phase = self.rnd.between(0, 6.28)

        def centre(x):
            return cy + wave * math.sin((x - cx) / 95 + phase) - wave * math.sin(phase)
        xs = [x for x in range(-40, TILE_W + 41, 20)]
        top = [(x, centre(x) - width / 2) for x in xs]
        bottom = [(x, centre(x) + width / 2) for x in reversed(xs)]
        d = smooth_d(top) + "L" + smooth_d(bottom)[1:] + "Z"
        box = (-40, cy - wave * 2 - width, TILE_W + 40, cy + wave * 2 + width)
        self.cv.add(WATER_BANK, path(d, bank, ol(bank, 16)), box)
        self.cv.add(WATER, path(d, colours[1]), box)
        self.cv.add(WATER_TOP, line(smooth_d([(x, y + 9) for x, y in top]), colours[0], 6, op(0.7)), box)
        self.cv.add(WATER_TOP, line(smooth_d([(x, y - 10) for x, y in reversed(bottom)]), colours[2], 5, op(0.6)),
                    box)
        rnd = self.rnd
        for x in xs[::3]:
            wx = x + rnd.between(0, 40)
            wy = centre(wx) + rnd.between(-8, 8)
            self.cv.add(WATER_TOP, line("M%s %sq6 -5 12 0" % (n(wx), n(wy)), colours[0], 2.5, op(0.9)),
                        (wx - 2, wy - 6, wx + 14, wy + 2))
        self.water.append(lambda x, y, pad=0: abs(y - centre(x)) < width / 2 + 8 + pad)
        (bridge or wooden_bridge)(self, cx, cy, seg, width + 34)
        return centre

    # -- scatter
    def scatter(self, mix, step=42, x_range=(-20, TILE_W + 20), y_range=None, density=None, clear=CLEAR,
                spacing=0.8, sides=0.3):
        """Fills the free ground with props: mix(y) gives [(maker, weight,
        radius)] for a height; makers take (x, y, rnd) and return (svg, box).
        Beyond the design screen (seen on wide screens only) the scatter
        thins to `sides`, which keeps the tiles quick to rasterise."""
        rnd = self.rnd
        y0, y1 = y_range or (0, self.h)
        for gy in range(int(y0), int(y1), step):
            for gx in range(int(x_range[0]), int(x_range[1]), step):
                x, y = gx + rnd.between(0, step), gy + rnd.between(0, step)
                if density and rnd.next() > density(x, y):
                    continue
                if not SCREEN_X[0] < x < SCREEN_X[1] and rnd.next() > sides:
                    continue
                choices = mix(y)
                if not choices:
                    continue
                maker, radius = rnd.weighted([((m, r), w) for m, w, r in choices])
                if any(math.hypot(x - bx, (y - by) * 1.6) < (radius + br) * spacing for bx, by, br in
                       self.near(x, y)):
                    continue
                made = maker(x, y, rnd)
                if made is None:
                    continue
                text, box = made
                water_ok = getattr(maker, "on_water", False)
                if water_ok:
                    if not self.box_on_water(box, -4) or self.box_taken(box):
                        continue
                    if self.path.box_dist(box, clear + 1) <= clear:
                        continue
                elif not self.free(box, clear):
                    continue
                self.cv.add(PROP, text, box, box[3])
                self.bases.append((x, y, radius))

    def near(self, x, y):
        return [b for b in self.bases if abs(b[0] - x) < 120 and abs(b[1] - y) < 120]

    def details(self, mix, count_per_tile=120, y_range=None):
        """Small ground marks (tufts, flowers, pebbles) under the props."""
        rnd = self.rnd
        y0, y1 = y_range or (0, self.h)
        count = int(count_per_tile * (y1 - y0) / TILE_H)
        for _ in range(count):
            x, y = rnd.between(SCREEN_X[0] - 20, SCREEN_X[1] + 20), rnd.between(y0, y1)
            choices = mix(y)
            if not choices:
                continue
            maker = rnd.weighted(choices)
            text, box = maker(x, y, rnd)
            if self.box_on_water(box, 4) or self.path.box_dist(box, ROAD / 2 + 2) <= ROAD / 2 + 1:
                continue
            # grouped by paint, so each kind of mark is one element per tile
            for m in PATH_EL.finditer(text):
                self.cv.add(DETAIL, m.group(0), box, m.group(2))


def wooden_bridge(sc, x, y, seg, length, deck=WOOD):
    """A plank bridge carrying the path over water, along the path's direction."""
    t0 = None
    best = 1e9
    for k in range(41):
        px, py = bez(seg, k / 40)
        d = math.hypot(px - x, py - y)
        if d < best:
            best, t0 = d, k / 40
    ax, ay = bez(seg, max(0, t0 - 0.02))
    bx, by = bez(seg, min(1, t0 + 0.02))
    ang = math.degrees(math.atan2(by - ay, bx - ax))
    half, wide = length / 2, ROAD / 2 + 8
    body = rect(-half, -wide, length, 2 * wide, 4, deck[2], ol(INK, 3))
    for k in range(int(length / 11)):
        px = -half + 6 + k * 11
        body += line("M%s %sV%s" % (n(px), n(-wide + 3), n(wide - 3)), deck[3], 2)
    for side in (-1, 1):
        yy = side * (wide + 2)
        body += line("M%s %sH%s" % (n(-half - 2), n(yy), n(half + 2)), INK, 8)
        body += line("M%s %sH%s" % (n(-half - 2), n(yy), n(half + 2)), deck[1], 4)
        for px in (-half, 0, half):
            body += circle(px, yy, 5, deck[1], ol(INK, 2.5))
    text = '<g transform="translate(%s %s) rotate(%s)">%s</g>' % (n(x), n(y), n(ang), body)
    r = half + 12
    sc.cv.add(BRIDGE, shadow(x + 4, y + 6, half * 0.7 + 12, wide * 0.8 + 4, 0.15)
              + text, (x - r, y - r, x + r, y + r))


# =============================================================================
# Helpers for the worlds
# =============================================================================

def steep_after(sc, y_world, reach=500):
    """The stop after which the path runs most steeply (up the screen) near
    a height: where a river can cross it once, square to it."""
    best, name = None, None
    names = [s.name for s in sc.world.stops]
    for i in range(len(names) - 1):
        a, b = sc.world.stops[i], sc.world.stops[i + 1]
        mid = (a.y + b.y) / 2
        if abs(mid - y_world) > reach:
            continue
        slope = abs(b.x - a.x) / max(1, abs(b.y - a.y))
        score = slope + abs(mid - y_world) / reach * 0.3
        if best is None or score < best:
            best, name = score, names[i]
    return name


def cluster(sc, makers, centre, spread=110, clear=CLEAR + 6):
    """A few buildings near a point (a hamlet, a farm, a market)."""
    placed = []
    for k, (maker, size) in enumerate(makers):
        a = k * 2.4
        want = (centre[0] + math.cos(a) * spread * (0.2 + 0.25 * k), centre[1] + math.sin(a) * spread * 0.5 * k * 0.4)
        spot = sc.landmark(maker, want, size, clear=clear, reach=200, pad=14)
        if spot:
            placed.append(spot)
    return placed


def side_of(sc, name, away=210, dy=0):
    """A point in the open bay beside a stop, across from the way the path
    bends there."""
    x, y = sc.stop(name)
    direction = -1 if x > HALF_W else 1
    return (x + direction * away, y + dy)


def pennants(sc, names, colours):
    """Flags on poles on both sides of the path as it nears a castle."""
    rnd = sc.rnd
    for k, name in enumerate(names):
        x, y = sc.stop(name)
        for side in (-1, 1):
            sc.landmark(lambda x_, y_: pennant(x_, y_, 1.0, colours[(k + (side > 0)) % len(colours)]),
                        (x + side * 76, y + 10), (40, 72), clear=CLEAR + 4, reach=60, pad=4)


def ranges(sc, names, tone, cap, away=220):
    """Groups of mountains in the bays beside the stops named."""
    rnd = sc.rnd
    for name in names:
        cx, cy = side_of(sc, name, away)
        for dx, dy, size in ((-60, -30, 0.8), (50, -40, 0.9), (0, 10, 1.15)):
            sc.landmark(lambda x, y, size=size: mountain(x, y, size * rnd.between(0.9, 1.1), tone, cap,
                                                         rnd.between(0.9, 1.15)),
                        (cx + dx, cy + dy), (150 * size, 130 * size), reach=120, pad=30)


def meadow_details(sc, tufts, flower_cols, weight_flowers=1.0):
    def mix(_y):
        return [(lambda x, y, r: tuft(x, y, r.between(0.8, 1.3), tufts), 3),
                (lambda x, y, r: flowers(x, y, r.between(0.7, 1.0), r, flower_cols), weight_flowers)]
    return mix


# =============================================================================
# World 1: the Meadow Kingdom, its forest and the first castle
# =============================================================================

def world_1(world):
    last = world.find("60")
    gate = (0, last.y + 150)
    sc = Scene(world, 101, gate)
    h = sc.h
    y_forest, y_farms, y_castle = sc.wy("22"), sc.wy("44"), sc.wy("57")
    sc.ground([(0, "#a4d57e"), (y_forest - 300, "#9bcf76"), (y_forest, "#86bd66"), (y_farms - 200, "#84bb63"),
               (y_farms, "#a2d17a"), (y_castle, "#a6d682"), (h, "#b0db8a")])

    def mottles(y):
        if y_forest < h - y < y_farms:
            return sc.rnd.pick(("#6fa955", "#78b25c", "#95c873"))
        return sc.rnd.pick(("#b8e08f", "#93c86f", "#c2e59a"))
    sc.mottle(mottles, 16)

    # fields: striped crop patches in the farmland
    rnd = sc.rnd
    for _ in range(9):
        fx, fy = rnd.between(80, 920), h - rnd.between(y_farms + 40, y_castle - 80)
        w, hh = rnd.between(120, 200), rnd.between(70, 110)
        box = (fx - w / 2, fy - hh / 2, fx + w / 2, fy + hh / 2)
        if not sc.free(box, CLEAR + 4):
            continue
        colour, rows = rnd.pick((("#e9cf6a", "#d6b44c"), ("#b7d86a", "#98c150"), ("#d9a5c8", "#c487b3")))
        body = rect(box[0], box[1], w, hh, 14, colour, ol("#7aa556", 4))
        for k in range(1, int(hh / 14)):
            yy = box[1] + k * 14
            body += line("M%s %sH%s" % (n(box[0] + 8), n(yy), n(box[2] - 8)), rows, 3.5)
        sc.cv.add(PATCH, body, box)
        sc.taken.append(box)

    # water: two rivers with plank bridges, a pond in the meadow, one in the wood
    sc.river(steep_after(sc, sc.wy("14")))
    sc.river(steep_after(sc, sc.wy("33")), width=48)

    # the first castle over the last level
    gx, gy = sc.pt(*gate)
    box = sc.prop(castle(gx, gy, 1.0))
    sc.taken.append(box)
    pennants(sc, ("59", "60"), ("#dc5744", "#468cbd"))
    for name in ("58", "56"):
        spot = sc.find_spot(side_of(sc, name, 190), (210, 140), reach=160)
        if spot:
            garden(sc, spot[0], spot[1] - 70, 200, 130)

    # hamlets, the farm and the mill
    def house(x, y):
        return cottage(x, y, rnd.between(0.9, 1.1), rnd.pick(WALLS), rnd.pick(ROOFS[:4]), rnd)
    for name in ("4", "11", "49", "53"):
        cluster(sc, [(house, (80, 96))] * 3 + [(lambda x, y: well(x, y, 1.0), (50, 60))], side_of(sc, name))
    cluster(sc, [(lambda x, y: barn(x, y, 1.1), (90, 100)), (lambda x, y: haystack(x, y, 1.0), (46, 42)),
                 (lambda x, y: haystack(x, y, 0.85), (40, 36))], side_of(sc, "18"))
    for name in ("8", "37", "46"):
        sc.landmark(lambda x, y: windmill(x, y, 1.0, rnd.between(0, 90)), side_of(sc, name, 190), (112, 130))
    for name, size in (("16", (150, 90)), ("30", (130, 80)), ("51", (170, 100))):
        spot = sc.find_spot(side_of(sc, name, 200), (size[0] + 30, size[1] + 30))
        if spot:
            px, py = spot[0], spot[1] - size[1] / 2 - 14
            made = pond(px, py, size[0] / 2, size[1] / 2, rnd)
            sc.cv.add(WATER, made[0], made[1])
            sc.taken.append(made[1])
            sc.water.append(lambda x, y, pad=0, px=px, py=py, rx=size[0] / 2, ry=size[1] / 2:
                            ((x - px) / (rx + 14 + pad)) ** 2 + ((y - py) / (ry + 14 + pad)) ** 2 < 1)

    # scenery: meadow trees and sheep, then the deep wood, then farm hedges
    def mix(y):
        yw = h - y
        if yw < y_forest:
            return [(lambda x, y, r: tree(x, y, r.between(0.8, 1.1), r.pick((LEAF, LEAF, LEAF_BLOSSOM))), 5, 34),
                    (lambda x, y, r: bush(x, y, r.between(0.8, 1.1), LEAF, r.pick((None, "#dc5744", "#f296b7"))), 4, 22),
                    (lambda x, y, r: sheep(x, y, 1.0, r.pick((1, -1))), 1.2, 20),
                    (lambda x, y, r: rock(x, y, r.between(0.6, 0.9)), 1, 20)]
        if yw < y_farms:
            return [(lambda x, y, r: tree(x, y, r.between(0.9, 1.25), r.pick((LEAF, LEAF, LEAF_AUTUMN))), 6, 32),
                    (lambda x, y, r: pine(x, y, r.between(0.9, 1.3)), 6, 28),
                    (lambda x, y, r: mushroom(x, y, r.between(0.8, 1.1), r.pick(("#dc5744", "#f0ad2e"))), 1, 12),
                    (lambda x, y, r: logs(x, y, 0.9), 0.4, 24),
                    (lambda x, y, r: bush(x, y, 1.0), 2, 22)]
        return [(lambda x, y, r: tree(x, y, r.between(0.8, 1.05)), 3, 34),
                (lambda x, y, r: bush(x, y, r.between(0.8, 1.0), LEAF, r.pick((None, "#dc5744"))), 4, 22),
                (lambda x, y, r: haystack(x, y, 0.8), 0.6, 20),
                (lambda x, y, r: sheep(x, y, 1.0, r.pick((1, -1))), 0.6, 20)]

    def density(x, y):
        yw = h - y
        wave = 0.5 + 0.5 * math.sin(x / 130 + yw / 210) * math.cos(yw / 340 - x / 300)
        if y_forest < yw < y_farms:
            return 0.6 + 0.4 * wave
        return 0.12 + 0.5 * wave ** 2
    sc.scatter(mix, density=density)
    sc.details(meadow_details(sc, "#6faa4f", ("#fffdf4", "#f6b6a6", "#ffd65c", "#f296b7")), 150)
    sc.road("#d9bd83", "#f3e4b9", "#c9a56a")
    return sc


# =============================================================================
# Seas and shores
# =============================================================================

class Mask:
    """Where a closed outline lies, row by row (8 units a row), for quick
    tests of "is this on the water"."""
    ROW = 8

    def __init__(self, points, height):
        self.rows = {}
        pts = list(points)
        for r in range(-8, int(height / self.ROW) + 9):
            y = r * self.ROW + self.ROW / 2
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 > y) != (y1 > y):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            self.rows[r] = [(xs[k], xs[k + 1]) for k in range(0, len(xs) - 1, 2)]

    def __call__(self, x, y, pad=0):
        """On the water; with pad > 0, within pad of it; with pad < 0, at
        least -pad inside it."""
        if pad < 0:
            return all(self(x + dx, y + dy) for dx, dy in ((0, 0), (pad, 0), (-pad, 0), (0, pad), (0, -pad)))
        r0, r1 = int((y - pad) // self.ROW), int((y + pad) // self.ROW)
        for r in range(r0, r1 + 1):
            for a, b in self.rows.get(r, ()):
                if a - pad <= x <= b + pad:
                    return True
        return False


def dense(points, closed=True, step=10):
    """Points along the smooth curve through the points (for masks)."""
    out = []
    for seg in catmull(points, closed):
        count = max(2, int(math.dist(seg[0], seg[3]) / step))
        out.extend(bez(seg, k / count) for k in range(count))
    return out


SEA = ("#d2f1fa", "#8fd3ef", "#63b9e3", "#3f95c8")   # foam, shallows, sea, deep
SAND = ("#fbeec4", "#f3dc9c", "#e2c27a")


def sea(sc, outline, colours=SEA, sand=SAND, beach=26):
    """A stretch of sea inside the outline (picture units): a sandy beach
    along its shore, shallows, the sea, and the test for its water."""
    d = smooth_d(outline, True)
    xs = [p[0] for p in outline]
    ys = [p[1] for p in outline]
    box = (min(xs) - 40, min(ys) - 40, max(xs) + 40, max(ys) + 40)
    gid = "sea-%d" % len(sc.water)
    sc.cv.add(WATER_BANK, path(d, "none", ol(sand[1], beach * 5) + op(0.45))
              + path(d, sand[1], ol(sand[1], beach * 2)) + path(d, "none", ol(sand[0], beach) + op(0.8)), box)
    sc.cv.add(WATER, path(d, colours[2]), box)
    sc.cv.add(WATER_TOP, path(d, "none", ol(colours[1], 34) + op(0.8)) + path(d, "none", ol(colours[0], 8)), box)
    mask = Mask(dense(outline), sc.h)
    sc.water.append(mask)
    rnd = sc.rnd
    for _ in range(10 * sc.world.tiles):
        x, y = rnd.between(0, TILE_W), rnd.between(0, sc.h)
        if mask(x, y, -60):
            rx = rnd.between(80, 200)
            c = rnd.pick((colours[3], colours[1], colours[3]))
            el = ellipse(x, y, rx, rx * rnd.between(0.35, 0.6), c, op(0.35))
            sc.cv.add(WATER, el, (x - rx, y - rx, x + rx, y + rx), PATH_EL.match(el).group(2))
    return mask


def waves(sc, test, count_per_tile=40, colours=SEA):
    rnd = sc.rnd
    for _ in range(int(count_per_tile * sc.world.tiles)):
        x, y = rnd.between(SCREEN_X[0] - 40, SCREEN_X[1] + 40), rnd.between(0, sc.h)
        if not test(x, y, -30) or sc.path.dist(x, y, 60) < 40:
            continue
        s = rnd.between(0.8, 1.3)
        el = line("M%s %sq%s %s %s 0q%s %s %s 0" % (n(x - 12 * s), n(y), n(6 * s), n(-6 * s), n(12 * s), n(6 * s),
                                                  n(-6 * s), n(12 * s)), colours[0], 3)
        sc.cv.add(WATER_TOP, el, (x - 14 * s, y - 8, x + 14 * s, y + 4), "wave")
        if rnd.next() < 0.3:
            el = line("M%s %sh%s" % (n(x - 20 * s), n(y + 12), n(16 * s)), colours[3], 3, op(0.5))
            sc.cv.add(WATER_TOP, el, (x - 22 * s, y + 8, x, y + 16), "deepwave")


def beach_grass(sc, test, count_per_tile=50):
    """Tufts of dune grass along the shore."""
    rnd = sc.rnd
    for _ in range(int(count_per_tile * sc.world.tiles)):
        x, y = rnd.between(SCREEN_X[0], SCREEN_X[1] + 40), rnd.between(0, sc.h)
        if test(x, y, 0) or not test(x, y, 70) or sc.path.dist(x, y, 60) < 40:
            continue
        text, box = tuft(x, y, rnd.between(1.0, 1.4), "#b9a45a")
        sc.cv.add(DETAIL, text, box, "beachgrass")


def sea_marks(sc, test, colours=SEA):
    """Foam rings under the levels out on the water, so each one floats."""
    for s in sc.world.stops:
        x, y = sc.stop(s.name)
        if test(x, y):
            sc.cv.add(ROAD_DOTS, ellipse(x, y + 8, 54, 22, colours[0], op(0.7)) + ellipse(x, y + 8, 40, 14, colours[1]),
                      (x - 56, y - 16, x + 56, y + 32))


def dock(sc, x, y, ang, length=70, deck=WOOD):
    """A landing stage where the path meets the water, along the path."""
    half, wide = length / 2, ROAD / 2 + 4
    body = rect(-half, -wide, length, 2 * wide, 3, deck[1], ol(INK, 3))
    for k in range(int(length / 10)):
        px = -half + 5 + k * 10
        body += line("M%s %sV%s" % (n(px), n(-wide + 3), n(wide - 3)), deck[3], 2)
    for px in (-half + 4, half - 4):
        for side in (-1, 1):
            body += circle(px, side * (wide + 3), 5.5, deck[2], ol(INK, 2.5))
    sc.cv.add(BRIDGE, '<g transform="translate(%s %s) rotate(%s)">%s</g>' % (n(x), n(y), n(math.degrees(ang)), body),
              (x - half - 12, y - half - 12, x + half + 12, y + half + 12))


def docks(sc, test):
    """Landing stages wherever the path reaches the shore."""
    for x, y, ang, into_water in sc.crossings(test):
        dx, dy = math.cos(ang), math.sin(ang)
        push = 26 if into_water else -26
        dock(sc, x + dx * push, y + dy * push, ang)


def toll_raft(sc, lock):
    """A raft for a door keeper whose lock is out on the water."""
    lx, ly = sc.stop(lock.name)
    dx, dy = keeper_offset(sc.world, lock)
    kx, ky = lx + dx, ly - dy
    cx, cy = (lx + kx) / 2, (ly + ky) / 2 + 14
    ang = math.degrees(math.atan2(ky - ly, kx - lx))
    length = math.hypot(kx - lx, ky - ly) + 110
    body = rect(-length / 2, -34, length, 68, 12, WOOD[1], ol(INK, 3))
    for k in range(1, int(length / 16)):
        px = -length / 2 + k * 16
        body += line("M%s -30V30" % n(px), WOOD[3], 2)
    body += line("M%s -22H%s" % (n(-length / 2 + 8), n(length / 2 - 8)), WOOD[0], 3, op(0.6))
    r = length / 2 + 40
    sc.cv.add(BRIDGE, ellipse(cx, cy + 6, length / 2 + 16, 42, SEA[0], op(0.7))
              + '<g transform="translate(%s %s) rotate(%s)">%s</g>' % (n(cx), n(cy), n(ang), body),
              (cx - r, cy - r, cx + r, cy + r))


def on_water(maker):
    maker.on_water = True
    return maker


def boat(x, y, s, sail="#fffdf4", hull=WOOD, flip=1):
    out = ellipse(x, y + 2, 30 * s, 6 * s, SEA[0], op(0.8))
    out += path("M%s %sL%s %sQ%s %s %s %sL%s %sZ" % (n(x - 28 * s * flip), n(y - 14 * s), n(x + 28 * s * flip),
                                                   n(y - 14 * s), n(x + 22 * s * flip), n(y + 2 * s), n(x),
                                                   n(y + 2 * s), n(x - 18 * s * flip), n(y + 2 * s)), hull[2], ol())
    out += line("M%s %sH%s" % (n(x - 24 * s), n(y - 9 * s), n(x + 24 * s)), hull[0], 2.5 * s, op(0.7))
    out += line("M%s %sV%s" % (n(x), n(y - 14 * s), n(y - 58 * s)), INK, 3)
    out += path(poly([(x + 2 * s * flip, y - 56 * s), (x + 24 * s * flip, y - 20 * s), (x + 2 * s * flip, y - 20 * s)]),
                sail, ol())
    out += path(poly([(x - 2 * s * flip, y - 50 * s), (x - 18 * s * flip, y - 22 * s), (x - 2 * s * flip, y - 22 * s)]),
                "#f58e70", ol())
    return out, (x - 34 * s, y - 62 * s, x + 34 * s, y + 10 * s)


def lighthouse(x, y, s):
    out = shadow(x + 4 * s, y, 30 * s, 8 * s)
    out += rect(x - 30 * s, y - 14 * s, 60 * s, 14 * s, 5 * s, STONE[2], ol())
    body = poly([(x - 18 * s, y - 12 * s), (x - 12 * s, y - 100 * s), (x + 12 * s, y - 100 * s), (x + 18 * s, y - 12 * s)])
    out += path(body, CREAM, ol())
    for k in (0, 2):
        y0, y1 = y - 12 * s - k * 22 * s, y - 12 * s - (k + 1) * 22 * s
        w0, w1 = 18 * s - k * 1.5 * s, 18 * s - (k + 1) * 1.5 * s
        out += path(poly([(x - w0, y0), (x - w1, y1), (x + w1, y1), (x + w0, y0)]), "#dc5744")
    out += path(body, "none", ol())
    out += rect(x - 15 * s, y - 104 * s, 30 * s, 6 * s, 2 * s, INK)
    out += rect(x - 10 * s, y - 124 * s, 20 * s, 20 * s, 3 * s, "#ffe28a", ol())
    out += path(poly([(x - 14 * s, y - 124 * s), (x, y - 140 * s), (x + 14 * s, y - 124 * s)]), "#ae3b36", ol())
    return out, (x - 34 * s, y - 144 * s, x + 64 * s, y + 8 * s)


def hut_on_stilts(x, y, s, roof="#468cbd"):
    out = line("M%s %sV%sM%s %sV%s" % (n(x - 18 * s), n(y), n(y - 20 * s), n(x + 18 * s), n(y), n(y - 20 * s)),
               WOOD[3], 4 * s)
    out += rect(x - 26 * s, y - 24 * s, 52 * s, 6 * s, 2, WOOD[1], ol(INK, 2))
    out += rect(x - 20 * s, y - 50 * s, 40 * s, 27 * s, 2, WOOD[0], ol())
    out += path(poly([(x - 27 * s, y - 48 * s), (x, y - 70 * s), (x + 27 * s, y - 48 * s)]), roof, ol())
    out += rect(x - 5 * s, y - 42 * s, 10 * s, 19 * s, 2, WOOD[3], ol(INK, 2))
    return out, (x - 30 * s, y - 74 * s, x + 30 * s, y + 4 * s)


def gull(x, y, s):
    d = "M%s %sq%s %s %s %sq%s %s %s %s" % (n(x - 10 * s), n(y), n(5 * s), n(-7 * s), n(10 * s), n(0), n(5 * s),
                                           n(-7 * s), n(10 * s), n(0))
    return line(d, CREAM, 3 * s) + line(d, INK, 1.2 * s, op(0.5)), (x - 12 * s, y - 8 * s, x + 12 * s, y + 2)


def whale(x, y, s, flip=1):
    out = ellipse(x, y, 34 * s, 8 * s, SEA[0], op(0.8))
    out += path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (n(x - 26 * s * flip), n(y), n(x - 22 * s * flip), n(y - 24 * s),
                                                   n(x + 4 * s * flip), n(y - 22 * s), n(x + 26 * s * flip),
                                                   n(y - 20 * s), n(x + 24 * s * flip), n(y)), "#6f8fc6", ol())
    out += path("M%s %sq%s %s %s %sq%s %s %s %s" % (n(x - 24 * s * flip), n(y - 6 * s), n(-8 * s * flip), n(-4 * s),
                                                   n(-14 * s * flip), n(-16 * s), n(8 * s * flip), n(2 * s),
                                                   n(12 * s * flip), n(12 * s)), "#6f8fc6", ol())
    out += circle(x + 12 * s * flip, y - 12 * s, 2.2 * s, INK)
    out += line("M%s %sv%sM%s %sl%s %sM%s %sl%s %s" % (n(x + 2 * s * flip), n(y - 22 * s), n(-12 * s),
                                                     n(x + 2 * s * flip), n(y - 30 * s), n(-7 * s), n(-6 * s),
                                                     n(x + 2 * s * flip), n(y - 30 * s), n(7 * s), n(-6 * s)),
                "#d2f1fa", 3 * s)
    return out, (x - 44 * s, y - 46 * s, x + 44 * s, y + 10 * s)


def sea_rock(x, y, s):
    out = ellipse(x, y, 26 * s, 7 * s, SEA[0], op(0.85))
    text, _ = rock(x, y, s, STONE)
    return out + text, (x - 30 * s, y - 30 * s, x + 30 * s, y + 9 * s)


def island(sc, x, y, rx, ry, rnd, ground="#a4d57e", plant=None, count=0):
    """A little island out at sea: a sand ring, grass and a few plants."""
    pts = []
    for k in range(9):
        a = 2 * math.pi * k / 9
        r = rnd.between(0.85, 1.1)
        pts.append((x + rx * r * math.cos(a), y + ry * r * math.sin(a)))
    d = smooth_d(pts, True)
    box = (x - rx - 24, y - ry - 24, x + rx + 24, y + ry + 24)
    sc.cv.add(WATER_TOP, path(d, SAND[1], ol(SAND[1], 22)) + path(d, "none", ol(SEA[0], 6)) + path(d, ground)
              + ellipse(x - rx * 0.3, y - ry * 0.3, rx * 0.4, ry * 0.25, CREAM, op(0.25)), box)
    for k in range(count):
        tx, ty = x + (k - (count - 1) / 2) * rx * 0.7 / max(1, count - 1) * 2 * 0.6, y + rnd.between(-0.1, 0.35) * ry
        sc.prop(plant(tx, ty, rnd))
    return box


def between(sc, a, b):
    """The middle of the path from stop a to stop b (picture units)."""
    names = [s.name for s in sc.world.stops]
    return bez(sc.path.segs[names.index(a) + 1], 0.5)


def coast_x(sc, y, base=800, gap=140):
    """How far right the land reaches at a height: clear of the path."""
    near = [px for px, py in sc.path.samples if abs(py - y) < 160]
    reach = max(near) + gap if near else base
    return max(base, min(910, reach)) + 22 * math.sin(y / 150) + 12 * math.sin(y / 53)


def sea_islands(sc, test, count, rng_y, ground, plant, rx=(60, 90)):
    rnd = sc.rnd
    placed = 0
    for _ in range(count * 30):
        if placed >= count:
            break
        x, y = rnd.between(SCREEN_X[0] + 40, SCREEN_X[1] - 40), rnd.between(*rng_y)
        r = rnd.between(*rx)
        box = (x - r - 30, y - r * 0.6 - 80, x + r + 30, y + r * 0.6 + 30)
        if not all(test(bx, by, 0) for bx in (box[0], box[2], x) for by in (box[1], box[3], y)):
            continue
        if sc.box_taken(box) or sc.path.box_dist(box, CLEAR + 40) <= CLEAR + 30:
            continue
        island(sc, x, y, r, r * 0.6, rnd, ground, plant, rnd.pick((1, 2, 2, 3)))
        sc.taken.append(box)
        placed += 1


def sea_life(sc, y_range=None, boats=("#fffdf4", "#ffd65c", "#a8dcf2")):
    rnd = sc.rnd

    def mix(_y):
        return [(on_water(lambda x, y, r: boat(x, y, r.between(0.8, 1.0), r.pick(boats), WOOD, r.pick((1, -1)))),
                 1.2, 50),
                (on_water(lambda x, y, r: whale(x, y, 1.0, r.pick((1, -1)))), 0.4, 60),
                (on_water(lambda x, y, r: sea_rock(x, y, r.between(0.6, 1.0))), 1.0, 36),
                (on_water(lambda x, y, r: gull(x, y, r.between(0.8, 1.2))), 1.0, 20)]
    sc.scatter(mix, step=90, y_range=y_range, density=lambda x, y: 0.45, clear=CLEAR + 20, sides=0.5)


# =============================================================================
# World 2: the coast, and the boat route out to sea
# =============================================================================

def world_2(world):
    sc = Scene(world, 202)
    h, rnd = sc.h, sc.rnd
    s1, s2 = between(sc, "79", "80"), between(sc, "101", "102")
    sc.ground([(0, "#a9d77f"), (world.find("70").y, "#a3d27b"), (world.find("79").y, "#bcd98a"),
               (world.find("102").y, "#b4d888"), (world.find("112").y, "#9fcf78"), (h, "#96c873")])
    sc.mottle(("#bfe293", "#93c56f", "#cfe7a0", "#e6dba0"), 14)

    # the sea: along the right of the coast, then across the world for the voyage
    out = [(1080, h + 80)]
    out += [(coast_x(sc, y), y) for y in range(int(h + 60), int(s1[1] + 200), -70)]
    out += [(s1[0] + 170, s1[1] + 90), s1, (s1[0] - 190, s1[1] - 70), (-80, s1[1] - 150), (-80, s2[1] + 150),
            (s2[0] - 190, s2[1] + 70), s2, (s2[0] + 170, s2[1] - 90)]
    out += [(coast_x(sc, y), y) for y in range(int(s2[1] - 200), -60, -70)]
    out += [(1080, -80)]
    water = sea(sc, out)
    waves(sc, water, 60)
    sea_marks(sc, water)
    docks(sc, water)
    for lock in world.locks():
        if water(*sc.stop(lock.name)):
            toll_raft(sc, lock)

    def palm_or_tree(x, y, r):
        return tree(x, y, 0.75, r.pick((LEAF, LEAF_YELLOW)))
    sea_islands(sc, water, 9, (s2[1] + 100, s1[1] - 100), "#b4da84", palm_or_tree)

    # the shore: lighthouses at both landings, fishers' huts on stilts
    for name, want_dx in (("79", 180), ("102", 180)):
        x, y = sc.stop(name)
        sc.landmark(lambda x_, y_: lighthouse(x_, y_, 1.0), (x + want_dx, y), (100, 150), reach=320)
    for name in ("64", "72", "106", "113"):
        sc.landmark(lambda x_, y_: hut_on_stilts(x_, y_, 1.0, rnd.pick(("#468cbd", "#dc5744", "#f0ad2e"))),
                    side_of(sc, name, 200), (64, 80))

    def house(x, y):
        return cottage(x, y, rnd.between(0.9, 1.05), rnd.pick(WALLS), rnd.pick(("#468cbd", "#6bb8e0", "#dc5744")), rnd)
    for name in ("67", "75", "109", "116"):
        cluster(sc, [(house, (80, 96))] * 3, side_of(sc, name))

    def mix(y):
        if water(HALF_W, y, 0):
            return []
        return [(lambda x, y, r: tree(x, y, r.between(0.8, 1.05), r.pick((LEAF, LEAF, LEAF_YELLOW))), 3, 34),
                (lambda x, y, r: pine(x, y, r.between(0.8, 1.0)), 1.5, 28),
                (lambda x, y, r: bush(x, y, r.between(0.8, 1.0), LEAF_YELLOW), 3, 22),
                (lambda x, y, r: rock(x, y, r.between(0.6, 0.9)), 1.5, 20),
                (lambda x, y, r: fence(x - 30, y, x + 30, y + r.between(-8, 8)), 0.6, 36)]

    def density(x, y):
        return 0.15 + 0.45 * (0.5 + 0.5 * math.sin(x / 120 + y / 230) * math.cos(y / 300 - x / 260)) ** 2
    sc.scatter(mix, density=density)
    sea_life(sc)
    sc.details(meadow_details(sc, "#79ad52", ("#fffdf4", "#ffd65c", "#a8dcf2"), 0.7), 110)
    beach_grass(sc, water)
    sc.road("#d9bd83", "#f6e8c0", "#c9a56a", sea_route=("#d2f1fa", "#fffdf4"))
    return sc


# =============================================================================
# Mountains, desert, snow, towns and islands
# =============================================================================

ROCK = ("#e9e4dc", "#c9c0b2", "#a89d8d", "#857a6b", "#625849")
ROCK_DARK = ("#b8a9c6", "#8f7fa3", "#6e5f86", "#54466b", "#3b3050")
ICE = ("#ffffff", "#e8f4fb", "#cfe6f3", "#a9cde4", "#7fa9c8")
DESERT_ROCK = ("#fbe0b8", "#eebd84", "#d8985c", "#b87642", "#8c5632")


def mountain(x, y, s, tone=ROCK, cap=None, w=1.0):
    """A mountain seen from the front: a high summit and a lower shoulder,
    lit on the left, shaded on the right, with snow on the tops."""
    gl, li, mi, dk, dp = tone
    half, tall = 70 * s * w, 120 * s

    def p(u, v):
        return (x + u * half, y - v * tall)
    main, side = p(0.12, 1.0), p(-0.48, 0.68)
    outline = [p(-1, 0), p(-0.78, 0.4), side, p(-0.3, 0.56), main, p(0.42, 0.62), p(0.6, 0.5), p(1, 0)]
    out = shadow(x + 6 * s, y, half + 10 * s, 12 * s)
    out += path(poly(outline), mi, ol(dp, 3))
    # the shaded faces right of each summit
    out += path(poly([main, p(0.42, 0.62), p(0.6, 0.5), p(1, 0), p(0.2, 0), p(0.3, 0.45)]), dk)
    out += path(poly([side, p(-0.3, 0.56), p(-0.22, 0.3), p(-0.38, 0)]), dk, op(0.7))
    # lit ridges
    out += path(poly([p(-0.62, 0.25), side, p(-0.55, 0.4)]), li, op(0.85))
    out += path(poly([p(-0.2, 0.4), main, p(-0.05, 0.55)]), li, op(0.85))
    if cap:
        for (cx, cy), r in ((main, 1.0), (side, 0.7)):
            dw, dh = half * 0.3 * r, tall * 0.3 * r
            out += path(poly([(cx, cy), (cx + dw, cy + dh * 0.85), (cx + dw * 0.45, cy + dh * 0.7),
                              (cx + dw * 0.1, cy + dh), (cx - dw * 0.35, cy + dh * 0.72), (cx - dw * 0.8, cy + dh * 0.9)]),
                        cap, ol(dp, 2.5))
    out += path(poly(outline), "none", ol(dp, 3))
    return out, (x - half - 6, y - tall - 6, x + half + 12 * s, y + 12 * s)


def waterfall(sc, x, y, s, rock_tone=ROCK):
    """A cliff with a waterfall into a pool, its base at (x, y)."""
    gl, li, mi, dk, dp = rock_tone
    out = shadow(x + 4, y + 10, 70 * s, 12 * s)
    out += path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        n(x - 70 * s), n(y - 10 * s), n(x - 76 * s), n(y - 60 * s), n(x - 40 * s), n(y - 96 * s), n(x - 4 * s),
        n(y - 94 * s), n(x + 24 * s), n(y - 92 * s), n(x + 70 * s), n(y - 70 * s), n(x + 72 * s), n(y - 10 * s)),
        mi, ol(dp, 3))
    out += path("M%s %sC%s %s %s %s %s %s" % (n(x - 60 * s), n(y - 30 * s), n(x - 62 * s), n(y - 64 * s),
                                              n(x - 38 * s), n(y - 86 * s), n(x - 10 * s), n(y - 86 * s)),
                "none", ol(li, 6) + op(0.8))
    out += ellipse(x, y - 4 * s, 56 * s, 16 * s, SEA[2], ol(dp, 2.5))
    out += rect(x - 16 * s, y - 92 * s, 32 * s, 90 * s, 10 * s, SEA[1], ol(SEA[3], 2.5))
    out += line("M%s %sV%sM%s %sV%s" % (n(x - 6 * s), n(y - 86 * s), n(y - 20 * s), n(x + 7 * s), n(y - 76 * s),
                                       n(y - 30 * s)), CREAM, 3, op(0.9))
    out += ellipse(x, y - 6 * s, 26 * s, 7 * s, CREAM, op(0.85))
    return out, (x - 80 * s, y - 100 * s, x + 80 * s, y + 14 * s)


def dead_tree(x, y, s, colour="#5b4a63"):
    d = ("M%s %sL%s %sL%s %sM%s %sL%s %sM%s %sL%s %sM%s %sL%s %s" % (
        n(x), n(y), n(x + 2 * s), n(y - 30 * s), n(x - 2 * s), n(y - 52 * s),
        n(x + 1 * s), n(y - 30 * s), n(x + 18 * s), n(y - 44 * s),
        n(x), n(y - 40 * s), n(x - 16 * s), n(y - 50 * s),
        n(x + 12 * s), n(y - 40 * s), n(x + 16 * s), n(y - 56 * s)))
    return (shadow(x + 2 * s, y, 14 * s, 4 * s) + line(d, INK, 9 * s) + line(d, colour, 5 * s),
            (x - 22 * s, y - 60 * s, x + 24 * s, y + 5 * s))


def crystal(x, y, s, colour=("#e3d8ff", "#b9a6f2", "#8c78dc")):
    out = shadow(x + 2 * s, y, 16 * s, 4 * s)
    for dx, h, w in ((-8, 26, 6), (6, 20, 5.5), (0, 34, 7)):
        cx = x + dx * s
        pts = [(cx - w * s, y), (cx - w * s, y - h * s * 0.7), (cx, y - h * s), (cx + w * s, y - h * s * 0.7),
               (cx + w * s, y)]
        out += path(poly(pts), colour[1], ol(INK, 2))
        out += path(poly([(cx - w * s, y), (cx - w * s, y - h * s * 0.7), (cx, y - h * s), (cx, y)]), colour[0], op(0.7))
    return out, (x - 18 * s, y - 38 * s, x + 18 * s, y + 5 * s)


def bat(x, y, s):
    d = ("M%s %sq%s %s %s %sq%s %s %s %sq%s %s %s %sq%s %s %s %sZ" % (
        n(x - 16 * s), n(y), n(6 * s), n(-8 * s), n(12 * s), n(-2 * s), n(2 * s), n(-4 * s), n(4 * s), n(0),
        n(2 * s), n(4 * s), n(4 * s), n(0), n(6 * s), n(-6 * s), n(12 * s), n(2 * s)))
    return path(d, "#3b3050", ol(INK, 1.5)), (x - 18 * s, y - 10 * s, x + 18 * s, y + 6 * s)


def cactus(x, y, s):
    g = ("#a9d67a", "#6fb055", "#4d8f42", "#2f6a31")
    out = shadow(x + 3 * s, y, 16 * s, 4 * s)
    d = ("M%s %sV%sM%s %sH%sV%sM%s %sH%sV%s" % (n(x), n(y - 2 * s), n(y - 46 * s), n(x), n(y - 22 * s),
                                             n(x - 13 * s), n(y - 34 * s), n(x), n(y - 28 * s), n(x + 12 * s),
                                             n(y - 40 * s)))
    out += line(d, INK, 17 * s) + line(d, g[1], 11 * s)
    out += line("M%s %sV%s" % (n(x - 2.5 * s), n(y - 8 * s), n(y - 42 * s)), g[0], 3 * s, op(0.8))
    out += circle(x + 1 * s, y - 48 * s, 3.5 * s, "#f296b7", ol(INK, 1.5))
    return out, (x - 24 * s, y - 56 * s, x + 22 * s, y + 5 * s)


def palm(x, y, s, flip=1, leaf=("#9fd46f", "#5aa844", "#3d8237")):
    out = shadow(x + 16 * s * flip, y, 26 * s, 6 * s)
    trunk = "M%s %sQ%s %s %s %s" % (n(x), n(y), n(x - 2 * s * flip), n(y - 40 * s), n(x + 14 * s * flip), n(y - 74 * s))
    out += line(trunk, INK, 12 * s) + line(trunk, WOOD[1], 7 * s)
    for k in range(3):
        t = 0.25 + k * 0.25
        px, py = x + (14 * t * t - 2 * 2 * t * (1 - t)) * s * flip, y - 74 * t * s
        out += line("M%s %sh%s" % (n(px - 3 * s), n(py), n(6 * s)), WOOD[3], 2)
    tx, ty = x + 14 * s * flip, y - 74 * s
    for ang, length in ((-160, 36), (-120, 32), (-60, 32), (-20, 36), (-90, 26)):
        a = math.radians(ang)
        ex, ey = tx + math.cos(a) * length * s, ty + math.sin(a) * length * s * 0.8 + 16 * s
        mx, my = tx + math.cos(a) * length * 0.5 * s, ty + math.sin(a) * length * 0.5 * s - 6 * s
        d = "M%s %sQ%s %s %s %s" % (n(tx), n(ty), n(mx), n(my), n(ex), n(ey))
        out += line(d, INK, 11 * s) + line(d, leaf[1], 7 * s)
    out += circle(tx, ty + 2 * s, 4 * s, WOOD[3], ol(INK, 1.5)) + circle(tx + 5 * s, ty + 4 * s, 3.5 * s, WOOD[3])
    return out, (x - 44 * s, y - 110 * s, x + 60 * s, y + 7 * s)


def tent(x, y, s, stripe="#dc5744"):
    out = shadow(x + 4 * s, y, 34 * s, 7 * s)
    body = poly([(x - 32 * s, y), (x, y - 46 * s), (x + 32 * s, y)])
    out += path(body, CREAM, ol())
    for k in (-2, 0, 2):
        out += path(poly([(x + (k * 6 - 3) * s * 0.9, y - 46 * s * (1 - abs(k * 6) / 40) + 0), (x, y - 46 * s),
                          (x + (k * 6 + 3) * s * 0.9, y - 46 * s * (1 - abs(k * 6) / 40))]), stripe)
        out += path(poly([(x + (k * 10 - 4) * s, y), (x, y - 46 * s), (x + (k * 10 + 4) * s, y)]), stripe)
    out += path(body, "none", ol())
    out += path(poly([(x - 8 * s, y), (x, y - 20 * s), (x + 8 * s, y)]), "#5a4550", ol(INK, 2))
    out += line("M%s %sV%s" % (n(x), n(y - 46 * s), n(y - 58 * s)), INK, 2.5)
    out += path(poly([(x, y - 58 * s), (x + 12 * s, y - 54 * s), (x, y - 50 * s)]), "#ffd65c", ol(INK, 1.5))
    return out, (x - 36 * s, y - 62 * s, x + 36 * s, y + 8 * s)


def camel(x, y, s, flip=1):
    c = ("#f0c88a", "#d8a460", "#b07a40")
    out = shadow(x, y, 24 * s, 5 * s)
    out += line("M%s %sv%sM%s %sv%sM%s %sv%sM%s %sv%s" % (
        n(x - 14 * s), n(y - 18 * s), n(18 * s), n(x - 8 * s), n(y - 18 * s), n(18 * s),
        n(x + 8 * s), n(y - 18 * s), n(18 * s), n(x + 14 * s), n(y - 18 * s), n(18 * s)), INK, 4 * s)
    body = ("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        n(x - 20 * s * flip), n(y - 16 * s), n(x - 16 * s * flip), n(y - 36 * s), n(x - 6 * s * flip), n(y - 30 * s),
        n(x + 2 * s * flip), n(y - 42 * s), n(x + 10 * s * flip), n(y - 30 * s),
        n(x + 22 * s * flip), n(y - 28 * s), n(x + 20 * s * flip), n(y - 16 * s),
        n(x), n(y - 12 * s), n(x - 20 * s * flip), n(y - 16 * s)))
    out += path(body, c[1], ol())
    neck = "M%s %sQ%s %s %s %s" % (n(x + 18 * s * flip), n(y - 22 * s), n(x + 30 * s * flip), n(y - 26 * s),
                                   n(x + 30 * s * flip), n(y - 40 * s))
    out += line(neck, INK, 11 * s) + line(neck, c[1], 6 * s)
    out += ellipse(x + 33 * s * flip, y - 42 * s, 7 * s, 4.5 * s, c[1], ol(INK, 2))
    out += circle(x + 34 * s * flip, y - 43 * s, 1.3 * s, INK)
    return out, (x - 26 * s, y - 50 * s, x + 42 * s, y + 6 * s)


def pyramid(x, y, s):
    out = shadow(x + 12 * s, y, 90 * s, 12 * s)
    top = (x + 8 * s, y - 96 * s)
    out += path(poly([(x - 84 * s, y), top, (x + 84 * s, y)]), "#f2cf8c", ol(DESERT_ROCK[4], 3))
    out += path(poly([top, (x + 84 * s, y), (x + 24 * s, y)]), "#d8a864")
    for k in range(1, 5):
        t = k / 5
        ya = y - 96 * s * t
        out += line("M%s %sL%s %s" % (n(x - 84 * s * (1 - t) + 8 * s * t), n(ya), n(x + 84 * s * (1 - t) + 8 * s * t),
                                      n(ya)), DESERT_ROCK[3], 2, op(0.6))
    out += path(poly([(x - 84 * s, y), top, (x + 84 * s, y)]), "none", ol(DESERT_ROCK[4], 3))
    out += path("M%s %sV%sQ%s %s %s %sV%sZ" % (n(x - 8 * s), n(y), n(y - 14 * s), n(x), n(y - 22 * s), n(x + 8 * s),
                                             n(y - 14 * s), n(y)), "#5a4550", ol(INK, 2))
    return out, (x - 90 * s, y - 100 * s, x + 96 * s, y + 14 * s)


def mesa(x, y, s):
    t = DESERT_ROCK
    out = shadow(x + 6 * s, y, 60 * s, 10 * s)
    body = "M%s %sL%s %sQ%s %s %s %sH%sQ%s %s %s %sL%s %sZ" % (
        n(x - 56 * s), n(y), n(x - 44 * s), n(y - 56 * s), n(x - 42 * s), n(y - 62 * s), n(x - 34 * s),
        n(y - 62 * s), n(x + 36 * s), n(x + 44 * s), n(y - 62 * s), n(x + 46 * s), n(y - 56 * s), n(x + 58 * s), n(y))
    out += path(body, t[2], ol(t[4], 3))
    out += path("M%s %sH%sL%s %sH%sZ" % (n(x - 42 * s), n(y - 56 * s), n(x + 44 * s), n(x + 46 * s), n(y - 44 * s),
                                        n(x - 44 * s)), t[1])
    out += line("M%s %sH%sM%s %sH%s" % (n(x - 48 * s), n(y - 30 * s), n(x + 50 * s), n(x - 52 * s), n(y - 14 * s),
                                       n(x + 54 * s)), t[3], 2.5, op(0.7))
    out += path(body, "none", ol(t[4], 3))
    return out, (x - 62 * s, y - 66 * s, x + 64 * s, y + 12 * s)


def dome_house(x, y, s, dome="#f0f4fa", wall="#f7e3bd"):
    out = shadow(x + 4 * s, y, 36 * s, 7 * s)
    out += rect(x - 28 * s, y - 34 * s, 56 * s, 34 * s, 3 * s, wall, ol())
    out += path("M%s %sA%s %s 0 0 1 %s %sZ" % (n(x - 20 * s), n(y - 34 * s), n(20 * s), n(22 * s), n(x + 20 * s),
                                              n(y - 34 * s)), dome, ol())
    out += circle(x, y - 58 * s, 3.5 * s, "#ffd65c", ol(INK, 1.5))
    out += path("M%s %sV%sA%s %s 0 0 1 %s %sV%sZ" % (n(x - 7 * s), n(y), n(y - 14 * s), n(7 * s), n(7 * s),
                                                   n(x + 7 * s), n(y - 14 * s), n(y)), "#6b4127", ol(INK, 2))
    for wx in (-19, 13):
        out += path("M%s %sV%sA%s %s 0 0 1 %s %sV%sZ" % (n(x + wx * s), n(y - 14 * s), n(y - 22 * s), n(3 * s),
                                                       n(3 * s), n(x + wx * s + 6 * s), n(y - 22 * s), n(y - 14 * s)),
                    "#468cbd", ol(INK, 1.5))
    return out, (x - 32 * s, y - 64 * s, x + 32 * s, y + 8 * s)


def snowman(x, y, s):
    out = shadow(x + 2 * s, y, 16 * s, 4 * s)
    out += circle(x, y - 13 * s, 13 * s, CREAM, ol(INK, 2.5)) + circle(x, y - 34 * s, 9.5 * s, CREAM, ol(INK, 2.5))
    out += path(poly([(x + 2 * s, y - 35 * s), (x + 12 * s, y - 33 * s), (x + 2 * s, y - 32 * s)]), "#f0993a")
    out += circle(x - 3 * s, y - 37 * s, 1.4 * s, INK) + circle(x + 4 * s, y - 37 * s, 1.4 * s, INK)
    out += rect(x - 9 * s, y - 27 * s, 18 * s, 4 * s, 2 * s, "#dc5744", ol(INK, 1.5))
    out += rect(x - 7 * s, y - 52 * s, 14 * s, 10 * s, 1.5 * s, "#4a2b3a")
    out += line("M%s %sH%s" % (n(x - 10 * s), n(y - 42 * s), n(x + 10 * s)), INK, 3 * s)
    return out, (x - 16 * s, y - 56 * s, x + 16 * s, y + 5 * s)


def townhouse(x, y, s, wall, roof, rnd, tall=1.0):
    w, h = 22 * s, 52 * s * tall
    out = shadow(x + 4 * s, y, w + 8 * s, 7 * s)
    out += rect(x - w, y - h, 2 * w, h, 2 * s, wall, ol())
    for k in range(1, int(h / (20 * s)) + 1):
        yy = y - h + k * 20 * s - 6 * s
        if yy > y - 16 * s:
            break
        for wx in (x - 13 * s, x + 5 * s):
            out += rect(wx, yy - 9 * s, 8 * s, 10 * s, 1.5 * s, "#ffe6a0" if rnd.next() < 0.4 else "#a8dcf2",
                        ol(INK, 1.8))
    out += line("M%s %sH%s" % (n(x - w), n(y - h * 0.55), n(x + w)), WOOD[3], 2.5, op(0.7))
    out += path(poly([(x - w - 4 * s, y - h + 2 * s), (x, y - h - 24 * s), (x + w + 4 * s, y - h + 2 * s)]), roof, ol())
    out += rect(x - 6 * s, y - 15 * s, 12 * s, 15 * s, 2 * s, WOOD[2], ol(INK, 2))
    return out, (x - w - 8 * s, y - h - 28 * s, x + w + 8 * s, y + 8 * s)


def stall(x, y, s, awning, goods, rnd):
    """A market stall: a counter of goods under a striped awning."""
    out = shadow(x + 4 * s, y, 32 * s, 7 * s)
    out += line("M%s %sV%sM%s %sV%s" % (n(x - 26 * s), n(y), n(y - 46 * s), n(x + 26 * s), n(y), n(y - 46 * s)),
                WOOD[3], 4 * s)
    out += rect(x - 28 * s, y - 20 * s, 56 * s, 20 * s, 2 * s, WOOD[1], ol())
    for k in range(5):
        out += circle(x - 20 * s + k * 10 * s, y - 24 * s, 5 * s, rnd.pick(goods), ol(INK, 1.5))
    out += path("M%s %sH%sL%s %sH%sZ" % (n(x - 30 * s), n(y - 46 * s), n(x + 30 * s), n(x + 36 * s), n(y - 34 * s),
                                        n(x - 36 * s)), CREAM, ol())
    for k in range(4):
        x0 = x - 36 * s + k * 18 * s
        out += path(poly([(x0 + 1.5 * s * (3 - k) / 3 + 0, y - 34 * s), (x0 + 9 * s, y - 34 * s),
                          (x0 + 8 * s + 1.0 * s, y - 46 * s), (x0 + 2 * s + 1.0 * s, y - 46 * s)]), awning)
        out += path("M%s %sq%s %s %s 0" % (n(x0), n(y - 34 * s), n(4.5 * s), n(7 * s), n(9 * s)), awning, ol(INK, 1.5))
    out += path("M%s %sH%sL%s %sH%sZ" % (n(x - 30 * s), n(y - 46 * s), n(x + 30 * s), n(x + 36 * s), n(y - 34 * s),
                                        n(x - 36 * s)), "none", ol())
    return out, (x - 40 * s, y - 50 * s, x + 40 * s, y + 8 * s)


def fountain(x, y, s):
    out = shadow(x + 3 * s, y, 40 * s, 8 * s)
    out += ellipse(x, y - 8 * s, 38 * s, 12 * s, STONE[2], ol())
    out += ellipse(x, y - 11 * s, 31 * s, 8 * s, SEA[1])
    out += rect(x - 5 * s, y - 40 * s, 10 * s, 30 * s, 2 * s, STONE[1], ol(INK, 2))
    out += ellipse(x, y - 40 * s, 14 * s, 5 * s, STONE[1], ol(INK, 2))
    out += path("M%s %sQ%s %s %s %sM%s %sQ%s %s %s %s" % (n(x), n(y - 44 * s), n(x - 16 * s), n(y - 62 * s),
                                                         n(x - 22 * s), n(y - 14 * s), n(x), n(y - 44 * s),
                                                         n(x + 16 * s), n(y - 62 * s), n(x + 22 * s), n(y - 14 * s)),
                "none", ol(SEA[0], 3.5))
    return out, (x - 42 * s, y - 62 * s, x + 42 * s, y + 9 * s)


def cart(x, y, s, load="#f0ad2e"):
    out = shadow(x + 2 * s, y, 26 * s, 5 * s)
    out += rect(x - 24 * s, y - 26 * s, 44 * s, 14 * s, 2 * s, WOOD[1], ol())
    out += ellipse(x - 2 * s, y - 28 * s, 18 * s, 8 * s, load, ol(INK, 2))
    out += line("M%s %sL%s %s" % (n(x + 20 * s), n(y - 16 * s), n(x + 36 * s), n(y - 10 * s)), WOOD[3], 3 * s)
    for wx in (-14, 10):
        out += circle(x + wx * s, y - 8 * s, 8 * s, WOOD[2], ol(INK, 2.5)) + circle(x + wx * s, y - 8 * s, 2 * s, INK)
    return out, (x - 28 * s, y - 38 * s, x + 38 * s, y + 5 * s)


def barrels(x, y, s):
    out = shadow(x + 2 * s, y, 22 * s, 5 * s)
    for dx in (-10, 10):
        cx = x + dx * s
        out += rect(cx - 9 * s, y - 24 * s, 18 * s, 24 * s, 6 * s, WOOD[1], ol(INK, 2))
        out += line("M%s %sH%sM%s %sH%s" % (n(cx - 9 * s), n(y - 18 * s), n(cx + 9 * s), n(cx - 9 * s), n(y - 6 * s),
                                           n(cx + 9 * s)), STONE[3], 2)
    out += rect(x - 6 * s, y - 40 * s, 16 * s, 16 * s, 1.5 * s, WOOD[0], ol(INK, 2))
    return out, (x - 22 * s, y - 44 * s, x + 22 * s, y + 5 * s)


def bunting(x0, y0, x1, y1, colours):
    """A string of little flags between two poles."""
    out = ""
    for x in (x0, x1):
        y = y0 if x == x0 else y1
        out += line("M%s %sV%s" % (n(x), n(y), n(y - 50)), WOOD[3], 4)
    mx, my = (x0 + x1) / 2, max(y0, y1) - 30
    d = "M%s %sQ%s %s %s %s" % (n(x0), n(y0 - 48), n(mx), n(my), n(x1), n(y1 - 48))
    out += line(d, INK, 1.5)
    count = max(3, int(abs(x1 - x0) / 16))
    seg = ((x0, y0 - 48), (mx, my), (mx, my), (x1, y1 - 48))
    for k in range(1, count):
        px, py = bez(seg, k / count)
        out += path(poly([(px - 5, py), (px + 5, py), (px, py + 11)]), colours[k % len(colours)], ol(INK, 1.2))
    return out, (min(x0, x1) - 8, min(y0, y1) - 56, max(x0, x1) + 8, max(y0, y1) + 4)


def plaza(sc, x, y, rx, ry, stone=("#e9e1d2", "#cfc3ae")):
    d = ellipse_d(x, y, rx, ry)
    sc.cv.add(PATCH, path(d, stone[0], ol(stone[1], 6)), (x - rx - 4, y - ry - 4, x + rx + 4, y + ry + 4))
    rnd = sc.rnd
    dots = ""
    for _ in range(int(rx * ry / 500)):
        a, r = rnd.between(0, 6.28), math.sqrt(rnd.next())
        dots += rect_d(x + math.cos(a) * r * (rx - 12) - 4, y + math.sin(a) * r * (ry - 8) - 3, 8, 6, 2)
    sc.cv.add(PATCH, path(dots, stone[1], op(0.7)), (x - rx, y - ry, x + rx, y + ry))
    sc.taken.append((x - rx * 0.5, y - ry * 0.4, x + rx * 0.5, y + ry * 0.4))


def hedge(x, y, s, leaf=LEAF, flowers_=("#f296b7", CREAM)):
    """A clipped hedge with flowers along it."""
    light, mid, dark, deep = leaf
    out = shadow(x + 2 * s, y, 32 * s, 5 * s)
    puffs = [(x - 20 * s, y - 12 * s, 10 * s), (x, y - 14 * s, 12 * s), (x + 20 * s, y - 12 * s, 10 * s)]
    out += rect(x - 30 * s, y - 16 * s, 60 * s, 16 * s, 6 * s, deep)
    out += "".join(circle(px, py, r + 2.5, deep) for px, py, r in puffs)
    out += rect(x - 28 * s, y - 15 * s, 56 * s, 13 * s, 5 * s, dark)
    out += "".join(circle(px, py, r, dark) for px, py, r in puffs)
    out += "".join(circle(px - 2 * s, py - 2.5 * s, r * 0.75, mid) for px, py, r in puffs)
    out += "".join(circle(x + dx * s, y + dy * s, 2.6 * s, flowers_[k % 2])
                   for k, (dx, dy) in enumerate(((-22, -14), (-10, -20), (4, -16), (16, -21), (24, -10))))
    return out, (x - 32 * s, y - 30 * s, x + 32 * s, y + 5 * s)


def pennant(x, y, s, colour="#dc5744"):
    out = shadow(x + 2, y, 8 * s, 3 * s)
    out += line("M%s %sV%s" % (n(x), n(y), n(y - 62 * s)), INK, 5 * s) + line("M%s %sV%s" % (n(x), n(y),
                                                                                            n(y - 62 * s)),
                                                                                 WOOD[1], 2.5 * s)
    out += circle(x, y - 64 * s, 3.5 * s, "#ffd65c", ol(INK, 1.5))
    out += path("M%s %sL%s %sL%s %sZ" % (n(x + 1), n(y - 60 * s), n(x + 30 * s), n(y - 52 * s), n(x + 1),
                                        n(y - 42 * s)), colour, ol(INK, 2))
    return out, (x - 8 * s, y - 70 * s, x + 32 * s, y + 4 * s)


def garden(sc, x, y, w, h, lawn="#b8e08f", gravel="#f1e6c8", beds=("#f296b7", "#ffd65c", "#f58e70")):
    """A formal garden on the ground: a lawn with gravel walks in a cross,
    a fountain where they meet and flower beds in the corners."""
    box = (x - w / 2, y - h / 2, x + w / 2, y + h / 2)
    body = rect(box[0], box[1], w, h, 18, lawn, ol("#7fb85c", 4))
    body += rect(x - 9, box[1] + 6, 18, h - 12, 8, gravel) + rect(box[0] + 6, y - 9, w - 12, 18, 8, gravel)
    rnd = sc.rnd
    for cx in (x - w / 4 - 4, x + w / 4 + 4):
        for cy in (y - h / 4 - 4, y + h / 4 + 4):
            body += rect(cx - w / 6, cy - h / 8, w / 3, h / 4, 10, "#8cc46a", ol("#5aa844", 3))
            body += "".join(circle(cx + rnd.between(-w / 7, w / 7), cy + rnd.between(-h / 11, h / 11), 3.2,
                                   rnd.pick(beds)) for _ in range(10))
    sc.cv.add(PATCH, body, box)
    sc.prop(fountain(x, y + 14, 0.8))
    sc.taken.append(box)


def town_row(x, y, s, rnd, count=4):
    """Tall houses shoulder to shoulder along a street."""
    out, x0, boxes = "", x - (count - 1) * 23 * s, []
    for k in range(count):
        tall = rnd.between(0.85, 1.3)
        text, box = townhouse(x0 + k * 46 * s, y + (k % 2) * 2, s, rnd.pick(WALLS + ("#f3c7a0", "#d7e8c8")),
                              rnd.pick(ROOFS), rnd, tall)
        out += text
        boxes.append(box)
    return out, (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                 max(b[3] for b in boxes))


def thorns(x, y, s):
    """A dark thorny bush of the cat's lands."""
    leaf = ("#8f7fa3", "#6e5f86", "#54466b", "#3b3050")
    text, box = bush(x, y, s, leaf, "#f58e70")
    spikes = ""
    for k in range(7):
        a = math.pi * (1.05 + 0.9 * k / 6)
        bx, by = x + math.cos(a) * 20 * s, y - 12 * s + math.sin(a) * 14 * s
        spikes += path(poly([(bx - 3 * s, by), (bx + math.cos(a) * 8 * s, by + math.sin(a) * 8 * s), (bx + 3 * s, by)]),
                       leaf[3])
    return text + spikes, (box[0] - 6, box[1] - 8, box[2] + 6, box[3])


def dark_castle(x, y, s):
    """The cat's castle: dark towers with ears, glowing eyes for windows."""
    wall, wall_l, roof = "#4b3d5e", "#625179", "#2e2440"
    glow = "#ffd84a"
    out = shadow(x + 6 * s, y + 2 * s, 160 * s, 18 * s, 0.3)

    def tower(tx, base, top, w):
        o = rect(tx - w, top, 2 * w, base - top, 0, wall, ol())
        o += rect(tx - w + 4 * s, top + 4 * s, w * 0.5, base - top - 8 * s, 0, wall_l, op(0.7))
        # two ears on the roof
        o += path(poly([(tx - w - 6 * s, top + 2 * s), (tx - w * 0.8, top - w * 1.5), (tx - w * 0.1, top - w * 0.4),
                        (tx + w * 0.1, top - w * 0.4), (tx + w * 0.8, top - w * 1.5), (tx + w + 6 * s, top + 2 * s)]),
                  roof, ol())
        o += path(poly([(tx - w * 0.72, top - w * 1.0), (tx - w * 0.4, top - w * 0.45), (tx - w * 0.7, top - w * 0.4)]),
                  "#f58e70", op(0.8))
        o += path(poly([(tx + w * 0.72, top - w * 1.0), (tx + w * 0.4, top - w * 0.45), (tx + w * 0.7, top - w * 0.4)]),
                  "#f58e70", op(0.8))
        ey = top + 26 * s
        for ex in (tx - w * 0.4, tx + w * 0.4):
            o += path("M%s %sq%s %s %s 0q%s %s %s 0z" % (n(ex - 6 * s), n(ey), n(6 * s), n(-9 * s), n(12 * s), n(-6 * s),
                                                        n(9 * s), n(-12 * s)), glow, ol(INK, 1.5))
            o += line("M%s %sv%s" % (n(ex), n(ey - 4 * s), n(8 * s)), INK, 2)
        return o
    out += tower(x - 100 * s, y - 50 * s, y - 170 * s, 22 * s)
    out += tower(x + 100 * s, y - 50 * s, y - 170 * s, 22 * s)
    out += tower(x, y - 90 * s, y - 250 * s, 36 * s)
    out += rect(x - 134 * s, y - 96 * s, 268 * s, 96 * s, 0, wall, ol())
    for k in range(13):
        cx = x - 134 * s + 20.6 * s * k + 10.3 * s
        out += path(poly([(cx - 7 * s, y - 96 * s), (cx, y - 110 * s), (cx + 7 * s, y - 96 * s)]), wall, ol())
    out += tower(x - 146 * s, y, y - 130 * s, 28 * s)
    out += tower(x + 146 * s, y, y - 130 * s, 28 * s)
    out += path("M%s %sV%sQ%s %s %s %sV%sZ" % (n(x - 30 * s), n(y), n(y - 40 * s), n(x), n(y - 72 * s),
                                             n(x + 30 * s), n(y - 40 * s), n(y)), "#1f1830", ol())
    out += path("M%s %sl%s %sl%s %sl%s %sl%s %s" % (n(x - 30 * s), n(y - 8 * s), n(10 * s), n(-10 * s), n(10 * s),
                                                   n(10 * s), n(10 * s), n(-10 * s), n(10 * s), n(10 * s)),
                "none", ol("#8f7fa3", 3))
    out += path(poly([(x - 36 * s, y - 250 * s - 60 * s), (x - 36 * s, y - 250 * s - 90 * s),
                      (x - 6 * s, y - 250 * s - 80 * s), (x - 36 * s, y - 250 * s - 70 * s)]), "#8c78dc", ol(INK, 2))
    return out, (x - 180 * s, y - 345 * s, x + 180 * s, y + 22 * s)


def kings_castle(x, y, s):
    return castle(x, y, s, wall=("#fffdf4", "#f4e9d2", "#d9c9a8"), roof=("#ffd65c", "#f0ad2e"), flag="#468cbd")


def waves_density(low, high, fx=120, fy=230):
    def density(x, y):
        w = 0.5 + 0.5 * math.sin(x / fx + y / fy) * math.cos(y / (fy * 1.4) - x / (fx * 2.2))
        return low + (high - low) * w * w
    return density


def pools(sc, names, size, colours=("#bfe8f6", "#7cc8ea", "#5fb0dc"), bank="#d9c98f", around=None, away=200):
    """Ponds in the bays beside the stops named, optionally ringed by props."""
    rnd = sc.rnd
    for name in names:
        spot = sc.find_spot(side_of(sc, name, away), (size[0] + 30, size[1] + 30))
        if not spot:
            continue
        px, py = spot[0], spot[1] - size[1] / 2 - 14
        rx, ry = size[0] / 2, size[1] / 2
        made = pond(px, py, rx, ry, rnd, colours, bank)
        sc.cv.add(WATER, made[0], made[1])
        sc.taken.append(made[1])
        sc.water.append(lambda x, y, pad=0, px=px, py=py, rx=rx, ry=ry:
                        ((x - px) / (rx + 14 + pad)) ** 2 + ((y - py) / (ry + 14 + pad)) ** 2 < 1)
        for k in range(around or 0):
            a = math.pi * (0.15 + 0.7 * k / max(1, around - 1))
            tx, ty = px + math.cos(a) * (rx + 30) * (1 if k % 2 else -1), py - math.sin(a) * (ry + 10) + ry + 20
            made = sc.props_maker(tx, ty, rnd)
            if sc.free(made[1], CLEAR):
                sc.prop(made)


# =============================================================================
# World 3: up the mountains to the cat's dark castle
# =============================================================================

def world_3(world):
    last = world.find("175")
    gate = (0, last.y + 165)
    sc = Scene(world, 303, gate)
    h, rnd = sc.h, sc.rnd
    y_rock, y_dark = world.find("138").y, world.find("157").y
    sc.ground([(0, "#9cc877"), (y_rock - 400, "#a8c47f"), (y_rock, "#bdb99b"), (y_dark - 300, "#b3aa98"),
               (y_dark + 100, "#8c7c95"), (last.y, "#6f5c80"), (h, "#5a4869")])

    def mottles(y):
        yw = h - y
        if yw < y_rock:
            return rnd.pick(("#b2d68a", "#8bbd6a", "#c0c99a"))
        if yw < y_dark:
            return rnd.pick(("#cdc8ad", "#a9a18c", "#d6d1bd"))
        return rnd.pick(("#7d6a8f", "#5c4a6e", "#9a89a6"))
    sc.mottle(mottles, 16)

    sc.river(steep_after(sc, world.find("127").y), width=46)
    sc.river(steep_after(sc, world.find("147").y), width=44, wave=10,
             colours=("#7b6b8a", "#2e2440", "#1f1830"), bank="#8a7e70",
             bridge=lambda sc_, x, y, seg, length: wooden_bridge(sc_, x, y, seg, length, ("#d9b98e", "#b0895e",
                                                                                          "#8a6640", "#6b4c2e",
                                                                                          "#4e341f")))
    box = sc.prop(dark_castle(*sc.pt(*gate), 1.0))
    sc.taken.append(box)

    for name in ("122", "131"):
        sc.landmark(lambda x, y: waterfall(sc, x, y, 1.0), side_of(sc, name, 210), (170, 110))
    ranges(sc, ("140", "145", "151", "155"), ROCK, CREAM)
    ranges(sc, ("161", "167"), ROCK_DARK, "#d9cde6")
    pools(sc, ("159", "170"), (150, 80), ("#d9c4f2", "#7a5aa8", "#5b3f86"), "#6e5f86")
    for name in ("125", "134"):
        cluster(sc, [(lambda x, y: cottage(x, y, 1.0, "#f4e1b5", "#8c5a33", rnd), (80, 96)),
                     (lambda x, y: logs(x, y, 1.0), (60, 30))], side_of(sc, name))

    def mix(y):
        yw = h - y
        if yw < y_rock:
            return [(lambda x, y, r: pine(x, y, r.between(0.9, 1.3)), 6, 28),
                    (lambda x, y, r: tree(x, y, r.between(0.8, 1.0), LEAF), 2, 32),
                    (lambda x, y, r: rock(x, y, r.between(0.7, 1.1), ROCK, "#8bbd6a"), 2, 24),
                    (lambda x, y, r: bush(x, y, 0.9), 1.5, 20)]
        if yw < y_dark:
            return [(lambda x, y, r: pine(x, y, r.between(0.8, 1.2), PINE_DARK, snow=r.next() < 0.4), 4, 28),
                    (lambda x, y, r: rock(x, y, r.between(0.8, 1.3), ROCK), 3, 26),
                    (lambda x, y, r: mountain(x, y, r.between(0.45, 0.6), ROCK, CREAM), 1.2, 50),
                    (lambda x, y, r: crystal(x, y, 0.9, ("#eaf7ff", "#a9dcf2", "#6bb8e0")), 0.5, 18)]
        return [(lambda x, y, r: dead_tree(x, y, r.between(0.9, 1.3)), 4, 24),
                (lambda x, y, r: thorns(x, y, r.between(0.8, 1.1)), 2, 24),
                (lambda x, y, r: rock(x, y, r.between(0.8, 1.2), ROCK_DARK), 3, 26),
                (lambda x, y, r: crystal(x, y, r.between(0.8, 1.1)), 2, 18),
                (lambda x, y, r: mountain(x, y, r.between(0.45, 0.6), ROCK_DARK), 1, 50),
                (lambda x, y, r: bat(x, y - 60, r.between(0.8, 1.1)), 0.8, 16)]
    sc.scatter(mix, density=waves_density(0.2, 0.95))

    def marks(y):
        yw = h - y
        if yw < y_rock:
            return [(lambda x, y, r: tuft(x, y, r.between(0.8, 1.2), "#6f9f50"), 3),
                    (lambda x, y, r: flowers(x, y, 0.8, r, ("#fffdf4", "#c3adf5", "#ffd65c")), 1)]
        if yw < y_dark:
            return [(lambda x, y, r: tuft(x, y, r.between(0.8, 1.1), "#8f8870"), 2)]
        return [(lambda x, y, r: tuft(x, y, r.between(0.8, 1.1), "#4b3d5e"), 2)]
    sc.details(marks, 100)
    sc.road("#9c917f", "#e8e0cf", "#b9ad98")
    return sc


# =============================================================================
# World 4: the desert and its oases
# =============================================================================

def world_4(world):
    sc = Scene(world, 404)
    h, rnd = sc.h, sc.rnd
    sc.ground([(0, "#f3da98"), (h * 0.35, "#f1d38c"), (h * 0.7, "#f4d99a"), (h, "#efce86")])
    # dunes: long soft bands of light and shade
    for k in range(int(h / 140)):
        y0 = k * 140 + rnd.between(-30, 30)
        pts = [(x, y0 + 26 * math.sin(x / 160 + k)) for x in range(-60, TILE_W + 61, 80)]
        d = smooth_d(pts)
        colour = rnd.pick(("#f9e6b2", "#e8c57d", "#fbeabf"))
        sc.cv.add(PATCH, line(d, colour, rnd.between(18, 34), op(0.7)), (-60, y0 - 60, TILE_W + 60, y0 + 60),
                  "dune" + colour)
    sc.mottle(("#f8e3ab", "#e9c883", "#fbeec6"), 10, opacity=0.45)

    sc.river(steep_after(sc, world.find("196").y), width=46, bank="#e3c784")
    sc.props_maker = lambda x, y, r: palm(x, y, r.between(0.8, 1.0), r.pick((1, -1)))
    pools(sc, ("180", "188", "199", "210", "216"), (150, 84), bank="#cfe08f", around=3)

    for name in ("184", "203"):
        sc.landmark(lambda x, y: pyramid(x, y, rnd.between(0.9, 1.1)), side_of(sc, name, 220), (190, 110), reach=220)
    for name in ("178", "193", "213"):
        cluster(sc, [(lambda x, y: tent(x, y, 1.0, rnd.pick(("#dc5744", "#468cbd", "#7459c4"))), (76, 66))] * 2
                + [(lambda x, y: camel(x, y, 1.0, rnd.pick((1, -1))), (70, 56))], side_of(sc, name))
    for name in ("207", "218"):
        cluster(sc, [(lambda x, y: dome_house(x, y, 1.0, rnd.pick(("#f0f4fa", "#a8dcf2", "#ffd65c"))), (70, 70))] * 3
                + [(lambda x, y: well(x, y, 1.0), (50, 60))], side_of(sc, name))

    def mix(_y):
        return [(lambda x, y, r: cactus(x, y, r.between(0.8, 1.2)), 4, 22),
                (lambda x, y, r: rock(x, y, r.between(0.6, 1.0), DESERT_ROCK), 3, 22),
                (lambda x, y, r: mesa(x, y, r.between(0.7, 1.0)), 1, 60),
                (lambda x, y, r: palm(x, y, r.between(0.8, 1.0), r.pick((1, -1))), 1, 30),
                (lambda x, y, r: camel(x, y, 0.9, r.pick((1, -1))), 0.3, 34)]
    sc.scatter(mix, step=50, density=waves_density(0.12, 0.6))

    def marks(_y):
        return [(lambda x, y, r: tuft(x, y, r.between(0.7, 1.0), "#c9a45a"), 2),
                (lambda x, y, r: (circle(x, y, r.between(2, 4), "#e2bf78"), (x - 5, y - 5, x + 5, y + 5)), 3)]
    sc.details(marks, 70)
    sc.road("#c48c52", "#fff1cc", "#d9a86a")
    return sc


# =============================================================================
# World 5: the snowy peaks
# =============================================================================

def world_5(world):
    sc = Scene(world, 505)
    h, rnd = sc.h, sc.rnd
    sc.ground([(0, "#eef6fb"), (h * 0.5, "#e6f1f8"), (h, "#f3f8fc")])
    sc.mottle(("#d7e7f2", "#ffffff", "#cfe1ee"), 16, opacity=0.6)
    ice = ("#f4fbff", "#bfe3f4", "#93c9e6")
    sc.river(steep_after(sc, world.find("236").y), width=46, colours=ice, bank="#c9dcea")
    pools(sc, ("224", "244"), (160, 86), ice, "#c9dcea")
    snow_rock = ("#ffffff", "#dfe8f0", "#b9c8d8", "#8fa3b8", "#6c7f95")
    for name in ("227", "233", "239", "247"):
        sc.landmark(lambda x, y: mountain(x, y, rnd.between(1.0, 1.3), snow_rock, CREAM, rnd.between(0.9, 1.2)),
                    side_of(sc, name, 220), (180, 160), reach=220)
    for name in ("222", "230", "242", "249"):
        cluster(sc, [(lambda x, y: cottage(x, y, 1.0, rnd.pick(("#b47d47", "#8c5a33", "#dc5744")),
                                           rnd.pick(("#468cbd", "#ae3b36")), rnd, snow=True), (80, 96))] * 2
                + [(lambda x, y: snowman(x, y, 1.0), (36, 56))], side_of(sc, name))

    def mix(_y):
        return [(lambda x, y, r: pine(x, y, r.between(0.9, 1.3), PINE, snow=True), 6, 28),
                (lambda x, y, r: rock(x, y, r.between(0.7, 1.0), snow_rock), 2, 22),
                (lambda x, y, r: snowman(x, y, 0.9), 0.4, 20),
                (lambda x, y, r: crystal(x, y, 0.9, ("#ffffff", "#cfe6f3", "#93c9e6")), 0.8, 18),
                (lambda x, y, r: mountain(x, y, r.between(0.5, 0.65), snow_rock, CREAM), 1, 50)]
    sc.scatter(mix, density=waves_density(0.2, 0.85))

    def marks(_y):
        return [(lambda x, y, r: (ellipse(x, y, r.between(8, 16), 3, "#cfe1ee"), (x - 16, y - 4, x + 16, y + 4)), 3),
                (lambda x, y, r: tuft(x, y, 0.8, "#9fb7cc"), 1)]
    sc.details(marks, 60)
    sc.road("#8fa8bf", "#d9e6f0", "#aebfd0")
    return sc


# =============================================================================
# World 6: the merchants' towns and markets
# =============================================================================

def world_6(world):
    sc = Scene(world, 606)
    h, rnd = sc.h, sc.rnd
    sc.ground([(0, "#a9d27d"), (h * 0.5, "#a1cd78"), (h, "#a8d17f")])
    sc.mottle(("#b9dc8d", "#93c56f", "#c4e29a"), 14)
    # fields between the towns
    for _ in range(26):
        fx, fy = rnd.between(60, 940), rnd.between(80, h - 80)
        w, hh = rnd.between(110, 190), rnd.between(60, 100)
        box = (fx - w / 2, fy - hh / 2, fx + w / 2, fy + hh / 2)
        if not sc.free(box, CLEAR + 4):
            continue
        colour, rows = rnd.pick((("#e9cf6a", "#d6b44c"), ("#b7d86a", "#98c150"), ("#f0b36a", "#d99650"),
                                 ("#d9a5c8", "#c487b3")))
        body = rect(box[0], box[1], w, hh, 12, colour, ol("#7aa556", 4))
        for k in range(1, int(hh / 13)):
            yy = box[1] + k * 13
            body += line("M%s %sH%s" % (n(box[0] + 8), n(yy), n(box[2] - 8)), rows, 3.5)
        sc.cv.add(PATCH, body, box)
        sc.taken.append(box)
    canal = ("#d6f0f9", "#86c9e6", "#5fb0dc")
    stone_bridge = lambda sc_, x, y, seg, length: wooden_bridge(sc_, x, y, seg, length, STONE)  # noqa: E731
    sc.river(steep_after(sc, world.find("262").y), width=44, wave=6, colours=canal, bank="#bfb6a4", bridge=stone_bridge)
    sc.river(steep_after(sc, world.find("288").y), width=44, wave=6, colours=canal, bank="#bfb6a4", bridge=stone_bridge)

    goods = ("#dc5744", "#ffd65c", "#8fd064", "#f0993a", "#c3adf5")
    for name in ("254", "266", "276", "283", "296"):
        cx, cy = side_of(sc, name, 200)
        spot = sc.find_spot((cx, cy), (220, 60), reach=120)
        if spot:
            plaza(sc, spot[0], spot[1] - 24, 120, 56)
        cluster(sc, [(lambda x, y: stall(x, y, 1.0, rnd.pick(("#dc5744", "#468cbd", "#f0ad2e", "#5aa844")), goods, rnd),
                      (80, 54))] * 2
                + [(lambda x, y: fountain(x, y, 1.0), (84, 66))]
                + [(lambda x, y: townhouse(x, y, rnd.between(0.9, 1.05), rnd.pick(WALLS + ("#f3c7a0", "#d7e8c8")),
                                           rnd.pick(ROOFS), rnd, rnd.between(0.8, 1.25)), (56, 96))] * 4,
                (cx, cy), spread=150)
    for name in ("257", "263", "272", "279", "289", "299"):
        sc.landmark(lambda x, y: town_row(x, y, 0.95, rnd, rnd.pick((3, 4, 4, 5))), side_of(sc, name, 200),
                    (220, 110), reach=200, pad=12)
    for name in ("258", "271", "292"):
        sc.landmark(lambda x, y: windmill(x, y, 1.0, rnd.between(0, 90)), side_of(sc, name, 190), (112, 130))

    def mix(_y):
        return [(lambda x, y, r: tree(x, y, r.between(0.8, 1.05), r.pick((LEAF, LEAF, LEAF_AUTUMN))), 3, 32),
                (lambda x, y, r: bush(x, y, 0.9, LEAF, r.pick((None, "#dc5744"))), 2, 22),
                (lambda x, y, r: cart(x, y, 0.9, r.pick(goods)), 0.6, 30),
                (lambda x, y, r: barrels(x, y, 0.9), 0.6, 24),
                (lambda x, y, r: haystack(x, y, 0.8), 0.5, 20),
                (lambda x, y, r: townhouse(x, y, 0.9, r.pick(WALLS), r.pick(ROOFS), r, r.between(0.8, 1.1)), 0.6, 30)]
    sc.scatter(mix, density=waves_density(0.12, 0.6))
    sc.details(meadow_details(sc, "#6faa4f", ("#fffdf4", "#f6b6a6", "#ffd65c")), 100)
    sc.road("#a99b86", "#ede4d4", "#c9bba4")
    return sc


# =============================================================================
# World 7: the islands, the voyage and the king's castle
# =============================================================================

def left_coast(sc, y, base=170, gap=140):
    near = [px for px, py in sc.path.samples if abs(py - y) < 160]
    reach = min(near) - gap if near else base
    return min(base, max(60, reach)) + 20 * math.sin(y / 140 + 1) + 10 * math.sin(y / 47)


def world_7(world):
    last = world.find("380")
    gate = (0, last.y + 150)
    sc = Scene(world, 707, gate)
    h, rnd = sc.h, sc.rnd
    s1, s2 = between(sc, "309", "310"), between(sc, "334", "335")
    sc.ground([(0, "#b7dd86"), (world.find("309").y, "#b2da84"), (world.find("335").y, "#a6d47e"),
               (world.find("360").y, "#a2d17c"), (h, "#acd887")])
    sc.mottle(("#c6e59a", "#98c974", "#d4eaa6"), 14)

    # the sea round the first island and across to the mainland
    out = [(-80, h + 80)]
    out += [(left_coast(sc, y), y) for y in range(int(h + 60), int(s1[1] + 120), -70)]
    out += [(s1[0] - 180, s1[1] + 40), s1, (s1[0] + 180, s1[1] + 40)]
    out += [(coast_x(sc, y, 830), y) for y in range(int(s1[1] + 120), int(h + 60), 70)]
    out += [(1080, h + 80), (1080, s2[1] + 140), (s2[0] + 190, s2[1] + 60), s2, (s2[0] - 190, s2[1] + 60),
            (-80, s2[1] + 140)]
    water = sea(sc, out)
    waves(sc, water, 60)
    sea_marks(sc, water)
    docks(sc, water)
    for lock in world.locks():
        if water(*sc.stop(lock.name)):
            toll_raft(sc, lock)

    def island_palm(x, y, r):
        return palm(x, y, r.between(0.75, 0.9), r.pick((1, -1)))
    sea_islands(sc, water, 12, (s2[1] + 100, s1[1] - 100), "#bfe08e", island_palm)

    box = sc.prop(kings_castle(*sc.pt(*gate), 1.0))
    sc.taken.append(box)
    pennants(sc, ("378", "379", "380"), ("#468cbd", "#ffd65c"))
    for name in ("371", "374", "377"):
        spot = sc.find_spot(side_of(sc, name, 190), (210, 140), reach=160)
        if spot:
            garden(sc, spot[0], spot[1] - 70, 200, 130)
    for name in ("303", "307"):
        sc.landmark(lambda x, y: hut_on_stilts(x, y, 1.0, rnd.pick(("#f0ad2e", "#dc5744", "#5aa844"))),
                    side_of(sc, name, 190), (64, 80))

    def house(x, y):
        return cottage(x, y, rnd.between(0.9, 1.05), rnd.pick(WALLS), rnd.pick(ROOFS[:4]), rnd)
    for name in ("340", "350", "362"):
        cluster(sc, [(house, (80, 96))] * 3 + [(lambda x, y: well(x, y, 1.0), (50, 60))], side_of(sc, name))
    for name in ("345", "357"):
        sc.landmark(lambda x, y: windmill(x, y, 1.0, rnd.between(0, 90)), side_of(sc, name, 190), (112, 130))
    sc.props_maker = lambda x, y, r: tree(x, y, 0.8, LEAF_BLOSSOM)
    pools(sc, ("338", "366"), (140, 80), around=2)

    y_main = world.find("335").y
    y_garden = world.find("370").y

    def mix(y):
        yw = h - y
        if water(HALF_W, y, 0) and water(HALF_W - 300, y, 0) and water(HALF_W + 300, y, 0):
            return []
        if yw < y_main:
            return [(lambda x, y, r: palm(x, y, r.between(0.8, 1.05), r.pick((1, -1))), 5, 30),
                    (lambda x, y, r: bush(x, y, 0.9, LEAF, r.pick(("#f296b7", "#ffd65c", None))), 3, 22),
                    (lambda x, y, r: rock(x, y, r.between(0.6, 0.9)), 1, 20)]
        if yw < y_garden:
            return [(lambda x, y, r: tree(x, y, r.between(0.8, 1.05), r.pick((LEAF, LEAF_BLOSSOM, LEAF))), 4, 32),
                    (lambda x, y, r: bush(x, y, 0.9, LEAF, r.pick((None, "#dc5744"))), 2, 22),
                    (lambda x, y, r: sheep(x, y, 1.0, r.pick((1, -1))), 0.6, 20),
                    (lambda x, y, r: haystack(x, y, 0.8), 0.4, 20)]
        return [(lambda x, y, r: hedge(x, y, r.between(0.9, 1.1)), 2, 32),
                (lambda x, y, r: tree(x, y, r.between(0.85, 1.0), r.pick((LEAF_BLOSSOM, LEAF))), 3, 32),
                (lambda x, y, r: bush(x, y, 0.9, LEAF, r.pick(("#f296b7", "#ffd65c"))), 2, 22)]
    sc.scatter(mix, density=waves_density(0.15, 0.7))
    sea_life(sc)
    sc.details(meadow_details(sc, "#6faa4f", ("#fffdf4", "#f296b7", "#ffd65c", "#f58e70")), 110)
    sc.road("#d4b27a", "#f6e8c0", "#c9a56a", sea_route=("#d2f1fa", "#fffdf4"))
    return sc


# =============================================================================
# Files
# =============================================================================

WORLD_MAKERS = {1: world_1, 2: world_2, 3: world_3, 4: world_4, 5: world_5, 6: world_6, 7: world_7}


def backdrop(sc):
    """What shows past a world's ends on tall screens: its ground colours,
    the top's above and the bottom's below."""
    bands = sorted(sc.bands)
    top, bottom = bands[-1][1], bands[0][1]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1800" viewBox="0 0 1000 1800">'
            '<defs><linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0.3" stop-color="%s"/>'
            '<stop offset="0.7" stop-color="%s"/></linearGradient></defs>'
            '<rect width="1000" height="1800" fill="url(#b)"/></svg>\n' % (top, bottom))


def files():
    for number, world in sorted(parse_layout().items()):
        sc = WORLD_MAKERS[number](world)
        for i, text in enumerate(sc.cv.tiles()):
            yield "World-%d/Tile-%d" % (number, i), text
        yield "World-%d/Backdrop" % number, backdrop(sc)


def main(argv):
    return write_art(files(), argv, "Worldmap")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
