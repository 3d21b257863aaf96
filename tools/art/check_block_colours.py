#!/usr/bin/env python3
"""Colour-blind check of the ten block colours.

Simulates protanopia, deuteranopia and tritanopia with the full-severity
(1.0) matrices of Machado, Oliveira and Fernandes (2009), applied to linear
RGB, converts every colour to CIELAB (D65) and prints, per vision type, the
smallest CIEDE2000 difference between two block colours and that pair.

Usage: tools/art/check_block_colours.py [--table] [HEX ...]
Without colours it reads the face colours of tools/art/make_board_art.py.
--table prints the result as a Markdown table. Exits with status 1 when the
closest pair of any vision type is below MIN_DE.
"""
import itertools
import math
import os
import sys

MIN_DE = 15.0

MACHADO = {
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779),
                   (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}
VISIONS = ("normal",) + tuple(MACHADO)


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_to_linear(h):
    h = h.lstrip("#")
    return tuple(to_linear(int(h[i:i + 2], 16) / 255) for i in (0, 2, 4))


def simulate(rgb, vision):
    if vision == "normal":
        return rgb
    return tuple(min(1.0, max(0.0, sum(m * c for m, c in zip(row, rgb))))
                 for row in MACHADO[vision])


def lab(rgb):
    """Linear sRGB to CIELAB, D65 white."""
    r, g, b = rgb
    xyz = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b,
           0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
           0.0193339 * r + 0.1191920 * g + 0.9503041 * b)
    white = (0.95047, 1.0, 1.08883)

    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29

    fx, fy, fz = (f(v / w) for v, w in zip(xyz, white))
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def de2000(lab1, lab2):
    """CIEDE2000 colour difference (kL = kC = kH = 1)."""
    L1, a1, b1 = lab1
    L2, a2, b2 = lab2
    cbar = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(cbar ** 7 / (cbar ** 7 + 25 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360 if c1p else 0.0
    h2p = math.degrees(math.atan2(b2, a2p)) % 360 if c2p else 0.0
    dLp, dCp = L2 - L1, c2p - c1p
    dh = h2p - h1p
    if c1p * c2p == 0:
        dh = 0.0
    elif dh > 180:
        dh -= 360
    elif dh < -180:
        dh += 360
    dHp = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    Lbp, Cbp = (L1 + L2) / 2, (c1p + c2p) / 2
    if c1p * c2p == 0:
        hbp = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hbp = (h1p + h2p) / 2
    else:
        hbp = (h1p + h2p + 360) / 2 if h1p + h2p < 360 else (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hbp - 30)) + 0.24 * math.cos(math.radians(2 * hbp))
         + 0.32 * math.cos(math.radians(3 * hbp + 6)) - 0.20 * math.cos(math.radians(4 * hbp - 63)))
    sl = 1 + 0.015 * (Lbp - 50) ** 2 / math.sqrt(20 + (Lbp - 50) ** 2)
    sc = 1 + 0.045 * Cbp
    sh = 1 + 0.015 * Cbp * t
    rt = (-2 * math.sqrt(Cbp ** 7 / (Cbp ** 7 + 25 ** 7))
          * math.sin(math.radians(60 * math.exp(-(((hbp - 275) / 25) ** 2)))))
    return math.sqrt((dLp / sl) ** 2 + (dCp / sc) ** 2 + (dHp / sh) ** 2
                     + rt * (dCp / sc) * (dHp / sh))


def closest(colours, vision):
    """(smallest difference, index a, index b) over all pairs under one vision."""
    labs = [lab(simulate(hex_to_linear(c), vision)) for c in colours]
    return min((de2000(labs[i], labs[j]), i, j)
               for i, j in itertools.combinations(range(len(labs)), 2))


def board_palette():
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from make_board_art import BLOCKS
    return [(f"{b['id']} {b['name']}", b["face"]) for b in BLOCKS]


def main(argv):
    table = "--table" in argv
    args = [a for a in argv if a != "--table"]
    named = [(f"{i + 1}", h) for i, h in enumerate(args)] if args else board_palette()
    names = [n for n, _ in named]
    colours = [h for _, h in named]
    worst = math.inf
    if table:
        print("| Vision | Smallest ΔE00 | Closest pair |")
        print("|---|---|---|")
    for v in VISIONS:
        de, i, j = closest(colours, v)
        if v != "normal":
            worst = min(worst, de)
        if table:
            print(f"| {v} | {de:.1f} | {names[i]} / {names[j]} |")
        else:
            print(f"{v:13s} min dE2000 {de:5.1f}  {names[i]} ({colours[i]}) / {names[j]} ({colours[j]})")
    if not table:
        print(f"worst simulated pair: {worst:.1f} (aim >= {MIN_DE:g})")
    return 0 if worst >= MIN_DE else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
