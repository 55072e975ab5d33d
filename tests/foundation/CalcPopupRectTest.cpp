// Pop-up placement beside an anchor on the headless screen (1920 x 1080): below and left-aligned
// when it fits, above when it would leave the bottom, right-aligned when it would leave the right.
#include <gtest/gtest.h>

#include "foundation/QuorvaneAppWindows.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Window.h"

namespace {

struct CalcPopupRectCase {
  const char* name;
  RECT anchor;
  RECT expected;
};

TEST(CalcPopupRect, PlacesThePopupOnTheSideThatFitsMeasuredOneMoreThanItsSize) {
  InstallHeadlessDisplay();
  ASSERT_EQ(::GetSystemMetrics(SM_CXSCREEN), 1920);
  ASSERT_EQ(::GetSystemMetrics(SM_CYSCREEN), 1080);
  const RECT popup{0, 0, 100, 50};  // W 101, H 51
  const std::vector<CalcPopupRectCase> cases = {
      {"fits: below, left-aligned", {200, 300, 260, 320}, {200, 320, 301, 371}},
      {"bottom 40 px above the edge: above", {200, 1000, 260, 1040}, {200, 949, 301, 1000}},
      {"just fits at the bottom", {200, 1000, 260, 1029}, {200, 1029, 301, 1080}},
      {"one pixel too high", {200, 1000, 260, 1030}, {200, 949, 301, 1000}},
      {"too wide: right-aligned below", {1850, 300, 1900, 320}, {1799, 320, 1900, 371}},
      {"too wide and too high", {1850, 1000, 1900, 1040}, {1799, 949, 1900, 1000}},
  };
  for (const CalcPopupRectCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT r = CalcPopupRect(c.anchor, popup);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

}  // namespace
