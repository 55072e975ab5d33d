#include "platform/base/SmallCharSet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Members below and above 64 and up to U+00FF are found, from the start given; a character
// beyond the set's reach whose low byte is a member's ("\u013C" ends in '<') is no member.
TEST(SmallCharSet, FindsTheFirstMemberFromTheStart) {
  static constexpr SmallCharSet kMarkup(u"<\"'");
  static constexpr SmallCharSet kNameEnd(u"> /<?'\"\t\r\n");
  static constexpr SmallCharSet kBraces(u"{}~");
  static constexpr SmallCharSet kSheetEnds(u"; \u00A0");
  const struct {
    const SmallCharSet& set;
    const char16_t* text;
    int start;
    int found;
  } cases[] = {
      {kMarkup, u"ab<c", 0, 2},
      {kMarkup, u"ab<c", 2, 2},
      {kMarkup, u"ab<c", 3, -1},
      {kMarkup, u"ab<c", -5, 2},
      {kMarkup, u"ab<c", 9, -1},
      {kMarkup, u"", 0, -1},
      {kMarkup, u"x='y'", 0, 2},
      {kMarkup, u"\u013C\u0122\u0127<", 0, 3},
      {kMarkup, u"\u65E5\u672C\u8A9E", 0, -1},
      {kNameEnd, u"div\r\nclass", 0, 3},
      {kNameEnd, u"td\tx", 0, 2},
      {kNameEnd, u"br/>", 0, 2},
      {kNameEnd, u"\u65E5\u672C>", 0, 2},
      {kBraces, u"a{b}", 0, 1},
      {kBraces, u"a{b}", 2, 3},
      {kBraces, u"\u017B\u017D~", 0, 2},  // 0x7B and 0x7D in the low byte
      {kSheetEnds, u"a\u00A0b", 0, 1},
      {kSheetEnds, u"a\u01A0\u20A0;", 0, 3},  // 0xA0 in the low byte
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.set.FindIn(std::u16string(c.text), c.start), c.found)
        << std::u16string(c.text).size() << " from " << c.start;
}

}  // namespace
