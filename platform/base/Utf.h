#pragma once
// UTF-8 and UTF-16 conversion at the edges of the program (file names, libraries, the display).
// Malformed input becomes U+FFFD; nothing throws.
#include <string>
#include <string_view>
#include <vector>

std::u16string Utf8ToUtf16(std::string_view utf8);
// One code point appended as UTF-16 (a pair above U+FFFF); the caller keeps it valid.
void AppendUtf16(std::u16string& out, char32_t c);
std::string Utf16ToUtf8(std::u16string_view utf16);
// The same, with the byte offset where each UTF-16 index starts (utf16.size() + 1 entries, the
// last being the length; both halves of a surrogate pair start where the pair does).
std::string Utf16ToUtf8(std::u16string_view utf16, std::vector<int>* offsets);
