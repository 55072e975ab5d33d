#pragma once
// Whether the font families the editor draws its Japanese UI with are there for it.
#include <string>
#include <vector>

// The families the editor maps its window fonts to: "IPAGothic" (fixed pitch, for
// "ＭＳ ゴシック") and "IPAPGothic" (proportional, for "メイリオ" and the dialog fonts).
const std::vector<std::string>& EditorUiFontFamilies();

// Those of `families` that the editor's own font configuration does not find, in order.
std::vector<std::string> MissingFontFamilies(const std::vector<std::string>& families);
