#!/usr/bin/python3
"""Draws the picture strip of the design view's quick-style panel (16 x 15 each, one picture
for each button id from 101 to 136) as resources/quickstyle/Bitmap269.png, from the pictures
of scripts/pictograms.py that the main tool bars use for the same things. The slots of 104 and
105 carry no button and stay clear. Run it again after changing a picture; the PNG file is
what the build embeds. See docs/PICTURES.md.
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("pictograms", os.path.join(HERE, "pictograms.py"))
pictograms = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictograms)

# id, picture, in the order of the strip.
BUTTONS = [
    (101, "undo"), (102, "redo"), (103, "font colour"), (104, "empty"), (105, "empty"),
    (106, "font name"), (107, "bold"), (108, "italic"), (109, "align left"), (110, "align right"),
    (111, "align center"), (112, "justify"), (113, "display block"), (114, "display inline"),
    (115, "float left"), (116, "float right"), (117, "valign top"), (118, "valign middle"),
    (119, "valign bottom"), (120, "background colour"), (121, "clear"), (122, "background image"),
    (123, "border all type"), (124, "border all colour"), (125, "cut"), (126, "copy"),
    (127, "paste over"), (128, "paste insert"), (129, "style edit"), (130, "attribute edit"),
    (131, "select this"), (132, "select next"), (133, "select previous"), (134, "select parent"),
    (135, "select child"), (136, "font size"),
]

if __name__ == "__main__":
    out = os.path.join(HERE, "..", "resources", "quickstyle")
    os.makedirs(out, exist_ok=True)
    pictograms.write_png(os.path.join(out, "Bitmap269.png"), pictograms.strip([p for _, p in BUTTONS]))
    pictograms.write_help_png(os.path.join(HERE, "..", "resources", "help", "images", "quickstyle.png"),
                              [p for _, p in BUTTONS])
