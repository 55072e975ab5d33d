// The searches a selector's parse makes to the end of its stretch, answered from tables while
// a scope lives, against a plain scan from each position.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "css/SelectorSearch.h"

namespace {

// The first sought character in [from, last] outside quotes, quotes pairing from `from`.
int ScanFrom(const std::u16string& s, char16_t sought, int from, int last, bool quotes) {
  char16_t quote = 0;
  for (int i = std::max(from, 0); i <= last && i < static_cast<int>(s.size()); ++i) {
    const char16_t c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (quotes && (c == u'"' || c == u'\'')) {
      quote = c;
    } else if (c == sought) {
      return i;
    }
  }
  return -1;
}

// Random texts of quotes, the sought characters and others, searched from positions in any
// order, some before the earlier ones, and over several ends, inside nested scopes and out.
TEST(SelectorSearch, AnswersAsAScanFromEachPositionWould) {
  std::mt19937 random(59);
  const char16_t alphabet[] = u"\"'=])a([ ";
  for (int round = 0; round < 400; ++round) {
    std::u16string text;
    const int length = 1 + static_cast<int>(random() % 80);
    for (int i = 0; i < length; ++i) text += alphabet[random() % (std::size(alphabet) - 1)];
    CHtmlStr str(text.c_str());
    const SelectorSearch::Scope outer;
    for (int query = 0; query < 60; ++query) {
      const SelectorSearch::Scope inner;
      const int last = query % 20 == 0 ? length + 5 : static_cast<int>(random() % (length + 1)) - 1;
      int from = static_cast<int>(random() % (length + 2)) - 1;
      for (int step = 0; step < 6 && from <= length; ++step, from += 1 + static_cast<int>(random() % 5)) {
        const int end = std::min(last, length - 1);
        SCOPED_TRACE(::testing::Message() << "round " << round << " from " << from << " last " << last);
        EXPECT_EQ(SelectorSearch::NextClose(&str, from, last), ScanFrom(text, u')', from, end, false));
        EXPECT_EQ(SelectorSearch::NextPlain(&str, u'=', from, last), ScanFrom(text, u'=', from, end, true));
        EXPECT_EQ(SelectorSearch::NextPlain(&str, u']', from, last), ScanFrom(text, u']', from, end, true));
      }
    }
  }
  // Outside any scope, and with no text.
  CHtmlStr str(u"a'=']=");
  EXPECT_EQ(SelectorSearch::NextPlain(&str, u'=', 0, 5), 5);
  EXPECT_EQ(SelectorSearch::NextPlain(&str, u'=', 2, 5), 2);
  EXPECT_EQ(SelectorSearch::NextPlain(nullptr, u'=', 0, 5), -1);
  EXPECT_EQ(SelectorSearch::NextClose(nullptr, 0, 5), -1);
}

// One text searched in a scope, then changed and searched again in a new scope: the answers
// kept for the old text are not given for the new one.
TEST(SelectorSearch, AnswersAreNotKeptPastTheOutermostScope) {
  CHtmlStr str(u"[a=b]");
  {
    const SelectorSearch::Scope scope;
    EXPECT_EQ(SelectorSearch::NextPlain(&str, u']', 1, 4), 4);
    EXPECT_EQ(SelectorSearch::NextClose(&str, 0, 4), -1);
  }
  str.SetText(u"[a']')");
  {
    const SelectorSearch::Scope scope;
    EXPECT_EQ(SelectorSearch::NextPlain(&str, u']', 1, 4), -1);
    EXPECT_EQ(SelectorSearch::NextClose(&str, 0, 4), -1);
    EXPECT_EQ(SelectorSearch::NextClose(&str, 0, 5), 5);
  }
}

}  // namespace
