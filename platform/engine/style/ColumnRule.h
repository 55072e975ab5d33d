#pragma once
// The rule drawn in the gaps between the columns of a multi-column box, as its element's
// style asks for it: read once with the rest of the computed style, so that painting
// reads the typed rule and never the declarations.
#include <cstdint>

#include "platform/engine/style/BoxStyle.h"

namespace engine {

class StyleResolver;

struct ColumnRule {
  int width = 0;  // 0: no rule shows
  BorderStyle style = BorderStyle::None;
  uint32_t color = 0;  // COLORREF
  double alpha = 1;    // the colour's
};

// The rule the element's column-rule (and its -width, -style, -color longhands, which
// win over the shorthand) asks for; the text colour (with textAlpha) when none is named.
ColumnRule ReadColumnRule(const StyleResolver& r, const BoxStyle& style, double textAlpha);

}  // namespace engine
