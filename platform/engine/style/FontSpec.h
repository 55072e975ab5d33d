#pragma once
// The font a style asks text to be drawn in, as the computed style keeps it and the
// text measurers and painters take it.
#include <string>

namespace engine {

struct FontSpec {
  std::u16string family;  // the first family the style names; "" for the default
  // The families the style names after the first, as written ("" for none): text is
  // drawn in the first of all of them the font configuration knows.
  std::u16string fallbacks;
  double sizePx = 16;  // exact: browsers draw text at fractions of a pixel
  int weight = 400;
  bool italic = false;
  // letter-spacing in pixels: what every character of the text advances beyond its glyph.
  double letterSpacing = 0;
  // The list text is drawn with where the page's own @font-face rules give faces for some of
  // its families (those named as the faces are known, WebFonts.h); "" where they give none.
  std::u16string drawnFamilies;
  bool operator==(const FontSpec&) const = default;
};

}  // namespace engine
