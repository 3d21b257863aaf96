"""Small SVG pieces shared by the content generators that draw their own art:
numbers as the SVG files write them, the document, gradients and inked
outlines in the UI kit's plum ink."""

INK = "#4a2b3a"
LINE = 4  # outline width in design units
INKED = ' stroke="%s" stroke-width="%d"' % (INK, LINE)


def n(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def svg(w, h, body, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
            'stroke-linejoin="round" stroke-linecap="round">%s%s</svg>\n' % (w, h, w, h, d, body))


def lg(gid, a, b, diagonal=False):
    x = ' x1="0.25" y1="0" x2="0.75" y2="1"' if diagonal else ' x1="0" y1="0" x2="0" y2="1"'
    return ('<linearGradient id="%s"%s><stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (gid, x, a, b))


def stroke_pair(d, colour, width):
    """A line with an ink edge: a wide ink stroke under the coloured one."""
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, INK, n(width + 2 * LINE))
            + '<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, colour, n(width)))
