/*
 * Checks that adding and subtracting rectangles leaves a region with the exact area and tight
 * bounds.
 */
#include <gtest/gtest.h>

#include "platform/win/Region.h"

namespace {

// An exact total relies on Rects() returning pieces that do not overlap, since a shared part would
// be counted twice.
long Area(const Region& region) {
  long area = 0;
  for (const RECT& r : region.Rects()) area += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  return area;
}

TEST(Region, UnionAndSubtractionKeepAreasExact) {
  struct Case {
    std::vector<RECT> add;
    std::vector<RECT> subtract;
    long area;
    RECT bounds;
  } cases[] = {
      {{{0, 0, 10, 10}, {5, 5, 15, 15}}, {}, 175, {0, 0, 15, 15}},
      {{{0, 0, 10, 10}, {0, 0, 10, 10}}, {}, 100, {0, 0, 10, 10}},
      {{{0, 0, 10, 10}}, {{2, 2, 8, 8}}, 64, {0, 0, 10, 10}},
      {{{0, 0, 10, 10}}, {{0, 0, 10, 5}}, 50, {0, 5, 10, 10}},
      {{{0, 0, 10, 10}}, {{-5, -5, 20, 20}}, 0, {0, 0, 0, 0}},
      {{{0, 0, 0, 10}}, {}, 0, {0, 0, 0, 0}},
  };
  // In the first case 100 + 100 - 25 for the shared 5 by 5 corner makes 175; an empty region has
  // all-zero bounds.
  for (const Case& c : cases) {
    Region region;
    for (const RECT& r : c.add) region.Add(r);
    for (const RECT& r : c.subtract) region.Subtract(r);
    EXPECT_EQ(Area(region), c.area);
    RECT b = region.Bounds();
    EXPECT_EQ(b.left, c.bounds.left);
    EXPECT_EQ(b.top, c.bounds.top);
    EXPECT_EQ(b.right, c.bounds.right);
    EXPECT_EQ(b.bottom, c.bounds.bottom);
  }
}

}  // namespace
