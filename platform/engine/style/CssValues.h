#pragma once
// The engine's one reading of CSS values: colours, lengths, font sizes, weights and
// families, from the cascaded text to typed values. Computing an element's style
// (ComputeBoxStyle) is their only caller with cascaded text; everything that shows a
// computed value asks that style rather than reading the text again.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct Length {
  enum class Kind : uint8_t { Auto, Px, Percent };
  Kind kind = Kind::Auto;
  double value = 0;
  static Length Px(double v) { return {Kind::Px, v}; }
  static Length Percent(double v) { return {Kind::Percent, v}; }
  bool isAuto() const { return kind == Kind::Auto; }
  // Auto and percentages of an unknown base give the fallback.
  int resolve(int base, int fallback = 0, bool baseKnown = true) const;
};

// What relative units refer to where a length is read.
struct LengthContext {
  double fontPx = 16;  // the font size em refers to, zoomed
  double zoom = 1;     // scales every absolute unit
};

// A number and what follows it ("12.5pt" gives 12.5 and "pt"); false for no number.
bool ParseCssNumber(std::u16string_view text, double& number, std::u16string_view& unit);

// A length: auto, a percentage, or pixels from px, pt, pc, in, cm, mm, em, ex, rem,
// vw, vh and unitless numbers (as legacy pages write pixels). Absolute units are
// zoomed; em and ex follow the context's font, which is zoomed already. False for
// what is no length (and for percentages unless allowed).
bool ParseCssLength(std::u16string_view text, const LengthContext& context, Length& out, bool allowPercent = true);

// A colour as a COLORREF (0x00BBGGRR): #rgb, #rgba, #rrggbb, #rrggbbaa, the same
// digits without '#' when they hold a figure (as legacy pages write them), rgb(),
// rgba(), hsl(), hsla(), and the named and system colours. False for what is no
// colour and for a fully transparent one (the box then shows what is behind it);
// other alphas draw the colour opaque.
bool ParseCssColor(std::u16string_view text, uint32_t& colorref);
// The same keeping the alpha (0..1): "transparent" and fully transparent colours are
// colours here, of alpha 0, as shadows and gradient stops need them.
bool ParseCssColorAlpha(std::u16string_view text, uint32_t& colorref, double& alpha);

// A font size in pixels from the parent's (zoomed) size: the absolute keywords,
// smaller and larger, lengths and percentages. False for what is no size and for
// negative sizes.
bool ParseCssFontSize(std::u16string_view text, double parentPx, double zoom, double& out);

// A weight from 100 to 900 from the parent's: normal, bold, bolder, lighter and
// numbers from 1 to 1000 (rounded to hundreds). False for what is no weight.
bool ParseCssFontWeight(std::u16string_view text, int parentWeight, int& out);

// The first family of a font-family list, unquoted; "" for an empty list.
std::u16string ParseCssFontFamily(std::u16string_view text);

}  // namespace engine
