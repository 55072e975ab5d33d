// Zoom and the font of an element's computed style.
#include <algorithm>
#include <cmath>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

void ComputeFont(const StyleResolver& r, const BoxStyle* parentStyle, BoxStyle& s, LengthContext& context) {
  const BoxStyle& parent = parentStyle ? *parentStyle : *InitialBoxStyle();
  const StyleKeys& k = StyleKeys::Get();

  // Zoom first: it scales the font and every absolute length after it.
  s.zoom = parent.zoom;
  {
    std::u16string z = r.keyword(k.zoom);
    double n = 0;
    std::u16string_view unit;
    if (!z.empty() && z != u"normal" && ParseCssNumber(z, n, unit) && n > 0) {
      if (unit == u"%") n /= 100.0;
      if (unit.empty() || unit == u"%") s.zoom = std::clamp(parent.zoom * n, 0.01, 100.0);
    }
  }

  // Relative sizes refer to the parent's unrounded size, so that nested ems do not
  // gather rounding errors.
  // rem in the root's own size refers to the initial size.
  LengthContext sizeContext;
  sizeContext.zoom = s.zoom;
  sizeContext.rootFontPx = parentStyle ? parent.rootFontPx : 16;
  sizeContext.viewportWidth = r.cascade().viewportWidth();
  sizeContext.viewportHeight = r.cascade().viewportHeight();
  double fontPx = parent.fontSizePx;
  {
    std::u16string v = r.keyword(k.fontSize);
    double px = 0;
    if (!v.empty() && !r.inherits(v) && ParseCssFontSize(v, parent.fontSizePx, sizeContext, px)) fontPx = px;
    else if (parentStyle == nullptr) fontPx = 16 * s.zoom;
    else if (s.zoom != parent.zoom) fontPx = parent.fontSizePx * s.zoom / parent.zoom;
  }
  s.fontSizePx = fontPx;
  s.font.sizePx = std::max(0, static_cast<int>(std::lround(fontPx)));
  s.rootFontPx = parentStyle ? parent.rootFontPx : fontPx / s.zoom;
  context = sizeContext;
  context.fontPx = fontPx;
  context.rootFontPx = s.rootFontPx;

  s.font.family = parent.font.family;
  s.font.fallbacks = parent.font.fallbacks;
  {
    std::u16string v = r.get(k.fontFamily);
    if (!v.empty() && !r.inherits(Lower(v))) {
      s.font.family = ParseCssFontFamily(v);
      s.font.fallbacks = CssFontFamilyFallbacks(v);
    }
  }
  s.font.weight = parent.font.weight;
  ParseCssFontWeight(r.keyword(k.fontWeight), parent.font.weight, s.font.weight);
  s.font.italic = parent.font.italic;
  {
    std::u16string v = r.keyword(k.fontStyle);
    if (v == u"italic" || v == u"oblique") s.font.italic = true;
    else if (v == u"normal") s.font.italic = false;
  }
}

}  // namespace engine
