#pragma once
// Where a test puts the source caret: just after a text it names, as a person reads the source.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"

// The offset just after the first `text` in the source, read without the line breaks the
// source view puts around elements; -1 when there is none.
inline LONG SourceCaretAfter(const std::u16string& source, std::u16string_view text) {
  std::u16string bare;
  std::vector<LONG> offsets;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] == u'\r' || source[i] == u'\n') continue;
    bare += source[i];
    offsets.push_back(static_cast<LONG>(i));
  }
  const size_t at = bare.find(text);
  return at == std::u16string::npos ? -1 : offsets[at + text.size() - 1] + 1;
}
