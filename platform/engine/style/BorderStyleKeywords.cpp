/*
 * Looks a CSS word up in a fixed table of ten lower-case names, folding the word's characters as
 * it compares them so that no lowered copy is made; out is written only on a match.
 */
#include "platform/engine/style/BorderStyleKeywords.h"

#include <algorithm>
#include <utility>

#include "platform/base/CharClass.h"
#include "platform/engine/style/BoxStyle.h"

namespace engine {

bool ParseCssBorderStyle(std::u16string_view word, BorderStyle& out) {
  static const std::pair<std::u16string_view, BorderStyle> kStyles[] = {
      {u"none", BorderStyle::None},     {u"hidden", BorderStyle::Hidden}, {u"solid", BorderStyle::Solid},
      {u"dotted", BorderStyle::Dotted}, {u"dashed", BorderStyle::Dashed}, {u"double", BorderStyle::Double},
      {u"groove", BorderStyle::Groove}, {u"ridge", BorderStyle::Ridge},   {u"inset", BorderStyle::Inset},
      {u"outset", BorderStyle::Outset}};
  for (const auto& [name, style] : kStyles) {
    // Needed before std::equal, which reads as many characters of the word as the name has.
    if (name.size() != word.size()) continue;
    if (std::equal(name.begin(), name.end(), word.begin(),
                   [](char16_t a, char16_t b) { return a == CharToLower16(b); }))
      return out = style, true;
  }
  return false;
}

}  // namespace engine
