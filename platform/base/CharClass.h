#pragma once
// Character classes and case mapping for the whole program, independent of the machine's
// locale: Unicode simple case mapping, and the wide white-space set used by trimming.
#include "platform/base/Types.h"

// U+0009-U+000D, U+0020, U+0085, U+00A0 and the Unicode space characters above U+00FF.
bool CharIsWideSpace(char32_t c);
char32_t CharToLower(char32_t c);
char32_t CharToUpper(char32_t c);
// Simple case folding, for comparisons that ignore case.
char32_t CharFoldCase(char32_t c);
bool CharIsAlpha(char32_t c);
bool CharIsDigit(char32_t c);
bool CharIsAlnum(char32_t c);

// The same for one UTF-16 code unit; a lone surrogate maps to itself.
inline char16_t CharToLower16(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const char32_t m = CharToLower(c);
  return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}
inline char16_t CharToUpper16(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const char32_t m = CharToUpper(c);
  return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}
