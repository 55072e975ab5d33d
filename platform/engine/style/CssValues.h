#pragma once
// The engine's one reading of CSS values: colours, lengths, font sizes, weights and
// families, from the cascaded text to typed values. Computing an element's style
// (ComputeBoxStyle) is their only caller with cascaded text; everything that shows a
// computed value asks that style rather than reading the text again.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/style/FontUnits.h"

namespace engine {

struct CalcNode;

struct Length {
  // Calc: a calc(), min(), max() or clamp() that mixes percentages with other units,
  // kept whole until the base of its percentages is known (those without
  // percentages are pixels already).
  enum class Kind : uint8_t { Auto, Px, Percent, Calc };
  Kind kind = Kind::Auto;
  double value = 0;
  std::shared_ptr<const CalcNode> calc;  // for Calc
  static Length Px(double v) { return {Kind::Px, v, nullptr}; }
  static Length Percent(double v) { return {Kind::Percent, v, nullptr}; }
  bool isAuto() const { return kind == Kind::Auto; }
  // Equal kind and value; calc() expressions are equal when they are the same object.
  bool operator==(const Length&) const = default;
  // Whether the pixels depend on the base a percentage refers to.
  bool needsBase() const { return kind == Kind::Percent || kind == Kind::Calc; }
  // Auto and percentages of an unknown base give the fallback.
  int resolve(int base, int fallback = 0, bool baseKnown = true) const;
  // The same unrounded (for Percent and Calc with a known base); the fallback for auto.
  double resolveExact(double base, double fallback = 0) const;
};

// What relative units refer to where a length is read.
struct LengthContext {
  double fontPx = 16;      // the font size em refers to, zoomed
  double zoom = 1;         // scales every absolute unit
  double rootFontPx = 16;  // the root element's font size rem refers to, before zoom
  // The view's size that vw, vh, vmin and vmax refer to.
  double viewportWidth = 1024, viewportHeight = 768;
  // The font ch and ex refer to, and what measures its face; half an em without them.
  const FontSpec* font = nullptr;
  FontUnitsSource* units = nullptr;
};

// Pixels of a number with a length unit (px, pt, pc, in, cm, mm, q, em, ex, ch, rem,
// vw, vh, vmin, vmax; none for legacy unitless pixels); false for other units.
bool LengthUnitToPx(double number, std::u16string_view unit, const LengthContext& context, double& px);

// A number and what follows it ("12.5pt" gives 12.5 and "pt"); false for no number.
bool ParseCssNumber(std::u16string_view text, double& number, std::u16string_view& unit);
// A number alone, as a factor is written: digits with a sign, a fraction and an exponent
// ("1e0", "2.5E-1") as each may have; false for a unit or anything else after it.
bool ParseCssPlainNumber(std::u16string_view text, double& number);

// A length: auto, a percentage, or pixels from the units of LengthUnitToPx, or a
// calc(), min(), max() or clamp() of them. Absolute units are
// zoomed; em and ex follow the context's font, which is zoomed already. False for
// what is no length (and for percentages unless allowed).
bool ParseCssLength(std::u16string_view text, const LengthContext& context, Length& out, bool allowPercent = true);

// A colour as a COLORREF (0x00BBGGRR): #rgb, #rgba, #rrggbb, #rrggbbaa, the same
// digits without '#' when they hold a figure (as legacy pages write them), rgb(),
// rgba(), hsl(), hsla(), and the named and system colours. False for what is no
// colour and for a fully transparent one (the box then shows what is behind it);
// other alphas give the colour without its alpha, which whoever paints it reads
// with ParseCssColorAlpha (the paint effects keep the alphas of the box style's colours).
bool ParseCssColor(std::u16string_view text, uint32_t& colorref);
// The same keeping the alpha (0..1): "transparent" and fully transparent colours are
// colours here, of alpha 0, as shadows and gradient stops need them.
bool ParseCssColorAlpha(std::u16string_view text, uint32_t& colorref, double& alpha);
// A colour where "currentColor" stands for the element's colour.
bool ParseCssColorOr(std::u16string_view text, uint32_t currentColor, uint32_t& colorref);
bool IsCurrentColor(std::u16string_view text);

// A font size in pixels from the parent's (zoomed) size: the absolute keywords,
// smaller and larger, lengths and percentages. False for what is no size and for
// negative sizes. The context gives rem and viewport units (its fontPx is ignored).
bool ParseCssFontSize(std::u16string_view text, double parentPx, double zoom, double& out);
bool ParseCssFontSize(std::u16string_view text, double parentPx, const LengthContext& context, double& out);

// A weight from 100 to 900 from the parent's: normal, bold, bolder, lighter and
// numbers from 1 to 1000 (rounded to hundreds). False for what is no weight.
bool ParseCssFontWeight(std::u16string_view text, int parentWeight, int& out);
// What bolder and lighter make of the parent's weight (CSS Fonts 3, section 3.2).
int BolderFontWeight(int parentWeight);
int LighterFontWeight(int parentWeight);

// The first family of a font-family list, unquoted; "" for an empty list.
std::u16string ParseCssFontFamily(std::u16string_view text);
// What follows the first family of the list ("" when it has one family).
std::u16string CssFontFamilyFallbacks(std::u16string_view text);
// Every family of the list, unquoted, in order.
std::vector<std::u16string> ParseCssFontFamilies(std::u16string_view text);

// The address of a url() value, unquoted and not yet resolved; false for any other value
// (none, gradients).
bool ParseCssUrl(std::u16string_view text, std::u16string& url);

}  // namespace engine
