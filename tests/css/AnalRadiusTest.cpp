/*
 * Checks how a border-radius value is split at the slash into horizontal and vertical radii,
 * expanded to four corners a side, and written back in full. Each test sets a value and then reads
 * corners by code, changes them, or builds the text with a placeholder in the chosen corner.
 * Corner codes work differently for reading and writing: code 1 reads the top left corner but
 * writes to all four.
 */
#include <gtest/gtest.h>

#include "css/AnalRadius.h"

namespace {

struct RadiusCase {
  const char16_t* value;
  const char16_t* horizontal[4];
  const char16_t* vertical[4];
};

// Codes for top left, top right, bottom right and bottom left, the order in which CSS lists the
// radii; the expected arrays follow it.
const int kCorners[4] = {2, 4, 6, 8};

// Missing values are filled in as CSS does: two values alternate, and with three the fourth corner
// takes the second, so "1px 2px 3px" ends in 2px. Without a slash the vertical side repeats the
// horizontal one, and an empty value reads as 0px.
TEST(AnalRadius, ReadsEveryCornerFromOneToFourValuesOnEachSide) {
  const RadiusCase cases[] = {
      {u"5px", {u"5px", u"5px", u"5px", u"5px"}, {u"5px", u"5px", u"5px", u"5px"}},
      {u"1px 2px / 3px", {u"1px", u"2px", u"1px", u"2px"}, {u"3px", u"3px", u"3px", u"3px"}},
      {u"1px 2px 3px", {u"1px", u"2px", u"3px", u"2px"}, {u"1px", u"2px", u"3px", u"2px"}},
      {u"1px 2px 3px 4px/5% 6%", {u"1px", u"2px", u"3px", u"4px"}, {u"5%", u"6%", u"5%", u"6%"}},
      {u"", {u"0px", u"0px", u"0px", u"0px"}, {u"0px", u"0px", u"0px", u"0px"}},
      {u"  10px\u00a0", {u"10px", u"10px", u"10px", u"10px"}, {u"10px", u"10px", u"10px", u"10px"}},
      // From real style sheets: elliptical corners and a pill shape.
      {u"50% / 10%", {u"50%", u"50%", u"50%", u"50%"}, {u"10%", u"10%", u"10%", u"10%"}},
      {u"9999px", {u"9999px", u"9999px", u"9999px", u"9999px"}, {u"9999px", u"9999px", u"9999px", u"9999px"}},
      {u"4px 4px 0 0", {u"4px", u"4px", u"0", u"0"}, {u"4px", u"4px", u"0", u"0"}},
  };
  for (const RadiusCase& c : cases) {
    CAnalRadius radius;
    radius.SetValue(c.value);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(radius.GetHorizontalCorner(kCorners[i]), c.horizontal[i]) << CString(c.value).ToUtf8() << " corner " << i;
      EXPECT_EQ(radius.GetVerticalCorner(kCorners[i]), c.vertical[i]) << CString(c.value).ToUtf8() << " corner " << i;
    }
  }
}

TEST(AnalRadius, CornerCodesOutsideTheFourReadTopLeft) {
  CAnalRadius radius;
  radius.SetValue(u"1px 2px 3px 4px");
  EXPECT_EQ(radius.GetHorizontalCorner(1), u"1px");
  EXPECT_EQ(radius.GetHorizontalCorner(3), u"1px");
  EXPECT_EQ(radius.GetHorizontalCorner(-7), u"1px");
}

// Code 1 puts the placeholder in all four corners of the side, whereas 3, which names no corner,
// changes the first alone. A fifth value is kept in the rebuilt text.
TEST(AnalRadius, RebuildsWithThePlaceholderInTheChosenCorners) {
  struct BuildCase {
    const char16_t* value;
    int corner;
    BOOL horizontal;
    const char16_t* built;
  } cases[] = {
      {u"5px", 4, TRUE, u"5px ~~wild~~ 5px 5px/5px 5px 5px 5px"},
      {u"a", 1, FALSE, u"a a a a/~~wild~~ ~~wild~~ ~~wild~~ ~~wild~~"},
      {u"1px 2px / 3px", 8, FALSE, u"1px 2px 1px 2px/3px 3px 3px ~~wild~~"},
      {u"1px 2px 3px 4px", 6, TRUE, u"1px 2px ~~wild~~ 4px/1px 2px 3px 4px"},
      {u"1px 2px 3px 4px 5px", 2, TRUE, u"~~wild~~ 2px 3px 4px 5px/1px 2px 3px 4px 5px"},
      {u"", 3, TRUE, u"~~wild~~ 0px 0px 0px/0px 0px 0px 0px"},
  };
  for (const BuildCase& c : cases) {
    CAnalRadius radius;
    radius.SetValue(c.value);
    EXPECT_EQ(radius.BuildWithPlaceholder(c.corner, c.horizontal), c.built) << CString(c.value).ToUtf8();
  }
}

// Code 4 changes the second horizontal radius, and code 1 replaces all four vertical ones. The
// single 8px therefore comes back as two full lists.
TEST(AnalRadius, ChangedCornerIsWrittenBackInFullForm) {
  CAnalRadius radius;
  radius.SetValue(u"8px");
  radius.SetHorizontalCorner(4, u"2px");
  radius.SetVerticalCorner(1, u"3px");
  EXPECT_EQ(radius.Build(), u"8px 2px 8px 8px/3px 3px 3px 3px");
}

// Once a slash is present, neither side borrows from the other: the empty one becomes 0px instead
// of taking 4px.
TEST(AnalRadius, ASideWrittenAsNothingReadsAsZero) {
  CAnalRadius radius;
  radius.SetValue(u"/4px");
  EXPECT_EQ(radius.GetHorizontalCorner(2), u"0px");
  EXPECT_EQ(radius.GetVerticalCorner(2), u"4px");
}

}  // namespace
