/*
 * Reads the text of single CSS values into numbers, lengths, colours, font sizes, weights, family
 * names and URLs. Keyword values pass through Keyword first, so comparisons meet lower-case text
 * with single spaces, while family names and URLs keep their case. A length is split into figure
 * and unit by ParseCssNumber and turned into pixels by LengthUnitToPx from the font, viewport and
 * zoom of its context; percentages and math functions may wait in a Length until resolve gets
 * their base. Colours of each notation end in ColorRef, with alpha handed back apart. The bool
 * readers return false for text they do not accept, leaving the choice of a default to the caller.
 */
#include "platform/engine/style/CssValues.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>
#include <vector>
#include <string_view>

#include "platform/base/CharClass.h"
#include "platform/base/CssColourNames.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/CssCalc.h"
#include "platform/engine/style/CssParser.h"

namespace engine {

// Keywords compared as views: their length is known, so most comparisons end at the sizes.
using namespace std::string_view_literals;

// Besides auto, a length that depends on a base gives the fallback while that base is unknown,
// rather than being measured against a meaningless number. Rounding is to the nearest whole pixel,
// halves away from zero.
int Length::resolve(int base, int fallback, bool baseKnown) const {
  if (kind == Kind::Auto || (needsBase() && !baseKnown)) return fallback;
  return static_cast<int>(std::lround(resolveExact(base, fallback)));
}

double Length::resolveExact(double base, double fallback) const {
  double v = fallback;
  switch (kind) {
    case Kind::Auto: return fallback;
    case Kind::Px: v = value; break;
    // 50 percent of a base of 300 gives 150.
    case Kind::Percent: v = value * base / 100.0; break;
    case Kind::Calc: v = calc ? calc->evaluate(base) : 0; break;
  }
  // The limits keep the result well inside an int, which resolve relies on when it casts; infinity
  // and NaN become 0.
  return std::isfinite(v) ? std::clamp(v, -1e7, 1e7) : 0;
}

namespace {

std::u16string Keyword(std::u16string_view text) { return Lower(CssParser::NormaliseText(text)); }

int Hex(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  c = CharToLower16(c);
  return c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

// Packs red into the lowest byte, the reverse of 0xRRGGBB: 255, 128, 0 gives 0x0080FF. Channels
// are clamped first, so an oversized one cannot spill into its neighbour.
uint32_t ColorRef(double r, double g, double b) {
  auto channel = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

// #rgb, #rgba, #rrggbb, #rrggbbaa without their '#'.
bool HexColor(std::u16string_view h, uint32_t& out, double* alphaOut) {
  // An empty text passes this test and is refused by the size checks below.
  if (!std::all_of(h.begin(), h.end(), [](char16_t c) { return Hex(c) >= 0; })) return false;
  int r, g, b, a = 255;
  if (h.size() == 3 || h.size() == 4) {
    // Times 17 doubles a digit, as the short form means: 'a' is 10 and gives 170, which is 0xAA.
    r = Hex(h[0]) * 17, g = Hex(h[1]) * 17, b = Hex(h[2]) * 17;
    if (h.size() == 4) a = Hex(h[3]) * 17;
  } else if (h.size() == 6 || h.size() == 8) {
    r = Hex(h[0]) * 16 + Hex(h[1]), g = Hex(h[2]) * 16 + Hex(h[3]), b = Hex(h[4]) * 16 + Hex(h[5]);
    if (h.size() == 8) a = Hex(h[6]) * 16 + Hex(h[7]);
  } else {
    return false;
  }
  *alphaOut = a / 255.0;
  out = ColorRef(r, g, b);
  return true;
}

// The arguments of a colour function, split at commas, blanks and '/'.
std::vector<std::u16string_view> Arguments(std::u16string_view inner) {
  // The results are views into inner, whose text must outlive them. Runs of separators count as
  // one, so an empty argument leaves no trace. Five pieces are enough for the callers, which take
  // three or four, to see that there are too many.
  std::vector<std::u16string_view> out;
  size_t i = 0;
  while (i < inner.size() && out.size() < 5) {
    while (i < inner.size() && (inner[i] == u' ' || inner[i] == u',' || inner[i] == u'/')) ++i;
    size_t start = i;
    while (i < inner.size() && inner[i] != u' ' && inner[i] != u',' && inner[i] != u'/') ++i;
    if (start < i) out.push_back(inner.substr(start, i - start));
  }
  return out;
}

// An alpha as 0..1 from a number or a percentage.
bool Alpha(std::u16string_view text, double& out) {
  std::u16string_view unit;
  if (!ParseCssNumber(text, out, unit)) return false;
  // "50%" and "0.5" both give 0.5; values outside 0..1 are clamped, not refused.
  if (unit == u"%"sv) out /= 100.0;
  else if (!unit.empty()) return false;
  out = std::clamp(out, 0.0, 1.0);
  return true;
}

bool RgbFunction(const std::vector<std::u16string_view>& args, uint32_t& out, double* alphaOut) {
  if (args.size() != 3 && args.size() != 4) return false;
  double c[3];
  for (int k = 0; k < 3; ++k) {
    std::u16string_view unit;
    if (!ParseCssNumber(args[k], c[k], unit)) return false;
    // A percentage is of 255: 50% gives 127.5, which ColorRef rounds to 128.
    if (unit == u"%"sv) c[k] = c[k] * 255.0 / 100.0;
    else if (!unit.empty()) return false;
  }
  double alpha = 1;
  if (args.size() == 4 && !Alpha(args[3], alpha)) return false;
  *alphaOut = alpha;
  out = ColorRef(c[0], c[1], c[2]);
  return true;
}

// CSS Color 4, section 7.1: the hue on the colour circle, saturation and lightness.
bool HslFunction(const std::vector<std::u16string_view>& args, uint32_t& out, double* alphaOut) {
  if (args.size() != 3 && args.size() != 4) return false;
  double hue = 0, sat = 0, light = 0;
  std::u16string_view unit;
  if (!ParseCssNumber(args[0], hue, unit)) return false;
  // Other angle units are brought to degrees: 0.25turn and 100grad both give 90. A bare number is
  // taken as degrees.
  if (unit == u"rad"sv) hue = hue * 180.0 / M_PI;
  else if (unit == u"grad"sv) hue = hue * 0.9;
  else if (unit == u"turn"sv) hue *= 360.0;
  else if (!unit.empty() && unit != u"deg"sv) return false;
  // Saturation and lightness may leave out their '%': "50" and "50%" both give 0.5.
  for (auto [text, value] : {std::pair{args[1], &sat}, std::pair{args[2], &light}}) {
    if (!ParseCssNumber(text, *value, unit) || (unit != u"%"sv && !unit.empty())) return false;
    *value = std::clamp(*value / 100.0, 0.0, 1.0);
  }
  double alpha = 1;
  if (args.size() == 4 && !Alpha(args[3], alpha)) return false;
  *alphaOut = alpha;
  // fmod keeps the sign of its input, so a turn is added and the remainder taken again: -30
  // becomes 330.
  hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
  // For hue 120, full saturation and lightness 0.5, a is 0.5. Red (n 0) has k 4 and gives 0, green
  // (n 8) has k 0 and gives 255, blue (n 4) has k 8 and gives 0.
  auto channel = [&](double n) {
    double k = std::fmod(n + hue / 30.0, 12.0);
    double a = sat * std::min(light, 1 - light);
    return 255.0 * (light - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0})));
  };
  out = ColorRef(channel(0), channel(8), channel(4));
  return true;
}

// The system colours, as the classic scheme draws them (0xRRGGBB).
const std::pair<std::u16string_view, uint32_t> kSystemColors[] = {
    {u"window", 0xFFFFFF}, {u"windowtext", 0x000000}, {u"buttonface", 0xF0F0F0}, {u"buttontext", 0x000000},
    {u"threedface", 0xF0F0F0}, {u"highlight", 0x3399FF}, {u"highlighttext", 0xFFFFFF}, {u"graytext", 0x6D6D6D},
    {u"menu", 0xF0F0F0}, {u"menutext", 0x000000}, {u"infobackground", 0xFFFFE1}, {u"infotext", 0x000000},
    {u"background", 0x000000}, {u"activecaption", 0x99B4D1}, {u"inactivecaption", 0xBFCDDB},
    {u"captiontext", 0x000000}, {u"buttonshadow", 0xA0A0A0}, {u"buttonhighlight", 0xFFFFFF},
    {u"threedshadow", 0xA0A0A0}, {u"threedhighlight", 0xFFFFFF}, {u"threeddarkshadow", 0x696969},
    {u"threedlightshadow", 0xE3E3E3}, {u"windowframe", 0x646464}, {u"scrollbar", 0xC8C8C8},
    {u"appworkspace", 0xABABAB}, {u"activeborder", 0xB4B4B4}, {u"inactiveborder", 0xF4F7FC},
    {u"inactivecaptiontext", 0x000000},
};

const std::unordered_map<std::u16string_view, uint32_t>& NamedColors() {
  // Every CSS colour keyword and the system colours. The editor's list of names stops at
  // those of CSS Color 3; pages also name rebeccapurple, which CSS Color 4 added.
  static const std::unordered_map<std::u16string_view, uint32_t> names = [] {
    // The system colours go in first, and emplace leaves an existing key alone, so they win over a
    // later entry of the same name. The keys are views, so the names behind them must live as long
    // as this static map.
    std::unordered_map<std::u16string_view, uint32_t> all(std::begin(kSystemColors), std::end(kSystemColors));
    for (const CssColourName& c : CssColourNames()) all.emplace(c.name, c.rgb);
    all.emplace(u"rebeccapurple", 0x663399);
    return all;
  }();
  return names;
}

}  // namespace

// The unit is whatever follows the number, unchecked, and is a view into text, which must outlive
// it. An exponent is not read here: "1e3" gives 1 with the unit "e3".
bool ParseCssNumber(std::u16string_view text, double& number, std::u16string_view& unit) {
  size_t end = 0;
  if (!CssParser::LeadingNumber(text, number, end) || !std::isfinite(number)) return false;
  unit = text.substr(end);
  return true;
}

// Takes a number with no unit, and reads the exponent that ParseCssNumber leaves over: "1.5e3"
// arrives as 1.5 and "e3" and gives 1500. The number may already be changed when false is
// returned.
bool ParseCssPlainNumber(std::u16string_view text, double& number) {
  std::u16string_view rest;
  if (!ParseCssNumber(text, number, rest)) return false;
  if (rest.empty()) return true;
  if (rest[0] != u'e' && rest[0] != u'E') return false;
  rest.remove_prefix(1);
  const bool negative = !rest.empty() && rest[0] == u'-';
  if (!rest.empty() && (rest[0] == u'-' || rest[0] == u'+')) rest.remove_prefix(1);
  if (rest.empty()) return false;
  double exponent = 0;
  for (char16_t c : rest) {
    if (c < u'0' || c > u'9') return false;
    // The cap keeps a long row of digits from overflowing. 1000 is still far beyond a double, so a
    // large positive exponent ends in infinity or NaN and is refused below, while a large negative
    // one gives 0.
    exponent = std::min(exponent * 10 + (c - u'0'), 1000.0);
  }
  number *= std::pow(10.0, negative ? -exponent : exponent);
  return std::isfinite(number);
}

// The unit must already be in lower case. px is written just on success. An empty unit counts as
// pixels, and absolute units are scaled by zoom: 12pt is 16 at zoom 1 and 32 at zoom 2.
bool LengthUnitToPx(double n, std::u16string_view unit, const LengthContext& context, double& px) {
  // Absolute units in CSS pixels (96 to the inch), before zoom.
  static const std::pair<std::u16string_view, double> kAbsolute[] = {
      {u"px", 1.0}, {u"", 1.0}, {u"pt", 96.0 / 72.0}, {u"pc", 16.0}, {u"in", 96.0}, {u"cm", 96.0 / 2.54},
      {u"mm", 96.0 / 25.4}, {u"q", 96.0 / 101.6}};
  double v = 0;
  bool found = false;
  for (const auto& [name, factor] : kAbsolute)
    if (unit == name) v = n * factor * context.zoom, found = true;
  if (found) {
  } else if (unit == u"em"sv) {
    // No zoom here, as the sizes ParseCssFontSize gives for keywords and absolute units already
    // carry it; rem below multiplies the root size by zoom itself.
    v = n * context.fontPx;
  } else if (unit == u"ex"sv || unit == u"ch"sv) {
    FontUnits face;
    if (context.font && context.units) face = context.units->unitsOf(*context.font);
    const double measure = unit == u"ch"sv ? face.zero : face.xHeight;
    // Without a usable measure from the font, half the font size stands in for both units.
    v = n * (measure > 0 ? measure : context.fontPx / 2);
  } else if (unit == u"rem"sv) {
    v = n * context.rootFontPx * context.zoom;
  } else if (unit == u"vw"sv || unit == u"vh"sv || unit == u"vmin"sv || unit == u"vmax"sv) {
    double w = context.viewportWidth, h = context.viewportHeight;
    // In a viewport of 800 by 600, 5vmin is 5 percent of 600, so 30.
    double side = unit == u"vw"sv ? w : unit == u"vh"sv ? h : unit == u"vmin"sv ? std::min(w, h) : std::max(w, h);
    v = n * side / 100.0;
  } else {
    return false;
  }
  if (!std::isfinite(v)) return false;
  px = v;
  return true;
}

bool ParseCssLength(std::u16string_view text, const LengthContext& context, Length& out, bool allowPercent) {
  std::u16string v = Keyword(text);
  if (v.empty()) return false;
  // Auto counts as a successful read, so a caller that has no use for it must test isAuto, as
  // ParseCssFontSize does.
  if (v == u"auto"sv) return out = Length{}, true;
  // Math functions go first because they begin with a name, where ParseCssNumber would find no
  // digit and fail.
  if (IsCssMathFunction(v)) return ParseCssCalc(v, context, allowPercent, out);
  double n = 0;
  std::u16string_view unit;
  if (!ParseCssNumber(v, n, unit)) return false;
  if (unit == u"%"sv) {
    if (!allowPercent) return false;
    out = Length::Percent(n);
    return true;
  }
  double px = 0;
  if (!LengthUnitToPx(n, unit, context, px)) return false;
  out = Length::Px(px);
  return true;
}

// The order of the tests matters: a leading '#' settles the matter at once, while a bare word that
// fails as hex still gets its chance as a function or a name.
bool ParseCssColorAlpha(std::u16string_view text, uint32_t& out, double& alpha) {
  alpha = 1;
  std::u16string v = Keyword(text);
  if (v.empty()) return false;
  if (v == u"transparent"sv) return out = 0, alpha = 0, true;
  if (v[0] == u'#') return HexColor(std::u16string_view(v).substr(1), out, &alpha);
  // Legacy pages leave out the '#'; a word of hex letters only ("bad", "face") stays a word.
  bool figure = std::any_of(v.begin(), v.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  if ((v.size() == 3 || v.size() == 6) && figure && HexColor(v, out, &alpha)) return true;
  size_t open = v.find(u'(');
  if (open != std::u16string::npos) {
    if (v.back() != u')') return false;
    std::u16string_view name = std::u16string_view(v).substr(0, open);
    // Cuts off the name and both parentheses: "rgb(1,2,3)" has 10 characters with '(' at 3, which
    // leaves the 5 of "1,2,3".
    auto args = Arguments(std::u16string_view(v).substr(open + 1, v.size() - open - 2));
    if (name == u"rgb"sv || name == u"rgba"sv) return RgbFunction(args, out, &alpha);
    if (name == u"hsl"sv || name == u"hsla"sv) return HslFunction(args, out, &alpha);
    return false;
  }
  auto it = NamedColors().find(v);
  if (it == NamedColors().end()) return false;
  // The table holds 0xRRGGBB, so the bytes are taken apart and packed the other way round:
  // 0x3399FF comes out as 0xFF9933.
  out = ColorRef(it->second >> 16, (it->second >> 8) & 0xFF, it->second & 0xFF);
  return true;
}

bool IsCurrentColor(std::u16string_view text) { return Keyword(text) == u"currentcolor"sv; }

bool ParseCssColorOr(std::u16string_view text, uint32_t currentColor, uint32_t& out) {
  if (IsCurrentColor(text)) return out = currentColor, true;
  return ParseCssColor(text, out);
}

// Gives false for a fully transparent colour as well as for unreadable text, and drops a partial
// alpha. A caller that must tell these apart needs ParseCssColorAlpha.
bool ParseCssColor(std::u16string_view text, uint32_t& out) {
  double alpha = 1;
  uint32_t c = 0;
  if (!ParseCssColorAlpha(text, c, alpha) || alpha <= 0) return false;
  out = c;
  return true;
}

bool ParseCssFontSize(std::u16string_view text, double parentPx, double zoom, double& out) {
  LengthContext context;
  context.zoom = zoom;
  return ParseCssFontSize(text, parentPx, context, out);
}

bool ParseCssFontSize(std::u16string_view text, double parentPx, const LengthContext& base, double& out) {
  const double zoom = base.zoom;
  LengthContext context = base;
  // A font size in em refers to the parent's size, so that replaces whatever font size the
  // caller's context held.
  context.fontPx = parentPx;
  std::u16string v = Keyword(text);
  // CSS Fonts 3, section 3.5: the absolute-size table at a medium of 16 pixels.
  static const std::pair<std::u16string_view, double> kKeywords[] = {
      {u"xx-small", 9}, {u"x-small", 10}, {u"small", 13},     {u"medium", 16},
      {u"large", 18},   {u"x-large", 24}, {u"xx-large", 32}};
  for (const auto& [name, px] : kKeywords)
    if (v == name) return out = px * zoom, true;
  // The parent's size is scaled as it stands, without zoom, unlike the keyword table: a parent of
  // 20 gives 24 for "larger".
  if (v == u"smaller"sv) return out = parentPx / 1.2, true;
  if (v == u"larger"sv) return out = parentPx * 1.2, true;
  Length l;
  if (!ParseCssLength(v, context, l) || l.isAuto()) return false;
  // The parent's size is also the base for what is still unresolved: 150% of 20 gives 30.
  double px = l.resolveExact(parentPx);
  // Written as a negated comparison so that NaN is refused along with negative sizes.
  if (!(px >= 0)) return false;
  out = std::min(px, 4096.0);
  return true;
}

// A parent of 400 gives 700, and one of 700 gives 900.
int BolderFontWeight(int parentWeight) { return parentWeight < 350 ? 400 : parentWeight < 550 ? 700 : 900; }

int LighterFontWeight(int parentWeight) { return parentWeight < 550 ? 100 : parentWeight < 750 ? 400 : 700; }

bool ParseCssFontWeight(std::u16string_view text, int parentWeight, int& out) {
  std::u16string v = Keyword(text);
  if (v == u"normal"sv) return out = 400, true;
  if (v == u"bold"sv) return out = 700, true;
  // CSS Fonts 3, section 3.2: the next weight darker or lighter than the parent's.
  if (v == u"bolder"sv) return out = BolderFontWeight(parentWeight), true;
  if (v == u"lighter"sv) return out = LighterFontWeight(parentWeight), true;
  double n = 0;
  std::u16string_view unit;
  if (!ParseCssNumber(v, n, unit) || !unit.empty() || n < 1 || n > 1000) return false;
  // Rounds to a whole hundred: 450 becomes 500. The clamp catches the ends, where 1 would round to
  // 0 and 1000 would stay above 900.
  out = std::clamp(static_cast<int>(std::lround(n / 100.0)) * 100, 100, 900);
  return true;
}

// Gives the first family with its case kept and its quotes removed. The comma is looked for
// outside strings, so a quoted name may hold one; without a comma the whole text is the name.
std::u16string ParseCssFontFamily(std::u16string_view text) {
  std::u16string v = CssParser::NormaliseText(text);
  size_t comma = CssParser::FindTopLevel(v, 0, v.size(), u",");
  std::u16string first = CssParser::NormaliseText(std::u16string_view(v).substr(0, comma));
  if (first.size() >= 2 && (first[0] == u'"' || first[0] == u'\'') && first.back() == first[0])
    first = first.substr(1, first.size() - 2);
  return first;
}

std::u16string CssFontFamilyFallbacks(std::u16string_view text) {
  std::u16string v = CssParser::NormaliseText(text);
  size_t comma = CssParser::FindTopLevel(v, 0, v.size(), u",");
  return comma >= v.size() ? std::u16string() : CssParser::NormaliseText(std::u16string_view(v).substr(comma + 1));
}

std::vector<std::u16string> ParseCssFontFamilies(std::u16string_view text) {
  std::vector<std::u16string> out;
  std::u16string rest = CssParser::NormaliseText(text);
  // A page's list beyond any use is cut, so that a hostile one costs little.
  while (!rest.empty() && out.size() < 64) {
    std::u16string first = ParseCssFontFamily(rest);
    if (!first.empty()) out.push_back(first);
    // Every pass removes at least one comma, or empties rest when there is none, so the loop ends
    // even on a list of empty names, which are skipped.
    rest = CssFontFamilyFallbacks(rest);
  }
  return out;
}

// Expects text without surrounding blanks, since it tests the first four characters and the last.
// "url()" is accepted and gives an empty url. Just the function name is compared without case; the
// address keeps its own.
bool ParseCssUrl(std::u16string_view text, std::u16string& url) {
  if (text.size() < 5 || Lower(text.substr(0, 4)) != u"url("sv || text.back() != u')') return false;
  url = CssParser::NormaliseText(text.substr(4, text.size() - 5));
  if (url.size() >= 2 && (url[0] == u'"' || url[0] == u'\'') && url.back() == url[0]) url = url.substr(1, url.size() - 2);
  return true;
}

}  // namespace engine
