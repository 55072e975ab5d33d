#pragma once
// The conversions a page's text goes through on its way to the parser and back, written for
// speed on whole pages: they give exactly what Utf8ToUtf16 and Utf16ToUtf8 give (invalid
// UTF-8 read as U+FFFD, lone surrogates written as U+FFFD).
#include <string>
#include <string_view>

namespace engine {

// Appends in, read as UTF-8, to out.
void AppendUtf8AsUtf16(std::u16string& out, std::string_view in);
std::string PageToUtf8(std::u16string_view in);

}  // namespace engine
