#pragma once
// Helpers of the tests of the buffer's CSS operations, run both with the stand-in CSS services
// of the text toolkit's tests and with the CSS toolkit's own: a string array as a vector, and
// one table check of splitting outside brackets and quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace csstext_test {

inline std::vector<std::u16string> V(const CStrArray& a) {
  std::vector<std::u16string> out;
  for (const CString& s : a) out.push_back(s.str());
  return out;
}

struct SplitCase {
  const char16_t* text;
  const char16_t* separators;
  std::vector<std::u16string> pieces;
};

inline void ExpectSplits(const std::vector<SplitCase>& cases) {
  for (const SplitCase& c : cases) {
    CHtmlStr text(c.text);
    CStrArray pieces;
    text.SplitOutsideBrackets(c.separators, pieces);
    EXPECT_EQ(V(pieces), c.pieces) << CString(c.text).ToUtf8();
  }
}

}  // namespace csstext_test
