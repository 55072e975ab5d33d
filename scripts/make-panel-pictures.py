#!/usr/bin/python3
"""Draws the pictures of the style panels into resources/panels/ with the helpers and colours
of scripts/pictograms.py (the box model keeps margin orange, border yellow, padding green and
content blue, as the tool bars' box-model button does):

- Bitmap215.png: the colour panel's list buttons, 16 x 16 on the see-through grey (192, 192, 192);
- Bitmap223.png, Bitmap224.png: the margin and padding step panels' side diagrams, drawn at the
  size of their place in the panel (the panel whitens the strips of the sides left out);
- Image306.png: the box-model panel's diagram, drawn stretched over the panel.

Run it again after changing a picture; the PNG files are what the build embeds. See
docs/PICTURES.md.
"""
import importlib.util
import os

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("pictograms", os.path.join(HERE, "pictograms.py"))
pictograms = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictograms)
rgb, solid, frame, fill_rect = pictograms.rgb, pictograms.solid, pictograms.frame, pictograms.fill_rect

MARGIN = "f9cc9d"
MARGIN_LINE = "c8641a"
BORDER = ("fddd9b", "f4c060", "a07010")
PADDING = "c3d08b"
PADDING_LINE = "3f7f22"
CONTENT = pictograms.BLUE


def surface(width, height, fmt=cairo.FORMAT_RGB24):
    s = cairo.ImageSurface(fmt, width, height)
    c = cairo.Context(s)
    c.set_antialias(cairo.ANTIALIAS_GRAY)
    return s, c


def list_button(path):
    """Three swatches of a palette and the arrow of a list that opens."""
    s, c = surface(16, 16)
    solid(c, 0, 0, 16, 16, "c0c0c0")
    for i, hexcode in enumerate(("e8412c", "3a9a30", "3060d0")):
        solid(c, 1 + 4 * i, 2, 4, 6, hexcode)
    frame(c, 1, 2, 12, 6, "202020")
    c.set_source_rgb(*rgb("202020"))
    c.move_to(4, 10)
    c.line_to(12, 10)
    c.line_to(8, 14)
    c.close_path()
    c.fill()
    s.write_to_png(path)


def side_diagram(path, padding):
    """51 x 34: the margin ring (orange) around the border (yellow) around the padding ring
    (green) around the content (blue). The margin strips are 5 pixels along the outer edge,
    the padding strips 5 pixels inside the border."""
    w, h = 51, 34
    s, c = surface(w, h)
    solid(c, 0, 0, w, h, "ffffff")
    if padding:
        fill_rect(c, 0, 0, w, h, BORDER)
        solid(c, 5, 6, w - 10, h - 10, PADDING)
        frame(c, 5, 6, w - 10, h - 10, PADDING_LINE)
        fill_rect(c, 11, 12, w - 22, h - 22, CONTENT)
    else:
        solid(c, 0, 0, w, h, MARGIN)
        frame(c, 0, 0, w, h, MARGIN_LINE)
        fill_rect(c, 5, 6, w - 10, h - 10, BORDER)
        fill_rect(c, 8, 9, w - 16, h - 16, CONTENT)
    s.write_to_png(path)


def box_model(path):
    """The box-model panel (182 x 113 dialog units, drawn at two pixels a unit): margin,
    border, padding and content, laid out so that each of the panel's ten buttons stands in
    its own ring (the margins' in the margin, the paddings' in the padding, width and height
    in the content)."""
    k = 2
    w, h = 182 * k, 113 * k
    s, c = surface(w, h, cairo.FORMAT_RGB24)

    def box(x0, y0, x1, y1):
        return x0 * k, y0 * k, (x1 - x0) * k, (y1 - y0) * k

    solid(c, 0, 0, w, h, "f0f0f0")
    solid(c, *box(3, 3, 179, 110), MARGIN)
    frame(c, *box(3, 3, 179, 110), MARGIN_LINE)
    fill_rect(c, *box(26, 21, 151, 92), BORDER)
    solid(c, *box(29, 24, 148, 89), PADDING)
    frame(c, *box(29, 24, 148, 89), PADDING_LINE)
    fill_rect(c, *box(47, 38, 129, 74), CONTENT)
    c.select_font_face("sans-serif", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    c.set_font_size(7 * k)
    for text, x, y, colour in (("margin", 5, 14, MARGIN_LINE), ("padding", 31, 33, PADDING_LINE),
                               ("content", 49, 46, "2f4f94")):
        c.set_source_rgb(*rgb(colour))
        c.move_to(x * k, y * k)
        c.show_text(text)
    s.write_to_png(path)


if __name__ == "__main__":
    out = os.path.join(HERE, "..", "resources", "panels")
    os.makedirs(out, exist_ok=True)
    list_button(os.path.join(out, "Bitmap215.png"))
    side_diagram(os.path.join(out, "Bitmap223.png"), padding=False)
    side_diagram(os.path.join(out, "Bitmap224.png"), padding=True)
    box_model(os.path.join(out, "Image306.png"))
