#include "platform/engine/style/ColumnRule.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <string_view>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/BorderStyleKeywords.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

// Keywords compared as views: their length is known, so most comparisons end at the sizes.
using namespace std::string_view_literals;

namespace {

// A width as for borders: the keywords or a length in pixels, never negative.
bool RuleWidth(const std::u16string& word, const LengthContext& context, double zoom, double& out) {
  if (word == u"thin"sv) return out = 1 * zoom, true;
  if (word == u"medium"sv) return out = 3 * zoom, true;
  if (word == u"thick"sv) return out = 5 * zoom, true;
  Length l;
  if (!ParseCssLength(word, context, l, false) || l.kind != Length::Kind::Px || !std::isfinite(l.value) || l.value < 0)
    return false;
  out = std::min(l.value, 10000.0);
  return true;
}

std::vector<std::u16string> SplitWords(const std::u16string& v) {
  // Blanks outside parentheses part the words: rgb(1, 2, 3) stays one.
  std::vector<std::u16string> words;
  std::u16string cur;
  int depth = 0;
  for (char16_t c : v) {
    if (c == u'(') ++depth;
    if (c == u')' && depth > 0) --depth;
    if (depth == 0 && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f')) {
      if (!cur.empty()) words.push_back(std::move(cur)), cur.clear();
      continue;
    }
    cur += c;
  }
  if (!cur.empty()) words.push_back(std::move(cur));
  return words;
}

}  // namespace

ColumnRule ReadColumnRule(const StyleResolver& r, const BoxStyle& style, double textAlpha) {
  ColumnRule rule;
  rule.color = style.color;
  rule.alpha = textAlpha;
  static const StyleKey kRule = PropertyKey(u"column-rule"), kWidth = PropertyKey(u"column-rule-width"),
                        kStyle = PropertyKey(u"column-rule-style"), kColor = PropertyKey(u"column-rule-color");
  LengthContext context;
  context.fontPx = style.font.sizePx;
  context.zoom = style.zoom;
  context.rootFontPx = style.rootFontPx;
  double width = 3 * style.zoom;
  // The shorthand's words in any order; a word it cannot read leaves the whole
  // declaration without effect, as an invalid one would be.
  std::u16string shorthand = r.get(kRule);
  if (!shorthand.empty()) {
    double w = width;
    BorderStyle st = BorderStyle::None;
    uint32_t c = style.color;
    double alpha = textAlpha;
    bool ok = true, hasW = false, hasS = false, hasC = false;
    for (const auto& word : SplitWords(shorthand)) {
      std::u16string lower = Lower(word);
      if (!hasS && ParseCssBorderStyle(lower, st)) hasS = true;
      else if (!hasW && RuleWidth(lower, context, style.zoom, w)) hasW = true;
      else if (!hasC && lower == u"currentcolor"sv) hasC = true, c = style.color;
      else if (!hasC && ParseCssColorAlpha(word, c, alpha)) hasC = true;
      else ok = false;
    }
    if (ok) width = w, rule.style = st, rule.color = c, rule.alpha = alpha;
  }
  if (BorderStyle st; ParseCssBorderStyle(r.keyword(kStyle), st)) rule.style = st;
  if (double w = 0; RuleWidth(r.keyword(kWidth), context, style.zoom, w)) width = w;
  std::u16string color = r.get(kColor);
  double alpha = 1;
  if (uint32_t c = 0; Lower(color) == u"currentcolor"sv) rule.color = style.color, rule.alpha = textAlpha;
  else if (ParseCssColorAlpha(color, c, alpha)) rule.color = c, rule.alpha = alpha;
  rule.width = rule.style == BorderStyle::None || rule.style == BorderStyle::Hidden
                   ? 0
                   : std::clamp(static_cast<int>(std::lround(width)), 0, 10000);
  // Widths below a pixel still show as a hairline, as borders do.
  if (rule.width == 0 && width > 0 && rule.style != BorderStyle::None && rule.style != BorderStyle::Hidden)
    rule.width = 1;
  return rule;
}

}  // namespace engine
