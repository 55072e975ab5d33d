// The one table of blank characters: each reader's set, and nothing else counted blank.
#include <gtest/gtest.h>

#include "text/Blanks.h"

namespace {

// The sets overlap but differ: a no-break space is blank for page and CSS but not for scanf, while
// form feed and vertical tab are blank for scanf alone.
TEST(Blanks, EachReaderCountsItsOwnSet) {
  const struct {
    char16_t c;
    bool page, css, scanf;
  } cases[] = {
      {u' ', true, true, true},        {u'\u00A0', true, true, false}, {u'\t', false, true, true},
      {u'\r', false, true, true},      {u'\n', false, true, true},     {u'\f', false, false, true},
      {u'\v', false, false, true},     {u'\u3000', false, false, false}, {u'a', false, false, false},
      {u'\0', false, false, false},    {u'\u2028', false, false, false},
  };
  for (const auto& c : cases) {
    // Shown as a number, since most of these characters would be unreadable in a failure message.
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(IsBlankFor(c.c, kBlankOfPage), c.page);
    EXPECT_EQ(IsBlankFor(c.c, kBlankOfCss), c.css);
    EXPECT_EQ(IsBlankFor(c.c, kBlankOfScanf), c.scanf);
  }
  // Being checked at compile time, this also requires IsBlankFor to stay constexpr.
  static_assert(IsBlankFor(u' ', kBlankOfPage | kBlankOfScanf), "a set of readers: blank for any of them");
}

}  // namespace
