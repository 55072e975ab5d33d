#!/usr/bin/env python3
"""Draws the picture strip of the design view's quick-style panel (16 x 15 each, one picture
for each button id from 101 to 136) as resources/quickstyle/Bitmap269.png, with the tiles and
the small font of the main tool bars' pictures. The slots of 104 and 105 carry no button and
stay plain. Run it again after changing a label; the PNG file is what the build embeds.
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
found = importlib.util.spec_from_file_location("toolbar", os.path.join(HERE, "make-toolbar-bitmaps.py"))
toolbar = importlib.util.module_from_spec(found)
found.loader.exec_module(toolbar)

EDIT, TEXT, BOX, BORDER, INSERT, PANEL = (toolbar.EDIT, toolbar.TEXT, toolbar.BOX, toolbar.BORDER,
                                          toolbar.INSERT, toolbar.PANEL)

# id, label, group, in the order of the strip.
BUTTONS = [
    (101, "UND", EDIT), (102, "RED", EDIT), (103, "FC", TEXT), (104, "", EDIT), (105, "", EDIT),
    (106, "FN", TEXT), (107, "B", TEXT), (108, "I", TEXT), (109, "|<", TEXT), (110, ">|", TEXT),
    (111, "><", TEXT), (112, "||", TEXT), (113, "BLK", BOX), (114, "INL", BOX), (115, "FL", BOX),
    (116, "FR", BOX), (117, "VT", BOX), (118, "VM", BOX), (119, "VB", BOX), (120, "BG", TEXT),
    (121, "CLR", BOX), (122, "BGI", TEXT), (123, "BS", BORDER), (124, "BC", BORDER),
    (125, "CUT", EDIT), (126, "CPY", EDIT), (127, "OVR", INSERT), (128, "INS", INSERT),
    (129, "STY", PANEL), (130, "ATR", PANEL), (131, "SEL", EDIT), (132, "NX", EDIT),
    (133, "PV", EDIT), (134, "PA", EDIT), (135, "CH", EDIT), (136, "FS", TEXT),
]

if __name__ == "__main__":
    out = os.path.join(HERE, "..", "resources", "quickstyle")
    os.makedirs(out, exist_ok=True)
    toolbar.write_png(os.path.join(out, "Bitmap269.png"), toolbar.strip(BUTTONS))
