/*
 * Folds and compares UTF-16 names one code unit at a time with the character functions of
 * CharClass, so a result keeps its input's length and EqualNoCase can turn down strings of unequal
 * size before reading a unit.
 */
#include "platform/engine/dom/CaseFold.h"

#include "platform/base/CharClass.h"

namespace engine {

std::u16string Lower(std::u16string_view s) {
  std::u16string out(s);
  LowerInPlace(out);
  return out;
}

void LowerInPlace(std::u16string& s) {
  for (auto& c : s) c = CharToLower16(c);
}

bool IsLowerAscii(std::u16string_view s) {
  for (char16_t c : s)
    if ((c >= u'A' && c <= u'Z') || c >= 0x80) return false;
  return true;
}

std::u16string Upper(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out) c = CharToUpper16(c);
  return out;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (CharFoldCase(a[i]) != CharFoldCase(b[i])) return false;
  return true;
}

}  // namespace engine
