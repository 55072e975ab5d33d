#pragma once
// UTF-8 and UTF-16 conversion at the edges of the program (file names, libraries, the display).
// Malformed input becomes U+FFFD; nothing throws.
#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
