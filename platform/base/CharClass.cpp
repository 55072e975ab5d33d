/*
 * Answers low code points with range checks where it can and asks ICU for the rest, one code point
 * in and one out for the case mappings.
 */
#include "platform/base/CharClass.h"

#include <unicode/uchar.h>

bool CharIsWideSpace(char32_t c) {
  if (c <= 0xFF) return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0;
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}

// ASCII is answered here: markup is mostly ASCII and these run for every character of
// every case-insensitive comparison.
char32_t CharToLower(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}
char32_t CharToUpper(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 32 : c;
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}
// Folding can join what lower-casing keeps apart: final sigma U+03C2 and sigma U+03C3 both fold to
// U+03C3.
char32_t CharFoldCase(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}
bool CharIsAlpha(char32_t c) { return u_isalpha(static_cast<UChar32>(c)); }
// Accepts the decimal digits of other scripts too, such as U+0663.
bool CharIsDigit(char32_t c) { return u_isdigit(static_cast<UChar32>(c)); }
bool CharIsAlnum(char32_t c) { return u_isalnum(static_cast<UChar32>(c)); }
