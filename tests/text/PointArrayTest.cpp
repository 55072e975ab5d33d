/*
 * Tests building point lists from integers, moving them, measuring distances and hit-testing them
 * as lines or as separate vertices. Ints() makes the input lists and PointArrayOf() turns results
 * into pairs that can be compared as a whole. The hit tests return 1 or 0 and report a position
 * through an optional pointer, so index is preset to a value that shows whether it was written.
 */
#include "text/PointArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "text/IntArray.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

CIntArray Ints(const std::vector<int>& values) {
  CIntArray list;
  for (int v : values) list.Add(v);
  return list;
}

Points PointArrayOf(const CPointArray& list) {
  Points out;
  for (const CPoint& p : list) out.emplace_back(p.x, p.y);
  return out;
}

TEST(PointArray, OutlinesFromRectanglesAndCoordinates) {
  CPointArray rect;
  rect.SetRectangle(Ints({1, 2, 3, 4}));
  EXPECT_EQ(PointArrayOf(rect), (Points{{1, 2}, {3, 2}, {3, 4}, {1, 4}, {1, 2}}));
  // Three numbers make no rectangle, and the five points of the call before are gone as well: the
  // outline is replaced, not extended.
  rect.SetRectangle(Ints({1, 2, 3}));
  EXPECT_TRUE(rect.IsEmpty());

  struct Case { std::vector<int> coords; Points expected; };
  const Case cases[] = {
      {{0, 0, 10, 0, 10, 10}, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
      {{0, 0, 10}, {{0, 0}, {0, 0}}},
      {{5, 6}, {{5, 6}, {5, 6}}},
      // Image-map coordinates come from the page: too few give no outline, not an exception.
      {{5}, {}},
      {{}, {}},
  };
  // A trailing odd coordinate is dropped and the first point is repeated to close the outline: {0,
  // 0, 10} gives (0,0) twice.
  for (const Case& c : cases) {
    CPointArray outline;
    EXPECT_NO_THROW(outline.FromCoordinates(Ints(c.coords)));
    EXPECT_EQ(PointArrayOf(outline), c.expected) << c.coords.size();
  }
  CPointArray appended;
  appended.Add(CPoint(-1, -1));
  // Here the list is extended, and the closing point repeats the first new point (1,1), not the
  // (-1,-1) already there.
  appended.FromCoordinates(Ints({1, 1}));
  EXPECT_EQ(PointArrayOf(appended), (Points{{-1, -1}, {1, 1}, {1, 1}}));
}

TEST(PointArray, OffsetAndDistance) {
  CPointArray list;
  list.Add(CPoint(1, 1));
  list.Add(CPoint(2, 3));
  EXPECT_EQ(list.Offset(CPoint(10, -1)), 2);
  EXPECT_EQ(PointArrayOf(list), (Points{{11, 0}, {12, 2}}));
  EXPECT_DOUBLE_EQ(CPointArray::Distance(CPoint(0, 0), CPoint(3, 4)), 5.0);
  // Far-apart coordinates do not overflow.
  EXPECT_DOUBLE_EQ(CPointArray::Distance(CPoint(-2147483647 - 1, 0), CPoint(2147483647, 0)),
                   4294967295.0);
}

TEST(PointArray, PolylineHitTestWithTolerance) {
  CPointArray line;
  line.Add(CPoint(0, 0));
  line.Add(CPoint(10, 0));
  struct Case { CPoint test; int hit; };
  const Case cases[] = {
      {{5, 2}, 1},   // within the tolerance beside the segment
      {{5, 3}, 1},
      {{5, 4}, 0},   // too far
      {{-1, 0}, 0},  // behind the first point
      {{10, 0}, 0},  // at the end of the segment
      {{0, 0}, 0},   // on the first point the angle is undefined
  };
  for (const Case& c : cases) {
    int index = -7;
    EXPECT_EQ(line.HitTestPolyline(3, c.test, &index), c.hit) << c.test.x << "," << c.test.y;
    EXPECT_EQ(index, c.hit ? 0 : -7);
  }
  line.Add(CPoint(10, 10));
  int index = -1;
  // (11,5) lies 1 beside the second segment, from (10,0) to (10,10), so the index is that of the
  // segment's starting point.
  EXPECT_EQ(line.HitTestPolyline(2, CPoint(11, 5), &index), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(line.HitTestPolyline(2, CPoint(11, 5)), 1);

  CPointArray degenerate;
  degenerate.Add(CPoint(4, 4));
  degenerate.Add(CPoint(4, 4));
  // Two equal points give the segment no direction, so even a distance of 1 within a tolerance of
  // 2 is no hit.
  EXPECT_EQ(degenerate.HitTestPolyline(2, CPoint(4, 5)), 0);
  EXPECT_EQ(CPointArray().HitTestPolyline(2, CPoint(0, 0)), 0);
}

TEST(PointArray, SinglePointAndVertexTests) {
  CPointArray single;
  single.Add(CPoint(5, 5));
  int index = -1;
  EXPECT_EQ(single.HitTestPolyline(2, CPoint(50, 50), &index), 0);
  EXPECT_EQ(index, 0);  // set even without a hit
  // A single point is tested by distance: (6,6) is about 1.41 away, within 2.
  EXPECT_EQ(single.HitTestPolyline(2, CPoint(6, 6)), 1);

  CPointArray line;
  line.Add(CPoint(0, 0));
  line.Add(CPoint(10, 0));
  // (8,2) is about 2.83 from the vertex (10,0), just within 3.
  EXPECT_EQ(line.HitTestPoints(3, CPoint(8, 2), &index), 1);
  EXPECT_EQ(index, 1);
  index = -1;
  EXPECT_EQ(line.HitTestPoints(3, CPoint(10, 0), &index), 1);
  EXPECT_EQ(index, 1);
  index = -1;
  // On the segment, but 5 away from both vertices: only vertices count here, and a miss leaves
  // index alone.
  EXPECT_EQ(line.HitTestPoints(3, CPoint(5, 0), &index), 0);
  EXPECT_EQ(index, -1);
}

}  // namespace
