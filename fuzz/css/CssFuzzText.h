#pragma once
// The text the CSS parser's fuzz targets read: the input as UTF-16 code units.
#include <cstddef>
#include <cstdint>
#include <string>

inline std::u16string CssFuzzText(const uint8_t* data, size_t size) {
  std::u16string text;
  text.reserve(size / 2);
  for (size_t i = 0; i + 1 < size; i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    // Keep most characters in the range the parser reacts to, so inputs stay interesting.
    if (c >= 0x80 && c != 0xA0 && (c & 0x300) != 0x300) c = static_cast<char16_t>(c & 0x7F);
    if (c == 0) c = u' ';
    text += c;
  }
  return text;
}
