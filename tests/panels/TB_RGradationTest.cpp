// The radial gradient panel's size and position boxes: what the user typed is written as the
// gradient's CSS words, or, when it is no size or position, not written at all.
#include <gtest/gtest.h>

#include <iterator>

#include "panels/TB_RGradation.h"

namespace {

struct Case {
  const char16_t* typed;
  const char16_t* read;  // null: not a size (or position)
};

TEST(RGradationWords, SizesAreKeywordsOrOneOrTwoLengths) {
  const Case cases[] = {
      {u"farthest-corner", u"farthest-corner"},
      {u" Closest-Side ", u"closest-side"},
      {u"40px", u"40px"},
      {u"40% 20%", u"40% 20%"},
      {u"４０ｐｘ\u3000２０％", u"40px 20%"},
      {u"0", u"0"},
      {u"1.5EM", u"1.5em"},
      {u"abcpx", nullptr},
      {u"abc", nullptr},
      {u"40", nullptr},
      {u"-10px", nullptr},
      {u"10px 20px 30px", nullptr},
      {u"closest-side 10px", nullptr},
      {u"2fr", nullptr},
      {u"10qq", nullptr},
      {u"", nullptr},
      {u"10px;color:red", nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CString size = u"kept";
    const bool read = CTB_RGradation::ReadSizeText(cases[i].typed, size);
    EXPECT_EQ(read, cases[i].read != nullptr) << i;
    EXPECT_EQ(size, CString(cases[i].read ? cases[i].read : u"kept")) << i;
  }
}

TEST(RGradationWords, PositionsAreAtWithKeywordsAndLengths) {
  const Case cases[] = {
      {u"at center", u"at center"},
      {u"at left top", u"at left top"},
      {u"LEFT 10px", u"at left 10px"},
      {u"at 25% -5px", u"at 25% -5px"},
      {u"at right 10% bottom 5px", u"at right 10% bottom 5px"},
      {u"at", nullptr},
      {u"at middle", nullptr},
      {u"at 10", nullptr},
      {u"at left top right bottom center", nullptr},
      {u"at 5px),red", nullptr},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    CString position = u"kept";
    const bool read = CTB_RGradation::ReadPositionText(cases[i].typed, position);
    EXPECT_EQ(read, cases[i].read != nullptr) << i;
    EXPECT_EQ(position, CString(cases[i].read ? cases[i].read : u"kept")) << i;
  }
}

}  // namespace
