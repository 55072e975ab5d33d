// libFuzzer target for the declaration list reader: the input, read as UTF-16 code units,
// is parsed, formatted and parsed again, and read as a style sheet. (Ordinary values read
// back as they were written; values made of stray quotes, control characters and unpaired
// surrogates may still read back differently.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/style/CssParser.h"

// A style attribute or a rule's block of 2,048 characters reaches every path of the reader;
// longer inputs only make each run slower, and the search with it.
constexpr size_t kMaxInputBytes = 4 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInputBytes) return 0;
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  const engine::CssDeclarations once = engine::CssParser::ParseDeclarations(text);
  const std::u16string formatted = engine::CssParser::FormatDeclarations(once);
  engine::CssParser::FormatDeclarations(engine::CssParser::ParseDeclarations(formatted));
  engine::CssParser::ParseSheet(text);
  return 0;
}
