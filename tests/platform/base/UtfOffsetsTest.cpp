#include <gtest/gtest.h>

#include <vector>

#include "platform/base/Utf.h"

namespace {

TEST(UtfOffsets, EachUtf16IndexMapsToTheByteWhereItsCharacterStarts) {
  struct Case {
    std::u16string text;
    std::string bytes;
    std::vector<int> offsets;
  };
  const Case cases[] = {
      {u"", "", {0}},
      {u"ab", "ab", {0, 1, 2}},
      {u"a\u00E9\u65E5", "a\xC3\xA9\xE6\x97\xA5", {0, 1, 3, 6}},
      // Both halves of a pair start where the pair does.
      {u"x\U0001F600y", "x\xF0\x9F\x98\x80y", {0, 1, 1, 5, 6}},
      // A lone surrogate is one replacement character.
      {u"\xD800z", "\xEF\xBF\xBDz", {0, 3, 4}},
      {std::u16string(1, u'\0'), std::string(1, '\0'), {0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> offsets{42};
    EXPECT_EQ(Utf16ToUtf8(c.text, &offsets), c.bytes);
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes);
  }
}

}  // namespace
