#!/usr/bin/python3
"""Draws the picture strip of the table bar (16 x 15 each, one picture for each button id from
101 to 120: cut, copy, paste, undo, redo, the row and column commands, merging, clearing,
spacing) as resources/panels/Bitmap241.png, from the pictures of scripts/pictograms.py and the
Silk table pictures. Run it again after changing a picture; the PNG file is what the build
embeds. See docs/PICTURES.md.
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("pictograms", os.path.join(HERE, "pictograms.py"))
pictograms = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictograms)
silk = pictograms.silk


def merge(direction):
    """Two cells becoming one: a table whose two cells meet at a removed line, with arrows."""
    def draw(c):
        pictograms.fill_rect(c, 1, 2, 14, 11, pictograms.BLUE)
        if direction == "h":
            pictograms.arrow(c, 2, 7.5, 7, 7.5)
            pictograms.arrow(c, 14, 7.5, 9, 7.5)
        else:
            pictograms.arrow(c, 8, 3, 8, 6.5)
            pictograms.arrow(c, 8, 12, 8, 8.5)
    return draw


def spacing(kind):
    """Two framed cells with the gap between them, and the more or less mark."""
    def draw(c):
        pictograms.frame(c, 1, 3, 6, 9, "404040")
        pictograms.frame(c, 8, 3, 6, 9, "404040")
        pictograms.triangle(c, kind)
    return draw


def unmerge(c):
    pictograms.fill_rect(c, 1, 2, 14, 11, pictograms.BLUE)
    pictograms.vline(c, 8, 3, 12, "404040")
    pictograms.arrow(c, 6, 7.5, 2, 7.5)
    pictograms.arrow(c, 10, 7.5, 14, 7.5)


pictograms.RECIPES.update({
    "cells cut": silk("cut"),
    "cells copy": silk("page_copy"),
    "cells paste": silk("paste_plain"),
    "table undo": silk("arrow_undo"),
    "table redo": silk("arrow_redo"),
    "column insert": silk("table", "add"),
    "row insert": silk("table_row_insert"),
    "cells clear": silk("table", "del"),
    "merge h": merge("h"),
    "merge v": merge("v"),
    "cell style clear": silk("style_delete"),
    "table style clear": silk("table_delete"),
    "column delete": silk("table_edit", "del"),
    "row delete": silk("table_row_delete"),
    "table enlarge": silk("table_add"),
    "cell style": silk("style_edit"),
    "unmerge": unmerge,
    "spacing down": spacing("down"),
    "spacing up": spacing("up"),
    "size clear": silk("table_gear"),
})

BUTTONS = ["cells cut", "cells copy", "cells paste", "table undo", "table redo", "column insert", "row insert",
           "cells clear", "merge h", "merge v", "cell style clear", "table style clear", "column delete",
           "row delete", "table enlarge", "cell style", "unmerge", "spacing down", "spacing up", "size clear"]

if __name__ == "__main__":
    out = os.path.join(HERE, "..", "resources", "panels")
    os.makedirs(out, exist_ok=True)
    pictograms.write_png(os.path.join(out, "Bitmap241.png"), pictograms.strip(BUTTONS))
