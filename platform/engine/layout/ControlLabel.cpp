#include "platform/engine/layout/ControlLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutStyle.h"
#include "platform/engine/layout/TextMeasurer.h"

namespace engine {

std::u16string LowerType(Element* e) {
  std::u16string t = e->attribute(u"type");
  for (auto& c : t) c = CharToLower16(c);
  return t;
}

std::u16string ControlLabel(Element* e) {
  if (e->is(u"button")) return e->innerText();
  std::u16string type = LowerType(e);
  if (e->hasAttribute(u"value")) return e->attribute(u"value");
  if (type == u"submit") return u"送信";
  if (type == u"reset") return u"リセット";
  if (type == u"file") return u"参照...";
  return {};
}

bool IsButtonControl(Element* e) {
  if (e->is(u"button")) return true;
  if (!e->is(u"input")) return false;
  std::u16string t = LowerType(e);
  return t == u"submit" || t == u"reset" || t == u"button";
}

bool IsCheckOrRadio(Element* e) {
  if (!e || !e->is(u"input")) return false;
  std::u16string t = LowerType(e);
  return t == u"checkbox" || t == u"radio";
}

bool ShowsOneLineOfText(Element* e) {
  if (!e) return false;
  if (e->is(u"button")) return true;
  if (e->is(u"select")) {
    std::u16string size = e->attribute(u"size");
    return !e->hasAttribute(u"multiple") && (size.empty() || std::strtol(std::string(size.begin(), size.end()).c_str(), nullptr, 10) <= 1);
  }
  if (!e->is(u"input")) return false;
  std::u16string type = LowerType(e);
  return type != u"checkbox" && type != u"radio" && type != u"image" && type != u"hidden";
}

namespace {

// A face's advances and heights grow with its size: measured at eight times the size,
// where whole pixels are fine enough, and scaled back.
constexpr int kScale = 8;

FontSpec ScaledFont(const BoxStyle& style) {
  FontSpec big = style.font;
  big.sizePx = static_cast<int>(std::lround(std::clamp(style.fontSizePx, 0.0, 10000.0) * kScale));
  return big;
}

}  // namespace

int ControlLineHeight(TextMeasurer& measurer, const BoxStyle& style) {
  FontSpec big = ScaledFont(style);
  FontMetrics fm = measurer.metrics(big);
  double scale = big.sizePx > 0 ? style.fontSizePx / big.sizePx : 0.0;
  int line = static_cast<int>(std::lround(fm.ascent * scale) + std::lround(fm.descent * scale));
  return std::max(line, style.lineHeight);
}

int ControlTextWidth(TextMeasurer& measurer, const BoxStyle& style, std::u16string_view text) {
  if (text.empty()) return 0;
  FontSpec big = ScaledFont(style);
  double scale = big.sizePx > 0 ? style.fontSizePx / big.sizePx : 0.0;
  return static_cast<int>(std::lround(measurer.width(big, text) * scale));
}

}  // namespace engine
