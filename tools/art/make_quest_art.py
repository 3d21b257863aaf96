#!/usr/bin/env python3
"""Writes the quests' own art:

  resources/Art/Quest/Quest-Board.svg  the knight's quest board: a roofed notice
                                       board on two posts with pinned notes, the
                                       new one sealed with a gold star
  resources/Art/Quest/Quest-Seal.svg   the "collected" seal: a green rosette
                                       with a cream check mark

The style is docs/art-ui.md's: Plum Ink outlines, light from the top left,
no text, no bitmaps and no filters. The rest of the quest screens use the UI
kit and the board's pieces as they are.

Usage: tools/art/make_quest_art.py [--check] [ART_DIR]
--check writes nothing and exits with 1 when a file is missing or differs.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "content"))

from make_ui_art import GLOSS, INK, RAMP, bold, poly, star_points, write_art  # noqa: E402
from svg_kit import INKED, lg, n, stroke_pair, svg  # noqa: E402


def shadow(cx, cy, rx, ry):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#sh)"/>' % (n(cx), n(cy), n(rx), n(ry)))


SHADOW_DEFS = ('<radialGradient id="sh"><stop offset="0" stop-color="%s" stop-opacity=".3"/>'
               '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (INK, INK))


def note(x, y, w, h, tilt, lines, fill="url(#p)"):
    """A parchment note pinned at its top, a few ink-light lines on it."""
    c = RAMP["cream"]
    cx, cy = x + w / 2, y + h / 2
    ruled = "".join("M%s %sH%s" % (n(x + 9), n(y + 16 + 11 * i), n(x + w - 9 - (14 if i == lines - 1 else 0)))
                    for i in range(lines))
    return ('<g transform="rotate(%s %s %s)">' % (n(tilt), n(cx), n(cy))
            + '<path d="M%s %sH%sV%sL%s %sH%sZ" fill="%s"%s/>'
            % (n(x), n(y), n(x + w), n(y + h - 8), n(x + w - 8), n(y + h), n(x), fill, INKED)
            + '<path d="M%s %sL%s %sV%sZ" fill="%s" stroke="%s" stroke-width="2"/>'
            % (n(x + w - 8), n(y + h), n(x + w), n(y + h - 8), n(y + h - 8), c[3], INK)
            + '<path d="%s" fill="none" stroke="%s" stroke-width="3"/>' % (ruled, c[3])
            + '<circle cx="%s" cy="%s" r="4.5" fill="%s" stroke="%s" stroke-width="2.5"/>'
            % (n(cx), n(y + 4), RAMP["red"][2], INK)
            + "</g>")


def quest_board_svg():
    """A roofed wooden notice board on two posts, standing on a tuft of grass:
    two old notes and, in the middle, a new one with a gold star seal and a
    ribbon; a little sparkle says it is new."""
    w, h = 240, 200
    wd, g, gr, r = RAMP["wood"], RAMP["gold"], RAMP["green"], RAMP["red"]
    posts = ('<path d="M52 96V186M188 96V186" stroke="%s" stroke-width="18"/>' % INK
             + '<path d="M52 96V186M188 96V186" stroke="url(#post)" stroke-width="10"/>')
    board = ('<rect x="22" y="46" width="196" height="112" rx="10" fill="url(#wood)"%s/>' % INKED
             + '<rect x="34" y="58" width="172" height="88" rx="4" fill="%s" stroke="%s" stroke-width="3"/>'
             % (wd[3], INK)
             + '<path d="M36 80H204M36 104H204M36 128H204" stroke="%s" stroke-width="2" opacity=".7"/>' % wd[4]
             + '<path d="M30 52H210" stroke="%s" stroke-width="3" opacity=".8"/>' % wd[0])
    roof = (bold("M12 48L120 14L228 48Z", "url(#roof)", 3)
            + '<path d="M34 40L120 22" stroke="%s" stroke-width="3" opacity=".8"/>' % r[0])
    grass = ('<path d="M20 190C34 172 48 182 60 176C74 170 92 184 120 180C148 184 166 170 180 176C192 182 206 172 '
             '220 190Z" fill="url(#grass)"%s/>' % INKED)
    seal_star = poly(star_points(120, 124, 13, 6))
    new_note = ('<g transform="rotate(-3 120 104)">'
                + '<path d="M92 66H148V138H92Z" fill="url(#p)"%s/>' % INKED
                + '<path d="M102 82H138M102 94H138M102 106H128" stroke="%s" stroke-width="3"/>' % RAMP["cream"][3]
                + '<path d="M112 128L104 150L114 144L118 154L122 132Z" fill="%s" stroke="%s" stroke-width="2.5"/>'
                % (r[2], INK)
                + '<path d="M128 128L136 150L126 144L122 154L118 132Z" fill="%s" stroke="%s" stroke-width="2.5"/>'
                % (r[3], INK)
                + '<circle cx="120" cy="124" r="15" fill="url(#gold)" stroke="%s" stroke-width="3"/>' % INK
                + '<path d="%s" fill="%s" stroke="%s" stroke-width="1.5"/>' % (seal_star, g[0], g[3])
                + '<circle cx="120" cy="68" r="5" fill="%s" stroke="%s" stroke-width="2.5"/>' % (r[2], INK)
                + "</g>")
    sparkle = ('<path d="M196 6Q198.5 20 212 22Q198.5 24 196 38Q193.5 24 180 22Q193.5 20 196 6Z" fill="%s" '
               'stroke="%s" stroke-width="2.5"/>' % (GLOSS, g[3]))
    body = (shadow(120, 190, 104, 9)
            + posts + board
            + note(40, 66, 44, 54, -7, 3)
            + note(158, 70, 42, 50, 6, 2)
            + new_note
            + roof + grass
            + '<path d="M38 150C44 160 40 168 46 176M196 152C192 162 200 170 194 178" fill="none" stroke="%s" '
              'stroke-width="3"/>' % gr[3]
            + sparkle
            + '<circle cx="30" cy="58" r="4" fill="%s" opacity=".8"/>' % GLOSS)
    c = RAMP["cream"]
    defs = (SHADOW_DEFS + lg("wood", wd[1], wd[2]) + lg("post", wd[1], wd[3]) + lg("roof", r[1], r[3])
            + lg("grass", gr[1], gr[2]) + lg("gold", g[1], g[2], True) + lg("p", c[0], c[2], True))
    return svg(w, h, body, defs)


def quest_seal_svg():
    """A round green rosette with a scalloped rim and a cream check mark: the
    reward has been collected."""
    s, c = 96, 48
    gr = RAMP["green"]
    rim = []
    k = 16
    for i in range(k):
        a = math.radians(i * 360 / k)
        rim.append((c + 42 * math.cos(a), c + 42 * math.sin(a)))
    # Scallops: arcs between the rim points, bulging outwards.
    d = "M%s %s" % (n(rim[0][0]), n(rim[0][1]))
    for i in range(1, k + 1):
        x, y = rim[i % k]
        d += "A8 8 0 0 1 %s %s" % (n(x), n(y))
    d += "Z"
    check = "M30 50L43 62L67 36"
    body = ('<path d="%s" fill="url(#g)"%s/>' % (d, INKED)
            + '<circle cx="%d" cy="%d" r="32" fill="url(#f)" stroke="%s" stroke-width="3"/>' % (c, c, gr[4])
            + '<circle cx="%d" cy="%d" r="27" fill="none" stroke="%s" stroke-width="2" stroke-dasharray="2 6" '
              'opacity=".8"/>' % (c, c, gr[0])
            + stroke_pair(check, GLOSS, 9)
            + '<path d="M26 30A26 26 0 0 1 44 20" fill="none" stroke="%s" stroke-width="4" opacity=".7"/>' % gr[0])
    defs = lg("g", gr[1], gr[3], True) + lg("f", gr[2], gr[3], True)
    return svg(s, s, body, defs)


def files():
    yield "Quest/Quest-Board", quest_board_svg()
    yield "Quest/Quest-Seal", quest_seal_svg()


def main(argv):
    return write_art(list(files()), argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
