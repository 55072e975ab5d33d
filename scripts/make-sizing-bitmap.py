#!/usr/bin/python3
"""Draws the picture strip of the design view's sizing bar (16 x 15 each, one picture for each
button id from 101 to 114: width, height, the padding, margin and border of each side) as
resources/panels/Bitmap282.png, from the pictures of scripts/pictograms.py that the main tool
bars use for the same things. Run it again after changing a picture; the PNG file is what the
build embeds. See docs/PICTURES.md.
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("pictograms", os.path.join(HERE, "pictograms.py"))
pictograms = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictograms)

# id, picture, in the order of the strip.
BUTTONS = [
    (101, "width up"), (102, "height up"),
    (103, "padding up"), (104, "padding up"), (105, "padding up"), (106, "padding up"),
    (107, "margin up"), (108, "margin up"), (109, "margin up"), (110, "margin up"),
    (111, "border left up"), (112, "border right up"), (113, "border top up"), (114, "border bottom up"),
]

if __name__ == "__main__":
    out = os.path.join(HERE, "..", "resources", "panels")
    os.makedirs(out, exist_ok=True)
    pictograms.write_png(os.path.join(out, "Bitmap282.png"), pictograms.strip([p for _, p in BUTTONS]))
