#pragma once
// Registers what the CSS library lends the text library below it: the CSS text services of
// the text buffer (value tokens, declarations, brackets, style-sheet listings) and the tag
// analyser's CSS parser factory. Part of the program's start-up (StartUp, document/); the
// services live for the whole process.
void RegisterCssServices();
