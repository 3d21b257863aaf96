#!/usr/bin/env python3
"""Writes the UI art kit (resources/Art/UI/*.svg); see docs/art-ui.md.

Usage: tools/art/make_ui_art.py [OUT_DIR]
"""
import math
import os
import sys

INK = "#4a2b3a"  # plum ink: every outline
LINE = 4         # outline width in design units
# Material ramps: hi (gloss), light (top of a face), mid (bottom of a face),
# dark (lip / detail lines), deep (shadowed wood, troughs).
RAMP = {
    "green": ("#c2ea96", "#8fd064", "#5aa844", "#3d8237", "#2c602b"),
    "gold":  ("#fff3b8", "#ffd65c", "#f0ad2e", "#c9861c", "#96601a"),
    "blue":  ("#e0f4fc", "#a8dcf2", "#6bb8e0", "#468cbd", "#346a94"),
    "red":   ("#ffd0bc", "#f58e70", "#dc5744", "#ae3b36", "#7e2d2e"),
    "grey":  ("#f2efe9", "#d3cdc4", "#aba49a", "#878076", "#66605a"),
    "wood":  ("#e0ad74", "#b47d47", "#8c5a33", "#6b4127", "#4e2f1d"),
    "cream": ("#fffdf4", "#fdf3d8", "#f4e1b5", "#e2c891", "#c4a06a"),
}
GLOSS = "#fffdf4"
SHADE = INK  # soft shadows are ink at low opacity


def n(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def lg(gid, *stops, x2=0, y2=1, x1=0, y1=0):
    """Linear gradient (object bounding box); stops are (offset, colour[, opacity])."""
    out = [f'<linearGradient id="{gid}" x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}">']
    for s in stops:
        op = f' stop-opacity="{n(s[2])}"' if len(s) > 2 else ""
        out.append(f'<stop offset="{n(s[0])}" stop-color="{s[1]}"{op}/>')
    return "".join(out) + "</linearGradient>"


def face(gid, ramp, diagonal=False):
    r = RAMP[ramp]
    if diagonal:  # icons: light from the top left
        return lg(gid, (0, r[1]), (1, r[2]), x1=0.25, x2=0.75)
    return lg(gid, (0, r[1]), (1, r[2]))


def rect(x, y, w, h, r, fill, extra=""):
    return (f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}" rx="{n(r)}" '
            f'fill="{fill}"{extra}/>')


def path(d, fill="none", extra=""):
    return f'<path d="{d}" fill="{fill}"{extra}/>'


INKED = f' stroke="{INK}" stroke-width="{LINE}"'


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}" stroke-linejoin="round" stroke-linecap="round">'
            f"{d}{body}</svg>\n")


def bold(d, fill, grow=4):
    """A shape with corners rounded by `grow` and a LINE-wide ink outline."""
    return (path(d, INK, f' stroke="{INK}" stroke-width="{n(2 * grow + 2 * LINE)}"')
            + path(d, fill, f' stroke="{fill}" stroke-width="{n(2 * grow)}"'))


def poly(points):
    return "M" + "L".join(f"{n(x)} {n(y)}" for x, y in points) + "Z"


# ---------------------------------------------------------------- widgets

def button(ramp, w=220, h=96, r=28, lip=10):
    """Pressable bar: face (light top) over a darker lip, gloss band on top."""
    c = RAMP[ramp]
    body = (rect(2, 2, w - 4, h - 4, r, c[3], INKED)
            + rect(4, 4, w - 8, h - 8 - lip, r - 2, "url(#f)")
            + rect(16, 10, w - 32, 16, 8, c[0], ' opacity=".7"')
            + f'<circle cx="22" cy="18" r="4" fill="{GLOSS}" opacity=".8"/>')
    return svg(w, h, body, face("f", ramp))


def round_button(ramp, size=104, lip=9):
    c = RAMP[ramp]
    m = size / 2
    rf = m - 4 - lip / 2
    body = (f'<circle cx="{n(m)}" cy="{n(m)}" r="{n(m - 2)}" fill="{c[3]}"{INKED}/>'
            f'<circle cx="{n(m)}" cy="{n(m - lip / 2)}" r="{n(rf)}" fill="url(#f)"/>'
            f'<ellipse cx="{n(m)}" cy="{n(m * 0.5)}" rx="{n(rf * 0.6)}" ry="{n(rf * 0.24)}" '
            f'fill="{c[0]}" opacity=".7"/>'
            f'<circle cx="{n(m * 0.42)}" cy="{n(m * 0.52)}" r="4" fill="{GLOSS}" opacity=".8"/>')
    return svg(size, size, body, face("f", ramp)), rf, m - lip / 2


def close_button():
    doc, _, cy = round_button("red", 88, 8)
    a, b = 7, 19  # half arm width, half arm length
    cross = poly([(-a, -b), (a, -b), (a, -a), (b, -a), (b, a), (a, a), (a, b), (-a, b),
                  (-a, a), (-b, a), (-b, -a), (-a, -a)])
    g = (f'<g transform="translate(44 {n(cy)}) rotate(45)">'
         + bold(cross, "url(#c)", 2) + "</g>")
    defs = lg("c", (0, RAMP["cream"][0]), (1, RAMP["cream"][2]))
    return doc.replace("</defs>", defs + "</defs>").replace("</svg>", g + "</svg>")


def panel_parchment():
    w = RAMP["wood"]
    p = RAMP["cream"]
    g = RAMP["gold"]
    studs = "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="url(#s)" stroke="{INK}" stroke-width="2"/>'
                    for x in (15, 185) for y in (15, 185))
    body = (rect(2, 2, 196, 196, 26, "url(#w)", INKED)
            + rect(7, 7, 186, 186, 21, "none", ' stroke="url(#h)" stroke-width="3"')
            + rect(20, 20, 160, 160, 12, p[3])
            + rect(25, 25, 155, 155, 9, "url(#p)")
            + rect(20, 20, 160, 160, 12, "none", INKED)
            + studs)
    defs = (lg("w", (0, w[1]), (1, w[3]))
            + lg("h", (0, w[0], 1), (0.5, w[0], 0.15), (1, w[0], 0))
            + lg("s", (0, g[0]), (1, g[3]), x1=0.2, x2=0.8)
            + lg("p", (0, p[1]), (1, p[2])))
    return svg(200, 200, body, defs)


def panel_wood():
    w = RAMP["wood"]
    grain = "".join(path(f"M{x0} {y}H{x1}", extra=f' stroke="{col}" stroke-width="3" opacity="{op}"')
                    for x0, x1, y, col, op in ((24, 136, 15, w[1], ".7"), (30, 130, 24, w[3], ".7"),
                                               (20, 134, 72, w[3], ".8"), (29, 140, 78, w[1], ".45")))
    nails = "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="{w[0]}" stroke="{w[4]}" stroke-width="2"/>'
                    for x in (14, 146) for y in (14, 76))
    body = (rect(2, 2, 156, 92, 16, w[4], INKED)
            + rect(4, 4, 152, 80, 14, "url(#f)")
            + grain
            + rect(12, 7, 136, 3, 1.5, w[0], ' opacity=".6"')
            + nails)
    return svg(160, 96, body, lg("f", (0, w[2]), (1, w[3])))


def inset(w, h, r, light, shadow, dx=5, dy=5):
    """Recessed field: light face pushed down-right, so the rim shades its top left."""
    return (rect(2, 2, w - 4, h - 4, r, shadow)
            + rect(2 + dx, 2 + dy, w - 4 - dx - 2, h - 4 - dy - 2, r - 3, light)
            + rect(2, 2, w - 4, h - 4, r, "none", INKED))


def panel_inset():
    p = RAMP["cream"]
    return svg(120, 120, inset(120, 120, 16, p[0], p[3]))


def input_field():
    p = RAMP["cream"]
    return svg(300, 72, inset(300, 72, 16, p[0], p[3]))


def toggle_box():
    p = RAMP["cream"]
    return svg(64, 64, inset(64, 64, 14, p[0], p[3]))


def toggle_check():
    d = "M15 33L27 45L50 17"
    g = RAMP["green"]
    body = (path(d, extra=f' stroke="{INK}" stroke-width="20"')
            + path(d, extra=f' stroke="url(#f)" stroke-width="12"')
            + path("M17 31L26 40", extra=f' stroke="{g[0]}" stroke-width="3" opacity=".8"'))
    return svg(64, 64, body, lg("f", (0, g[1]), (1, g[3]), x2=1, y2=1))


def switch_track(ramp):
    c = RAMP[ramp]
    body = (rect(2, 2, 116, 56, 28, c[4])
            + rect(5, 7, 111, 49, 24.5, "url(#f)")
            + rect(2, 2, 116, 56, 28, "none", INKED))
    return svg(120, 60, body, lg("f", (0, c[3]), (1, c[2])))


def switch_knob():
    p = RAMP["cream"]
    body = (f'<circle cx="28" cy="28" r="26" fill="{p[3]}"{INKED}/>'
            '<circle cx="28" cy="25.5" r="21.5" fill="url(#f)"/>'
            f'<ellipse cx="25" cy="15" rx="11" ry="5" fill="{GLOSS}" opacity=".9"/>')
    return svg(56, 56, body, lg("f", (0, p[0]), (1, p[2])))


def bar_back():
    w = RAMP["wood"]
    body = (rect(2, 2, 296, 36, 18, w[4])
            + rect(4, 7, 294, 29, 14.5, w[3])
            + rect(12, 31, 276, 3, 1.5, w[2], ' opacity=".9"')
            + rect(2, 2, 296, 36, 18, "none", INKED))
    return svg(300, 40, body)


def bar_fill(ramp):
    """Straight band in the trough's interior: cut anywhere, its left piece reads whole."""
    c = RAMP[ramp]
    body = (rect(6, 6, 288, 28, 14, "url(#f)")
            + rect(14, 10, 272, 6, 3, GLOSS, ' opacity=".6"'))
    return svg(300, 40, body, lg("f", (0, c[1]), (0.68, c[2]), (0.74, c[3]), (1, c[3])))


def list_row():
    p = RAMP["cream"]
    body = (rect(2, 2, 556, 92, 18, p[3], INKED)
            + rect(4, 4, 552, 82, 16, "url(#f)")
            + rect(16, 9, 528, 4, 2, GLOSS, ' opacity=".9"'))
    return svg(560, 96, body, lg("f", (0, p[0]), (1, p[1])))


def scroll_thumb():
    w = RAMP["wood"]
    body = rect(2, 2, 12, 76, 6, "url(#f)", INKED)
    return svg(16, 80, body, lg("f", (0, w[0]), (0.45, w[1]), (1, w[3]), x2=1, y2=0))


def ribbon():
    g = RAMP["green"]
    tail_l = poly([(4, 30), (58, 30), (58, 100), (4, 100), (22, 65)])
    fold_l = poly([(38, 80), (58, 80), (58, 100)])
    body = (path(tail_l, "url(#t)", INKED)
            + path(fold_l, g[4], INKED)
            + f'<g transform="matrix(-1 0 0 1 480 0)">{path(tail_l, "url(#t)", INKED)}'
            f'{path(fold_l, g[4], INKED)}</g>'
            + rect(38, 8, 404, 72, 10, "url(#f)", INKED)
            + rect(40, 66, 400, 12, 8, g[3], ' opacity=".6"')
            + rect(52, 14, 376, 10, 5, g[0], ' opacity=".5"')
            + path("M50 31H430", extra=f' stroke="{g[0]}" stroke-width="3" opacity=".55"')
            + path("M50 60H430", extra=f' stroke="{g[4]}" stroke-width="3" opacity=".45"'))
    defs = lg("f", (0, g[1]), (1, g[2])) + lg("t", (0, g[3]), (1, g[4]))
    return svg(480, 110, body, defs)


def shadow_soft():
    body = '<ellipse cx="64" cy="24" rx="63" ry="23" fill="url(#s)"/>'
    defs = (f'<radialGradient id="s"><stop offset="0" stop-color="{SHADE}" stop-opacity=".5"/>'
            f'<stop offset=".55" stop-color="{SHADE}" stop-opacity=".28"/>'
            f'<stop offset="1" stop-color="{SHADE}" stop-opacity="0"/></radialGradient>')
    return svg(128, 48, body, defs)


# ------------------------------------------------------------------ icons

def icon(body, defs):
    return svg(96, 96, body, defs)


def gloss_dot(x, y, rx, ry, rot=-35, op=".75"):
    return (f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry)}" fill="{GLOSS}" '
            f'opacity="{op}" transform="rotate({rot} {n(x)} {n(y)})"/>')


def icon_heart():
    d = ("M48 84C30 71 10 56 10 35C10 22 20 13 31 13C39 13 45 18 48 25"
         "C51 18 57 13 65 13C76 13 86 22 86 35C86 56 66 71 48 84Z")
    return icon(path(d, "url(#f)", INKED) + gloss_dot(28, 31, 9, 5.5),
                face("f", "red", True))


def icon_gold():
    g = RAMP["gold"]
    spark = "M48 29Q50 43 63 45Q50 47 48 61Q46 47 33 45Q46 43 48 29Z"
    body = (f'<circle cx="48" cy="48" r="42" fill="{g[4]}"{INKED}/>'
            '<circle cx="48" cy="44.5" r="36.5" fill="url(#f)"/>'
            f'<circle cx="48" cy="44.5" r="27" fill="none" stroke="{g[3]}" stroke-width="4"/>'
            + path(spark, g[3])
            + gloss_dot(30, 24, 8, 4.5))
    return icon(body, face("f", "gold", True))


def star_points(cx, cy, ro, ri, k=5):
    return [(cx + (ro if i % 2 == 0 else ri) * math.cos(math.radians(-90 + i * 180 / k)),
             cy + (ro if i % 2 == 0 else ri) * math.sin(math.radians(-90 + i * 180 / k)))
            for i in range(2 * k)]


def icon_star():
    d = poly(star_points(48, 52, 38, 17))
    return icon(bold(d, "url(#f)", 3) + gloss_dot(38, 36, 7, 4),
                face("f", "gold", True))


def icon_settings():
    cx = cy = 48
    ro, rr, teeth = 41, 31, 8
    pts = []
    for i in range(teeth):
        a = -90 + i * 360 / teeth
        for da, r in ((-14, rr), (-9, ro), (9, ro), (14, rr)):
            t = math.radians(a + da)
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    g = RAMP["grey"]
    hole = "M61 48A13 13 0 1 0 35 48A13 13 0 1 0 61 48Z"
    body = (path(poly(pts) + hole, "url(#f)", INKED + ' fill-rule="evenodd"')
            + f'<circle cx="48" cy="48" r="21" fill="none" stroke="{g[3]}" stroke-width="4"/>'
            + gloss_dot(30, 26, 7, 4))
    return icon(body, face("f", "grey", True))


def cream_defs():
    c = RAMP["cream"]
    return lg("f", (0, c[0]), (1, c[2]), x1=0.25, x2=0.75)


def icon_music():
    head1 = "M20 72A11 8.5 -25 1 0 42 64A11 8.5 -25 1 0 20 72Z"
    head2 = "M54 64A11 8.5 -25 1 0 76 56A11 8.5 -25 1 0 54 64Z"
    stems = "M36 66V22L74 12V58"
    beam = "M36 22L74 12V26L36 36Z"
    outline = "".join(path(d, INK, f' stroke="{INK}" stroke-width="{2 * LINE}"') for d in (head1, head2, beam))
    body = (outline + path(stems, extra=f' stroke="{INK}" stroke-width="14"')
            + path(stems, extra=' stroke="url(#f)" stroke-width="6"')
            + "".join(path(d, "url(#f)") for d in (head1, head2, beam))
            + gloss_dot(26, 64, 4, 2.5, -25, ".9"))
    return icon(body, cream_defs())


def icon_sound():
    box = poly([(12, 36), (28, 36), (50, 18), (50, 78), (28, 60), (12, 60)])
    waves = "M60 36A16 16 0 0 1 60 60M70 24A30 30 0 0 1 70 72"
    body = (bold(box, "url(#f)", 2)
            + path(waves, extra=f' stroke="{INK}" stroke-width="15"')
            + path(waves, extra=' stroke="url(#f)" stroke-width="7"')
            + gloss_dot(20, 42, 4, 2.5, 0, ".9"))
    return icon(body, cream_defs())


def icon_language():
    b = RAMP["blue"]
    g = RAMP["green"]
    land = ("M30 22C38 18 46 22 44 30C42 36 34 34 32 42C30 48 22 46 20 38C19 32 24 25 30 22Z"
            "M58 46C66 42 76 46 74 56C72 64 64 72 58 66C54 62 60 58 56 54C54 50 55 48 58 46Z")
    lines = ("M48 8V88M8 48H88M48 8C30 20 30 76 48 88M48 8C66 20 66 76 48 88"
             "M16 28C36 34 60 34 80 28M16 68C36 62 60 62 80 68")
    body = (f'<circle cx="48" cy="48" r="40" fill="url(#f)"/>'
            + path(land, g[2], ' opacity=".9"')
            + path(lines, extra=f' stroke="{b[4]}" stroke-width="3" opacity=".7"')
            + f'<circle cx="48" cy="48" r="40" fill="none"{INKED}/>'
            + gloss_dot(28, 24, 8, 4.5))
    return icon(body, face("f", "blue", True))


def icon_lock():
    s = RAMP["grey"]
    shackle = "M30 46V32A18 18 0 0 1 66 32V46"
    hole = "M48 52A7 7 0 0 1 52 65L54 74H42L44 65A7 7 0 0 1 48 52Z"
    body = (path(shackle, extra=f' stroke="{INK}" stroke-width="20"')
            + path(shackle, extra=f' stroke="url(#s)" stroke-width="12"')
            + path("M34 30A14 14 0 0 1 44 18", extra=f' stroke="{s[0]}" stroke-width="3"')
            + rect(16, 40, 64, 48, 12, "url(#f)", INKED)
            + rect(22, 45, 52, 5, 2.5, GLOSS, ' opacity=".55"')
            + path(hole, INK))
    defs = face("f", "gold", True) + lg("s", (0, s[1]), (1, s[3]), x2=1, y2=0)
    return icon(body, defs)


def icon_play():
    d = poly([(32, 20), (76, 48), (32, 76)])
    return icon(bold(d, "url(#f)", 6) + gloss_dot(34, 30, 4.5, 3, 35, ".95"), cream_defs())


def icon_pause():
    bars = poly([(26, 20), (40, 20), (40, 76), (26, 76)]) + poly([(56, 20), (70, 20), (70, 76), (56, 76)])
    return icon(bold(bars, "url(#f)", 5) + gloss_dot(30, 28, 4, 2.5, 0, ".95"), cream_defs())


def icon_plus():
    a, b = 12, 36
    d = poly([(-a, -b), (a, -b), (a, -a), (b, -a), (b, a), (a, a), (a, b), (-a, b),
              (-a, a), (-b, a), (-b, -a), (-a, -a)])
    return icon(f'<g transform="translate(48 48)">{bold(d, "url(#f)", 3)}</g>'
                + gloss_dot(40, 18, 4, 2.5, 0, ".8"), face("f", "green", True))


def icon_gift():
    g = RAMP["gold"]
    r = RAMP["red"]
    bow = ("M48 31C38 8 16 8 18 22C19 30 36 31 48 31Z"
           "M48 31C58 8 80 8 78 22C77 30 60 31 48 31Z")
    body = (path(bow, "url(#g)", INKED)
            + rect(16, 46, 64, 40, 5, "url(#f)", INKED)
            + rect(18, 48, 60, 6, 2, r[3], ' opacity=".6"')
            + rect(10, 30, 76, 18, 6, "url(#f)", INKED)
            + rect(40, 30, 16, 56, 0, "url(#g)", f' stroke="{INK}" stroke-width="3"')
            + rect(15, 34, 22, 4, 2, GLOSS, ' opacity=".6"'))
    defs = face("f", "red", True) + lg("g", (0, g[1]), (1, g[3]), x2=1, y2=0)
    return icon(body, defs)


def icon_quest():
    c = RAMP["cream"]
    r = RAMP["red"]
    body = (rect(20, 18, 56, 62, 4, "url(#p)", INKED)
            + path("M32 36H64M32 48H64M32 60H52", extra=f' stroke="{c[3]}" stroke-width="4"')
            + rect(12, 10, 72, 16, 8, "url(#w)", INKED)
            + rect(12, 72, 72, 16, 8, "url(#w)", INKED)
            + rect(20, 13, 40, 4, 2, GLOSS, ' opacity=".5"')
            + rect(20, 75, 40, 4, 2, GLOSS, ' opacity=".5"')
            + f'<circle cx="64" cy="62" r="9" fill="{r[2]}" stroke="{INK}" stroke-width="3"/>'
            + f'<circle cx="62" cy="60" r="3" fill="{r[0]}" opacity=".8"/>')
    w = RAMP["wood"]
    defs = (lg("p", (0, c[0]), (1, c[2]), x1=0.25, x2=0.75)
            + lg("w", (0, w[0]), (1, w[3])))
    return icon(body, defs)


def icon_shop():
    g = RAMP["gold"]
    w = RAMP["wood"]
    bag = poly([(20, 36), (76, 36), (80, 84), (16, 84)])
    handle = "M32 46V32A16 16 0 0 1 64 32V46"
    body = (path(handle, extra=f' stroke="{INK}" stroke-width="14"')
            + path(handle, extra=f' stroke="{w[2]}" stroke-width="6"')
            + bold(bag, "url(#f)", 3)
            + rect(18, 34, 60, 10, 2, RAMP["blue"][3], ' opacity=".55"')
            + f'<circle cx="48" cy="64" r="13" fill="url(#g)" stroke="{INK}" stroke-width="3"/>'
            + f'<circle cx="48" cy="64" r="7" fill="none" stroke="{g[3]}" stroke-width="3"/>'
            + path("M24 50L22 74", extra=f' stroke="{GLOSS}" stroke-width="4" opacity=".6"'))
    defs = face("f", "blue", True) + face("g", "gold", True)
    return icon(body, defs)


# ------------------------------------------------------------- background

def background_meadow():
    W, H = 720, 1280

    def hill(y0, pts, fill, extra=""):
        """Closed hill layer: smooth curve through pts (x, y), down to the bottom."""
        d = f"M0 {H}V{y0}"
        px, py = 0, y0
        for x, y in pts:
            mx = (px + x) / 2
            d += f"C{n(mx)} {n(py)} {n(mx)} {n(y)} {n(x)} {n(y)}"
            px, py = x, y
        return path(d + f"V{H}Z", fill, extra)

    def tree(x, y, s, dark, light):
        r = 26 * s
        return (rect(x - 4 * s, y - 6 * s, 8 * s, 30 * s, 3 * s, "#7a5236")
                + f'<circle cx="{n(x)}" cy="{n(y - r)}" r="{n(r)}" fill="{dark}"/>'
                + f'<circle cx="{n(x - r * .3)}" cy="{n(y - r * 1.3)}" r="{n(r * .55)}" fill="{light}" opacity=".7"/>')

    def pine(x, y, s, dark, light):
        d = poly([(x, y - 84 * s), (x + 24 * s, y - 10 * s), (x - 24 * s, y - 10 * s)])
        return (rect(x - 4 * s, y - 14 * s, 8 * s, 20 * s, 3 * s, "#7a5236")
                + path(d, dark, f' stroke="{dark}" stroke-width="{n(8 * s)}"')
                + path(poly([(x, y - 80 * s), (x - 5 * s, y - 30 * s), (x - 20 * s, y - 14 * s)]),
                       light, ' opacity=".55"'))

    def cloud(x, y, s):
        """Flat-bottomed cloud of three puffs."""
        d = f"M{n(x - 70 * s)} {n(y)}"
        for r, ex, ey in ((26, -34, -26), (36, 28, -30), (28, 72, 0)):
            d += f"A{n(r * s)} {n(r * s)} 0 0 1 {n(x + ex * s)} {n(y + ey * s)}"
        return path(d + "Z", "#fffaf0", ' opacity=".85"')

    castle = ("M470 640V560H482V548H490V560H500V548H508V560H516V520L530 492L544 520V560H556"
              "V500L574 462L592 500V560H604V520L618 492L632 520V560H642V548H650V560H658V548H666V560"
              "H676V640Z")
    flag = "M574 462V440L590 446L574 452"
    road = ("M262 872C300 874 330 900 300 930C262 968 300 1000 380 1030"
            "C460 1060 520 1100 470 1160L440 1200H520L540 1160C600 1090 520 1040 420 1012"
            "C330 986 300 960 318 930C336 900 300 876 262 872Z")
    road_near = "M440 1196L396 1280H546L522 1196Z"
    body = (rect(0, 0, W, H, 0, "url(#sky)")
            + '<circle cx="150" cy="200" r="330" fill="url(#sun)"/>'
            + '<circle cx="150" cy="200" r="62" fill="#fff6d2" opacity=".9"/>'
            + cloud(520, 230, 1.1) + cloud(250, 420, 0.8) + cloud(640, 400, 0.6)
            + hill(600, [(160, 585), (330, 610), (520, 575), (720, 600)], "#c9e2cf")
            + '<g transform="matrix(.7 0 0 .7 172 190)">'
            + path(castle, "#b4c2da")
            + path(flag, "#eaa39c", ' stroke="#b4c2da" stroke-width="3"')
            + '<path d="M548 560V540A8 8 0 0 1 564 540V560Z" fill="#9dabc7"/></g>'
            + hill(680, [(180, 610), (400, 660), (560, 620), (720, 650)], "#b6dba0")
            + pine(110, 640, 0.55, "#8fc47e", "#c6e6b2") + pine(150, 650, 0.45, "#8fc47e", "#c6e6b2")
            + hill(780, [(200, 720), (420, 790), (620, 730), (720, 750)], "#9acd80")
            + tree(600, 742, 0.9, "#6fae5a", "#a8d98a") + tree(650, 752, 0.7, "#6fae5a", "#a8d98a")
            + pine(60, 760, 0.8, "#5f9e4f", "#9ccf82")
            + hill(930, [(240, 860), (500, 930), (720, 880)], "#80bf67")
            + tree(420, 912, 1.1, "#559a47", "#8fc874") + pine(470, 918, 0.9, "#4d8f42", "#8fc874")
            + hill(1120, [(280, 1040), (560, 1100), (720, 1060)], "#6aaf55")
            + tree(90, 1086, 1.4, "#4b8d40", "#84c06a") + pine(160, 1092, 1.1, "#437f3a", "#84c06a")
            + path(road, "#eadbb0", ' opacity=".75"')
            + hill(1220, [(360, 1190), (720, 1230)], "#5a9d4a")
            + path(road_near, "#eadbb0", ' opacity=".75"')
            + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="{c}" opacity=".85"/>'
                      for x, y, c in ((300, 1150, "#fff3c4"), (326, 1164, "#f6b6a6"),
                                      (540, 1130, "#fff3c4"), (560, 1146, "#fff3c4"),
                                      (640, 1250, "#f6b6a6"), (200, 1240, "#fff3c4"),
                                      (470, 1010, "#f6b6a6"), (110, 960, "#fff3c4"))))
    defs = (lg("sky", (0, "#93cdea"), (0.3, "#bfe2f1"), (0.5, "#fbf0d4"), (1, "#fbf0d4"))
            + '<radialGradient id="sun"><stop offset="0" stop-color="#fff8e4" stop-opacity=".9"/>'
            '<stop offset=".6" stop-color="#fff8ec" stop-opacity=".35"/>'
            '<stop offset="1" stop-color="#fff8ec" stop-opacity="0"/></radialGradient>')
    return svg(W, H, body, defs)


# ------------------------------------------------------------------ files

def files():
    yield "Panel_Parchment", panel_parchment()
    yield "Panel_Wood", panel_wood()
    yield "Panel_Inset", panel_inset()
    yield "Ribbon", ribbon()
    for ramp in ("green", "gold", "blue", "red", "grey"):
        yield "Button_" + ramp.capitalize(), button(ramp)
    yield "Button_Round_Green", round_button("green")[0]
    yield "Button_Round_Wood", round_button("wood")[0]
    yield "Button_Close", close_button()
    yield "Toggle_Box", toggle_box()
    yield "Toggle_Check", toggle_check()
    yield "Switch_Track_On", switch_track("green")
    yield "Switch_Track_Off", switch_track("grey")
    yield "Switch_Knob", switch_knob()
    yield "Bar_Back", bar_back()
    yield "Bar_Fill_Green", bar_fill("green")
    yield "Bar_Fill_Gold", bar_fill("gold")
    yield "Input_Field", input_field()
    yield "List_Row", list_row()
    yield "Scroll_Thumb", scroll_thumb()
    for name, fn in (("Heart", icon_heart), ("Gold", icon_gold), ("Star", icon_star),
                     ("Settings", icon_settings), ("Music", icon_music), ("Sound", icon_sound),
                     ("Language", icon_language), ("Lock", icon_lock), ("Play", icon_play), ("Pause", icon_pause),
                     ("Plus", icon_plus), ("Gift", icon_gift), ("Quest", icon_quest),
                     ("Shop", icon_shop)):
        yield "Icon_" + name, fn()
    yield "Background_Meadow", background_meadow()
    yield "Shadow_Soft", shadow_soft()


def write_art(files, argv, subdir=""):
    """Writes each (name, svg text) under resources/Art (or the folder given
    as the first argument) plus `subdir`; with --check writes nothing and
    reports the files that are missing or differ. Returns the exit status."""
    check = "--check" in argv
    rest = [a for a in argv if a != "--check"]
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.join(rest[0] if rest else os.path.join(here, "..", "..", "resources", "Art"), subdir)
    stale = []
    for name, text in files:
        out = os.path.join(root, name + ".svg")
        old = None
        if os.path.exists(out):
            with open(out, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(out)
            continue
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    for out in stale:
        print("not current: " + out)
    return 1 if stale else 0


def main():
    return write_art(files(), sys.argv[1:], "UI")


if __name__ == "__main__":
    sys.exit(main())
