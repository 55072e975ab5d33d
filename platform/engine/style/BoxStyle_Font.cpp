// Zoom and the font of an element's computed style.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

// Keywords compared as views: their length is known, so most comparisons end at the sizes.
using namespace std::string_view_literals;

namespace {

// The sizes of the absolute-size keywords xx-small to xxx-large for a default of 16 px and
// for the fixed-pitch default of 13 px, as browsers size them.
constexpr double kKeywordSizes[2][8] = {{9, 10, 13, 16, 18, 24, 32, 48}, {9, 10, 12, 13, 14, 18, 26, 39}};
constexpr double kFixedPitchFactor = 13.0 / 16.0;

int KeywordIndex(std::u16string_view v) {
  static const std::u16string_view kNames[] = {u"xx-small", u"x-small", u"small",    u"medium",
                                               u"large",    u"x-large", u"xx-large", u"xxx-large"};
  for (int i = 0; i < 8; ++i)
    if (v == kNames[i]) return i + 1;
  return 0;
}

// A size relative to the parent's: percentages, em, ex, ch, smaller and larger.
bool IsRelativeSize(std::u16string_view v) {
  if (v == u"smaller"sv || v == u"larger"sv) return true;
  double n = 0;
  std::u16string_view unit;
  return ParseCssNumber(v, n, unit) && (unit == u"%"sv || unit == u"em"sv || unit == u"ex"sv || unit == u"ch"sv);
}

// The family list is one generic monospace family alone ("monospace, monospace" is not).
bool IsMonospace(const FontSpec& font) { return font.fallbacks.empty() && Lower(font.family) == u"monospace"sv; }

}  // namespace

void ComputeFont(const StyleResolver& r, const BoxStyle* parentStyle, BoxStyle& s, LengthContext& context) {
  const BoxStyle& parent = parentStyle ? *parentStyle : *InitialBoxStyle();
  const StyleKeys& k = StyleKeys::Get();

  // Zoom first: it scales the font and every absolute length after it.
  s.zoom = parent.zoom;
  {
    std::u16string z = r.keyword(k.zoom);
    double n = 0;
    std::u16string_view unit;
    if (!z.empty() && z != u"normal"sv && ParseCssNumber(z, n, unit) && n > 0) {
      if (unit == u"%"sv) n /= 100.0;
      if (unit.empty() || unit == u"%"sv) s.zoom = std::clamp(parent.zoom * n, 0.01, 100.0);
    }
  }

  s.font.family = parent.font.family;
  s.font.fallbacks = parent.font.fallbacks;
  s.font.drawnFamilies = parent.font.drawnFamilies;
  {
    std::u16string v = r.get(k.fontFamily);
    if (!v.empty() && !r.inherits(Lower(v))) {
      s.font.family = ParseCssFontFamily(v);
      s.font.fallbacks = CssFontFamilyFallbacks(v);
      s.font.drawnFamilies = r.cascade().drawnFamilies(v);
    }
  }
  const bool mono = IsMonospace(s.font);

  // Relative sizes refer to the parent's unrounded size, so that nested ems do not
  // gather rounding errors.
  // rem in the root's own size refers to the initial size.
  LengthContext sizeContext;
  sizeContext.zoom = s.zoom;
  sizeContext.rootFontPx = parentStyle ? parent.rootFontPx : 16;
  sizeContext.viewportWidth = r.cascade().viewportWidth();
  sizeContext.viewportHeight = r.cascade().viewportHeight();
  sizeContext.font = &parent.font;
  sizeContext.units = r.cascade().fontUnits();
  double fontPx = parent.fontSizePx;
  s.fontKeyword = parentStyle ? parent.fontKeyword : 4;
  s.fontSizeAbsolute = parentStyle ? parent.fontSizeAbsolute : false;
  {
    std::u16string v = r.keyword(k.fontSize);
    double px = 0;
    if (const int keyword = v.empty() || r.inherits(v) ? 0 : KeywordIndex(v)) {
      fontPx = kKeywordSizes[mono ? 1 : 0][keyword - 1] * s.zoom;
      s.fontKeyword = static_cast<uint8_t>(keyword);
      s.fontSizeAbsolute = false;
    } else if (!v.empty() && !r.inherits(v) && ParseCssFontSize(v, parent.fontSizePx, sizeContext, px)) {
      fontPx = px;
      s.fontKeyword = 0;
      if (!IsRelativeSize(v)) s.fontSizeAbsolute = true;
    } else if (parentStyle == nullptr) {
      fontPx = kKeywordSizes[mono ? 1 : 0][3] * s.zoom;
    } else if (s.zoom != parent.zoom) {
      fontPx = parent.fontSizePx * s.zoom / parent.zoom;
    }
    // Text of a generic monospace family is sized by the fixed-pitch default, as browsers
    // do, unless an absolute length gave its size: a keyword's size is the keyword's for
    // that default, any other size is scaled by the defaults' ratio.
    if (parentStyle && !s.fontSizeAbsolute && mono != IsMonospace(parent.font)) {
      if (s.fontKeyword) fontPx = kKeywordSizes[mono ? 1 : 0][s.fontKeyword - 1] * s.zoom;
      else fontPx = mono ? fontPx * kFixedPitchFactor : fontPx / kFixedPitchFactor;
    }
  }
  s.fontSizePx = fontPx;
  s.font.sizePx = std::max(0.0, fontPx);
  s.rootFontPx = parentStyle ? parent.rootFontPx : fontPx / s.zoom;
  context = sizeContext;
  context.fontPx = fontPx;
  context.rootFontPx = s.rootFontPx;
  // The weight and style below are part of the face ch and ex measure; the context reads
  // the font when a length asks, after they are set.
  context.font = &s.font;

  s.font.weight = parent.font.weight;
  ParseCssFontWeight(r.keyword(k.fontWeight), parent.font.weight, s.font.weight);
  s.font.italic = parent.font.italic;
  {
    std::u16string v = r.keyword(k.fontStyle);
    if (v == u"italic"sv || v == u"oblique"sv) s.font.italic = true;
    else if (v == u"normal"sv) s.font.italic = false;
  }
}

}  // namespace engine
