#pragma once
// The conversions a page's text goes through on its way to the parser and back, written for
// speed on whole pages: they give exactly what Utf8ToUtf16 and Utf16ToUtf8 give (invalid
// UTF-8 read as U+FFFD, lone surrogates written as U+FFFD).
#include <string>
#include <string_view>

namespace engine {

// Appends in, read as UTF-8, to out.
void AppendUtf8AsUtf16(std::u16string& out, std::string_view in);
// Writes in, read as UTF-8, at out, which has room for in.size() units (UTF-16 never needs
// more units than UTF-8 has bytes); answers how many units it wrote.
size_t Utf8ToUtf16Units(std::string_view in, char16_t* out);
std::string PageToUtf8(std::u16string_view in);

}  // namespace engine
