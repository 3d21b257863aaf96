#!/usr/bin/env python3
"""Writes the board's characters (resources/Art/Character/*.svg); see docs/art/characters.md.

Every character is one 74x74 cell, faces right and stands with its feet on
y = 66 over a soft shadow. All of them are built on one chibi skeleton
(Figure): a pose moves the body, head, arms and legs, and each character
dresses it, so the frames of one character stay consistent.

Usage: tools/art/make_character_art.py [OUT_DIR]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_art import write_art, GLOSS, INK, RAMP  # noqa: E402  (shared palette of the UI kit)

# Ramps added for the characters: gloss, light, mid, dark, deep (as in the UI kit).
RAMPS = dict(RAMP)
RAMPS.update({
    "steel":  ("#f4f8fc", "#d4e0ec", "#a5b8cd", "#7a8fa9", "#5a6c87"),  # the knight's armour
    "skin":   ("#fff4ea", "#ffe1c8", "#f8c7a4", "#e0a27e", "#b97a5e"),
    "pink":   ("#ffe8f0", "#ffc4d9", "#f596ba", "#d76e98", "#a94f74"),  # the princess's dress
    "violet": ("#ebe4ff", "#bcaaf4", "#8c78dc", "#6955b6", "#4b3d8c"),  # the wizard's robe
    "book":   ("#ccb7e2", "#9266cd", "#6224bb", "#5d3587", "#4c2b64"),  # the spell book: block 2's purple
})
BLUSH = "#f59a8c"
CELL = 74
CX, FLOOR = 37, 66  # the figure's middle and the floor line
LINE = 3            # outline of board pieces


def f(v):
    s = f"{v:.1f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points, close=True):
    return "M" + "L".join(f"{f(x)} {f(y)}" for x, y in points) + ("Z" if close else "")


def polar(x, y, ang, r):
    """Point r away from (x, y); ang in degrees from straight down, towards the right."""
    a = math.radians(ang)
    return x + r * math.sin(a), y + r * math.cos(a)


class Art:
    """One image: elements in painter's order, with the gradients they use.

    Elements are added with the outline width they need (0 for none); runs of
    elements with the same outline share one group."""

    def __init__(self):
        self.items = []  # (outline width, text); None marks group open/close tokens
        self.defs = {}

    def grad(self, ramp, a=1, b=2):
        """A vertical gradient from tone a (top) to tone b of a ramp (default Light to Mid)."""
        key = (ramp, a, b)
        if key not in self.defs:
            c = RAMPS[ramp]
            gid = f"g{len(self.defs)}"
            self.defs[key] = (gid, f'<linearGradient id="{gid}" x2="0" y2="1">'
                                   f'<stop offset="0" stop-color="{c[a]}"/>'
                                   f'<stop offset="1" stop-color="{c[b]}"/></linearGradient>')
        return f"url(#{self.defs[key][0]})"

    def glow(self, colour, op):
        key = ("glow", colour, op)
        if key not in self.defs:
            gid = f"g{len(self.defs)}"
            self.defs[key] = (gid, f'<radialGradient id="{gid}"><stop offset="0" stop-color="{colour}" '
                                   f'stop-opacity="{op}"/><stop offset="1" stop-color="{colour}" '
                                   'stop-opacity="0"/></radialGradient>')
        return f"url(#{self.defs[key][0]})"

    def add(self, text, ink=LINE):
        self.items.append((ink, text))

    def path(self, d, fill, ink=LINE, extra=""):
        self.add(f'<path d="{d}" fill="{fill}"{extra}/>', ink)

    def ellipse(self, x, y, rx, ry, fill, ink=LINE, extra=""):
        if rx == ry:
            self.add(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(rx)}" fill="{fill}"{extra}/>', ink)
        else:
            self.add(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{extra}/>', ink)

    def gloss(self, x, y, rx, ry, op=".7"):
        self.ellipse(x, y, rx, ry, GLOSS, 0, f' opacity="{op}"')

    def line(self, d, colour, width, op=""):
        o = f' opacity="{op}"' if op else ""
        self.add(f'<path d="{d}" stroke="{colour}" stroke-width="{f(width)}"{o}/>', "any")

    def limb(self, d, colour, width):
        """A tube: an ink stroke with the colour on top, so it carries its own outline."""
        self.line(d, INK, width + 2 * LINE)
        self.line(d, colour, width)

    def fluff(self, circles, fill):
        """Merged puffs (beards, white hair): ink discs under the filled ones, so
        the cloud has one outline."""
        for x, y, r in circles:
            self.ellipse(x, y, r + LINE / 2, r + LINE / 2, INK, 0)
        for x, y, r in circles:
            self.ellipse(x, y, r, r, fill, 0)

    def open(self, attrs):
        self.items.append((None, f"<g {attrs}>"))

    def close(self):
        self.items.append((None, "</g>"))

    def shadow(self, rx=25, ry=6, x=CX):
        self.ellipse(x, FLOOR, rx, ry, self.glow(INK, ".3"), 0)

    def svg(self):
        """The document: the root carries the 3-unit ink outline; runs of other
        widths (0: none) get a group; free strokes join any run."""
        out, run = [], LINE
        for ink, text in self.items:
            if ink == "any":
                out.append(text)
                continue
            if ink != run and run != LINE:
                out.append("</g>")
            if ink is None:
                run = LINE
            elif ink != run:
                if ink != LINE:
                    out.append('<g stroke="none">' if ink == 0 else f'<g stroke-width="{f(ink)}">')
                run = ink
            out.append(text)
        if run != LINE:
            out.append("</g>")
        defs = "".join(d for _, d in self.defs.values())
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{CELL}" height="{CELL}" '
                f'viewBox="0 0 {CELL} {CELL}" fill="none" stroke="{INK}" stroke-width="{LINE}" '
                'stroke-linejoin="round" stroke-linecap="round">'
                + (f"<defs>{defs}</defs>" if defs else "") + "".join(out) + "</svg>\n")


class Pose:
    """One frame of the skeleton. Angles in degrees from hanging straight down,
    positive towards the right (the way the figure faces)."""

    def __init__(self, **kw):
        self.bob = 0         # whole body up (negative) or down
        self.breath = 0      # squash: head and shoulders sink by this much
        self.lean = 0        # tilt of the body about the feet, positive forwards
        self.arm_b = 15      # back arm (left in the image)
        self.arm_f = -15     # front arm (right in the image)
        self.legs = ((0, 0), (0, 0))  # (forward shift, lift) of back and front foot
        self.eyes = "open"   # open, happy, squeeze, dizzy
        self.mouth = "smile"  # smile, grin, open, ooh, none
        self.look = 0        # head shift along x
        self.sway = 0        # swing of capes, hems and plumes
        self.__dict__.update(kw)


# The walking cycle shared by every walker: (back foot, front foot) as (forward
# shift, lift), the body's bob, and the arm swing (+1 back arm forward).
WALK = (((-5, 0), (5, 0), 0, 1), ((0, 3.5), (0, 0), -1.5, 0),
        ((5, 0), (-5, 0), 0, -1), ((0, 0), (0, 3.5), -1.5, 0))


class Figure:
    """The chibi skeleton: feet on the floor, a body about 16 tall and a head of
    about 28 (45 % of the height), face features a little to the right."""

    def __init__(self, art, pose):
        self.a, self.p = art, pose
        b = pose.bob
        self.hip = FLOOR - 10 + b
        self.top = 42 + b + pose.breath * 0.5
        self.hx, self.hy = CX + pose.look, 27 + b + pose.breath
        self.sh = {"b": (CX - 8.5, self.top + 3.5), "f": (CX + 8.5, self.top + 3.5)}

    def begin(self):
        if self.p.lean:
            self.a.open(f'transform="rotate({f(self.p.lean)} {CX} {FLOOR})"')

    def end(self):
        if self.p.lean:
            self.a.close()

    # -- limbs
    def legs(self, colour, boot, spread=4, width=6):
        """Two short legs (one tube path) with boots pointing right."""
        d, feet = "", []
        for (dx, lift), x in zip(self.p.legs, (CX - spread, CX + spread)):
            fx, fy = x + dx, FLOOR - 3 - lift
            d += f"M{f(x)} {f(self.hip)}L{f(fx)} {f(fy - 2)}"
            feet.append((fx, fy))
        self.a.limb(d, colour, width)
        for fx, fy in feet:
            self.a.path(f"M{f(fx - 3.5)} {f(fy + 2.5)}V{f(fy - 0.5)}Q{f(fx - 3.5)} {f(fy - 3)} "
                        f"{f(fx)} {f(fy - 3)}Q{f(fx + 5.5)} {f(fy - 3)} {f(fx + 5.5)} {f(fy + 1)}"
                        f"Q{f(fx + 5.5)} {f(fy + 2.5)} {f(fx + 4)} {f(fy + 2.5)}Z", boot)

    def feet(self, boot, spread=4.5):
        """Only the shoe tips under a long hem."""
        for (dx, lift), x in zip(self.p.legs, (CX - spread, CX + spread)):
            fx, fy = x + dx, FLOOR - 3 - lift
            self.a.ellipse(fx + 1, fy, 4.5, 3, boot)

    def joints(self, side):
        """Shoulder, elbow (None when straight) and hand of an arm. The pose
        gives the arm's angle, or (upper arm, forearm) angles for a bent arm."""
        ang = self.p.arm_b if side == "b" else self.p.arm_f
        sx, sy = self.sh[side]
        if not isinstance(ang, tuple):
            return (sx, sy), None, polar(sx, sy, ang, 8.5)
        elbow = polar(sx, sy, ang[0], 6.5)
        return (sx, sy), elbow, polar(*elbow, ang[1], 6.5)

    def hand(self, side):
        return self.joints(side)[2]

    def arm(self, side, colour, glove, width=5.5, r=3.3):
        """Draws the arm (and the hand when glove is a colour); returns the hand."""
        (sx, sy), elbow, (hx, hy) = self.joints(side)
        bend = f"L{f(elbow[0])} {f(elbow[1])}" if elbow else ""
        self.a.limb(f"M{f(sx)} {f(sy)}{bend}L{f(hx)} {f(hy)}", colour, width)
        if glove:
            self.a.ellipse(hx, hy, r, r, glove)
        return hx, hy

    # -- body
    def torso(self, fill, w_top=10, w_bot=11.5):
        t, b = self.top, self.hip + 1.5
        self.a.path(f"M{f(CX - w_top + 5)} {f(t)}H{f(CX + w_top - 5)}Q{f(CX + w_top)} {f(t)} "
                    f"{f(CX + w_top + 0.3)} {f(t + 5)}L{f(CX + w_bot)} {f(b - 3)}Q{f(CX + w_bot)} {f(b)} "
                    f"{f(CX + w_bot - 3)} {f(b)}H{f(CX - w_bot + 3)}Q{f(CX - w_bot)} {f(b)} {f(CX - w_bot)} "
                    f"{f(b - 3)}L{f(CX - w_top - 0.3)} {f(t + 5)}Q{f(CX - w_top)} {f(t)} "
                    f"{f(CX - w_top + 5)} {f(t)}Z", fill)

    def gown(self, fill, hem=15, bottom=63, w_top=8.5):
        """A bell-shaped dress or robe from the shoulders to just above the floor."""
        t, s = self.top, self.p.sway
        l, r = CX - hem + s, CX + hem + s
        self.a.path(f"M{f(CX - w_top + 3)} {f(t)}H{f(CX + w_top - 3)}Q{f(CX + w_top + 1)} {f(t)} "
                    f"{f(CX + w_top + 2)} {f(t + 6)}Q{f(r - 2)} {f(bottom - 8)} {f(r)} {f(bottom - 2)}"
                    f"Q{f(r + 0.5)} {f(bottom + 1)} {f(r - 3)} {f(bottom + 1)}Q{f(CX + s)} {f(bottom + 3)} "
                    f"{f(l + 3)} {f(bottom + 1)}Q{f(l - 0.5)} {f(bottom + 1)} {f(l)} {f(bottom - 2)}"
                    f"Q{f(l + 2)} {f(bottom - 8)} {f(CX - w_top - 2)} {f(t + 6)}Q{f(CX - w_top - 1)} {f(t)} "
                    f"{f(CX - w_top + 3)} {f(t)}Z", fill)

    # -- head
    def skull(self, fill, rx=15, ry=14):
        self.a.ellipse(self.hx, self.hy, rx, ry, fill)

    def face_opening(self, rx=11.5, ry=10.5):
        """The kind face seen through a helmet or a hood."""
        a, x, y = self.a, self.hx + 3, self.hy + 3
        a.ellipse(x, y, rx, ry, a.grad("skin"), 2.5)

    def face(self, eyes=None, mouth=None, dy=0, brows=None):
        a = self.a
        eyes, mouth = eyes or self.p.eyes, mouth or self.p.mouth
        x0, y = self.hx + 3, self.hy + 2 + dy
        for side, ex in ((-1, x0 - 4.5), (1, x0 + 4.5)):
            if eyes == "open":
                a.ellipse(ex, y, 2.5, 3.3, INK, 0)
                a.ellipse(ex + 0.8, y - 1.3, 1.1, 1.1, GLOSS, 0)
            elif eyes == "happy":
                a.line(f"M{f(ex - 2.6)} {f(y + 1)}Q{f(ex)} {f(y - 3)} {f(ex + 2.6)} {f(y + 1)}", INK, 2)
            elif eyes == "squeeze":
                k = -side
                a.line(pts([(ex - 2.2 * k, y - 2.2), (ex + 2 * k, y), (ex - 2.2 * k, y + 2.2)], False), INK, 2)
            elif eyes == "dizzy":
                sp = [(ex + 0.25 * t * math.cos(t * 0.9), y + 0.25 * t * math.sin(t * 0.9)) for t in range(1, 12)]
                a.line(pts(sp, False), INK, 1.5)
            if brows:
                a.line(f"M{f(ex - 2.5)} {f(y - 5 - brows * side)}L{f(ex + 2.5)} {f(y - 5 + brows * side)}", INK, 1.6)
        mx, my = x0 + 0.5, y + 5.5
        if mouth == "smile":
            a.line(f"M{f(mx - 2.2)} {f(my)}Q{f(mx)} {f(my + 2.2)} {f(mx + 2.2)} {f(my)}", INK, 1.8)
        elif mouth == "grin":
            a.path(f"M{f(mx - 3)} {f(my - 0.5)}H{f(mx + 3)}Q{f(mx + 3)} {f(my + 3.5)} {f(mx)} {f(my + 3.5)}"
                   f"Q{f(mx - 3)} {f(my + 3.5)} {f(mx - 3)} {f(my - 0.5)}Z", INK, 0)
            a.ellipse(mx, my + 2.3, 1.6, 0.9, RAMPS["red"][1], 0)
        elif mouth == "open":
            a.ellipse(mx, my + 1, 1.8, 2, INK, 0)
        elif mouth == "ooh":
            a.line(f"M{f(mx - 2.5)} {f(my + 1)}Q{f(mx - 1.2)} {f(my - 0.5)} {f(mx)} {f(my + 1)}"
                   f"Q{f(mx + 1.2)} {f(my + 2.5)} {f(mx + 2.5)} {f(my + 1)}", INK, 1.6)
        for bx in (x0 - 8, x0 + 8.2):
            a.ellipse(bx, y + 4.3, 2.4, 1.4, BLUSH, 0, ' opacity=".6"')


def sparkle(a, x, y, r, colour=None):
    """A four-pointed glint with an ink outline."""
    k = r * 0.3
    d = (f"M{f(x)} {f(y - r)}Q{f(x + k)} {f(y - k)} {f(x + r)} {f(y)}Q{f(x + k)} {f(y + k)} {f(x)} {f(y + r)}"
         f"Q{f(x - k)} {f(y + k)} {f(x - r)} {f(y)}Q{f(x - k)} {f(y - k)} {f(x)} {f(y - r)}Z")
    a.path(d, colour or a.grad("gold", 0, 1), 2)


# ------------------------------------------------------------------ knight

def sword(a, x, y, ang):
    """Held at (x, y); ang turns the blade clockwise from pointing up."""
    a.open(f'transform="translate({f(x)} {f(y)}) rotate({f(ang)})"')
    a.path("M-2.3 -6V-17L0 -20.5L2.3 -17V-6Z", a.grad("steel"))
    a.line("M-0.3 -8.5V-16.5", RAMPS["steel"][3], 1.2)
    a.path("M-5.5 -8H5.5V-5H-5.5Z", RAMPS["gold"][1], 2)
    a.ellipse(0, 4.5, 2, 2, RAMPS["gold"][2], 2)
    a.close()


def slash(a, big):
    """The swing's arc: a cream crescent edged in sky blue."""
    if big:
        d, op = "M44 9Q70 17 68 40Q66 56 51 63Q60 51 60.5 40Q61 22 44 9Z", ".9"
    else:
        d, op = "M61 28Q69 43 62 55Q56 63 45 65Q56 59 60 51Q64 42 61 28Z", ".55"
    a.path(d, GLOSS, 2, f' opacity="{op}" stroke="{RAMPS["blue"][2]}"')


def shield(a, x, y):
    g = RAMPS["gold"]
    a.ellipse(x, y, 7.8, 7.8, a.grad("red"))
    a.ellipse(x, y, 5, 5, "none", 0, f' stroke="{g[1]}" stroke-width="2.2"')
    a.ellipse(x, y, 1.8, 1.8, g[1], 2)
    a.gloss(x - 3.2, y - 4.2, 2.2, 1.1)


def knight(pose, arc=None, sword_ang=35, spark=False):
    a = Art()
    p = pose
    a.shadow()
    fig = Figure(a, p)
    fig.begin()
    st = RAMPS["steel"]
    # cape behind everything, swinging back from the shoulders
    t, s, b = fig.top, p.sway, p.bob
    a.path(f"M{f(CX - 6)} {f(t - 1)}Q{f(CX - 17 - s)} {f(t + 4)} {f(CX - 22 - s)} {f(FLOOR - 5 + b)}"
           f"Q{f(CX - 11 - s / 2)} {f(FLOOR - 2 + b)} {f(CX + 2)} {f(FLOOR - 8 + b)}L{f(CX + 6)} {f(t)}Z",
           a.grad("red", 2, 4))
    fig.legs(st[3], st[3])
    fig.torso(a.grad("steel"))
    a.gloss(CX - 5, t + 4, 3, 1.5)
    a.path(f"M{f(CX - 11)} {f(fig.hip - 4)}H{f(CX + 11.3)}V{f(fig.hip - 0.5)}H{f(CX - 11.3)}Z", RAMPS["wood"][2], 2)
    a.path(f"M{f(CX + 1)} {f(fig.hip - 4.5)}h4v4.5h-4Z", RAMPS["gold"][1], 2)
    # plume, helmet and the face in its opening
    hx, hy = fig.hx, fig.hy
    a.path(f"M{f(hx + 2)} {f(hy - 13)}C{f(hx + 1)} {f(hy - 20)} {f(hx - 11 - s)} {f(hy - 22.5)} "
           f"{f(hx - 18 - s)} {f(hy - 16)}C{f(hx - 13 - s)} {f(hy - 17)} {f(hx - 10)} {f(hy - 12)} {f(hx - 8)} "
           f"{f(hy - 9)}Z", a.grad("red"))
    fig.skull(a.grad("steel"), 16, 15)
    a.gloss(hx - 7, hy - 8, 4.5, 2.2)
    fig.face_opening()
    a.line(f"M{f(hx - 8)} {f(hy - 2)}Q{f(hx + 3)} {f(hy - 11)} {f(hx + 15)} {f(hy - 2)}", st[3], 2.5)
    fig.face()
    # arms: shield on the back arm, sword in the front hand
    sx, sy = fig.arm("b", st[2], st[1])
    shield(a, sx, sy - 1)
    sword(a, *fig.hand("f"), sword_ang)
    fig.arm("f", st[2], st[1])
    fig.end()
    if arc is not None:
        slash(a, arc)
    if spark:
        sparkle(a, 62, 12, 4.5)
        sparkle(a, 12, 21, 3.6)
    return a.svg()


def knight_files():
    yield "Knight-Idle-1", knight(Pose(arm_b=-5, arm_f=25))
    yield "Knight-Idle-2", knight(Pose(breath=2, arm_b=-6, arm_f=22))
    for i, (lb, lf, bob, k) in enumerate(WALK, 1):
        yield f"Knight-Walk-{i}", knight(Pose(legs=(lb, lf), bob=bob, arm_b=-5 + 12 * k, arm_f=25 - 20 * k,
                                             sway=1.5 if bob else -1), sword_ang=35 - 10 * k)
    yield "Knight-Attack-1", knight(Pose(lean=-6, arm_f=150, arm_b=35, legs=((-3, 0), (3, 0)), sway=2,
                                         mouth="open"), sword_ang=15)
    yield "Knight-Attack-2", knight(Pose(lean=4, arm_f=55, arm_b=-10, legs=((-4, 0), (5, 0)), sway=-2,
                                         mouth="grin", look=1), sword_ang=122, arc=True)
    yield "Knight-Attack-3", knight(Pose(lean=2, arm_f=30, arm_b=-5, legs=((-4, 0), (5, 0)), bob=1,
                                         look=1), sword_ang=128, arc=False)
    yield "Knight-Damage-L", knight(Pose(lean=10, arm_b=-50, arm_f=50, eyes="squeeze", mouth="ooh",
                                         legs=((1, 0), (2, 2)), sway=3), sword_ang=20)
    yield "Knight-Damage-R", knight(Pose(lean=-10, arm_b=-50, arm_f=50, eyes="squeeze", mouth="ooh",
                                         legs=((-2, 2), (-1, 0)), sway=-1), sword_ang=20)
    yield "Knight-Win", knight(Pose(arm_b=(-80, -150), arm_f=(90, 160), eyes="happy", mouth="grin", bob=-1.5,
                                    legs=((0, 1.5), (0, 1.5))), sword_ang=5, spark=True)


# ---------------------------------------------------------------- princess

def crown(a, x, y, w=6, h=6, gem=None):
    """A small gold crown standing on (x, y), w half wide."""
    g = RAMPS["gold"]
    a.path(pts([(x - w, y), (x - w - 1, y - h), (x - w / 2, y - h / 2), (x, y - h - 2), (x + w / 2, y - h / 2),
                (x + w + 1, y - h), (x + w, y)]), a.grad("gold", 1, 2), 2.5)
    a.ellipse(x, y - 2, 1.4, 1.4, gem or RAMPS["red"][2], 0)


def gold_hair_back(a, fig, long=True):
    hx, hy, s = fig.hx, fig.hy, fig.p.sway
    end = hy + (22 if long else 14)
    a.path(f"M{f(hx + 12)} {f(hy - 6)}Q{f(hx + 2)} {f(hy - 18)} {f(hx - 12)} {f(hy - 9)}"
           f"Q{f(hx - 19 - s)} {f(hy + 4)} {f(hx - 15 - s)} {f(end)}Q{f(hx - 8 - s)} {f(end + 2)} {f(hx - 3)} "
           f"{f(end - 6)}L{f(hx + 6)} {f(hy + 4)}Z", a.grad("gold", 1, 3))


def gold_fringe(a, fig):
    hx, hy = fig.hx, fig.hy
    a.path(f"M{f(hx - 14)} {f(hy + 5)}Q{f(hx - 16)} {f(hy - 13)} {f(hx + 1)} {f(hy - 14)}"
           f"Q{f(hx + 15)} {f(hy - 13)} {f(hx + 15)} {f(hy + 1)}Q{f(hx + 11)} {f(hy - 6)} {f(hx + 6)} {f(hy - 6)}"
           f"Q{f(hx + 4)} {f(hy - 2)} {f(hx)} {f(hy - 3)}Q{f(hx - 4)} {f(hy - 5)} {f(hx - 6)} {f(hy - 3)}"
           f"Q{f(hx - 10)} {f(hy - 2)} {f(hx - 14)} {f(hy + 5)}Z", a.grad("gold"))
    a.gloss(hx - 5, hy - 10, 4, 1.6)


def collar(a, t):
    """The travel cloak's collar and its gold clasp."""
    a.path(f"M{f(CX - 9)} {f(t - 1)}Q{f(CX)} {f(t - 3)} {f(CX + 9)} {f(t - 1)}Q{f(CX + 9)} {f(t + 3)} "
           f"{f(CX + 3)} {f(t + 5)}Q{f(CX - 4)} {f(t + 4)} {f(CX - 9)} {f(t - 1)}Z", a.grad("green"))
    a.ellipse(CX + 3, t + 3, 2, 2, RAMPS["gold"][1], 2)


def princess(pose, cloak=False, wave=False):
    """The princess; with cloak, the escorted princess in her travel cloak."""
    a = Art()
    p = pose
    a.shadow()
    fig = Figure(a, p)
    fig.begin()
    pk, sk = RAMPS["pink"], RAMPS["skin"]
    t, s, b = fig.top, p.sway, p.bob
    if cloak:  # travel cloak hanging behind, to the floor
        a.path(f"M{f(CX - 7)} {f(t - 1)}Q{f(CX - 18 - s)} {f(t + 6)} {f(CX - 21 - s)} {f(FLOOR - 2 + b)}"
               f"Q{f(CX - 1 - s)} {f(FLOOR + 1 + b)} {f(CX + 19 - s)} {f(FLOOR - 4 + b)}"
               f"Q{f(CX + 15)} {f(t + 8)} {f(CX + 7)} {f(t - 1)}Z", a.grad("green", 2, 4))
    gold_hair_back(a, fig)
    if cloak:  # the hood, down on the back
        a.ellipse(fig.hx - 7, fig.hy + 12, 9, 6, a.grad("green"))
    fig.feet(pk[3])
    fig.gown(a.grad("pink"))
    a.line(f"M{f(CX - 12 + s)} {f(FLOOR - 6)}Q{f(CX + s)} {f(FLOOR - 3)} {f(CX + 12 + s)} {f(FLOOR - 6)}",
           pk[0], 2.2, ".8")
    a.path(f"M{f(CX - 9)} {f(t + 6.5)}H{f(CX + 9.5)}V{f(t + 9.5)}H{f(CX - 9.5)}Z", RAMPS["gold"][1], 2)
    if cloak:
        collar(a, t)
    fig.arm("b", pk[2], sk[1], width=5)
    fig.skull(a.grad("skin"), 14.5, 13.5)
    gold_fringe(a, fig)
    crown(a, fig.hx + 1, fig.hy - 12.5)
    fig.face(dy=1)
    hx, hy = fig.arm("f", pk[2], sk[1], width=5)
    if wave:  # two little motion marks beside the waving hand
        a.line("".join(f"M{f(hx + d)} {f(hy - 5)}Q{f(hx + d + 2.5)} {f(hy - 1)} {f(hx + d)} {f(hy + 3)}"
                       for d in (5.5, 9)), INK, 1.6)
    fig.end()
    return a.svg()


def princess_fallen():
    """Sitting on the ground, dazed: the dress spread wide, shoes forward."""
    a = Art()
    p = Pose(bob=9, eyes="dizzy", mouth="ooh", arm_b=-35, arm_f=40, lean=-4)
    a.shadow(28)
    fig = Figure(a, p)
    fig.begin()
    pk, sk = RAMPS["pink"], RAMPS["skin"]
    t = fig.top
    a.path(f"M{f(CX - 5)} {f(t - 1)}Q{f(CX - 16)} {f(t + 2)} {f(CX - 21)} {f(FLOOR - 1)}"
           f"Q{f(CX - 8)} {f(FLOOR + 2)} {f(CX + 6)} {f(FLOOR - 2)}L{f(CX + 5)} {f(t)}Z", a.grad("green", 2, 4))
    gold_hair_back(a, fig, long=False)
    for x, y in ((CX + 17, FLOOR - 4.5), (CX + 21, FLOOR - 2.5)):
        a.ellipse(x, y, 4.5, 3, pk[3])
    a.path(f"M{f(CX - 6)} {f(t)}H{f(CX + 6)}Q{f(CX + 10)} {f(t)} {f(CX + 11)} {f(t + 6)}Q{f(CX + 19)} {f(FLOOR - 7)} "
           f"{f(CX + 15)} {f(FLOOR)}Q{f(CX)} {f(FLOOR + 2)} {f(CX - 17)} {f(FLOOR)}Q{f(CX - 19)} {f(FLOOR - 7)} "
           f"{f(CX - 10)} {f(t + 6)}Q{f(CX - 10)} {f(t)} {f(CX - 6)} {f(t)}Z", a.grad("pink"))
    collar(a, t)
    fig.arm("b", pk[2], sk[1], width=5)
    fig.arm("f", pk[2], sk[1], width=5)
    fig.skull(a.grad("skin"), 14.5, 13.5)
    gold_fringe(a, fig)
    a.open(f'transform="rotate(-18 {f(fig.hx + 1)} {f(fig.hy - 12)})"')
    crown(a, fig.hx + 1, fig.hy - 12)
    a.close()
    fig.face(dy=1)
    fig.end()
    for x, y, r in ((22, 16, 3.2), (37, 10, 3.8), (52, 15, 3.2)):
        sparkle(a, x, y, r)
    return a.svg()


def princess_files():
    yield "Princess-Idle-1", princess(Pose(arm_f=(120, 172), arm_b=-12), wave=True)
    yield "Princess-Idle-2", princess(Pose(arm_f=(115, 140), arm_b=-10, breath=2), wave=True)
    yield "Princess2-Idle-1", princess(Pose(arm_f=12, arm_b=-12), cloak=True)
    yield "Princess2-Idle-2", princess(Pose(arm_f=10, arm_b=-10, breath=2), cloak=True)
    for i, (lb, lf, bob, k) in enumerate(WALK, 1):
        yield f"Princess2-Walk-{i}", princess(Pose(legs=(lb, lf), bob=bob, arm_b=-10 + 14 * k, arm_f=10 - 14 * k,
                                                   sway=-1.5 * k if k else 1), cloak=True)
    yield "Princess2-Damage", princess(Pose(lean=-10, arm_b=(-60, -120), arm_f=(60, 120), eyes="squeeze", mouth="ooh",
                                            legs=((-3, 2), (0, 0)), sway=2), cloak=True)
    yield "Princess2-Fallen", princess_fallen()


# -------------------------------------------------- rescuer, king, merchant

def rescuer(pose):
    """A villager in a hooded tunic, bound with a rope, hoping to be freed."""
    a = Art()
    p = pose
    a.shadow()
    fig = Figure(a, p)
    gr, wd, sk, cr = RAMPS["green"], RAMPS["wood"], RAMPS["skin"], RAMPS["cream"]
    fig.legs(wd[3], wd[4])
    fig.torso(a.grad("green"))
    a.path(f"M{f(CX - 11)} {f(fig.hip - 4)}H{f(CX + 11.3)}V{f(fig.hip - 1)}H{f(CX - 11.3)}Z", wd[2], 2)
    hx, hy = fig.hx, fig.hy
    fig.skull(a.grad("green"), 15.5, 14.5)
    a.path(f"M{f(hx - 12)} {f(hy - 6)}Q{f(hx - 10)} {f(hy - 16)} {f(hx + 2)} {f(hy - 14)}", gr[0], 0)
    a.line(f"M{f(hx - 11)} {f(hy - 5)}Q{f(hx - 8)} {f(hy - 12)} {f(hx - 2)} {f(hy - 13)}", gr[0], 2.5, ".7")
    fig.face_opening(11, 10)
    a.path(f"M{f(hx - 6)} {f(hy - 3)}Q{f(hx + 2)} {f(hy - 9)} {f(hx + 12)} {f(hy - 3)}"
           f"Q{f(hx + 6)} {f(hy - 5)} {f(hx + 3)} {f(hy - 2)}Q{f(hx)} {f(hy - 4)} {f(hx - 6)} {f(hy - 3)}Z", wd[2], 2)
    fig.face(brows=-0.8)
    fig.arm("b", gr[2], sk[1])
    fig.arm("f", gr[2], sk[1])
    # a rope wound round the body and arms, knotted at the front
    t = fig.top
    rope = "".join(f"M{f(CX - 13)} {f(y)}Q{f(CX)} {f(y + 4)} {f(CX + 13)} {f(y)}" for y in (t + 5, t + 11))
    rope += f"M{f(CX + 4)} {f(t + 15)}Q{f(CX + 8)} {f(t + 18)} {f(CX + 6)} {f(t + 22)}"
    a.line(rope, INK, 7)
    a.line(rope, cr[2], 3)
    a.ellipse(CX + 4, t + 14.5, 2.6, 2.2, cr[2], 2)
    return a.svg()


def king(pose):
    """Crowned, in a red robe with an ermine trim, a big white beard and a sceptre."""
    a = Art()
    p = pose
    a.shadow()
    fig = Figure(a, p)
    rd, gd, sk, gy, cr = RAMPS["red"], RAMPS["gold"], RAMPS["skin"], RAMPS["grey"], RAMPS["cream"]
    t = fig.top
    fig.feet(RAMPS["wood"][3])
    fig.gown(a.grad("red"), hem=16, w_top=9.5)
    # ermine trim: down the front and along the hem, with its little tails
    a.path(f"M{f(CX - 14)} {f(FLOOR - 5)}Q{f(CX)} {f(FLOOR - 1)} {f(CX + 14)} {f(FLOOR - 5)}L{f(CX + 15)} "
           f"{f(FLOOR - 1)}Q{f(CX)} {f(FLOOR + 3)} {f(CX - 15)} {f(FLOOR - 1)}Z", cr[0], 2)
    a.path(f"M{f(CX + 1)} {f(t + 4)}H{f(CX + 6)}L{f(CX + 7)} {f(FLOOR - 2)}H{f(CX)}Z", cr[0], 2)
    for x, y in ((CX - 8, FLOOR - 3), (CX + 9, FLOOR - 3), (CX + 3.5, t + 12), (CX + 4, t + 18)):
        a.ellipse(x, y, 0.9, 1.4, INK, 0)
    fig.arm("b", rd[2], sk[1])
    hx, hy = fig.hx, fig.hy
    fig.skull(a.grad("skin"), 14.5, 13.5)
    # white hair at the back, a big beard with a wavy hem, the crown
    a.fluff([(hx - 11.5, hy - 6, 3.5), (hx - 13, hy, 4.2), (hx - 11.5, hy + 6, 3.5)], a.grad("grey", 0, 1))
    a.path(f"M{f(hx - 9)} {f(hy + 5)}Q{f(hx - 12)} {f(hy + 13)} {f(hx - 5)} {f(hy + 16)}Q{f(hx - 2)} {f(hy + 22)} "
           f"{f(hx + 4)} {f(hy + 21)}Q{f(hx + 10)} {f(hy + 22)} {f(hx + 11.5)} {f(hy + 16)}Q{f(hx + 17)} {f(hy + 12)} "
           f"{f(hx + 14.5)} {f(hy + 5)}Q{f(hx + 3)} {f(hy + 12)} {f(hx - 9)} {f(hy + 5)}Z", a.grad("grey", 0, 1))
    a.line(f"M{f(hx + 1)} {f(hy + 15)}Q{f(hx + 2)} {f(hy + 18)} {f(hx + 1)} {f(hy + 20)}"
           f"M{f(hx + 7)} {f(hy + 15)}Q{f(hx + 8)} {f(hy + 18)} {f(hx + 7.5)} {f(hy + 20)}", gy[2], 1.5)
    fig.face(mouth="none")
    a.line(f"M{f(hx + 1.5)} {f(hy + 11.5)}Q{f(hx + 3.5)} {f(hy + 13.5)} {f(hx + 5.5)} {f(hy + 11.5)}", INK, 1.6)
    a.path(f"M{f(hx + 3.5)} {f(hy + 8.5)}Q{f(hx - 1)} {f(hy + 6)} {f(hx - 2)} {f(hy + 10)}Q{f(hx + 2)} {f(hy + 11)} "
           f"{f(hx + 3.5)} {f(hy + 9.5)}Q{f(hx + 6)} {f(hy + 11)} {f(hx + 10)} {f(hy + 10)}Q{f(hx + 8)} {f(hy + 6)} "
           f"{f(hx + 3.5)} {f(hy + 8.5)}Z", gy[0], 2)
    crown(a, hx + 1, hy - 11, 8, 8, RAMPS["blue"][2])
    # sceptre in the front hand
    sx, sy = fig.hand("f")
    a.line(f"M{f(sx + 1)} {f(sy + 7)}L{f(sx + 3)} {f(sy - 14)}", INK, 6.5)
    a.line(f"M{f(sx + 1)} {f(sy + 7)}L{f(sx + 3)} {f(sy - 14)}", gd[2], 2.5)
    a.ellipse(sx + 3.2, sy - 16, 3.5, 3.5, a.grad("red"))
    a.gloss(sx + 2, sy - 17.3, 1.3, 0.8, ".9")
    fig.arm("f", rd[2], sk[1])
    return a.svg()


def merchant(pose):
    """A travelling trader under a big backpack with a bedroll on top."""
    a = Art()
    p = pose
    a.shadow()
    fig = Figure(a, p)
    wd, gd, sk, bl = RAMPS["wood"], RAMPS["gold"], RAMPS["skin"], RAMPS["blue"]
    t, b = fig.top, p.bob + p.breath * 0.5
    # backpack with its bedroll and a hanging pot; it sinks with the breath
    if b:
        a.open(f'transform="translate(0 {f(b)})"')
    a.path("M9 24Q9 19 15 19H31V58H14Q9 58 9 53Z", a.grad("wood"))
    a.path("M9 35H25V44H9Z", wd[3], 2)
    a.ellipse(22, 39.5, 1.8, 1.8, gd[1], 2)
    a.path("M11 13H29A4 4 0 0 1 29 21H11A4 4 0 0 1 11 13Z", a.grad("blue"))
    a.line("M15 13.5V20.5M25 13.5V20.5", bl[3], 2)
    a.path("M6 47H14L13 54Q10 56 7 54Z", RAMPS["grey"][2], 2.5)
    if b:
        a.close()
    fig.legs(wd[3], wd[4])
    fig.torso(a.grad("gold"), w_top=10.5, w_bot=12.5)
    a.gloss(CX - 5, t + 4, 3, 1.5)
    a.path(f"M{f(CX - 12)} {f(fig.hip - 4)}H{f(CX + 12.3)}V{f(fig.hip - 1)}H{f(CX - 12.3)}Z", wd[3], 2)
    a.path(f"M{f(CX + 5)} {f(fig.hip - 3)}h5v5q0 2 -2.5 2q-2.5 0 -2.5 -2Z", a.grad("wood"), 2)
    a.line(f"M{f(CX - 8)} {f(t)}L{f(CX - 2)} {f(fig.hip - 4)}", wd[3], 3)
    fig.arm("b", gd[2], sk[1])
    hx, hy = fig.hx, fig.hy
    fig.skull(a.grad("skin"), 14.5, 13.5)
    a.path(f"M{f(hx - 13)} {f(hy + 2)}Q{f(hx - 15)} {f(hy - 6)} {f(hx - 9)} {f(hy - 8)}L{f(hx - 6)} {f(hy + 3)}Z",
           wd[2], 2.5)
    # hat: a round felt cap with a wide brim and a feather
    a.path(f"M{f(hx - 11)} {f(hy - 7)}Q{f(hx - 10)} {f(hy - 19)} {f(hx + 2)} {f(hy - 19)}Q{f(hx + 13)} {f(hy - 19)} "
           f"{f(hx + 13)} {f(hy - 7)}Z", a.grad("wood"))
    a.path(f"M{f(hx - 16)} {f(hy - 6)}Q{f(hx + 2)} {f(hy - 11)} {f(hx + 19)} {f(hy - 6)}Q{f(hx + 2)} {f(hy - 2)} "
           f"{f(hx - 16)} {f(hy - 6)}Z", wd[2])
    a.path(f"M{f(hx - 8)} {f(hy - 12)}Q{f(hx - 15)} {f(hy - 16)} {f(hx - 18)} {f(hy - 21)}Q{f(hx - 9)} {f(hy - 20)} "
           f"{f(hx - 5)} {f(hy - 13)}Z", a.grad("red"), 2.5)
    fig.face(mouth="grin")
    a.path(f"M{f(hx + 3.5)} {f(hy + 7.3)}Q{f(hx)} {f(hy + 5)} {f(hx - 1.5)} {f(hy + 8)}Q{f(hx + 2)} {f(hy + 8.5)} "
           f"{f(hx + 3.5)} {f(hy + 7.8)}Q{f(hx + 5)} {f(hy + 8.5)} {f(hx + 8.5)} {f(hy + 8)}Q{f(hx + 7)} {f(hy + 5)} "
           f"{f(hx + 3.5)} {f(hy + 7.3)}Z", wd[2], 1.5)
    fig.arm("f", gd[2], sk[1])
    return a.svg()


def people_files():
    for i, br in ((1, 0), (2, 2)):
        yield f"Rescuer-Idle-{i}", rescuer(Pose(breath=br, arm_b=-6, arm_f=6, legs=((0, 0), (br / 2, 0))))
        yield f"King-Idle-{i}", king(Pose(breath=br, arm_b=-8, arm_f=25 - br))
        yield f"Merchant-Idle-{i}", merchant(Pose(breath=br, arm_b=-10, arm_f=(70, 150 - 10 * br)))


# ------------------------------------------------------------------ wizard

def book(a, x, y, ang=0, open_=False):
    """The spell book, in the purple of block 2 and with its emblem: cream
    pages and a sparkle."""
    bk, cr = RAMPS["book"], RAMPS["cream"]
    a.open(f'transform="translate({f(x)} {f(y)}) rotate({f(ang)})"')
    if open_:
        a.path("M-9.5 -5Q-4.5 -7.5 0 -5Q4.5 -7.5 9.5 -5V4.5Q4.5 2.5 0 4.5Q-4.5 2.5 -9.5 4.5Z", bk[2])
        a.path("M-8 -6Q-3.5 -7.5 0 -5V3Q-3.5 1.5 -8 3ZM8 -6Q3.5 -7.5 0 -5V3Q3.5 1.5 8 3Z", cr[0], 1.5)
        a.line("M-5.8 -3.6L-2 -3.2M-5.8 -1.2L-2 -0.8M2 -3.2L5.8 -3.6M2 -0.8L5.8 -1.2", bk[3], 1)
    else:
        a.path("M-5.5 -6.5H5.5V6.5H-5.5Z", cr[1], 2.5)
        a.path("M-6.5 -7H4Q5.5 -7 5.5 -5.5V4.5H-6.5Z", a.grad("book"), 2.5)
        a.line("M-4 -5V3", bk[0], 1.5, ".6")
        sparkle(a, 0, -1.3, 3.3, GLOSS)
    a.close()


def wizard(pose, book_at=None, open_=False, burst=0):
    a = Art()
    p = pose
    a.shadow()
    fig = Figure(a, p)
    fig.begin()
    vi, gd, sk, gy = RAMPS["violet"], RAMPS["gold"], RAMPS["skin"], RAMPS["grey"]
    t, s = fig.top, p.sway
    fig.feet(vi[4])
    fig.gown(a.grad("violet"), hem=14, w_top=9)
    a.path(f"M{f(CX - 12.5 + s)} {f(FLOOR - 5)}Q{f(CX + s)} {f(FLOOR - 2)} {f(CX + 12.5 + s)} {f(FLOOR - 5)}"
           f"L{f(CX + 13.5 + s)} {f(FLOOR - 2)}Q{f(CX + s)} {f(FLOOR + 1.5)} {f(CX - 13.5 + s)} {f(FLOOR - 2)}Z",
           gd[1], 2)
    a.path(f"M{f(CX - 9.5)} {f(t + 7)}H{f(CX + 10)}V{f(t + 10)}H{f(CX - 10.2)}Z", gd[2], 2)
    fig.arm("b", vi[2], sk[1])
    hx, hy = fig.hx, fig.hy
    fig.skull(a.grad("skin"), 14.5, 13.5)
    # short white beard and hair, then the hat
    a.path(f"M{f(hx - 5)} {f(hy + 7)}Q{f(hx + 3)} {f(hy + 10)} {f(hx + 12)} {f(hy + 6)}Q{f(hx + 12)} {f(hy + 14)} "
           f"{f(hx + 5)} {f(hy + 19)}Q{f(hx - 3)} {f(hy + 14)} {f(hx - 5)} {f(hy + 7)}Z", a.grad("grey", 0, 1))
    a.fluff([(hx - 12.5, hy - 3, 3.5), (hx - 12.5, hy + 3, 3.5)], a.grad("grey", 0, 1))
    fig.face(mouth="smile")
    a.path(f"M{f(hx + 3.5)} {f(hy + 7.3)}Q{f(hx)} {f(hy + 5)} {f(hx - 1.5)} {f(hy + 8)}Q{f(hx + 2)} {f(hy + 8.5)} "
           f"{f(hx + 3.5)} {f(hy + 7.8)}Q{f(hx + 5)} {f(hy + 8.5)} {f(hx + 8.5)} {f(hy + 8)}Q{f(hx + 7)} {f(hy + 5)} "
           f"{f(hx + 3.5)} {f(hy + 7.3)}Z", gy[0], 1.5)
    a.path(f"M{f(hx - 11)} {f(hy - 10)}Q{f(hx - 5)} {f(hy - 15)} {f(hx - 4 - s)} {f(hy - 18)}"
           f"Q{f(hx - 7 - s)} {f(hy - 21)} {f(hx - 15 - s)} {f(hy - 18)}Q{f(hx - 1 - s)} {f(hy - 22.5)} {f(hx + 5)} "
           f"{f(hy - 18)}Q{f(hx + 8)} {f(hy - 14)} {f(hx + 13)} {f(hy - 10)}Z", a.grad("violet"))
    a.path(f"M{f(hx - 17)} {f(hy - 9)}Q{f(hx + 1)} {f(hy - 15)} {f(hx + 20)} {f(hy - 9)}Q{f(hx + 1)} {f(hy - 4)} "
           f"{f(hx - 17)} {f(hy - 9)}Z", a.grad("violet", 2, 3))
    a.gloss(hx - 2, hy - 14.5, 1.4, 2.4)
    sparkle(a, hx + 5, hy - 14, 3, gd[1])
    # the book in the front hand, then the hand over it
    bx, by = fig.arm("f", vi[2], None)
    ox, oy, ang = book_at or (2, -5, 6)
    book(a, bx + ox, by + oy, ang, open_)
    a.ellipse(bx, by, 3.3, 3.3, sk[1])
    fig.end()
    if burst:
        star = star_shape(*((62, 21, 8, 3.8) if burst == 1 else (64, 28, 5.5, 2.6)))
        a.path(star, a.grad("gold", 0, 1), 2.5)
        for x, y, r in (((50, 13, 3.2), (68, 31, 2.8)) if burst == 1 else
                        ((68, 15, 3.4), (56, 16, 3))):
            sparkle(a, x, y, r, GLOSS if burst == 1 else None)
    return a.svg()


def star_shape(cx, cy, ro, ri, k=5):
    p = [(cx + (ro if i % 2 == 0 else ri) * math.sin(math.radians(i * 180 / k)),
          cy - (ro if i % 2 == 0 else ri) * math.cos(math.radians(i * 180 / k))) for i in range(2 * k)]
    return pts(p)


def wizard_files():
    yield "Wizard-Idle-1", wizard(Pose(arm_b=-10, arm_f=20))
    yield "Wizard-Idle-2", wizard(Pose(arm_b=-9, arm_f=18, breath=2))
    for i, (lb, lf, bob, k) in enumerate(WALK, 1):
        yield f"Wizard-Walk-{i}", wizard(Pose(legs=(lb, lf), bob=bob, arm_b=-10 + 14 * k, arm_f=20 - 12 * k,
                                             sway=-1.5 * k if k else 1))
    yield "Wizard-Attack-1", wizard(Pose(arm_b=-30, arm_f=(120, 160), lean=-3, mouth="open", sway=1),
                                    (5, -6, 0), True)
    yield "Wizard-Attack-2", wizard(Pose(arm_b=-25, arm_f=(75, 100), lean=5, mouth="grin", sway=-1.5, look=1),
                                    (-1, -6, 8), True, burst=1)
    yield "Wizard-Attack-3", wizard(Pose(arm_b=-15, arm_f=(60, 70), lean=3, sway=-1),
                                    (3, -2, 40), False, burst=2)


# -------------------------------------------------------- flag, campfire

def flag(reached):
    a = Art()
    a.shadow(14, 4.5, 30)
    wd, gd, rd = RAMPS["wood"], RAMPS["gold"], RAMPS["red"]
    a.path("M21 66Q21 60 30 60Q39 60 39 66Z", a.grad("grey"))
    a.limb("M30 61V12", wd[2], 3.5)
    y = 13 if reached else 30
    a.path(f"M31 {y}Q45 {y - 3} 62 {y + 4}Q52 {y + 8} 58 {y + 15}Q44 {y + 12} 31 {y + 16}Z", a.grad("red"))
    a.line(f"M34 {y + 4}Q45 {y + 2} 54 {y + 5}", rd[0], 2, ".7")
    a.ellipse(30, 10, 3.5, 3.5, a.grad("gold", 0, 2))
    if reached:
        sparkle(a, 50, 40, 5)
        sparkle(a, 62, 31, 3)
        sparkle(a, 16, 22, 3.5)
    return a.svg()


# Flame frames: the tip, the left and right tongues, the inner flame's shift and two embers.
FLAMES = (((37, 11), (26, 31), (49, 27), 1, ((22, 23), (53, 17))),
          ((39, 8), (27, 28), (47, 31), -2, ((50, 19), (25, 15))),
          ((35, 10), (25, 27), (48, 28), 2, ((23, 19), (51, 24))))


def campfire(frame):
    """Stones and logs; frame 0 unlit, 1..3 flames that flicker when cycled."""
    a = Art()
    wd, gd = RAMPS["wood"], RAMPS["gold"]
    a.shadow(27, 6)
    if frame:
        a.ellipse(CX, 49, 30, 20, a.glow(gd[1], (".45", ".38", ".5")[frame - 1]), 0)
    for x, y in ((19, 54), (27, 50.5), (37, 49.5), (47, 50.5), (55, 54)):  # back stones
        a.ellipse(x, y, 5.5, 4, a.grad("grey"))
    for d in ("M20 59L52 47", "M22 47L54 59"):  # two crossed logs and their cut ends
        a.limb(d, wd[2], 6)
    for x, y in ((52, 47), (54, 59)):
        a.ellipse(x, y, 3, 3, wd[0], 2)
        a.ellipse(x, y, 1, 1, wd[3], 0)
    if frame:
        (tx, ty), (lx, ly), (rx, ry), dx, embers = FLAMES[frame - 1]
        a.path(f"M{tx} {ty}Q{tx + 5} {ty + 10} {rx} {ry}Q{rx + 4} {ry + 4} {rx + 1} {ry + 9}Q51 53 37 54"
               f"Q23 53 24 43Q23 {ly + 6} {lx} {ly}Q{lx + 4} {ly + 3} {lx + 6} {ly + 5}"
               f"Q{tx - 5} {ty + 12} {tx} {ty}Z", a.grad("red"))
        mx = tx + dx
        a.path(f"M{mx} {ty + 12}Q{mx + 9} {ty + 24} 45 43Q45 51 37 51Q29 51 29 44Q30 37 34 33Q35 38 37 39"
               f"Q{mx - 1} {ty + 20} {mx} {ty + 12}Z", a.grad("gold"), 0)
        a.path(f"M37 {ty + 27}Q42 42 41 46Q40 49 37 49Q33.5 49 33.5 46Q34 42 37 {ty + 27}Z",
               GLOSS, 0, ' opacity=".85"')
        for x, y in embers:
            a.ellipse(x, y, 1.6, 1.6, gd[1], 0)
    for x, y in ((17, 58.5), (27, 61), (37, 62), (47, 61), (57, 58.5)):  # front stones
        a.ellipse(x, y, 5.5, 4, a.grad("grey"))
        a.gloss(x - 2, y - 2, 1.8, 0.9)
    return a.svg()


def prop_files():
    yield "Flag", flag(False)
    yield "Flag-Reached", flag(True)
    yield "CampFire-Unlit", campfire(0)
    for i in (1, 2, 3):
        yield f"CampFire-Lit-{i}", campfire(i)


# ------------------------------------------------------------------ files

def files():
    yield from knight_files()
    yield from princess_files()
    yield from people_files()
    yield from wizard_files()
    yield from prop_files()


def main():
    return write_art(files(), sys.argv[1:], "Character")


if __name__ == "__main__":
    sys.exit(main())
