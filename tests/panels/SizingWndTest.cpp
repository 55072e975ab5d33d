// The sizing bar's geometry: which side a button serves, and which edge of the element is
// nearest to the mouse (ties going to top, right, bottom, left in that order).
#include <gtest/gtest.h>

#include "panels/SizingWnd.h"

namespace {

TEST(SizingWndTest, EachButtonServesItsSide) {
  struct Case {
    int id;
    int side;
  };
  const Case cases[] = {{101, 1}, {102, 2}, {103, 1}, {104, 2}, {105, 3}, {106, 4}, {107, 1},
                        {108, 2}, {109, 3}, {110, 4}, {111, 1}, {112, 2}, {113, 3}, {114, 4}};
  for (const Case& c : cases) EXPECT_EQ(CSizingWnd::SideOfId(c.id), c.side) << c.id;
}

TEST(SizingWndTest, TheNearestEdgeMiddleWinsAndTiesGoToTheEarlierEdge) {
  const RECT box{100, 100, 200, 160};  // middles: top (150,100) right (200,130) bottom (150,160) left (100,130)
  struct Case {
    POINT mouse;
    int side;
    POINT middle;
  };
  const Case cases[] = {
      {{102, 130}, 1, {100, 130}},
      {{199, 131}, 2, {200, 130}},
      {{150, 101}, 3, {150, 100}},
      {{150, 158}, 4, {150, 160}},
      // The centre is as far from the top middle as from the bottom one; top comes first.
      {{150, 130}, 3, {150, 100}},
      // As far from the right middle as from the bottom middle: right comes before bottom.
      {{172, 140}, 2, {200, 130}},
      // As far from the bottom middle as from the left middle: bottom comes before left.
      {{122, 150}, 4, {150, 160}},
  };
  for (const Case& c : cases) {
    POINT middle{};
    EXPECT_EQ(CSizingWnd::NearestSide(box, c.mouse, middle), c.side) << c.mouse.x << "," << c.mouse.y;
    EXPECT_EQ(middle.x, c.middle.x);
    EXPECT_EQ(middle.y, c.middle.y);
  }
}

}  // namespace
