#pragma once
// The font a style asks text to be drawn in, as the computed style keeps it and the
// text measurers and painters take it.
#include <cstring>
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
  // Layout asks whether a font is the one measured last hundreds of thousands of times a
  // large page: the numbers first, and the families as bytes rather than unit by unit.
  bool operator==(const FontSpec& o) const {
    return sizePx == o.sizePx && weight == o.weight && italic == o.italic && letterSpacing == o.letterSpacing &&
           SameText(family, o.family) && SameText(fallbacks, o.fallbacks) && SameText(drawnFamilies, o.drawnFamilies);
  }

 private:
  static bool SameText(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
  }
};

}  // namespace engine
