#!/usr/bin/python3
"""Draws the button pictures of the main tool bars (16 x 15 each, one strip in the order of
tool-bar resource 209) and the pictures of the preview button's other two commands, as PNG
files under resources/toolbar/. The pictures themselves are in scripts/pictograms.py; this
table only says which command shows which. Run it again after changing either; the PNG files
are what the build embeds. See docs/PICTURES.md.
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("pictograms", os.path.join(HERE, "pictograms.py"))
pictograms = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictograms)

# The buttons in the order of the tool-bar resource (separators left out): command, picture.
BUTTONS = [
    (57600, "new"), (57601, "open"), (57603, "save"), (57607, "print"),
    (32860, "find"), (57635, "cut"), (57634, "copy"), (57637, "paste"),
    (33222, "attribute edit"), (33221, "style edit"),
    (32905, "style paste"), (32904, "style clear"), (32909, "class paste"), (32908, "class clear"),
    (32856, "font colour"), (32990, "template"),
    (32772, "preview"), (32935, "drag positioned"), (32798, "full down"), (32911, "part down"),
    (32799, "full up"), (32913, "part up"), (32810, "analysis"), (32861, "captions"),
    (32879, "css window"), (32918, "clear frame"),
    (57643, "back"), (57644, "forward"), (32926, "undo"), (32927, "redo"),
    (32932, "settings"), (32937, "scrapbook"),
    (33267, "width up"), (33269, "width down"), (33268, "height up"), (33270, "height down"),
    (33271, "padding up"), (33272, "padding down"), (33273, "margin up"), (33311, "margin down"),
    (33312, "border left type"), (33281, "border left colour"), (33282, "border left up"),
    (33283, "border left down"),
    (33284, "border top type"), (33285, "border top colour"), (33286, "border top up"),
    (33287, "border top down"),
    (33288, "border right type"), (33289, "border right colour"), (33320, "border right up"),
    (33295, "border right down"),
    (33297, "border bottom type"), (33299, "border bottom colour"), (33296, "border bottom up"),
    (33322, "border bottom down"),
    (33251, "font up"), (33252, "font down"), (33262, "font name"), (33253, "bold"),
    (33254, "italic"), (33275, "superscript"), (33276, "subscript"), (33255, "underline"),
    (33256, "strike"), (33257, "overline"), (33258, "align left"), (33259, "align right"),
    (33260, "align center"), (33261, "justify"), (33290, "indent more"), (33293, "indent less"),
    (33263, "display block"), (33264, "display inline"), (33265, "float left"), (33266, "float right"),
    (33277, "valign top"), (33278, "valign middle"), (33279, "valign bottom"),
    (33280, "border all type"), (33338, "border all colour"), (33339, "border all up"),
    (33340, "border all down"),
    (33342, "insert paragraph"), (33344, "insert map"), (33345, "insert font"), (33346, "insert music"),
    (33347, "insert br"), (33348, "insert center"), (33360, "insert table"), (33349, "insert list"),
    (33351, "insert form"), (33352, "insert button"), (33353, "insert heading"), (33361, "insert hr"),
    (33362, "insert iframe"), (33354, "insert image"), (33355, "insert link"), (33356, "insert meta"),
    (33357, "insert script"), (33358, "insert select"), (33359, "insert style"),
    (129, "table edit"), (132, "background colour"), (133, "highlighter"), (134, "clear"),
    (135, "deco underline"), (136, "graphic highlighter"), (137, "background image"),
    (33407, "line height"), (33408, "letter spacing"), (140, "font size"), (141, "border panel"),
    (142, "box shadow"), (143, "box model"), (144, "animation"), (145, "text shadow"),
    (146, "transition"), (147, "linear gradient"), (148, "radial gradient"), (149, "flexbox"),
    (150, "columns"), (151, "grid"),
]

# The preview button's other commands, one picture each (bitmaps 175 and 176).
VARIANTS = [("Bitmap175.png", 130, "design editable"), ("Bitmap176.png", 131, "browse mode")]

if __name__ == "__main__":
    out = os.path.join(HERE, "..", "resources", "toolbar")
    pictograms.write_png(os.path.join(out, "ToolBar209.png"), pictograms.strip([p for _, p in BUTTONS]))
    for file, _, picture in VARIANTS:
        pictograms.write_png(os.path.join(out, file), pictograms.strip([picture]))
    # The help pages show the buttons from a copy of the strip with the variants at its end.
    pictograms.write_help_png(os.path.join(HERE, "..", "resources", "help", "images", "toolbar.png"),
                              [p for _, p in BUTTONS] + [p for _, _, p in VARIANTS])
