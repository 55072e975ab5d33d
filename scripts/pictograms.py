#!/usr/bin/python3
"""The button pictures of the program: one drawing for each thing a button does, made once here
and used by every strip that shows that button (scripts/make-toolbar-bitmaps.py,
scripts/make-quickstyle-bitmap.py).

Where the Silk icon set (Mark James, CC BY 3.0; Debian package libicon-famfamfam-silk-perl) has
a picture of the command (new, open, save, print, find, cut, copy, paste, undo, redo, bold,
italic, alignment, lists, links, images, tables ...) it is taken from there; the editor's own
pictures (border sides, widths, paddings, margins, shadows, gradients, transitions, flex,
grid ...) are drawn below as vectors in the same manner: soft fills with a darker outline of
their own hue, dark ink for text and marks, a green plus or a red minus in the lower right
corner for "insert"/"add" and "clear"/"remove", a small triangle for "more" and "less".

Run with Debian's python3 (it has python3-cairo): `/usr/bin/python3 scripts/pictograms.py
--sheet out.png` draws every picture enlarged, as the bars show it and greyed, to look at.
See docs/PICTURES.md.
"""
import base64
import math
import os
import re
import sys

try:
    import cairo
except ImportError:  # pragma: no cover - told to the person running the script
    sys.exit("pictograms: needs python3-cairo (apt-get install python3-cairo) and Debian's /usr/bin/python3")

W, H = 16, 15                # the pictures of the bars and panels
KEY = (192, 192, 192)        # the tool bars' classic see-through grey
FACE = (240, 240, 240)       # the buttons' face: the strips' clear colour, under soft edges
SILK_PM = "/usr/share/perl5/Icon/FamFamFam/Silk.pm"

# ---------------------------------------------------------------------------------------------
# The Silk icons, read from the Perl module that carries them as base64 PNG data.

_silk = {}


def _load_silk():
    if _silk:
        return
    if not os.path.exists(SILK_PM):
        sys.exit("pictograms: needs the Silk icons (apt-get install libicon-famfamfam-silk-perl)")
    with open(SILK_PM, encoding="ascii") as f:
        text = f.read().split("__DATA__", 1)[1]
    for name, data in re.findall(r"(\w+)=>'([A-Za-z0-9+/=]+)'", text):
        _silk[name] = base64.b64decode(data)


def silk16(name):
    """The 16 x 16 Silk icon `name` as a cairo surface."""
    import io
    _load_silk()
    return cairo.ImageSurface.create_from_png(io.BytesIO(_silk[name]))


def _alpha_rows(surface):
    data, stride = surface.get_data(), surface.get_stride()
    return [[data[y * stride + 4 * x + 3] for x in range(surface.get_width())] for y in range(surface.get_height())]


def _row_to_drop(surface):
    """Which of the 16 rows to leave out for a 15-row picture: an empty row at the bottom or the
    top, else the inner row most like the row above it (a row in the middle of a flat area)."""
    alpha = _alpha_rows(surface)
    if not any(alpha[15]):
        return 15
    if not any(alpha[0]):
        return 0
    data, stride = surface.get_data(), surface.get_stride()

    def diff(a, b):
        return sum(abs(data[a * stride + i] - data[b * stride + i]) for i in range(64))
    return min(range(2, 14), key=lambda y: diff(y, y - 1))


def paste_silk(c, name, dx=0, dy=0):
    """Draws Silk icon `name` onto the 16 x 15 canvas, one row left out (see _row_to_drop)."""
    src = silk16(name)
    drop = _row_to_drop(src)
    c.save()
    c.rectangle(dx, dy, 16, drop)
    c.clip()
    c.set_source_surface(src, dx, dy)
    c.paint()
    c.restore()
    c.save()
    c.rectangle(dx, dy + drop, 16, 15 - drop)
    c.clip()
    c.set_source_surface(src, dx, dy - 1)
    c.paint()
    c.restore()


def silk(name, badge_kind=None):
    """A recipe: the Silk icon, with a badge when asked."""
    def draw(c):
        paste_silk(c, name)
        if badge_kind:
            badge(c, badge_kind)
    return draw


# ---------------------------------------------------------------------------------------------
# Colours and small drawing helpers, in pixels of the 16 x 15 canvas.

def rgb(hexcode):
    v = int(hexcode, 16)
    return ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0


# Hues: fill at the top, fill at the bottom, outline.
BLUE = ("c4d8f4", "86a8e0", "4f78c4")
ORANGE = ("ffe0b0", "f6a244", "c8641a")
GREEN = ("d2ecb6", "8cc866", "3f7f22")
RED = ("ffc0b0", "ee6a4a", "b02a10")
PAGE = ("ffffff", "e8e8e8", "8a8a8a")
INK = ("6e6e6e", "141414")    # the dark of text and marks, lighter at the top left


def fill_rect(c, x, y, w, h, hue, vertical=True):
    """A filled rectangle of whole pixels with a 1-px outline in the hue's dark."""
    top, bottom, line = hue
    g = cairo.LinearGradient(x, y, x if vertical else x + w, y + h if vertical else y)
    g.add_color_stop_rgb(0, *rgb(top))
    g.add_color_stop_rgb(1, *rgb(bottom))
    c.rectangle(x, y, w, h)
    c.set_source(g)
    c.fill()
    frame(c, x, y, w, h, line)


def frame(c, x, y, w, h, colour, width=1):
    c.set_source_rgb(*rgb(colour))
    c.set_line_width(width)
    c.rectangle(x + width / 2, y + width / 2, w - width, h - width)
    c.stroke()


def solid(c, x, y, w, h, colour):
    c.set_source_rgb(*rgb(colour))
    c.rectangle(x, y, w, h)
    c.fill()


def ink(c, x0=0, y0=0, x1=W, y1=H):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgb(0, *rgb(INK[0]))
    g.add_color_stop_rgb(1, *rgb(INK[1]))
    c.set_source(g)


def hline(c, x0, x1, y, colour=None, width=1):
    """A horizontal line over the pixels x0..x1-1 of row y."""
    if colour:
        c.set_source_rgb(*rgb(colour))
    else:
        ink(c)
    c.rectangle(x0, y, x1 - x0, width)
    c.fill()


def vline(c, x, y0, y1, colour=None, width=1):
    if colour:
        c.set_source_rgb(*rgb(colour))
    else:
        ink(c)
    c.rectangle(x, y0, width, y1 - y0)
    c.fill()


def dashed_hline(c, x0, x1, y, colour, on=2, off=1, width=1):
    x = x0
    while x < x1:
        hline(c, x, min(x + on, x1), y, colour, width)
        x += on + off


def dashed_vline(c, x, y0, y1, colour, on=2, off=1, width=1):
    y = y0
    while y < y1:
        vline(c, x, y, min(y + on, y1), colour, width)
        y += on + off


def text_lines(c, x, y, widths, step=2):
    """Lines of text as the Silk text pictures draw them: 1 px high, every `step` rows."""
    for i, w in enumerate(widths):
        hline(c, x, x + w, y + i * step)


def polygon(c, points, fill, line=None):
    c.move_to(*points[0])
    for p in points[1:]:
        c.line_to(*p)
    c.close_path()
    if isinstance(fill, str):
        c.set_source_rgb(*rgb(fill))
    else:
        c.set_source(fill)
    if line:
        c.fill_preserve()
        c.set_source_rgb(*rgb(line))
        c.set_line_width(1)
        c.stroke()
    else:
        c.fill()


def arrow(c, x0, y0, x1, y1, colour=None, head=3, width=1.6):
    """A straight arrow from (x0, y0) to the point (x1, y1), with a filled head."""
    ang = math.atan2(y1 - y0, x1 - x0)
    bx, by = x1 - head * math.cos(ang), y1 - head * math.sin(ang)
    if colour:
        c.set_source_rgb(*rgb(colour))
    else:
        ink(c)
    c.set_line_width(width)
    c.set_line_cap(cairo.LINE_CAP_BUTT)
    c.move_to(x0, y0)
    c.line_to(bx, by)
    c.stroke()
    px, py = -math.sin(ang) * head, math.cos(ang) * head
    c.move_to(x1, y1)
    c.line_to(bx + px, by + py)
    c.line_to(bx - px, by - py)
    c.close_path()
    c.fill()


def triangle(c, kind):
    """The small "more" (up, green) or "less" (down, red) mark in the lower right corner."""
    if kind == "up":
        polygon(c, [(8.5, 14.5), (15.5, 14.5), (12, 8.5)], _grad(8.5, GREEN), GREEN[2])
    else:
        polygon(c, [(8.5, 8.5), (15.5, 8.5), (12, 14.5)], _grad(8.5, RED), RED[2])


def _grad(y, hue):
    g = cairo.LinearGradient(0, y, 0, y + 6)
    g.add_color_stop_rgb(0, *rgb(hue[0]))
    g.add_color_stop_rgb(1, *rgb(hue[1]))
    return g


def badge(c, kind):
    """The Silk corner marks: "add" (green plus), "del" (red minus), or the triangles."""
    if kind in ("up", "down"):
        triangle(c, kind)
        return
    name = {"add": "bullet_add", "del": "bullet_delete"}[kind]
    src = silk16(name)
    # The mark sits at (4, 5) in its own icon; the corner is (9, 8) of a 16 x 15 picture.
    c.save()
    c.rectangle(9, 8, 7, 7)
    c.clip()
    c.set_source_surface(src, 5, 3)
    c.paint()
    c.restore()


# Letters drawn pixel by pixel, so that they stay sharp at this size.
GLYPHS = {
    "A": ["...#...", "...#...", "..#.#..", "..#.#..", ".#...#.", ".#####.", "#.....#", "#.....#", "##...##"],
    "A7": ["..#..", "..#..", ".#.#.", ".#.#.", "#####", "#...#", "#...#"],
    "a": [".###.", "....#", ".####", "#...#", "#..##", ".##.#"],
    "b": ["#....", "#....", "####.", "#...#", "#...#", "#...#", "####."],
}


def glyph(c, key, x, y, colour=None, bold=True):
    rows = GLYPHS[key]
    if colour:
        c.set_source_rgb(*rgb(colour))
    else:
        ink(c, x, y, x + len(rows[0]), y + len(rows))
    for dy, row in enumerate(rows):
        for dx, bit in enumerate(row):
            if bit == "#":
                c.rectangle(x + dx, y + dy, 2 if bold and key.startswith("A") else 1, 1)
    c.fill()


# ---------------------------------------------------------------------------------------------
# The editor's own pictures.

def block_box(c, x, y, w, h, hue=BLUE):
    fill_rect(c, x, y, w, h, hue)


def border_square(c, side, mode):
    """A square of faint dotted edges with one side (or all: side "all") drawn as the command
    sets it: "type" dashed, "colour" in colours, "up" thick, "down" thin."""
    x0, y0, x1, y1 = 1, 1, 13, 13   # pixels of the square's edges (inclusive)
    for s in ("left", "top", "right", "bottom"):
        if side in (s, "all"):
            continue
        if s in ("top", "bottom"):
            dashed_hline(c, x0, x1 + 1, y0 if s == "top" else y1, "a0a0a0", 1, 1)
        else:
            dashed_vline(c, x0 if s == "left" else x1, y0, y1 + 1, "a0a0a0", 1, 1)
    width = {"type": 2, "colour": 3, "up": 3, "down": 1}[mode]
    sides = ("left", "top", "right", "bottom") if side == "all" else (side,)
    for s in sides:
        if s == "top":
            rect = (x0, y0, x1 - x0 + 1, width)
        elif s == "bottom":
            rect = (x0, y1 - width + 1, x1 - x0 + 1, width)
        elif s == "left":
            rect = (x0, y0, width, y1 - y0 + 1)
        else:
            rect = (x1 - width + 1, y0, width, y1 - y0 + 1)
        x, y, w, h = rect
        if mode == "type":
            if w > h:
                dashed_hline(c, x, x + w, y, "202020", 2, 1, h)
            else:
                dashed_vline(c, x, y, y + h, "202020", 2, 1, w)
        elif mode == "colour":
            g = cairo.LinearGradient(x, y, x + w, y + h)
            for i, col in enumerate(("e02020", "f0a000", "30a030", "2060e0")):
                g.add_color_stop_rgb(i / 3, *rgb(col))
            c.set_source(g)
            c.rectangle(*rect)
            c.fill()
        else:
            ink(c)
            c.rectangle(*rect)
            c.fill()


def border_recipe(side, mode):
    def draw(c):
        border_square(c, side, mode)
        if mode in ("up", "down"):
            # Inside the square, where it hides no side.
            c.save()
            c.translate(-5, -3 if mode == "up" else -4)
            triangle(c, mode)
            c.restore()
    return draw


def size_recipe(axis, kind):
    """Width or height: a box with a two-headed measure across it, and the triangle."""
    def draw(c):
        if axis == "w":
            block_box(c, 0, 3, 13, 8)
            arrow(c, 6, 7, 1, 7, "1a3a80", 2.5, 1.2)
            arrow(c, 6, 7, 12, 7, "1a3a80", 2.5, 1.2)
        else:
            block_box(c, 3, 0, 8, 13)
            arrow(c, 7, 6.5, 7, 1, "1a3a80", 2.5, 1.2)
            arrow(c, 7, 6.5, 7, 12, "1a3a80", 2.5, 1.2)
        triangle(c, kind)
    return draw


def box_ring_recipe(ring, kind):
    """Padding (the space inside the border, green) or margin (outside it, orange) of a box,
    as the box-model drawings of page inspectors colour them."""
    def draw(c):
        if ring == "padding":
            fill_rect(c, 0, 0, 14, 14, ("d8e8b0", "b8d488", "202020"))
            fill_rect(c, 4, 4, 6, 6, BLUE)
        else:
            solid(c, 0, 0, 14, 14, "f9cc9d")
            dashed_hline(c, 0, 14, 0, "c8641a", 2, 1)
            dashed_hline(c, 0, 14, 13, "c8641a", 2, 1)
            dashed_vline(c, 0, 0, 14, "c8641a", 2, 1)
            dashed_vline(c, 13, 0, 14, "c8641a", 2, 1)
            fill_rect(c, 3, 3, 8, 8, ("c4d8f4", "86a8e0", "202020"))
        triangle(c, kind)
    return draw


def font_step(kind):
    def draw(c):
        glyph(c, "A", 0, 2)
        triangle(c, kind)
    return draw


def font_colour(c):
    glyph(c, "A", 3, 0)
    g = cairo.LinearGradient(0, 0, 16, 0)
    g.add_color_stop_rgb(0, *rgb("e02020"))
    g.add_color_stop_rgb(1, *rgb("ff6a3a"))
    c.set_source(g)
    c.rectangle(1, 11, 14, 4)
    c.fill()
    frame(c, 1, 11, 14, 4, "901010")


def font_size(c):
    glyph(c, "A", 0, 5)
    glyph(c, "A7", 9, 7, None, False)
    arrow(c, 15, 7, 15, 0, "1a3a80", 2, 1)
    arrow(c, 15, 7, 15, 14, "1a3a80", 2, 1)


def overline(c):
    """The Silk underline picture with its line moved over the letter."""
    src = silk16("text_underline")
    c.save()
    c.rectangle(0, 3, 16, 10)
    c.clip()
    c.set_source_surface(src, 0, 1)    # the letter, rows 2-11, to rows 3-12
    c.paint()
    c.restore()
    c.save()
    c.rectangle(0, 0, 16, 2)
    c.clip()
    c.set_source_surface(src, 0, -13)   # the line, row 13, to row 0
    c.paint()
    c.restore()


def letters_ab(c, y=3):
    glyph(c, "a", 2, y + 1)
    glyph(c, "b", 8, y)


def highlighter(c):
    solid(c, 0, 2, 16, 10, "fff200")
    frame(c, 0, 2, 16, 10, "d8c000")
    letters_ab(c, 3)


def deco_underline(c):
    letters_ab(c, 1)
    c.set_source_rgb(*rgb("e02020"))
    c.set_line_width(1.3)
    c.move_to(0, 12)
    for i in range(8):
        c.line_to(1 + 2 * i, 10.5 if i % 2 == 0 else 13.5)
    c.stroke()


def graphic_highlighter(c):
    letters_ab(c, 0)
    # A strip of a small picture (sky and hills) under the letters, repeated across.
    solid(c, 0, 9, 16, 6, "8ec8f8")
    c.set_source_rgb(*rgb("4aa83a"))
    c.move_to(0, 15)
    for x in range(0, 17, 4):
        c.line_to(x, 12 if (x // 4) % 2 == 0 else 13.5)
    c.line_to(16, 15)
    c.close_path()
    c.fill()
    solid(c, 2, 10, 2, 2, "fff080")
    solid(c, 10, 10, 2, 2, "fff080")
    frame(c, 0, 9, 16, 6, "3a6ab0")


def display_block(c):
    text_lines(c, 0, 1, [11, 14], 2)
    fill_rect(c, 0, 5, 16, 5, BLUE)
    text_lines(c, 0, 12, [14, 9], 2)


def display_inline(c):
    text_lines(c, 0, 1, [14, 11], 2)
    hline(c, 0, 4, 7)
    fill_rect(c, 5, 5, 6, 5, BLUE)
    hline(c, 12, 16, 7)
    text_lines(c, 0, 12, [14, 9], 2)


def float_box(side):
    def draw(c):
        bx = 0 if side == "left" else 8
        tx = 9 if side == "left" else 0
        fill_rect(c, bx, 1, 8, 7, BLUE)
        text_lines(c, tx, 1, [7, 6, 7, 5], 2)
        text_lines(c, 0, 10, [16, 12, 15], 2)
    return draw


def clear_float(c):
    """clear: the block goes below the floating box instead of beside it."""
    fill_rect(c, 0, 0, 7, 7, BLUE)
    dashed_vline(c, 9, 0, 7, "c02020", 1, 1)
    dashed_vline(c, 15, 0, 7, "c02020", 1, 1)
    arrow(c, 12, 0.5, 12, 8.5, "c02020", 2.5, 1.4)
    fill_rect(c, 0, 10, 16, 5, ORANGE)


def border_all_kinds(c):
    """The border panel: a box whose sides show several line styles."""
    solid(c, 2, 2, 11, 10, "eef4fc")
    ink(c)
    c.rectangle(1, 1, 13, 2)          # top: solid
    c.fill()
    dashed_vline(c, 12, 3, 13, "1a3a80", 2, 1, 2)   # right: dashed
    for x in range(1, 12, 2):                       # bottom: dotted
        solid(c, x, 12, 1, 1, "c02020")
    vline(c, 1, 3, 13, "202020")                    # left: double
    vline(c, 3, 3, 12, "202020")
    fill_rect(c, 6, 5, 4, 4, ORANGE)


def box_shadow(c):
    c.set_source_rgba(0, 0, 0, 0.18)
    c.rectangle(4, 4, 12, 11)
    c.fill()
    c.set_source_rgba(0, 0, 0, 0.28)
    c.rectangle(3, 3, 11, 10)
    c.fill()
    fill_rect(c, 0, 0, 12, 11, BLUE)


def box_model(c):
    solid(c, 0, 0, 16, 15, "f9cc9d")            # margin
    fill_rect(c, 2, 2, 12, 11, ("fddd9b", "f4c060", "a07010"))   # border
    solid(c, 3, 3, 10, 9, "c3d08b")             # padding
    fill_rect(c, 5, 5, 6, 5, BLUE)              # content
    frame(c, 0, 0, 16, 15, "c8641a")


def animation(c):
    """A ball moving along a curve, with fading images of where it was."""
    c.set_source_rgba(*rgb("2860c8"), 0.25)
    c.arc(3, 11, 2.5, 0, 2 * math.pi)
    c.fill()
    c.set_source_rgba(*rgb("2860c8"), 0.5)
    c.arc(6.5, 6.5, 2.5, 0, 2 * math.pi)
    c.fill()
    g = cairo.RadialGradient(10.5, 3.5, 0.5, 11.5, 4.5, 4)
    g.add_color_stop_rgb(0, *rgb("ffffff"))
    g.add_color_stop_rgb(1, *rgb("2a62d0"))
    c.set_source(g)
    c.arc(11.5, 4.5, 3.5, 0, 2 * math.pi)
    c.fill_preserve()
    c.set_source_rgb(*rgb("143c90"))
    c.set_line_width(1)
    c.stroke()
    # Key frames on the time line.
    hline(c, 0, 16, 14, "707070")
    for x in (1, 7, 13):
        polygon(c, [(x + 1, 11.5), (x + 2.5, 13), (x + 1, 14.5), (x - 0.5, 13)], "f6a244", "a04a10")


def text_shadow(c):
    glyph(c, "A", 4, 5, "a8a8a8")
    glyph(c, "A", 1, 1)


def transition(c):
    """One thing turning into another over time: a pale square, an arrow, a strong circle."""
    fill_rect(c, 0, 1, 6, 6, ("e6eefa", "c8d8f0", "8aa8d8"))
    arrow(c, 3, 9, 9, 9, None, 2.5, 1.2)
    c.arc(11.5, 10.5, 4, 0, 2 * math.pi)
    g = cairo.LinearGradient(8, 7, 15, 14)
    g.add_color_stop_rgb(0, *rgb("ffd08a"))
    g.add_color_stop_rgb(1, *rgb("e66a10"))
    c.set_source(g)
    c.fill_preserve()
    c.set_source_rgb(*rgb("a04a10"))
    c.set_line_width(1)
    c.stroke()


def linear_gradient(c):
    g = cairo.LinearGradient(1, 0, 15, 0)
    g.add_color_stop_rgb(0, *rgb("1a4ac0"))
    g.add_color_stop_rgb(0.5, *rgb("a0e0ff"))
    g.add_color_stop_rgb(1, *rgb("ffffff"))
    c.set_source(g)
    c.rectangle(0, 1, 16, 13)
    c.fill()
    frame(c, 0, 1, 16, 13, "1a3a80")


def radial_gradient(c):
    g = cairo.RadialGradient(8, 7.5, 0, 8, 7.5, 8)
    g.add_color_stop_rgb(0, *rgb("ffffff"))
    g.add_color_stop_rgb(0.5, *rgb("ffd040"))
    g.add_color_stop_rgb(1, *rgb("d04010"))
    c.set_source(g)
    c.rectangle(0, 1, 16, 13)
    c.fill()
    frame(c, 0, 1, 16, 13, "802a08")


def flexbox(c):
    frame(c, 0, 1, 16, 13, "707070")
    fill_rect(c, 2, 3, 3, 9, BLUE)
    fill_rect(c, 6, 3, 5, 9, BLUE)
    fill_rect(c, 12, 3, 2, 9, BLUE)


def grid_layout(c):
    frame(c, 0, 0, 16, 15, "707070")
    fill_rect(c, 2, 2, 8, 5, ORANGE)      # a cell over two columns
    fill_rect(c, 11, 2, 3, 5, BLUE)
    fill_rect(c, 2, 8, 3, 5, BLUE)
    fill_rect(c, 6, 8, 3, 5, BLUE)
    fill_rect(c, 11, 8, 3, 5, BLUE)


def paragraph(c):
    """The pilcrow, the sign of a paragraph."""
    ink(c)
    c.arc(5, 5, 4, math.pi / 2, 3 * math.pi / 2)
    c.line_to(13, 1)
    c.line_to(13, 3)
    c.line_to(12, 3)
    c.line_to(12, 14)
    c.line_to(10, 14)
    c.line_to(10, 3)
    c.line_to(9, 3)
    c.line_to(9, 14)
    c.line_to(7, 14)
    c.line_to(7, 9)
    c.close_path()
    c.fill()


def line_break(c):
    """The return sign: down, then to the left."""
    ink(c)
    c.set_line_width(2)
    c.move_to(12, 1)
    c.line_to(12, 9)
    c.line_to(5, 9)
    c.stroke()
    c.move_to(1, 9)
    c.line_to(6, 4.5)
    c.line_to(6, 13.5)
    c.close_path()
    c.fill()


def button_element(c):
    """A push button with its label, and the pointer pressing it."""
    fill_rect(c, 0, 2, 15, 9, ("fcfcfc", "c4c4c4", "4a4a4a"))
    hline(c, 1, 14, 9, "a0a0a0")
    hline(c, 3, 12, 6)
    pointer(c, 9, 6)


def inline_frame(c):
    """A page with a framed window, scroll bar and all, inside it."""
    fill_rect(c, 0, 0, 16, 15, PAGE)
    text_lines(c, 2, 2, [11], 2)
    fill_rect(c, 2, 4, 12, 9, ("ffffff", "eef4fc", "2a5ab0"))
    solid(c, 10, 5, 3, 7, "c8d8f0")
    solid(c, 10, 6, 3, 3, "5a8ad8")
    text_lines(c, 3, 6, [6, 5, 6], 2)


def drop_down(c):
    fill_rect(c, 0, 3, 16, 9, ("ffffff", "f4f4f4", "5a5a5a"))
    text_lines(c, 2, 7, [6], 2)
    fill_rect(c, 9, 4, 6, 7, ("dce8fa", "9ab8e8", "4f78c4"))
    polygon(c, [(10, 6.5), (14, 6.5), (12, 9)], "143c90")


def pointer(c, x, y):
    """The mouse pointer, its tip at (x, y), 6 x 9 pixels."""
    rows = ["#.....", "##....", "#o#...", "#oo#..", "#ooo#.", "#oooo#", "#oo###", "#.#o#.", "...##."]
    for dy, row in enumerate(rows):
        for dx, bit in enumerate(row):
            if bit != ".":
                solid(c, x + dx, y + dy, 1, 1, "000000" if bit == "#" else "ffffff")


def click_map(c):
    """A picture with a dashed clickable area and the pointer on it."""
    paste_silk(c, "picture")
    dashed_hline(c, 2, 11, 3, "e01010", 2, 1)
    dashed_hline(c, 2, 11, 10, "e01010", 2, 1)
    dashed_vline(c, 2, 3, 11, "e01010", 2, 1)
    dashed_vline(c, 10, 3, 11, "e01010", 2, 1)
    pointer(c, 9, 6)


def sync_recipe(direction, part):
    """Bringing one view up to date from the other. The design view (a small page with a
    picture) and the source view (lines of text) stand one above the other as in the main
    window; the arrow goes from the one that wins to the other. A whole update moves
    everything; a partial one only the marked stretch."""
    def draw(c):
        fill_rect(c, 0, 0, 9, 6, ("ffffff", "e0ecfa", "4f78c4"))
        solid(c, 2, 2, 3, 2, "6aa84a")
        solid(c, 5, 2, 2, 2, "8ec8f8")
        fill_rect(c, 0, 9, 9, 6, PAGE)
        if part:
            solid(c, 1, 11, 7, 2, "ffe070")
        hline(c, 2, 7, 11)
        hline(c, 2, 6, 13) if not part else hline(c, 2, 6, 12)
        colour = "2a8a1a"
        if direction == "down":
            arrow(c, 12.5, 0, 12.5, 14.5, colour, 4 if not part else 3, 3 if not part else 1.5)
        else:
            arrow(c, 12.5, 15, 12.5, 0.5, colour, 4 if not part else 3, 3 if not part else 1.5)
    return draw


def drag_positioned(c):
    """Moving a positioned box with the mouse: the box and the four-way move arrows."""
    fill_rect(c, 3, 3, 10, 9, BLUE)
    colour = "202020"
    arrow(c, 8, 7.5, 8, 0, colour, 2.5, 1.2)
    arrow(c, 8, 7.5, 8, 15, colour, 2.5, 1.2)
    arrow(c, 8, 7.5, 0.5, 7.5, colour, 2.5, 1.2)
    arrow(c, 8, 7.5, 15.5, 7.5, colour, 2.5, 1.2)


def element_captions(c):
    """The coloured labels that name the selected element (red), its parents (blue) and its
    neighbours (green) on the page."""
    fill_rect(c, 3, 5, 12, 9, PAGE)
    fill_rect(c, 0, 0, 7, 5, ("ff8a7a", "e02a10", "901000"))
    solid(c, 2, 2, 3, 1, "ffffff")
    fill_rect(c, 8, 2, 6, 4, ("9ac0ff", "3a6ae0", "143c90"))
    fill_rect(c, 5, 9, 6, 4, ("a8e89a", "3aa82a", "1a5a10"))


def clear_red_frame(c):
    dashed_hline(c, 0, 13, 0, "e01010", 2, 1, 2)
    dashed_hline(c, 0, 13, 11, "e01010", 2, 1, 2)
    dashed_vline(c, 0, 0, 13, "e01010", 2, 1, 2)
    dashed_vline(c, 11, 0, 13, "e01010", 2, 1, 2)
    badge(c, "del")


# The element family of the quick-style panel: nodes of the page's tree; the one the button
# selects is red, the arrow says where it lies from the element the panel serves.
def _node(c, x, y, chosen):
    fill_rect(c, x, y, 6, 5, ("ff9a8a", "e03a20", "901000") if chosen else BLUE)


def select_this(c):
    fill_rect(c, 3, 3, 10, 9, BLUE)
    frame(c, 0, 0, 16, 15, "e01010", 2)


def select_sibling(which):
    def draw(c):
        hline(c, 2, 14, 2, "707070")
        vline(c, 3, 2, 6, "707070")
        vline(c, 12, 2, 6, "707070")
        _node(c, 0, 5, which == "prev")
        _node(c, 10, 5, which == "next")
        if which == "next":
            arrow(c, 3, 12.5, 14, 12.5, None, 3, 1.6)
        else:
            arrow(c, 13, 12.5, 2, 12.5, None, 3, 1.6)
    return draw


def select_family(which):
    def draw(c):
        _node(c, 0, 0, which == "parent")
        vline(c, 2, 5, 10, "707070")
        hline(c, 2, 5, 12, "707070")
        _node(c, 5, 10, which == "child")
        if which == "parent":
            arrow(c, 13, 14, 13, 1, None, 3, 1.6)
        else:
            arrow(c, 13, 1, 13, 14, None, 3, 1.6)
    return draw


def paste_over(c):
    """Pasting in place of the element: the clipboard and the two arrows of an exchange."""
    paste_silk(c, "paste_plain")
    solid(c, 8, 7, 8, 8, "f4fbe8")
    frame(c, 8, 7, 8, 8, GREEN[2])
    arrow(c, 9, 9.5, 15, 9.5, "2a8a1a", 2.5, 1.2)
    arrow(c, 15, 12.5, 9, 12.5, "2a8a1a", 2.5, 1.2)


RECIPES = {
    # Files and editing.
    "new": silk("page_white"),
    "open": silk("folder"),
    "save": silk("disk"),
    "print": silk("printer"),
    "find": silk("magnifier"),
    "cut": silk("cut"),
    "copy": silk("page_copy"),
    "paste": silk("paste_plain"),
    "undo": silk("arrow_undo"),
    "redo": silk("arrow_redo"),
    "back": silk("arrow_left"),
    "forward": silk("arrow_right"),
    "settings": silk("cog"),
    "scrapbook": silk("book_open"),
    "template": silk("layout_add"),
    # Attributes, styles, classes.
    "attribute edit": silk("tag_blue_edit"),
    "style edit": silk("style_edit"),
    "style paste": silk("style_add"),
    "style clear": silk("style_delete"),
    "class paste": silk("tag_green", "add"),
    "class clear": silk("tag_green", "del"),
    # Views and windows.
    "preview": silk("eye"),
    "design editable": silk("page_white_edit"),
    "browse mode": silk("page_white_world"),
    "drag positioned": drag_positioned,
    "full down": sync_recipe("down", False),
    "part down": sync_recipe("down", True),
    "full up": sync_recipe("up", False),
    "part up": sync_recipe("up", True),
    "analysis": silk("application_side_tree"),
    "captions": element_captions,
    "css window": silk("css"),
    "clear frame": clear_red_frame,
    # Text.
    "font colour": font_colour,
    "font name": silk("font"),
    "font size": font_size,
    "font up": font_step("up"),
    "font down": font_step("down"),
    "bold": silk("text_bold"),
    "italic": silk("text_italic"),
    "superscript": silk("text_superscript"),
    "subscript": silk("text_subscript"),
    "underline": silk("text_underline"),
    "strike": silk("text_strikethrough"),
    "overline": overline,
    "align left": silk("text_align_left"),
    "align right": silk("text_align_right"),
    "align center": silk("text_align_center"),
    "justify": silk("text_align_justify"),
    "indent more": silk("text_indent"),
    "indent less": silk("text_indent_remove"),
    "highlighter": highlighter,
    "deco underline": deco_underline,
    "graphic highlighter": graphic_highlighter,
    "line height": silk("text_linespacing"),
    "letter spacing": silk("text_letterspacing"),
    "background colour": silk("paintcan"),
    "background image": silk("page_white_picture"),
    # Boxes.
    "display block": display_block,
    "display inline": display_inline,
    "float left": float_box("left"),
    "float right": float_box("right"),
    "valign top": silk("shape_align_top"),
    "valign middle": silk("shape_align_middle"),
    "valign bottom": silk("shape_align_bottom"),
    "clear": clear_float,
    "width up": size_recipe("w", "up"),
    "width down": size_recipe("w", "down"),
    "height up": size_recipe("h", "up"),
    "height down": size_recipe("h", "down"),
    "padding up": box_ring_recipe("padding", "up"),
    "padding down": box_ring_recipe("padding", "down"),
    "margin up": box_ring_recipe("margin", "up"),
    "margin down": box_ring_recipe("margin", "down"),
    # Panels.
    "border panel": border_all_kinds,
    "box shadow": box_shadow,
    "box model": box_model,
    "animation": animation,
    "text shadow": text_shadow,
    "transition": transition,
    "linear gradient": linear_gradient,
    "radial gradient": radial_gradient,
    "flexbox": flexbox,
    "columns": silk("text_columns"),
    "grid": grid_layout,
    # Insertion.
    "insert paragraph": paragraph,
    "insert map": click_map,
    "insert font": silk("font_add"),
    "insert music": silk("music", "add"),
    "insert br": line_break,
    "insert center": silk("shape_align_center", "add"),
    "insert table": silk("table_add"),
    "insert list": silk("text_list_bullets"),
    "insert form": silk("application_form_add"),
    "insert button": button_element,
    "insert heading": silk("text_heading_1"),
    "insert hr": silk("text_horizontalrule"),
    "insert iframe": inline_frame,
    "insert image": silk("picture_add"),
    "insert link": silk("link_add"),
    "insert meta": silk("tag_orange", "add"),
    "insert script": silk("script_add"),
    "insert select": drop_down,
    "insert style": silk("css_add"),
    "table edit": silk("table_edit"),
    # The quick-style panel's own.
    "paste over": paste_over,
    "paste insert": silk("paste_plain", "add"),
    "select this": select_this,
    "select next": select_sibling("next"),
    "select previous": select_sibling("prev"),
    "select parent": select_family("parent"),
    "select child": select_family("child"),
    "empty": lambda c: None,
}

# The borders: one picture for each side and what the command changes.
for _side in ("left", "top", "right", "bottom", "all"):
    for _mode in ("type", "colour", "up", "down"):
        RECIPES["border %s %s" % (_side, _mode)] = border_recipe(_side, _mode)


# ---------------------------------------------------------------------------------------------
# From drawings to the strips the program loads.

def draw(name):
    """The picture `name` as a 16 x 15 ARGB surface."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    c = cairo.Context(surface)
    c.set_antialias(cairo.ANTIALIAS_GRAY)
    RECIPES[name](c)
    surface.flush()
    return surface


def flatten(surface):
    """Rows of RGB pixels for a strip. Clear pixels take the face colour: the tool bars see
    through it (and through KEY), while the menus and the button panels, which draw a picture
    without a mask, show it as their buttons' face. Soft edges are laid over the face; a drawn
    pixel never takes either colour, so that nothing drawn is seen through."""
    data, stride = surface.get_data(), surface.get_stride()
    rows = []
    for y in range(surface.get_height()):
        row = []
        for x in range(surface.get_width()):
            b, g, r, a = data[y * stride + 4 * x: y * stride + 4 * x + 4]
            if a < 40:
                row.append(FACE)
                continue
            k = 255 - a
            p = tuple(min(255, v + (f * k + 127) // 255) for v, f in zip((r, g, b), FACE))
            if p == KEY:
                p = (193, 192, 192)
            elif p == FACE:
                p = (241, 241, 241)
            row.append(p)
        rows.append(row)
    return rows


def strip(names):
    pictures = [flatten(draw(n)) for n in names]
    return [[p for pic in pictures for p in pic[y]] for y in range(H)]


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    data, stride = surface.get_data(), surface.get_stride()
    for y, row in enumerate(rows):
        for x, (r, g, b) in enumerate(row):
            data[y * stride + 4 * x: y * stride + 4 * x + 4] = bytes((b, g, r, 255))
    surface.mark_dirty()
    surface.write_to_png(path)


def write_help_png(path, names):
    """The same pictures side by side with real transparency, for the help pages, which show
    a picture as a 16 x 15 window onto this strip."""
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, W * len(names), H)
    c = cairo.Context(out)
    for i, name in enumerate(names):
        c.set_source_surface(draw(name), W * i, 0)
        c.paint()
    out.write_to_png(path)


# ---------------------------------------------------------------------------------------------
# A sheet to look at: every picture enlarged, then as a bar shows it, enabled and greyed.

def sheet(path, entries, columns=6, zoom=4):
    """`entries`: (label, recipe name). Greyed is what the tool bar draws for a disabled
    button: the picture laid over the face at 90/255."""
    cell_w, cell_h = W * zoom + 2 * W + 120, H * zoom + 8
    rows = (len(entries) + columns - 1) // columns
    out = cairo.ImageSurface(cairo.FORMAT_RGB24, columns * cell_w, rows * cell_h)
    c = cairo.Context(out)
    c.set_source_rgb(*[v / 255 for v in FACE])
    c.paint()
    for i, (label, name) in enumerate(entries):
        x, y = (i % columns) * cell_w + 4, (i // columns) * cell_h + 4
        pixels = flatten(draw(name))
        for py, row in enumerate(pixels):
            for px, p in enumerate(row):
                if p == FACE:
                    continue
                grey = tuple((FACE[k] * 165 + p[k] * 90) / 255 for k in range(3))
                for (ox, oy, z, colour) in ((x, y, zoom, p), (x + W * zoom + 4, y, 1, p),
                                            (x + W * zoom + 4, y + H + 4, 1, grey)):
                    c.set_source_rgb(*[v / 255 for v in colour])
                    c.rectangle(ox + px * z, oy + py * z, z, z)
                    c.fill()
        c.set_source_rgb(0, 0, 0)
        c.select_font_face("IPAGothic")
        c.set_font_size(10)
        c.move_to(x + W * zoom + W + 8, y + 12)
        c.show_text(str(label)[:22])
        c.move_to(x + W * zoom + W + 8, y + 26)
        c.show_text(name[:22])
    out.write_to_png(path)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--sheet":
        sheet(sys.argv[2], [("", n) for n in RECIPES])
    else:
        sys.exit(__doc__)
