#!/usr/bin/python3
"""Draws the analysis window's tool bar (resource 138) as one strip of 16 x 15 pictures under
resources/analysis/: its five buttons in the order of the resource, then the other faces of the
three toggles in the same order (the window swaps a toggle's picture for the one five places
further on). The pictures come from scripts/pictograms.py. See docs/PICTURES.md.
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("pictograms", os.path.join(HERE, "pictograms.py"))
pictograms = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pictograms)

# The toggles' faces show the state in force.
pictograms.RECIPES.update({
    "analysis follows main": pictograms.silk("application_get"),
    "analysis drives main": pictograms.silk("application_go"),
    "source pane follows": pictograms.silk("page_white_code"),
    "source pane stopped": pictograms.silk("page_white_delete"),
    "tree tips on": pictograms.silk("comment"),
    "tree tips off": pictograms.silk("comment_delete"),
})

BUTTONS = [
    (32813, "analysis follows main"), (32820, "source pane follows"), (32850, "tree tips on"),
    (32914, "style edit"), (32915, "attribute edit"),
    (32817, "analysis drives main"), (32818, "source pane stopped"), (32853, "tree tips off"),
]

if __name__ == "__main__":
    out = os.path.join(HERE, "..", "resources", "analysis")
    pictograms.write_png(os.path.join(out, "ToolBar138.png"), pictograms.strip([p for _, p in BUTTONS]))
