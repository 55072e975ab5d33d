#include "platform/engine/layout/ControlLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LineBreakRules.h"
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

std::vector<std::u16string> ControlLabelLines(Element* e, int maxWidth,
                                             const std::function<int(std::u16string_view)>& width) {
  const std::u16string label = ControlLabel(e);
  if (!e->is(u"button")) return {label};
  std::vector<std::u16string> lines;
  size_t pos = 0;
  while (true) {
    size_t end = label.find_first_of(u"\r\n", pos);
    if (end == std::u16string::npos) end = label.size();
    const std::u16string_view piece = std::u16string_view(label).substr(pos, end - pos);
    if (maxWidth < 0 || width(piece) <= maxWidth) {
      lines.emplace_back(piece);
    } else {
      // Greedily, word by word, Japanese text character by character as lines of text break;
      // a word wider than the room stands on a line of its own. A line's width is the sum of
      // its words' and spaces', so that a long label costs no more than measuring it once.
      std::u16string line;
      int lineWidth = 0;
      const int space = width(u" ");
      size_t at = 0;
      bool spaced = false;  // a space stands before the next word
      while (at < piece.size()) {
        if (piece[at] == u' ') {
          spaced = true;
          ++at;
          continue;
        }
        size_t next = at + 1;
        while (next < piece.size() && piece[next] != u' ' && !BreakBetween(piece[next - 1], piece[next])) ++next;
        const std::u16string_view word = piece.substr(at, next - at);
        const int wordWidth = width(word);
        const int gap = line.empty() || !spaced ? 0 : space;
        if (!line.empty() && lineWidth + gap + wordWidth > maxWidth) {
          lines.push_back(std::move(line));
          line = std::u16string(word);
          lineWidth = wordWidth;
        } else {
          if (gap) line += u' ';
          line += word;
          lineWidth += gap + wordWidth;
        }
        spaced = false;
        at = next;
      }
      lines.push_back(std::move(line));
    }
    if (end == label.size()) break;
    // "\r\n" is one break; a break ending the content opens no line.
    pos = end + (label[end] == u'\r' && end + 1 < label.size() && label[end + 1] == u'\n' ? 2 : 1);
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

bool IsButtonControl(Element* e) {
  if (e->is(u"button")) return true;
  if (!e->is(u"input")) return false;
  std::u16string t = LowerType(e);
  return t == u"submit" || t == u"reset" || t == u"button";
}

bool IsPicture(Element* e) { return e && (e->is(u"img") || (e->is(u"input") && LowerType(e) == u"image")); }

std::u16string PictureAltText(Element* e) {
  if (e->is(u"input") && !e->hasAttribute(u"alt")) return u"送信";
  return e->attribute(u"alt");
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

// Controls set their text at its exact size (13.33 px by default), as fonts are measured.
int ControlLineHeight(TextMeasurer& measurer, const BoxStyle& style) {
  return std::max(measurer.metrics(style.font).height(), style.lineHeight);
}

int ControlTextWidth(TextMeasurer& measurer, const BoxStyle& style, std::u16string_view text) {
  return text.empty() ? 0 : measurer.width(style.font, text);
}

int FieldTextWidth(TextMeasurer& measurer, const BoxStyle& style, int chars, bool oneLine) {
  // Browsers take a stated average up to 0.85 em as one of Latin characters.
  constexpr double kWidestLatinAverage = 0.85;
  const FontMetrics m = measurer.metrics(style.font);
  double width = 0;
  if (m.statedAverage > 0 && m.statedAverage <= style.font.sizePx * kWidestLatinAverage) {
    const double average = std::round(m.statedAverage);
    width = average * chars + (oneLine && m.boxWidth > 0 ? std::round(m.boxWidth) - average : 0);
  } else {
    width = measurer.exactWidth(style.font, u"0") * chars;
  }
  return static_cast<int>(std::ceil(std::min(width, 1e8)));
}

}  // namespace engine
