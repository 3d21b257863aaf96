#!/usr/bin/env python3
"""Writes the foes: monsters, the summoned fellow, obstacles, mid-bosses and
the boss (resources/Art/Monster, Obstacle and Boss); see docs/art/foes.md.

Usage: tools/art/make_foe_art.py [OUT_ROOT]   (default: resources/Art)
"""
import math
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the tree clean of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import write_art, GLOSS, INK, RAMP as UI_RAMP, lg, n, svg  # noqa: E402

# The UI ramps plus the foes' own (Gloss, Light, Mid, Dark, Deep).
RAMP = dict(UI_RAMP, **{
    "violet": ("#e8dffa", "#b9a2ea", "#8d6fd0", "#6a50aa", "#4c3a80"),
    "teal":   ("#c8f2ea", "#72d2c2", "#36a89e", "#24807c", "#19605e"),
    "mist":   ("#fffdf4", "#f3f1fb", "#d7d7f0", "#aeb0dc", "#8589c0"),
    "dusk":   ("#e6e9f2", "#b0b9d2", "#8590b2", "#636d92", "#485070"),
    "imp":    ("#ffd2e2", "#f384ae", "#d94d8a", "#a9326a", "#7a2350"),
    "clay":   ("#ffd6b8", "#eb9a6a", "#c9703f", "#a0532e", "#763b22"),
    "iron":   ("#d5d8e2", "#9a9fb2", "#70758a", "#53576b", "#3b3e4f"),
    "pumpkin": ("#ffe2b0", "#ffb35e", "#f08a2c", "#c4661c", "#8f4a18"),
    "peach":  ("#fff2e6", "#ffdcc4", "#f6bd9c", "#dc9472", "#b06d52"),
})
OUTLINE = 3       # outline width: 3 on one-cell pieces, 4 on the boss art (see outline())
CX, FLOOR = 37, 66
GRADS = {}        # gradient id -> definition, collected per file by doc()


# ------------------------------------------------------------ primitives

def grad(ramp, a=1, b=2):
    """Face gradient of a ramp: tone a at the top left, tone b at the bottom right."""
    gid = f"{ramp}{a}{b}"
    r = RAMP[ramp]
    GRADS[gid] = lg(gid, (0, r[a]), (1, r[b]), x1=.25, x2=.75)
    return f"url(#{gid})"


GRADS["sh"] = (f'<radialGradient id="sh"><stop offset="0" stop-color="{INK}" stop-opacity=".3"/>'
               f'<stop offset=".6" stop-color="{INK}" stop-opacity=".18"/>'
               f'<stop offset="1" stop-color="{INK}" stop-opacity="0"/></radialGradient>')


def doc(w, h, body):
    ids = sorted(set(re.findall(r"url\(#(\w+)\)", body)))
    return svg(w, h, body, "".join(GRADS[i] for i in ids))


def ink(w):
    """Ink stroke attributes; w None is the current outline, 0 none."""
    w = OUTLINE if w is None else w
    return f' stroke="{INK}" stroke-width="{n(w)}"' if w else ""


def outline(w):
    global OUTLINE
    OUTLINE = w


def P(d, fill="none", w=None, extra=""):
    return f'<path d="{d}" fill="{fill}"{ink(w)}{extra}/>'


def E(cx, cy, rx, ry=None, fill=INK, w=0, extra=""):
    ry = rx if ry is None else ry
    return (f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" '
            f'fill="{fill}"{ink(w)}{extra}/>')


def R(x, y, w_, h, r, fill, w=None, extra=""):
    return (f'<rect x="{n(x)}" y="{n(y)}" width="{n(w_)}" height="{n(h)}" rx="{n(r)}" '
            f'fill="{fill}"{ink(w)}{extra}/>')


def S(d, col=INK, w=2, extra=""):
    """A stroke only: detail lines."""
    return f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{n(w)}"{extra}/>'


def G(body, tf="", op=None):
    """A group with a transform and/or an opacity."""
    attrs = (f' transform="{tf}"' if tf else "") + (f' opacity="{n(op)}"' if op is not None else "")
    return f"<g{attrs}>{body}</g>" if attrs else body


def rot(a, x, y):
    return f"rotate({n(a)} {n(x)} {n(y)})"


def flip(cx=CX):
    """Mirror about the vertical line x = cx."""
    return f"matrix(-1 0 0 1 {n(2 * cx)} 0)"


def pts(points):
    return "M" + "L".join(f"{n(x)} {n(y)}" for x, y in points)


def smooth(points):
    """Closed Catmull-Rom curve through (x, y[, k]); k scales the tangent there (0 = corner)."""
    m = len(points)
    p = [(q[0], q[1], q[2] if len(q) > 2 else 1.0) for q in points]
    d = f"M{n(p[0][0])} {n(p[0][1])}"
    for i in range(m):
        a, b, c, e = p[i - 1], p[i], p[(i + 1) % m], p[(i + 2) % m]
        c1 = (b[0] + (c[0] - a[0]) * b[2] / 6, b[1] + (c[1] - a[1]) * b[2] / 6)
        c2 = (c[0] - (e[0] - b[0]) * c[2] / 6, c[1] - (e[1] - b[1]) * c[2] / 6)
        d += f"C{n(c1[0])} {n(c1[1])} {n(c2[0])} {n(c2[1])} {n(c[0])} {n(c[1])}"
    return d + "Z"


def sym(half, cx=CX):
    """Closed symmetric outline from its right half (top on the axis to bottom on the axis)."""
    return half + [(2 * cx - q[0],) + tuple(q[1:]) for q in reversed(half[1:-1])]


def gloss(x, y, rx, ry, a=-35, op=".75"):
    return E(x, y, rx, ry, GLOSS, 0, f' opacity="{op}" transform="{rot(a, x, y)}"')


def shadow(cx=CX, cy=FLOOR, rx=25, ry=6):
    return E(cx, cy, rx, ry, "url(#sh)")


def blush(x, y, rx=3.5):
    return E(x, y, rx, rx * .6, RAMP["red"][1], 0, ' opacity=".55"')


# ------------------------------------------------------------------ faces

def eye(x, y, r, mode, side, white=False, brow=False, col=INK, ball=False):
    """One eye; side is -1 for the left eye, 1 for the right one; ball keeps the white under closed eyes."""
    if ball and mode not in ("open", "angry"):
        return E(x, y, r, r * 1.15, GLOSS, 1.5) + eye(x, y, r * .75, mode, side, col=col)
    if mode == "shut":      # squeezed: > <
        return S(pts([(x + side * r, y - r * .8), (x - side * r * .6, y), (x + side * r, y + r * .8)]),
                 col, 2.2)
    if mode == "sleep":     # peaceful arc
        return S(f"M{n(x - r)} {n(y - r * .2)}Q{n(x)} {n(y + r * .9)} {n(x + r)} {n(y - r * .2)}", col, 2.2)
    if mode == "happy":     # ^ ^
        return S(f"M{n(x - r)} {n(y + r * .3)}Q{n(x)} {n(y - r * 1.1)} {n(x + r)} {n(y + r * .3)}", col, 2.2)
    if mode == "daze":      # spiral
        return S(f"M{n(x)} {n(y)}m-{n(r * .3)} 0a{n(r * .3)} {n(r * .3)} 0 1 1 {n(r * .6)} 0"
                 f"a{n(r * .6)} {n(r * .6)} 0 1 1 -{n(r * 1.2)} 0a{n(r)} {n(r)} 0 1 1 {n(r * 1.9)} 0", col, 1.8)
    out = ""
    if white:
        out += E(x, y, r, r * 1.15, GLOSS, 1.5) + E(x - side * r * .2, y + r * .15, r * .55, r * .7, col)
        out += E(x - side * r * .2 - r * .2, y - r * .2, r * .22, r * .22, GLOSS)
    else:
        out += E(x, y, r * .8, r, col) + E(x - r * .28, y - r * .38, r * .32, r * .32, GLOSS)
    if brow or mode == "angry":
        lift = 1.35 if mode == "angry" else 1.6
        out += S(pts([(x + side * r * 1.2, y - r * 1.9), (x - side * r * .9, y - r * lift)]), INK, 2.4)
    return out


def mouth(x, y, w, mode, fangs=0):
    h = w / 2
    fw = w * .17
    if mode == "smile":   # fangs hang from the curve
        fy = y + w * .18
        return S(f"M{n(x - h)} {n(y)}Q{n(x)} {n(y + w * .45)} {n(x + h)} {n(y)}") + "".join(
            P(pts([(fx - fw / 2, fy), (fx + fw / 2, fy), (fx, fy + fw * 1.2)]) + "Z", GLOSS, 1.2)
            for fx in ((x - h * .45, x + h * .45) if fangs == 2 else (x + h * .45,) if fangs else ()))
    if mode == "wobble":
        q = w / 4
        return S(f"M{n(x - h)} {n(y)}q{n(q / 2)} -2 {n(q)} 0t{n(q)} 0t{n(q)} 0t{n(q)} 0")
    if mode == "sleep":
        return E(x, y + 1, w * .14, w * .16, INK)
    deep = .55 if mode == "grin" else 1.0
    d = (f"M{n(x - h)} {n(y)}Q{n(x)} {n(y - 1)} {n(x + h)} {n(y)}"
         f"Q{n(x + h * .9)} {n(y + w * deep)} {n(x)} {n(y + w * deep)}"
         f"Q{n(x - h * .9)} {n(y + w * deep)} {n(x - h)} {n(y)}Z")
    out = P(d, INK, 0)
    if mode == "roar":
        out += E(x, y + w * .78, h * .55, w * .17, RAMP["red"][1])
    for i in range(fangs):
        fx = x + (-h * .45 if fangs == 2 and i == 0 else h * .45 if fangs == 2 else h * .35)
        out += P(pts([(fx - fw / 2, y + .2), (fx + fw / 2, y + .2), (fx, y + fw * 1.3)]) + "Z",
                 GLOSS, 0)
    return out


def face(s, xl, xr, y, r, my, mw, fangs=0, white=False, brow=False, ball=False):
    """Both eyes and the mouth in the look of state s."""
    return (eye(xl, y, r, s.eyes, -1, white, brow, ball=ball) + eye(xr, y, r, s.eyes, 1, white, brow, ball=ball)
            + mouth((xl + xr) / 2, my, mw, s.mouth, fangs))


# ------------------------------------------------------------------ marks

def zz(x, y, size):
    """The sleep mark: a bold Z in Cream White with an ink rim."""
    d = f"M{n(x)} {n(y)}h{n(size)}l{n(-size)} {n(size)}h{n(size)}"
    return S(d, INK, 6) + S(d, GLOSS, 2.4)


def sleep_marks(x=52, y=8):
    return zz(x, y + 8, 7) + zz(x + 10, y, 5)


def anger(x, y, s=5):
    """The cartoon anger mark (four bent strokes) in berry red."""
    d = "".join(f"M{n(x + i * s)} {n(y + j * s * .35)}Q{n(x + i * s * .35)} {n(y + j * s * .35)} "
                f"{n(x + i * s * .35)} {n(y + j * s)}" for i in (-1, 1) for j in (-1, 1))
    return S(d, INK, 5) + S(d, RAMP["red"][2], 2.2)


def pow_lines(x, y, side=1):
    """Three short impact strokes fanning out to the right (side 1) or left (-1)."""
    d = "".join(f"M{n(x + side * 3 * math.cos(a))} {n(y + 3 * math.sin(a))}"
                f"l{n(side * 6 * math.cos(a))} {n(6 * math.sin(a))}"
                for a in (math.radians(-50), math.radians(-10), math.radians(30)))
    return S(d, INK, 2.4)


def sparkle(x, y, r, col=GLOSS):
    d = (f"M{n(x)} {n(y - r)}Q{n(x + r * .2)} {n(y - r * .2)} {n(x + r)} {n(y)}"
         f"Q{n(x + r * .2)} {n(y + r * .2)} {n(x)} {n(y + r)}Q{n(x - r * .2)} {n(y + r * .2)} {n(x - r)} {n(y)}"
         f"Q{n(x - r * .2)} {n(y - r * .2)} {n(x)} {n(y - r)}Z")
    return P(d, col, 1.5)


# -------------------------------------------------------------- monsters

class State:
    """A frame's look: eye and mouth modes and a pose number.

    Poses: 0 rest, 1 breath, 2 wind-up, 3 strike, 4 hit, 5 asleep, 7 jump, 8 fallen, 9/10 flying."""

    def __init__(self, name, eyes, mouth, pose):
        self.name, self.eyes, self.mouth, self.pose = name, eyes, mouth, pose


MONSTER_STATES = [State("Idle-1", "open", "smile", 0), State("Idle-2", "open", "smile", 1),
                  State("Attack-1", "angry", "grin", 2), State("Attack-2", "angry", "roar", 3),
                  State("Damage", "shut", "wobble", 4), State("Sleep", "sleep", "sleep", 5)]


def about_floor(sx, sy, cx=CX, floor=FLOOR):
    return (f"translate({n(cx)} {n(floor)}) scale({n(sx)} {n(sy)}) "
            f"translate({n(-cx)} {n(-floor)})")


def pose_transform(s, top, cx=CX, floor=FLOOR):
    """Breath, crouch, stretch, lean away and slump, all around the feet."""
    h = floor - top
    if s.pose == 1:
        sy = (h - 2) / h
        return about_floor(1 + (1 - sy) * .7, sy, cx, floor)
    if s.pose == 2:
        return about_floor(1.06, (h - 4) / h, cx, floor)
    if s.pose == 3:
        return about_floor(.97, min(1.06, (floor - 4) / h), cx, floor)
    if s.pose == 4:
        return f"translate(3 0) {rot(-9, cx, floor)} {about_floor(.95, .95, cx, floor)}"
    if s.pose == 5:
        return about_floor(1.04, (h - 3) / h, cx, floor)
    return ""


def slime(s):
    b = RAMP["blue"]
    tip = {2: 20, 3: 16}.get(s.pose, 19)
    body = P(smooth(sym([(37, tip, .4), (44, 28), (55, 38), (62, 56), (58, 66, .6), (37, 66)])), grad("blue"))
    return (body + E(37, 63, 18, 3, b[3], 0, ' opacity=".45"')
            + gloss(27, 38, 6, 3.5) + E(23, 44, 1.8, 1.8, GLOSS, 0, ' opacity=".9"')
            + E(51, 57, 2.6, 2.6, b[0], 0, ' opacity=".7"') + E(46, 61, 1.5, 1.5, b[0], 0, ' opacity=".7"')
            + face(s, 30, 44, 46, 3.6, 53, 8) + blush(24, 52) + blush(50, 52))


def mushroom(s):
    c, r = RAMP["cream"], RAMP["red"]
    arm_y = {2: 50, 3: 44}.get(s.pose, 56)
    arms = "".join(E(37 + k * 14, arm_y, 3, 4.5, c[2], None, f' transform="{rot(k * -30, 37 + k * 14, arm_y)}"')
                   for k in (-1, 1))
    stem = P(smooth(sym([(37, 38), (47, 40), (50, 52), (49, 63, .5), (37, 64)])), grad("cream", 1, 3))
    feet = E(30, 64, 5.5, 3.2, c[4], None) + E(44, 64, 5.5, 3.2, c[4], None)
    cap = P(smooth(sym([(37, 14), (51, 16), (62, 25), (67, 37, .7), (60, 42), (37, 40)])), grad("red"))
    spots = "".join(E(x, y, rr, rr * .85, GLOSS)
                    for x, y, rr in ((27, 24, 4.5), (45, 21, 3.5), (56, 32, 3), (16, 34, 2.6), (38, 31, 2.4)))
    spores = "".join(E(x, y, 1.8, 1.8, c[1], 1.2) for x, y in ((20, 13), (33, 11), (52, 12), (61, 17))) \
        if s.pose == 3 else ""
    return (arms + feet + stem + E(37, 41, 20, 3.5, c[3], 2) + cap + spots + gloss(22, 21, 6, 3)
            + face(s, 32, 42, 49, 2.9, 55, 6) + blush(28, 55, 2.6) + blush(46, 55, 2.6) + spores)


def bat(s):
    v = RAMP["violet"]
    ang = {1: 22, 2: -18, 3: -30, 4: 10, 5: 16}.get(s.pose, 0)
    wing = P("M47 36Q56 25 66 26Q63 34 66 44Q61 40 57 47Q54 41 49 46Z", grad("violet", 3, 4))
    wings = G(wing, rot(ang, 47, 38)) + G(G(wing, rot(ang, 47, 38)), flip())
    ear = P(smooth([(41, 29), (47, 13, 0), (51, 31)]), grad("violet", 2, 3)) + \
        P("M45 27L47.5 19L49 28Z", RAMP["red"][1], 0)
    body = E(37, 41, 15, 14.5, grad("violet"), None)
    return (wings + ear + G(ear, flip()) + body + E(37, 47, 8, 6.5, v[0], 0, ' opacity=".55"')
            + S("M33 55.5v3M41 55.5v3", INK, 2.4) + gloss(28, 33, 5, 2.6)
            + face(s, 31, 43, 39, 3.4, 46, 6, fangs=1))


def goblin(s):
    g, w = RAMP["green"], RAMP["wood"]
    hx, hy, a = {1: (55, 53, 18), 2: (51, 34, -8), 3: (47, 56, -112)}.get(s.pose, (55, 54, 14))
    club = G(P("M-2.5 2L-3 -14Q-7 -22 -2 -27Q4 -30 6 -24Q7 -18 3 -14L2.5 2Z", grad("wood", 1, 3))
             + S("M-1 -23l3 1M0 -18l3-1", w[3], 1.8), f"translate({hx} {hy}) rotate({a})")
    ear = P(smooth([(47, 27), (67, 19, 0), (50, 37)]), grad("green", 1, 2))
    legs = R(29, 56, 6, 8, 2, g[2]) + R(39, 56, 6, 8, 2, g[2]) + \
        E(31, 64.5, 5, 2.6, w[3], None) + E(43, 64.5, 5, 2.6, w[3], None)
    tunic = P(smooth([(29, 44), (45, 44), (50, 60, .5), (24, 60, .5)]), grad("wood"))
    head = E(37, 32, 15, 13.5, grad("green"), None)
    hair = P("M32 20Q34 12 38 17Q41 11 43 20Z", g[4], 2)
    arm_l = E(23, 52, 3.5, 5, g[2], None, f' transform="{rot(20, 23, 52)}"')
    return (ear + G(ear, flip()) + legs + arm_l + tunic + E(37, 52, 2.5, 2, RAMP["gold"][1], 1.5)
            + hair + head + gloss(29, 25, 5, 2.8) + face(s, 31, 43, 31, 3.3, 38, 8, fangs=1)
            + E(37, 35, 2.4, 1.8, g[3]) + club + E(hx, hy, 3.5, 3.5, g[2], None))


def hedgehog(s):
    c, w = RAMP["cream"], RAMP["wood"]
    tip = 29 if s.pose == 3 else 26
    spikes = []
    for i in range(15):
        a = math.radians(180 + i * 180 / 14)
        rr = (tip, tip) if i % 2 == 0 else (19, 18)
        spikes.append((37 + rr[0] * 1.08 * math.cos(a), 46 + rr[1] * math.sin(a), 0 if i % 2 == 0 else .8))
    spikes += [(62, 62, .6), (37, 64), (12, 62, .6)]
    feet = E(29, 64.5, 5, 2.6, w[4], None) + E(45, 64.5, 5, 2.6, w[4], None)
    return (feet + P(smooth(spikes), grad("wood", 2, 4))
            + S("M20 32l5 4M28 26l3 5M46 26l-3 5M54 32l-5 4", w[1], 2)
            + P(smooth(sym([(37, 37), (47, 39), (52, 50), (49, 61), (37, 63)])), grad("cream", 0, 2))
            + face(s, 31, 43, 47, 2.9, 55, 6) + E(37, 51.5, 2.6, 2, INK) + blush(27, 53, 2.6)
            + blush(47, 53, 2.6))


def beetle(s):
    t, g = RAMP["teal"], RAMP["gold"]
    legs = S("M16 46L9 54L11 64M18 54L14 64M58 46L65 54L63 64M56 54L60 64", INK, 5.4) + \
        S("M16 46L9 54L11 64M18 54L14 64M58 46L65 54L63 64M56 54L60 64", t[4], 2.4)
    shell = P(smooth(sym([(37, 21), (53, 24), (63, 38), (60, 53), (48, 60), (37, 61)])), grad("teal"))
    horn_a = {2: -8, 3: 10}.get(s.pose, 0)
    horn = G(P("M32 46C30 34 33 22 39 10C43 17 45 32 42 46Z", grad("gold", 1, 3))
             + S("M35 38Q35 28 38 18", g[0], 2, ' opacity=".8"'), rot(horn_a, 37, 46))
    jaw = 3 if s.pose == 3 else 0
    mand = S(f"M31 59Q{29 - jaw} 64 33 66M43 59Q{45 + jaw} 64 41 66", INK, 2.6)
    head = E(37, 53, 13, 9.5, grad("teal", 3, 4), None)
    return (legs + shell + S("M37 24V60", t[4], 2) + gloss(26, 31, 7, 3.5) + gloss(49, 29, 3.5, 2)
            + mand + head + horn + face(s, 30, 44, 53, 2.9, 59, 5, white=True, ball=True))


def ghost(s):
    m = RAMP["mist"]
    arm = {2: (12, 34, -60), 3: (11, 24, -100)}.get(s.pose, (12, 42, -20))
    arms = E(arm[0], arm[1], 4, 6.5, m[2], None, f' transform="{rot(arm[2], arm[0], arm[1])}"')
    hem = "M12 55C10 30 20 9 37 9C54 9 64 30 62 50Q66 58 60 59Q55 57 52 61Q47 57 43 62" \
          "Q38 57 33 62Q28 57 23 61Q19 56 12 55Z"
    return (arms + G(arms, flip()) + P(hem, grad("mist", 1, 3)) + S("M50 18Q56 26 56 40", GLOSS, 3, ' opacity=".8"')
            + gloss(25, 20, 6, 3.2) + face(s, 29, 45, 31, 4.6, 41, 8, brow=True) + blush(23, 40) + blush(51, 40))


def wolf(s):
    d, c = RAMP["dusk"], RAMP["cream"]
    tail_a = {1: 6, 3: -12}.get(s.pose, 0)
    tail = G(P("M50 61Q66 60 66 44Q67 34 61 30Q63 40 57 46Q52 52 47 54Z", grad("dusk", 1, 3))
             + P("M66 44Q67 34 61 30Q63 37 61 42Z", c[1], 0), rot(tail_a, 50, 60))
    body = P(smooth(sym([(37, 40), (49, 44), (55, 56), (53, 66, .5), (37, 66)])), grad("dusk"))
    bib = P("M29 43Q37 47 45 43Q45 50 41 53L37 50L33 53Q29 50 29 43Z", c[1], 2)
    legs = R(28, 54, 7, 11, 3, grad("dusk", 1, 3)) + R(39, 54, 7, 11, 3, grad("dusk", 1, 3)) + \
        E(31.5, 64.5, 5, 2.6, c[2], None) + E(42.5, 64.5, 5, 2.6, c[2], None)
    head = P(smooth(sym([(37, 17), (44, 17), (51, 6, 0), (55, 22), (61, 34, .6), (55, 38), (48, 46), (37, 49)])),
             grad("dusk"))
    inner = P("M46 18L50 10L52 21Z", RAMP["red"][1], 0)
    muzzle = E(37, 40, 9.5, 7, grad("cream", 0, 2), 2)
    return (tail + body + legs + bib + head + inner + G(inner, flip()) + muzzle + gloss(27, 22, 5, 2.6)
            + face(s, 29, 45, 29, 3.3, 41.5, 7, fangs=2, brow=True) + E(37, 36.5, 3.6, 2.6, INK)
            + E(36, 35.8, 1.1, .8, GLOSS))


def golem(s):
    st, g, gd = RAMP["grey"], RAMP["green"], RAMP["gold"]
    fy = {1: 1, 2: -12, 3: 4}.get(s.pose, 0)
    fx = 3 if s.pose == 3 else 0
    def arm(k):
        x = 37 + k * (23 + fx)
        return (R(x - 6.5, 30 + fy, 13, 24, 6.5, grad("grey", 1, 3))
                + E(x, 53 + fy, 8.5, 7, grad("grey", 1, 3), None) + S(f"M{n(x - 3)} {n(51 + fy)}v4", st[4], 2))
    legs = R(24, 54, 11, 12, 3, grad("grey", 2, 3)) + R(39, 54, 11, 12, 3, grad("grey", 2, 3))
    body = R(15, 25, 44, 33, 11, grad("grey"))
    moss = P("M17 34Q17 25 26 25H38Q36 31 30 30Q25 34 17 34Z", g[2], 2)
    head = R(25, 10, 24, 19, 7, grad("grey"))
    sprout = S("M37 10V6", g[3], 2.4) + P("M37 7Q31 3 29 7Q33 10 37 7Z", g[1], 1.6) + \
        P("M37 7Q43 3 45 7Q41 10 37 7Z", g[1], 1.6)
    glow = s.eyes in ("open", "angry")
    eyes = (E(31.5, 18, 3, 2.4, gd[1], 1.8) + E(42.5, 18, 3, 2.4, gd[1], 1.8)
            + S("M28 13.5l6 2.4M46 13.5l-6 2.4", INK, 2.4)) if glow else \
        eye(31.5, 18, 2.8, s.eyes, -1) + eye(42.5, 18, 2.8, s.eyes, 1)
    mw = 8 if s.mouth in ("roar", "grin") else 6
    mouth_ = S(f"M{n(37 - mw / 2)} 24.5H{n(37 + mw / 2)}", INK, 2.4) if s.mouth != "roar" else \
        R(32, 22.5, 10, 4.5, 2, INK, 0)
    return (arm(-1) + arm(1) + legs + body + moss + S("M47 40l4 5l-2 5M21 46l4 3", st[3], 2)
            + E(37, 41, 4.5, 4.5, grad("blue", 0, 3), 2) + sprout + head + gloss(24, 31, 5, 2.6)
            + gloss(30, 13, 3.6, 2) + S("M44 11l-2 4", st[3], 1.8) + eyes + mouth_)


def imp(s):
    m, gd = RAMP["imp"], RAMP["gold"]
    wa = {1: 12, 2: -10, 3: -20}.get(s.pose, 0)
    wing = G(P("M44 32Q55 19 66 21Q63 28 65 36Q60 33 58 40Q54 35 49 40Z", grad("imp", 3, 4)), rot(wa, 46, 34))
    tail = S("M44 58Q56 66 62 56Q66 48 62 44", INK, 5.4) + S("M44 58Q56 66 62 56Q66 48 62 44", m[3], 2.4) + \
        P("M62 44L57 43L62 36L66 44Z", m[3], 2)
    hx, hy, a = {1: (58, 50, -3), 2: (58, 52, 6), 3: (55, 44, -14)}.get(s.pose, (58, 50, 0))
    trident = G(S("M0 12V-30", INK, 5.4) + S("M0 12V-30", gd[3], 2.4)
                + P("M-6 -34Q-6 -26 0 -26Q6 -26 6 -34L3 -30L0 -38L-3 -30Z", grad("gold", 1, 3), 2.2),
                f"translate({hx} {hy}) rotate({a})")
    horn = P("M27 21Q21 15 23 6Q28 11 33 16Z", grad("cream", 1, 3), 2.4)
    legs = R(30, 56, 5, 9, 2, m[3]) + R(39, 56, 5, 9, 2, m[3]) + \
        E(32, 64.5, 4.2, 2.3, m[4], None) + E(42, 64.5, 4.2, 2.3, m[4], None)
    body = E(37, 52, 10.5, 9.5, grad("imp"), None)
    head = E(37, 32, 16, 14.5, grad("imp"), None)
    return (wing + G(wing, flip()) + tail + legs + body + E(37, 54, 5, 4.5, m[0], 0, ' opacity=".5"')
            + horn + G(horn, flip()) + head + gloss(28, 24, 5.5, 3)
            + face(s, 30, 44, 31, 3.5, 38.5, 8, fangs=2, white=True, brow=True)
            + blush(24.5, 37.5, 2.6) + blush(49.5, 37.5, 2.6) + trident + E(hx, hy, 3.2, 3.2, m[2], None))


MONSTERS = [(slime, 17), (mushroom, 12), (bat, 11), (goblin, 13), (hedgehog, 19),   # (draw, ink top)
            (beetle, 8), (ghost, 7), (wolf, 4), (golem, 4), (imp, 4)]
HOVER = {3: 17, 7: 19}   # monsters that float: a smaller shadow


def monster_file(i, s):
    fn, top = MONSTERS[i - 1]
    body = G(fn(s), pose_transform(s, top))
    sh = shadow(rx=HOVER[i]) if i in HOVER else shadow()
    if s.pose == 3:
        body += anger(13, 12)
    elif s.pose == 4:
        body += pow_lines(60, 20)
    elif s.pose == 5:
        body += sleep_marks()
    return doc(74, 74, sh + body)


# ------------------------------------------------------------- obstacles

def crack(d):
    """A crack: an ink zigzag with a lighter edge below it."""
    return S(d, GLOSS, 1.4, ' opacity=".7" transform="translate(1.2 1)"') + S(d, INK, 2.2)


def chips(ramp, *spots):
    """Small flying shards (x, y, angle, size) in a ramp's Light tone."""
    return "".join(G(P(f"M{n(-s)} {n(-s * .6)}L{n(s * .7)} {n(-s)}L{n(s)} {n(s * .5)}L{n(-s * .4)} {n(s)}Z",
                       RAMP[ramp][1], 1.6), f"translate({n(x)} {n(y)}) rotate({a})")
                   for x, y, a, s in spots)


def bevel_box(x, y, w, h, r, ramp, lip=5, a=1, b=2):
    """A raised box: the Dark silhouette, outlined, with the face on top leaving a lip."""
    return (R(x, y, w, h, r, RAMP[ramp][3]) + R(x + 1.5, y + 1.5, w - 3, h - 3 - lip, r - 1.5, grad(ramp, a, b), 0)
            + R(x + 6, y + 4, w - 12, 3, 1.5, GLOSS, 0, ' opacity=".6"'))


def crate(cracked):
    w = RAMP["wood"]
    brace = P("M19 45L48 20H55V24L26 49H19Z", grad("wood", 0, 1), 2)
    nails = "".join(E(x, y, 1.6, 1.6, w[4]) for x in (17, 57) for y in (19, 54))
    frame = f' stroke="{w[3]}" stroke-width="2"'
    out = (bevel_box(11, 14, 52, 50, 6, "wood") + R(19, 20, 36, 31, 2, "none", 0, frame)
           + brace + nails)
    if cracked:
        out += crack("M31 15.5L35 24L31 30L36 38") + crack("M61.5 40L54 43L56 49") + \
            chips("wood", (24, 7, 20, 3), (66, 30, -30, 2.6))
    return out


def barrel(cracked):
    w, i = RAMP["wood"], RAMP["iron"]
    hoop = "M16 24Q37 30 58 24M15.5 53Q37 59 58.5 53"
    out = (P(smooth(sym([(37, 12), (51, 13, .6), (58, 26), (60, 40), (58, 54), (51, 64, .6), (37, 64)])),
             grad("wood", 1, 3))
           + S("M27 16Q24 39 27 62M47 16Q50 39 47 62", w[3], 1.8) + E(37, 14.5, 15, 3.5, w[3], 2)
           + E(37, 15, 11, 2, w[4]) + S(hoop, INK, 7.5) + S(hoop, i[1], 4)
           + E(21, 39, 2.4, 9, GLOSS, 0, ' opacity=".45"'))
    if cracked:
        out += crack("M42 18L45 29L41 36L44 45") + chips("wood", (51, 9, 15, 3), (12, 15, -20, 2.5))
    return out


def bush(cracked):
    g, r = RAMP["green"], RAMP["red"]
    edge = [(37 + 25 * math.cos(math.radians(a)) * (1 if k % 2 else .88),
             44 + 24 * math.sin(math.radians(a)) * (1 if k % 2 else .88), 1.2)
            for k, a in enumerate(range(180, 361, 20))]
    leaves = "M19 40q3-5 8-5M29 27q3-4 8-4M45 32q4-3 8-1M23 52q4-3 9-2M43 48q4-4 9-3"
    berries = "".join(E(x, y, 2.8, 2.8, r[2], 1.6) + E(x - .9, y - .9, .9, .9, GLOSS) for x, y in
                      ((30, 34), (48, 42), (36, 52), (54, 28)))
    out = (P(smooth(edge + [(62, 62, .6), (37, 64), (12, 62, .6)]), grad("green", 1, 3))
           + S(leaves, g[0], 2, ' opacity=".9"') + S("M20 58q8 3 17 0q8 3 17-1", g[4], 2) + berries
           + gloss(24, 30, 5, 2.6))
    if cracked:
        out += crack("M37 21L33 31L38 37L34 46") + crack("M12 50L20 51L23 57")
        out += "".join(G(P("M0 -3Q4 0 0 3Q-4 0 0 -3Z", g[1], 1.5), f"translate({x} {y}) rotate({a})")
                       for x, y, a in ((57, 12, 40), (16, 14, -30), (66, 42, 80)))
    return out


def ice(cracked):
    b = RAMP["blue"]
    frost = ("M13.5 24Q13.5 17.5 21 17.5H53Q60.5 17.5 60.5 24Q58 29 55 25Q52 31 48 26Q44 30 40 26"
             "Q36 31 31 26Q27 30 24 26Q20 30 17 26Q15 28 13.5 24Z")
    out = (R(12, 16, 50, 48, 9, b[3]) + R(13.5, 17.5, 47, 41.5, 7.5, grad("blue", 0, 2), 0)
           + P("M19 33L28 27V31L19 38ZM19 45L39 30V35L19 50Z", GLOSS, 0, ' opacity=".7"')
           + S("M46 50L54 44", GLOSS, 2.5, ' opacity=".7"') + P(frost, GLOSS, 0)
           + S("M16 27Q20 30 24 26Q28 30 31 26", b[1], 1.5))
    if cracked:
        out += crack("M44 42L51 35M44 42L55 46M44 42L39 50M44 42L36 37M44 42L46 54") + \
            chips("blue", (10, 11, 30, 3), (64, 13, -10, 2.6), (66, 50, 40, 2.2))
    return out


def pot(cracked):
    c = RAMP["clay"]
    out = (P(smooth(sym([(37, 17), (45, 18, .5), (45, 23, .6), (56, 35), (58, 50), (51, 62), (37, 64)])),
             grad("clay", 1, 3))
           + S("M20 41l4-4 4 4 4-4 4 4 4-4 4 4 4-4 4 4 4-4", RAMP["cream"][2], 2.4)
           + S("M20 47H54", c[3], 2) + R(23, 12, 28, 8, 4, grad("clay", 0, 2)) + E(37, 14.6, 9.5, 1.8, c[4])
           + E(23, 44, 2.4, 8, GLOSS, 0, ' opacity=".45"'))
    if cracked:
        out += crack("M31 20L29 29L34 35L31 43") + crack("M57 50L50 53L51 58") + \
            chips("clay", (14, 20, 30, 3), (63, 28, -20, 2.4))
    return out


def hay(cracked):
    gd, w = RAMP["gold"], RAMP["wood"]
    twine = "M24 27V63M50 27V63"
    out = (bevel_box(8, 26, 58, 38, 10, "gold", 5, 0, 1)
           + S("M14 38h6M28 34h8M40 42h7M56 36h5M15 50h5M30 52h12M55 48h6", gd[3], 2)
           + S("M30 19l2 8M38 17l-1 10M45 20l-2 7", INK, 4) + S("M30 19l2 8M38 17l-1 10M45 20l-2 7", gd[1], 1.8)
           + S(twine, INK, 6) + S(twine, w[2], 3))
    if cracked:
        out += crack("M40 27.5L36 37L41 44L37 52") + \
            S("M9 17l5 4M62 13l-4 5M67 30l-5 2", INK, 4) + S("M9 17l5 4M62 13l-4 5M67 30l-5 2", gd[1], 1.8)
    return out


def pumpkin(cracked):
    pk, g = RAMP["pumpkin"], RAMP["green"]
    out = (E(22, 48, 13, 15.5, grad("pumpkin", 1, 3), None) + E(52, 48, 13, 15.5, grad("pumpkin", 1, 3), None)
           + E(37, 47, 14, 17.5, grad("pumpkin"), None)
           + P("M34 31Q33 24 37 18Q41 19 40 23Q38 26 40 31Z", grad("wood", 1, 3), 2.2)
           + P("M40 26Q47 17 55 22Q48 22 44 29Z", g[1], 2) + S("M37 34Q33 47 37 62", pk[3], 1.8)
           + gloss(30, 38, 4, 2.2) + gloss(15, 42, 2.5, 4, 15, ".5"))
    if cracked:
        out += crack("M44 33L40 41L45 46L41 55") + chips("pumpkin", (12, 24, 20, 3), (64, 26, -30, 2.6))
    return out


def crystals(cracked):
    v = RAMP["violet"]

    def prism(x, top, w, h, a):
        d = pts([(x - w, top + w * 1.4), (x, top), (x + w, top + w * 1.4), (x + w, top + h),
                 (x - w, top + h)]) + "Z"
        facet = pts([(x - w, top + w * 1.4), (x, top), (x, top + h), (x - w, top + h)]) + "Z"
        return G(P(d, grad("violet", 1, 3)) + P(facet, v[0], 0, ' opacity=".55"'), rot(a, x, top + h))
    base = P(smooth([(10, 64), (13, 54), (24, 49), (37, 51), (52, 48), (62, 54), (64, 64)]), grad("grey", 1, 3))
    out = (prism(22, 26, 7, 30, -22) + prism(53, 22, 7, 32, 20) + prism(37, 8, 8.5, 46, 0) + base
           + S("M18 58q5-3 10-1M44 57q5-3 11 0", RAMP["grey"][3], 2) + sparkle(29, 18, 4))
    if cracked:
        out += crack("M37 14L40 22L35 29L39 38") + chips("violet", (60, 10, 30, 3), (12, 16, -20, 2.4))
    return out


def sack(cracked):
    c, w = RAMP["cream"], RAMP["wood"]
    out = (P(smooth(sym([(37, 24), (47, 24), (56, 37), (59, 54), (54, 64, .5), (37, 65)])), grad("cream", 2, 3))
           + P("M29 25Q31 18 25 12Q32 14 37 13Q42 14 49 12Q43 18 45 25Z", c[2], 2.2)
           + S("M28 25.5H46", INK, 6.5) + S("M28 25.5H46", w[2], 3.2)
           + R(40, 42, 11, 10, 2, w[1], 2) + S("M42 44.5h7M42 49.5h7", w[3], 1.3, ' stroke-dasharray="2 1.5"')
           + gloss(24, 38, 3, 7, 20, ".5") + S("M30 30q-3 12 0 30", c[4], 1.6, ' opacity=".6"'))
    if cracked:
        out += crack("M55 40L49 45L53 50L48 55") + \
            "".join(E(x, y, 1.7, 1.7, RAMP["gold"][1], 1.2) for x, y in ((60, 58), (64, 63), (58, 64), (66, 56)))
    return out


def jar(cracked):
    t = RAMP["teal"]
    liquid = "M17 44Q27 40 37 44Q47 48 57 44Q58 56 51 61Q44 63.5 37 63.5Q30 63.5 23 61Q16 56 17 44Z"
    out = (P(smooth(sym([(37, 21), (45, 21, .5), (46, 26, .6), (56, 35), (58.5, 50), (52, 62), (37, 64.5)])),
             t[0], None, ' fill-opacity=".9"')
           + P(liquid, grad("teal", 1, 2), 0) + S("M17.5 44Q27 40 37 44Q47 48 56.5 44", t[3], 1.8)
           + E(30, 54, 2.2, 2.2, t[0], 0, ' opacity=".8"') + E(44, 57, 1.5, 1.5, t[0], 0, ' opacity=".8"')
           + S("M22 32Q20 40 22 47", GLOSS, 3) + R(28, 11, 18, 11, 3.5, grad("wood", 0, 2))
           + S("M33 14v5M38 13v6M43 14v5", RAMP["wood"][3], 1.5))
    if cracked:
        out += crack("M50 30L46 37L51 42L47 50") + chips("teal", (64, 22, 20, 2.8), (10, 26, -30, 2.4))
    return out


BREAKABLE = [crate, barrel, bush, ice, pot, hay, pumpkin, crystals, sack, jar]


def boulder():
    st, g = RAMP["grey"], RAMP["green"]
    return (P(smooth([(9, 64, .6), (8, 46), (17, 26), (33, 16), (50, 19), (62, 33), (66, 50), (63, 64, .6)]),
              grad("grey", 1, 3))
            + P("M17 27Q27 17 40 17Q34 24 22 30Z", g[2], 2) + S("M42 34l6 7-3 6M20 50l6-3", st[4], 2)
            + S("M52 56q6-4 8-12", st[3], 2) + gloss(28, 28, 6, 3) + E(38, 60, 16, 2.5, st[3], 0, ' opacity=".5"'))


def stump():
    w, g = RAMP["wood"], RAMP["green"]
    return (P("M11 64Q16 58 17 50V27H57V50Q58 58 64 64Z", grad("wood", 1, 3))
            + S("M26 33V58M37 34V60M48 33V58", w[3], 1.8) + E(37, 27, 20, 7, grad("wood", 0, 1), None)
            + E(37, 27, 13.5, 4.3, "none", 0, f' stroke="{w[2]}" stroke-width="1.8"')
            + E(37, 27, 7, 2, "none", 0, f' stroke="{w[2]}" stroke-width="1.8"')
            + P("M49 45Q56 39 62 44Q57 49 49 45Z", g[1], 2) + S("M52 46l-3 7", w[3], 1.6))


def statue():
    st = RAMP["grey"]
    owl = P(smooth(sym([(37, 16), (44, 15), (49, 9, 0), (51, 20), (53, 34), (50, 44, .6), (37, 45)])),
            grad("grey", 1, 2))
    return (bevel_box(17, 44, 40, 20, 4, "grey", 4) + R(13, 57, 48, 7, 3, st[3]) + owl
            + E(31, 26, 5.2, 5.2, st[0], 2) + E(43, 26, 5.2, 5.2, st[0], 2) + E(31, 26, 1.6, 1.6, st[3])
            + E(43, 26, 1.6, 1.6, st[3]) + P("M35 31L39 31L37 35Z", st[3], 1.6)
            + S("M29 38q4 3 8 0q4 3 8 0", st[3], 1.8) + gloss(28, 18, 3.5, 2))


def post():
    i, gd = RAMP["iron"], RAMP["gold"]
    return (R(15, 56, 44, 9, 4, grad("iron", 2, 4)) + R(25, 22, 24, 36, 5, grad("iron", 1, 3))
            + R(23, 36, 28, 6, 2, grad("gold", 1, 3), 2.2) + E(37, 22, 14, 8, grad("iron", 1, 2), None)
            + E(37, 13, 4.5, 4.5, grad("iron", 1, 3), None) + S("M31 27V33M31 45v8", GLOSS, 2.5, ' opacity=".6"')
            + "".join(E(x, 50, 1.6, 1.6, i[4]) for x in (30, 37, 44)))


def menhir():
    d, g = RAMP["dusk"], RAMP["green"]
    return (P(smooth([(15, 64, .5), (17, 38), (25, 12), (39, 7), (51, 14), (58, 40), (60, 64, .5)]),
              grad("dusk", 1, 3))
            + S("M37 34a4 4 0 1 1 4 4a7 7 0 1 1-8-8a10 10 0 1 1 10 12", d[4], 2.2)
            + P("M15 64Q16 54 24 55Q30 58 34 64Z", g[2], 2) + P("M48 64Q52 56 60 57Q61 60 61 64Z", g[2], 2)
            + gloss(26, 20, 3, 6, 15))


def tree():
    g, w = RAMP["green"], RAMP["wood"]
    puffs = ((37, 19, 12), (24, 29, 11), (50, 29, 11), (28, 41, 11), (46, 41, 11), (37, 32, 13))
    GRADS["crown"] = (f'<linearGradient id="crown" gradientUnits="userSpaceOnUse" x1="20" y1="6" x2="52" y2="52">'
                      f'<stop offset="0" stop-color="{g[1]}"/><stop offset="1" stop-color="{g[3]}"/>'
                      '</linearGradient>')
    crown = "".join(E(x, y, r + OUTLINE, r + OUTLINE, INK) for x, y, r in puffs) + \
        "".join(E(x, y, r, r, "url(#crown)") for x, y, r in puffs)
    return (P("M29 64Q33 58 33 46H41Q41 58 45 64Z", grad("wood", 1, 3)) + crown
            + S("M20 29q4-5 10-5M38 15q5-2 9 1M44 38q5-3 10 0M22 43q5 3 10 1", g[0], 2)
            + E(50, 26, 2.6, 2.6, RAMP["red"][2], 1.5) + E(27, 38, 2.6, 2.6, RAMP["red"][2], 1.5)
            + gloss(27, 18, 5, 2.6))


def anvil():
    i = RAMP["iron"]
    top = "M10 22H54Q64 22 66 28Q58 30 54 32V36Q48 38 47 44H27Q26 38 20 36V32Q12 30 10 22Z"
    return (R(19, 48, 36, 17, 3, grad("wood", 1, 3)) + S("M26 52V62M37 52V62M48 52V62", RAMP["wood"][3], 1.6)
            + R(23, 42, 28, 8, 2, grad("iron", 2, 4)) + P(top, grad("iron", 1, 3))
            + R(14, 24.5, 38, 3, 1.5, GLOSS, 0, ' opacity=".55"') + E(56, 27, 1.4, 1.4, i[4]))


def lamp():
    i, gd = RAMP["iron"], RAMP["gold"]
    return (R(21, 57, 32, 8, 3, grad("iron", 2, 4)) + R(33, 26, 8, 33, 3, grad("iron", 1, 3))
            + P("M27 26L29 14H45L47 26Z", gd[1], None) + E(37, 20.5, 5, 5, GLOSS, 0, ' opacity=".8"')
            + S("M37 14V26", INK, 2) + P("M24 14L37 7L50 14Z", grad("iron", 1, 3))
            + R(25, 25, 24, 4, 2, grad("iron", 1, 3), 2.4) + E(37, 7.4, 2, 2, i[2], 1.6))


def pillar():
    st = RAMP["grey"]
    return (R(14, 56, 46, 9, 3, grad("grey", 2, 3)) + R(18, 50, 38, 7, 2, grad("grey", 1, 3))
            + R(22, 18, 30, 33, 0, grad("grey", 1, 2)) + S("M29 21V48M37 21V48M45 21V48", st[3], 2)
            + R(16, 11, 42, 8, 3, grad("grey", 0, 2)) + R(20, 7, 34, 5, 2, grad("grey", 1, 3))
            + S("M25 22V46", GLOSS, 2.4, ' opacity=".6"') + S("M50 30l-4 6 2 5", st[4], 1.6))


def runestone():
    i, b = RAMP["iron"], RAMP["blue"]
    runes = "M42 24A5 5 0 1 1 32 24A5 5 0 1 1 42 24ZM27 40l5-5 5 5 5-5 5 5M31 53L37 47L43 53"
    return (R(12, 55, 50, 10, 4, grad("grey", 2, 3))
            + P(smooth([(18, 57, .6), (16, 30), (23, 12), (37, 8), (51, 12), (58, 30), (56, 57, .6)]),
                grad("iron", 2, 4))
            + S(runes, b[1], 5, ' opacity=".45"') + S(runes, b[0], 2.2) + gloss(25, 20, 3, 6, 20, ".45"))


FIXED = [boulder, stump, statue, post, menhir, tree, anvil, lamp, pillar, runestone]


def obstacle_file(body, tilt=0):
    return doc(74, 74, shadow() + G(body, rot(tilt, CX, FLOOR) if tilt else ""))


# ---------------------------------------------------------------- fellow

GRADS["glow"] = (f'<radialGradient id="glow"><stop offset="0" stop-color="{GLOSS}" stop-opacity=".95"/>'
                 f'<stop offset=".45" stop-color="{RAMP["gold"][1]}" stop-opacity=".55"/>'
                 f'<stop offset="1" stop-color="{RAMP["gold"][1]}" stop-opacity="0"/></radialGradient>')


def fellow(s):
    """The summoned fairy archer, facing right; pose 2 draws the bow, 3 has just shot."""
    g, pe, gd, b = RAMP["green"], RAMP["peach"], RAMP["gold"], RAMP["blue"]
    flap = {1: 14, 3: -8}.get(s.pose, 0)
    wings = G(P("M30 42Q13 41 11 28Q12 21 20 23Q28 28 30 42Z", b[0], 2, ' fill-opacity=".85"')
              + P("M30 43Q18 47 16 56Q20 60 25 55Q29 50 30 43Z", b[0], 2, ' fill-opacity=".85"')
              + S("M28 39Q20 33 16 26M27 46Q22 50 20 55", b[2], 1.4), rot(flap, 30, 42))
    legs = (R(32, 51, 4, 6, 2, pe[2], 1.6) + R(38, 51, 4, 6, 2, pe[2], 1.6)
            + E(34, 58, 3.4, 2.1, g[3], 1.8) + E(40.5, 58, 3.4, 2.1, g[3], 1.8))
    tunic = P(smooth([(31, 41), (44, 41), (47, 54, .5), (28, 54, .5)]), grad("green"), 2.4) + \
        S("M30.5 47.5H45", gd[2], 2)
    head = (P("M27 21Q17 16 14 9Q23 11 31 16Z", grad("green", 1, 3), 2.4) + E(37, 29, 14, 13.5, grad("green"))
            + P("M31 29L23 24L29 35Z", pe[1], 2) + E(40.5, 31, 10.5, 9.5, grad("peach", 1, 2), 2)
            + P("M30 28Q32 19 41 20Q49 21 51 28Q47 25 43 27Q39 24 35 28Q33 26 30 28Z", gd[1], 1.6)
            + gloss(29, 21, 4, 2.2) + eye(38.5, 32.5, 2.6, s.eyes, -1) + eye(46, 32.5, 2.6, s.eyes, 1)
            + blush(35.5, 36.5, 2.2) + blush(49, 36.5, 2.2) + mouth(43, 37, 4, s.mouth))
    draw = 44 if s.pose == 2 else 52
    bow = (S("M52 22Q63 40 52 58", INK, 5.6) + S("M52 22Q63 40 52 58", RAMP["wood"][1], 2.4)
           + S(f"M52 22L{draw} 40L52 58", INK, 1.2))
    if s.pose == 2:   # an arrow on the string
        bow += (S("M44 40H64", INK, 4.4) + S("M44.5 40H64", RAMP["wood"][0], 1.6)
                + P("M63 37L70 40L63 43Z", gd[1], 1.6)
                + P("M44 40L41 36.5H46L48 40L46 43.5H41Z", RAMP["red"][2], 1.4))
    if s.pose == 3:   # the string still shakes
        bow += S("M47 30Q45 40 47 50M66 34l4-1M66 46l4 1M67 40h4", INK, 1.4)
    if s.pose not in (2, 3):
        bow = G(bow, "rotate(18 56 44)")
    front = E(56, 44, 2.8, 2.8, pe[1], 1.6) if s.pose not in (2, 3) else E(57.5, 40, 2.8, 2.8, pe[1], 1.6)
    if s.pose == 2:   # the back hand pulls the string
        return wings + legs + tunic + head + bow + front + E(44, 40, 2.6, 2.6, pe[1], 1.6)
    return wings + legs + E(30, 47, 2.6, 3.4, pe[1], 1.6) + tunic + head + bow + front


def glow(x, y, r, op=1):
    return E(x, y, r, r, "url(#glow)", 0, f' opacity="{n(op)}"' if op != 1 else "")


def sparkles(*spots):
    return "".join(sparkle(x, y, r, GLOSS if k % 2 else RAMP["gold"][0]) for k, (x, y, r) in enumerate(spots))


def fellow_files():
    sh = shadow(rx=15, ry=4.5)

    def idle(pose, eyes="open"):
        return fellow(State("", eyes, "smile", pose))
    ring = E(37, 42, 11, 11, "none", 0, f' stroke="{RAMP["gold"][1]}" stroke-width="2.5" opacity=".8"')
    yield "Appear-1", glow(37, 42, 18) + ring + sparkles((37, 24, 5), (21, 40, 3.5), (53, 52, 3), (51, 30, 2.6))
    yield "Appear-2", (sh + glow(37, 40, 22, .8) + G(idle(0), about_floor(.7, .7, 37, 58), .85)
                       + sparkles((18, 26, 3.5), (56, 20, 4), (58, 54, 2.6)))
    yield "Appear-3", sh + G(idle(0), about_floor(.97, 1.04, 37, 58)) + sparkles((16, 18, 3), (60, 14, 3.5))
    yield "Idle-1", sh + idle(0)
    yield "Idle-2", sh + G(idle(1), "translate(0 -2)")
    yield "Shoot-1", sh + idle(2)
    yield "Shoot-2", sh + G(fellow(State("", "open", "grin", 3)), "translate(-1 0)")
    yield "Vanish-1", sh + G(idle(1, "happy"), "translate(0 -2)") + sparkles((18, 22, 3), (58, 16, 3.5))
    yield "Vanish-2", (shadow(rx=11, ry=3.5) + glow(37, 34, 20, .7)
                       + G(idle(0, "happy"), about_floor(.72, .72, 37, 50), .6)
                       + sparkles((20, 16, 3.5), (54, 10, 3), (58, 40, 2.6), (16, 48, 2.2)))
    yield "Vanish-3", glow(37, 30, 12, .6) + sparkles((30, 12, 3), (46, 20, 2.4), (24, 34, 2), (50, 6, 2))


# ------------------------------------------------------------ mid-bosses

BOSS_STATES = {"Idle-1": ("open", "smile", 0), "Idle-2": ("open", "smile", 1), "Attack": ("angry", "roar", 3),
               "Damage": ("shut", "wobble", 4), "Jump": ("angry", "grin", 7), "Fallen": ("daze", "wobble", 8)}


def dizzy(x, y, rx):
    """Stars circling a dazed head."""
    def star(cx, cy, r):
        return P(pts([(cx + r * (1 if k % 2 == 0 else .45) * math.cos(math.radians(-90 + k * 36)),
                       cy + r * (1 if k % 2 == 0 else .45) * math.sin(math.radians(-90 + k * 36)))
                      for k in range(10)]) + "Z", RAMP["gold"][1], 1.6)
    return (E(x, y, rx, rx * .28, "none", 0, f' stroke="{RAMP["gold"][3]}" stroke-width="1.6" opacity=".7"')
            + star(x - rx, y, 4) + star(x + rx * .3, y - rx * .28, 3.5) + star(x + rx * .8, y + rx * .18, 3))


def dust(*spots):
    return "".join(E(x, y, r, r * .8, RAMP["cream"][1], 2, ' opacity=".9"') for x, y, r in spots)


def boar(s):
    """Mid-boss 1: the boar knight, side on (head to the left), 148 x 74."""
    w, i, r, gd = RAMP["wood"], RAMP["iron"], RAMP["red"], RAMP["gold"]
    fallen, jump = s.pose == 8, s.pose == 7
    if fallen:   # legs folded under, hooves peeking out
        legs = "".join(E(x, 62, 6, 3, w[4], None) for x in (58, 74, 110, 126))
    else:
        lh = 9 if jump else 15
        legs = "".join(R(x, 50, 12, lh, 4, grad("wood", a, 3)) + E(x + 6, 50 + lh - .5, 6.5, 2.6, w[4], None)
                       for x, a in ((104, 2), (52, 2), (120, 1), (68, 1)))
    tail = S("M132 33q8-3 6 5q-2 5 2 5", INK, 5.4) + S("M132 33q8-3 6 5q-2 5 2 5", w[2], 2.4)
    bristle = P(pts([(62, 24), (66, 14), (72, 21), (78, 12), (84, 19), (92, 11), (98, 18), (106, 12), (110, 20),
                     (118, 15), (122, 24)]) + "Z", w[4], 2.2)
    cloth = (P("M74 32Q96 37 118 31L119 45Q114 50 109 46Q104 51 99 46Q94 51 89 46Q84 51 79 46Q75 49 73 45Z",
               grad("red", 1, 3)) + S("M74 32Q96 37 118 31", INK, 6) + S("M74 32Q96 37 118 31", gd[1], 2.6))
    saddle = (P(smooth([(76, 25), (96, 19), (116, 23), (118, 32, .6), (96, 35), (74, 32, .6)]), grad("iron", 0, 2))
              + "".join(E(x, y, 1.8, 1.8, gd[1], 1.2) for x, y in ((84, 27), (96, 25), (108, 27))))
    body = E(94, 38, 44, 20, grad("wood", 1, 3))
    helmet = (P("M15 30Q15 9 38 9Q61 9 61 30Q50 25 38 25Q26 25 15 30Z", grad("iron", 0, 2))
              + S("M17 28Q38 20 59 28", gd[1], 2.4) + R(35, 23, 6, 13, 2.5, grad("iron", 0, 2), 2.4)
              + P("M34 12Q37 6 48 6Q57 6 61 10Q53 9 47 11Q43 13 42 14Z", grad("red"), 2.4)
              + gloss(26, 15, 5, 2.4))
    ear = P(smooth([(19, 24), (6, 15, 0), (24, 18)]), grad("wood", 2, 3), 2.4)
    head = (ear + G(ear, flip(38)) + E(38, 36, 23, 21, grad("wood"))
            + eye(27.5, 35.5, 4.4, s.eyes, -1, white=True, brow=True, ball=True)
            + eye(48.5, 35.5, 4.4, s.eyes, 1, white=True, brow=True, ball=True)
            + E(38, 47, 12.5, 8.5, grad("red", 0, 1), None) + E(33.5, 47, 2, 2.8, w[4]) + E(42.5, 47, 2, 2.8, w[4])
            + mouth(38, 56, 9, s.mouth)
            + P("M27 53Q19 51 19 41Q24 46 30 49Z", GLOSS, 2) + P("M49 53Q57 51 57 41Q52 46 46 49Z", GLOSS, 2))
    if fallen:
        head += P("M37 58Q37 66 41 66Q45 66 44 58Z", r[1], 1.8)
        helmet = G(helmet, "translate(10 -1) rotate(24 38 20)")
    out = (tail + legs + body + bristle + cloth + saddle
           + G(head + helmet, "rotate(-5 38 60) translate(2 4)" if fallen else ""))
    if fallen:
        out = G(out, about_floor(1, .9, 74)) + dizzy(44, 13, 16)
    return out


def claw(cx, cy, rad, face, gap):
    """A pincer: a round claw with a V opening of `gap` degrees, facing the angle `face`."""
    a1, a2 = math.radians(face - gap / 2), math.radians(face + gap / 2)
    p1 = (cx + rad * math.cos(a1), cy + rad * math.sin(a1))
    p2 = (cx + rad * math.cos(a2), cy + rad * math.sin(a2))
    tip = (cx + rad * .15 * math.cos(math.radians(face)), cy + rad * .15 * math.sin(math.radians(face)))
    d = (f"M{n(tip[0])} {n(tip[1])}L{n(p2[0])} {n(p2[1])}A{n(rad)} {n(rad)} 0 1 1 {n(p1[0])} {n(p1[1])}Z")
    return P(d, grad("red", 1, 3)) + gloss(cx - rad * .35, cy + rad * .1, rad * .3, rad * .18, 60, ".6")


def crab(s):
    """Mid-boss 2: the rock crab, seen from the front, 148 x 74."""
    st, r, g = RAMP["grey"], RAMP["red"], RAMP["green"]
    fallen, jump, atk = s.pose == 8, s.pose == 7, s.pose == 3
    legs = "M50 48L34 52L30 66M56 54L44 58L42 66M46 42L28 44L20 62"
    if jump:
        legs = "M50 48L38 54L38 64M56 54L48 60L48 66M46 42L30 48L26 60"
    if fallen:
        legs = "M50 52L30 56L16 64M56 56L44 62L34 66M46 48L26 50L8 58"
    leg_art = S(legs, INK, 8) + S(legs, r[2], 3.8)
    cy_ = {3: 21, 7: 24, 8: 56, 1: 29}.get(s.pose, 30)
    gap = {3: 70, 7: 50, 8: 14, 1: 34, 4: 14}.get(s.pose, 26)
    face_ = {8: 150, 3: -80}.get(s.pose, -60)
    arm = f"M42 44L20 {n(cy_ + 4)}"
    side = S(arm, INK, 9) + S(arm, r[2], 4.6) + claw(19, cy_, 14, face_, gap)
    dx, dy = {8: (10, 6), 7: (0, 6), 3: (0, 4)}.get(s.pose, (0, 2))
    stalks = f"M66 26L{60 - dx} {14 + dy}M82 26L{88 + dx} {14 + dy}"
    eyes_ = (S(stalks, INK, 7) + S(stalks, r[2], 3.2)
             + eye(60 - dx, 11 + dy, 5, s.eyes, -1, white=True, brow=atk, ball=True)
             + eye(88 + dx, 11 + dy, 5, s.eyes, 1, white=True, brow=atk, ball=True))
    shell = (P(smooth(sym([(74, 20), (97, 21), (113, 30), (119, 44), (111, 56), (74, 59)], 74)), grad("grey", 1, 3))
             + P("M52 26Q62 20 74 21Q70 28 60 28Q56 31 52 26Z", g[2], 2) + P("M98 24Q108 26 112 34Q104 33 98 24Z",
                                                                            g[2], 2)
             + S("M36 46Q74 58 112 46", st[4], 2) + S("M60 36l6 4M90 34l-5 5M100 44l6 1", st[3], 2)
             + "".join(E(x, y, 3, 2.2, RAMP["cream"][1], 1.8) + E(x, y - .6, 1, .8, INK)
                       for x, y in ((88, 27), (47, 38)))
             + gloss(52, 32, 7, 3.2) + mouth(74, 47, 10, s.mouth) + blush(62, 46, 3) + blush(86, 46, 3))
    out = leg_art + G(leg_art, flip(74)) + eyes_ + shell + side + G(side, flip(74))
    if fallen:
        out = G(out, about_floor(1, .92, 74)) + dizzy(74, 14, 20)
    return out


MBOSSES = [(boar, 4), (crab, 5)]


def mboss_file(k, name):
    fn, top = MBOSSES[k - 1]
    eyes, mouth_, pose = BOSS_STATES[name]
    st = State(name, eyes, mouth_, pose)
    outline(4)
    if pose == 7:   # in the air: a little smaller, lifted off its shadow
        body = G(fn(st), f"translate(74 {top}) scale(.93) translate(-74 {-top - 1})")
    elif pose == 3 and k == 1:
        body = G(fn(st), rot(-3, 60, 66)) + dust((134, 61, 4.5), (141, 55, 3)) + anger(70, 11)
    elif pose == 3:
        body = fn(st) + anger(104, 12)
    elif pose == 4:
        lean = "translate(1 1.5) " + rot(3, 116, 66) if k == 1 else "translate(2 0) " + rot(-2, 74, 66)
        body = G(fn(st), lean) + (pow_lines(12, 24, -1) if k == 1 else pow_lines(134, 20))
    elif pose == 1:
        body = G(fn(st), about_floor(1.015, (62 - top) / (66 - top), 74))
    else:
        body = fn(st)
    outline(3)
    sh = shadow(74, 66, 46, 5) if pose == 7 else shadow(74, 66, 62, 7)
    return doc(148, 74, sh + body)


def inset_field(rim, face, decor):
    """A boss's ground cell: a recessed rounded square (the rim shades its top left)."""
    return doc(74, 74, R(4, 4, 66, 66, 14, rim, 0) + R(8, 8, 61, 61, 11, face, 0) + decor
               + R(4, 4, 66, 66, 14, "none"))


def mboss_field():
    c, w = RAMP["cream"], RAMP["wood"]
    prints = "".join(E(x, y, 2.6, 3.6, c[4], 0, f' transform="{rot(a, x, y)}"') for x, y, a in
                     ((22, 24, -20), (28, 22, 20), (46, 50, -20), (52, 48, 20)))
    return inset_field(c[4], grad("cream", 2, 3), prints + S("M18 54l8-4 4 3M48 20l6 4", w[2], 2, ' opacity=".6"')
                       + E(56, 30, 3, 2.2, RAMP["grey"][1], 1.6) + E(24, 44, 2.2, 1.6, RAMP["grey"][1], 1.6)
                       + E(40, 36, 1.6, 1.2, RAMP["grey"][2]))


def boss_field():
    i, gd, pk = RAMP["iron"], RAMP["gold"], RAMP["pumpkin"]
    cracks = "M14 22L24 30L22 40L30 48M24 30L36 28L44 36M44 36L56 34L62 42M44 36L46 50L58 60"
    return inset_field(i[4], grad("iron", 2, 3), S(cracks, pk[2], 6, ' opacity=".35"') + S(cracks, pk[1], 3)
                       + S(cracks, gd[0], 1.2) + E(52, 22, 6, 3, INK, 0, ' opacity=".2"')
                       + E(22, 58, 5, 2.5, INK, 0, ' opacity=".2"'))


# ------------------------------------------------------------------ boss

def dragon(s):
    """The boss: a plump crowned dragon, seen from the front, 222 x 148."""
    r, gd, c = RAMP["red"], RAMP["gold"], RAMP["cream"]
    p = s.pose
    fallen, fly = p == 8, p in (9, 10)
    wing_a = {1: 3, 3: 6, 4: -6, 8: -14, 9: 8, 10: -20}.get(p, 0)
    wing = G(P("M92 72Q62 30 18 24Q26 36 24 48Q35 46 40 58Q51 54 56 68Q66 64 74 80Z", grad("red", 3, 4))
             + S("M88 72L24 28M84 74L40 57M80 77L56 67", r[1], 2.4, ' opacity=".8"')
             + P("M20 25Q12 20 13 12Q17 19 25 22Z", c[1], 2.4),
             f"{rot(wing_a, 92, 72)} translate(92 72) scale(.9) translate(-92 -72)")
    tail = (P("M138 118Q172 128 188 112Q196 102 194 90L204 93Q210 116 194 130Q172 144 140 136Z", grad("red", 2, 3))
            + P("M194 90L189 75L203 80L213 94L204 93Z", gd[1], 3)
            + P("M160 126L166 117L170 128ZM178 120L186 110L188 121Z", gd[1], 2.4))
    feet = "".join(E(x, 130, 19, 10.5, grad("red", 2, 3)) + "".join(E(x + k * 7, 138.5, 3, 2.4, c[1], 2)
                                                                    for k in (-1, 0, 1)) for x in (86, 136))
    if fly:
        feet = "".join(E(x, 126, 13, 12, grad("red", 2, 3)) + "".join(E(x + k * 5, 136, 2.6, 2.4, c[1], 2)
                                                                      for k in (-1, 0, 1)) for x in (92, 130))
    body = P(smooth(sym([(111, 60), (133, 64), (150, 84), (157, 110), (149, 132), (111, 139)], 111)), grad("red"))
    belly = (E(111, 108, 28, 29, grad("gold", 0, 2), 3)
             + S("M87 96Q111 102 135 96M84 110Q111 116 138 110M88 124Q111 130 134 124", gd[3], 2.4))
    arm_a = {3: 130, 8: -20}.get(p, 20 if fly else 0)
    arm = G(E(0, 12, 8.5, 14, grad("red", 1, 3)) + "".join(E(k * 4.5, 26, 2.6, 3, c[1], 2) for k in (-1, 0, 1)),
            f"translate(84 86) rotate({arm_a})")
    arms = arm + G(arm, flip(111))
    fin = P("M146 40L168 30L162 46L158 54Z", grad("gold", 1, 3), 3)
    horn = (P("M92 30Q74 26 66 14Q64 8 68 4Q72 16 98 22Z", grad("cream", 0, 3), 3)
            + S("M78 22l3-4M85 25l2-4", RAMP["cream"][4], 2))
    crown = (P("M97 24L95 8L103 15L111 6L119 15L127 8L125 24Z", grad("gold", 0, 2), 3)
             + E(111, 19, 2.6, 2.6, r[2], 2))
    head = (fin + G(fin, flip(111)) + horn + G(horn, flip(111))
            + P(smooth(sym([(111, 20), (130, 22), (145, 33), (150, 50), (143, 66), (128, 76), (111, 79)], 111)),
                grad("red"))
            + gloss(90, 34, 9, 4.5)
            + P(smooth(sym([(111, 52), (127, 53), (138, 62), (132, 73), (111, 77)], 111)), grad("red", 0, 1), 0)
            + S("M101 55q3-3 6 0M115 55q3-3 6 0", r[4], 2.6)
            + eye(95, 45, 7.5, s.eyes, -1, white=True, brow=True)
            + eye(127, 45, 7.5, s.eyes, 1, white=True, brow=True)
            + mouth(111, 66, 17, s.mouth, fangs=2) + blush(82, 58, 5) + blush(140, 58, 5))
    if fallen:
        head += P("M113 73Q113 84 118 84Q123 84 121 73Z", r[1], 2.4)
        crown = G(crown, "translate(-26 6) rotate(-28 111 24)")
    head_tf = "translate(2 10) rotate(12 111 78)" if fallen else ""
    out = (wing + G(wing, flip(111)) + tail + feet + body + belly + gloss(95, 86, 6, 3)
           + arms + G(head + crown, head_tf))
    if fallen:
        out = G(out, about_floor(1.02, .9, 111, 140)) + dizzy(112, 20, 30)
    return out


def boss_file(name, eyes, mouth_, pose):
    st = State(name, eyes, mouth_, pose)
    outline(4)
    body = dragon(st)
    if pose == 1:
        body = G(body, about_floor(1.012, .978, 111, 140))
    elif pose == 3:
        body = G(body, about_floor(1.02, 1, 111, 140)) + anger(62, 20, 7)
    elif pose == 4:
        body = G(body, f"{rot(-4, 111, 136)} {about_floor(.96, .96, 111, 140)}") + pow_lines(184, 36)
    elif pose in (9, 10):
        body = G(body, f"translate(0 {1 if pose == 9 else 4}) translate(111 4) scale(.85) translate(-111 -4)")
    outline(3)
    sh = shadow(111, 140, 50, 6) if pose in (9, 10) else shadow(111, 140, 78, 7.5)
    return doc(222, 148, sh + body)


BOSS_FILES = [("Idle-1", "open", "smile", 0), ("Idle-2", "open", "smile", 1), ("Attack", "angry", "roar", 3),
              ("Damage", "shut", "wobble", 4), ("Fly-1", "open", "grin", 9), ("Fly-2", "open", "grin", 10),
              ("Fallen", "daze", "wobble", 8)]


# ------------------------------------------------------------------ files

def files():
    for i in range(1, 11):
        for s in MONSTER_STATES:
            yield f"Monster/Monster-{i}-{s.name}", monster_file(i, s)
    for i, fn in enumerate(BREAKABLE, 1):
        yield f"Obstacle/Obstacle-Break-{i}", obstacle_file(fn(False))
        yield f"Obstacle/Obstacle-Break-{i}-Crack", obstacle_file(fn(True), -3)
    for i, fn in enumerate(FIXED, 1):
        yield f"Obstacle/Obstacle-Fixed-{i}", obstacle_file(fn())
    for name, body in fellow_files():
        yield f"Monster/Fellow-{name}", doc(74, 74, body)
    for k in (1, 2):
        for name in BOSS_STATES:
            yield f"Boss/MBoss-{k}-{name}", mboss_file(k, name)
    for entry in BOSS_FILES:
        yield f"Boss/Boss-{entry[0]}", boss_file(*entry)
    yield "Boss/MBoss-Field", mboss_field()
    yield "Boss/Boss-Field", boss_field()


def main():
    return write_art(files(), sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
