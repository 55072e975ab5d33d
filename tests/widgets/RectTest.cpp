/*
 * Holds the integer rectangle, the array of rectangles and the integer point to exact coordinates,
 * largely through tables of cases. A recording subclass overrides three virtual move functions; it
 * notes a letter per call and then moves through the base class, so a test can check both where a
 * rectangle ends up and which function took it there. Inverted, oversized and single-point
 * rectangles appear among the plain ones because edge inclusion, truncation and normalising differ
 * between the operations.
 */
#include <gtest/gtest.h>

#include <vector>

#include "widgets/MyRect.h"
#include "widgets/RectA.h"

namespace {

// Checks the four edges separately, so a failure shows which one is off.
void RectExpectRect(const RECT& r, int l, int t, int rr, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

// Records which virtual slot a placement moved through.
class SlotRecorder : public CMyRect {
 public:
  using CMyRect::CMyRect;
  void MoveBy(int dx, int dy) override { Log('M', dx, dy); }
  void ShiftBy(int dx, int dy) override { Log('S', dx, dy); }
  void OffsetBy(int dx, int dy) override { Log('O', dx, dy); }
  std::string log;

 private:
  void Log(char slot, int dx, int dy) {
    log += slot;
    // The qualified name bypasses virtual dispatch. A plain OffsetBy would enter the override
    // above, which logs and calls back here without end.
    CMyRect::OffsetBy(dx, dy);
  }
};

TEST(MyRectTest, HitTestsIncludeEveryEdge) {
  // Inverted rectangles contain nothing, since the test does not normalise them first. A rectangle
  // with equal edges still contains its single point.
  struct Case {
    RECT rect;
    POINT point;
    BOOL inside;
  } cases[] = {
      {{0, 0, 10, 10}, {0, 0}, TRUE},   {{0, 0, 10, 10}, {10, 10}, TRUE}, {{0, 0, 10, 10}, {10, 0}, TRUE},
      {{0, 0, 10, 10}, {11, 5}, FALSE}, {{0, 0, 10, 10}, {5, -1}, FALSE}, {{10, 0, 0, 10}, {5, 5}, FALSE},
      {{0, 10, 10, 0}, {5, 5}, FALSE},  {{3, 3, 3, 3}, {3, 3}, TRUE},
  };
  for (const Case& c : cases) {
    CMyRect r(c.rect);
    EXPECT_EQ(r.IsInside(c.point.x, c.point.y), c.inside) << c.point.x << "," << c.point.y;
    EXPECT_EQ(r.IsPointInside(c.point), c.inside);
  }
}

TEST(MyRectTest, BorderBandIsWidthPixelsOnEachSide) {
  const CMyRect r(0, 0, 10, 10);
  // On edges 0 to 10 a width of 3 covers 0 to 2 and 8 to 10, so 2 and 8 are on the band and 3 and
  // 7 are not. Points outside the rectangle never count. With width 6 the bands meet and even the
  // centre is on the border.
  struct Case {
    POINT point;
    int width;
    BOOL onBorder;
  } cases[] = {
      {{2, 5}, 3, TRUE},  {{3, 5}, 3, FALSE}, {{8, 5}, 3, TRUE},  {{7, 5}, 3, FALSE}, {{5, 10}, 3, TRUE},
      {{5, 7}, 3, FALSE}, {{-1, 5}, 3, FALSE}, {{0, 0}, 1, TRUE}, {{1, 1}, 1, FALSE}, {{5, 5}, 6, TRUE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(r.IsOnBorder(c.point, c.width), c.onBorder) << c.point.x << "," << c.point.y << " w" << c.width;
  EXPECT_TRUE(r.IsOnBorder3(POINT{2, 5}));
  EXPECT_FALSE(r.IsOnBorder3(POINT{3, 5}));
}

TEST(MyRectTest, ConversionsToAndFromFloatRectangles) {
  const CMyRect r(0, 0, 10, 10);
  const Gdiplus::Rect i = r.ToRect();
  EXPECT_EQ(i.X, 0);
  // The integer form counts pixels with both edges included, 10 - 0 + 1 = 11, while the float form
  // below keeps the plain distance of 10.
  EXPECT_EQ(i.Width, 11);
  EXPECT_EQ(i.Height, 11);
  const Gdiplus::RectF f = r.ToRectF();
  EXPECT_EQ(f.Width, 10.0f);
  EXPECT_EQ(f.Height, 10.0f);

  // Float edges truncate toward zero, the far edges from X + Width.
  RectExpectRect(CMyRect(MyRectF(1.9f, -1.9f, 5.5f, 7.99f)), 1, -1, 5, 7);
  RectExpectRect(CMyRect(MyPoint(1, 2), MyPoint(3, 4)), 1, 2, 3, 4);

  const CMyRect odd(1, 2, 4, 7);
  EXPECT_EQ(odd.CenterF().x, 2.5f);
  EXPECT_EQ(odd.CenterF().y, 4.5f);
  float c[2], s[2];
  odd.GetCenterF(c);
  odd.GetSizeF(s);
  EXPECT_EQ(c[0], 2.5f);
  EXPECT_EQ(s[0], 3.0f);
  EXPECT_EQ(s[1], 5.0f);
}

TEST(MyRectTest, SizingAndCopies) {
  CMyRect r(10, 20, 30, 60);
  r.ScaleWidth(0.55f);  // 20 * 0.55 = 11
  r.ScaleHeight(1.5f);
  RectExpectRect(r, 10, 20, 21, 80);
  // The size is applied from the left and top edges and may be negative: 20 - 5 = 15 puts the
  // bottom above the top, and nothing swaps them back.
  r.SetSize(5, -5);
  RectExpectRect(r, 10, 20, 15, 15);

  RectExpectRect(CMyRect(0, 0, 10, 10).ReducedBy(3, 4), 0, 0, 7, 6);
  RectExpectRect(CMyRect(0, 0, 2, 2).ReducedBy(5, 5), -3, -3, 0, 0);  // normalised
  RectExpectRect(CMyRect(0, 0, 10, 10).OffsetCopy(MyPointF(2.9f, -2.9f)), 2, -2, 12, 8);

  RECT local{15, 25, 20, 30};
  // Rewrites the argument relative to the left-top corner: 15 - 10 = 5 and 25 - 20 = 5.
  CMyRect(10, 20, 30, 40).ToLocal(local);
  RectExpectRect(local, 5, 5, 10, 10);
}

TEST(MyRectTest, UnionNormalisesOnlyTheArgument) {
  CMyRect r(0, 0, 5, 5);
  // The argument is first turned into (10, 10, 20, 20), so its far corner reaches 20.
  r.UnionWith(RECT{20, 20, 10, 10});
  RectExpectRect(r, 0, 0, 20, 20);

  CMyRect inverted(10, 10, 0, 0);
  inverted.UnionWith(RECT{2, 2, 3, 3});
  RectExpectRect(inverted, 2, 2, 3, 3);  // min/max against the unrepaired edges

  RECT out;
  const CMyRect base(0, 0, 1, 1);
  base.GetUnion(RECT{5, 6, 7, 8}, out);
  RectExpectRect(out, 0, 0, 7, 8);
  RectExpectRect(base, 0, 0, 1, 1);
}

TEST(MyRectTest, PlaceBesideLeavesOnePixelGap) {
  const RECT other{0, 0, 9, 9};
  // Sides 1 to 4 mean left, right, above and below. The other rectangle's far edge 9 is included
  // in it, so the right-hand neighbour starts at 10; on the left the right edge lands on -1. The
  // other axis lines up with the neighbour's left or top. Sides 0 and 5 move nothing and log
  // nothing.
  struct Case {
    int side;
    RECT expected;
  } cases[] = {
      {1, {-6, 0, -1, 5}}, {2, {10, 0, 15, 5}}, {3, {0, -6, 5, -1}}, {4, {0, 10, 5, 15}}, {0, {50, 50, 55, 55}},
      {5, {50, 50, 55, 55}},
  };
  for (const Case& c : cases) {
    SlotRecorder r(50, 50, 55, 55);
    r.PlaceBeside(other, c.side);
    RectExpectRect(r, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    EXPECT_EQ(r.log, c.side >= 1 && c.side <= 4 ? "S" : "") << "side " << c.side;
  }

  CMyRect step(0, 0, 5, 5);
  // Steps past its own old place by its width plus one: 5 + 1 = 6.
  step.StepBeside(2);
  RectExpectRect(step, 6, 0, 11, 5);
  step.StepBeside(3);
  RectExpectRect(step, 6, -6, 11, -1);
}

TEST(MyRectTest, AlignToAppliesFlagsInFixedOrder) {
  const RECT other{100, 100, 200, 150};
  // 0x10 centres on both axes, 0x01 and 0x04 align left and right, 0x02 and 0x08 top and bottom.
  // Each flag set makes one move. Centring comes first, so adding 0x01 replaces x = 145 by 100 and
  // keeps y = 120; where opposite edges are both asked for, right and bottom win because they are
  // applied last.
  struct Case {
    int flags;
    RECT expected;
    const char* slots;
  } cases[] = {
      {0x10, {145, 120, 155, 130}, "S"},          {0x01, {100, 0, 110, 10}, "S"},
      {0x04, {190, 0, 200, 10}, "S"},             {0x02, {0, 100, 10, 110}, "S"},
      {0x08, {0, 140, 10, 150}, "S"},             {0x10 | 0x01, {100, 120, 110, 130}, "SS"},
      {0x02 | 0x08, {0, 140, 10, 150}, "SS"},     {0x01 | 0x04, {190, 0, 200, 10}, "SS"},
      {0, {0, 0, 10, 10}, ""},
  };
  for (const Case& c : cases) {
    SlotRecorder r(0, 0, 10, 10);
    r.AlignTo(other, c.flags);
    RectExpectRect(r, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    EXPECT_EQ(r.log, c.slots) << "flags " << c.flags;
  }
}

TEST(MyRectTest, KeepInsideEndsOnTheFarEdgeWhenTooLarge) {
  const RECT bounds{0, 0, 100, 100};
  // The near edges are corrected before the far ones. The rectangle from -10 to 200 first moves to
  // 0..210, then back by 110 so that its right edge is at 100, leaving the left at -110.
  struct Case {
    RECT start;
    RECT expected;
  } cases[] = {
      {{-10, 20, 30, 60}, {0, 20, 40, 60}},
      {{-10, 0, 200, 10}, {-110, 0, 100, 10}},
      {{90, 95, 120, 130}, {70, 65, 100, 100}},
      {{10, -5, 20, 5}, {10, 0, 20, 10}},
      {{10, 10, 20, 20}, {10, 10, 20, 20}},
  };
  for (const Case& c : cases) {
    SlotRecorder r(c.start);
    r.KeepInside(bounds);
    RectExpectRect(r, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    // The log may be empty, as for the rectangle already inside; what counts is that no other slot
    // was used.
    EXPECT_EQ(r.log.find_first_not_of('O'), std::string::npos);
  }
}

TEST(MyRectTest, MovesAndTheirSlots) {
  SlotRecorder a(5, 5, 1, 2);  // inverted: normalised first
  a.MoveToOrigin();
  RectExpectRect(a, 0, 0, 4, 3);
  EXPECT_EQ(a.log, "S");

  SlotRecorder b(1, 1, 4, 4);
  b.MoveTopLeftTo(10, 20);
  RectExpectRect(b, 10, 20, 13, 23);
  EXPECT_EQ(b.log, "O");

  SlotRecorder c(0, 0, 3, 3);  // centre 1.5
  c.MoveCenterOnto(RECT{10, 10, 20, 20});  // centre 15: offset (int)13.5
  RectExpectRect(c, 13, 13, 16, 16);
  EXPECT_EQ(c.log, "O");

  SlotRecorder d(0, 0, 3, 3);
  d.MoveCenterTo(10, 10);  // (int)8.5
  RectExpectRect(d, 8, 8, 11, 11);
  // These centre moves bypass the overridable slots, so a subclass does not see them.
  EXPECT_EQ(d.log, "");
  d.SetCenterOf(CMyRect(0, 0, 5, 5));  // centre 2.5 -> 2; own centre 9.5 -> offset (int)-7.5
  RectExpectRect(d, 1, 1, 4, 4);
  EXPECT_EQ(d.log, "");
}

TEST(RectATest, ChainBoundsAndIndexes) {
  CRectA row;
  for (int width : {10, 20, 30}) row.Add(CMyRect(100, 50, 100 + width, 60));
  // Mode 2 lays the rectangles out to the right from the origin with a step of one pixel between
  // them: 10 + 1 = 11, then 11 + 20 + 1 = 32. The last one ends at 62.
  row.Chain(2);
  const int lefts[] = {0, 11, 32};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(row[i].left, lefts[i]);
    EXPECT_EQ(row[i].top, 0);
  }
  RECT bounds;
  row.GetBounds(bounds);
  RectExpectRect(bounds, 0, 0, 62, 10);
  // Right edges are included, so 10 still belongs to the first rectangle and 11 starts the second.
  EXPECT_EQ(row.IndexAtX(10), 0);
  EXPECT_EQ(row.IndexAtX(11), 1);
  EXPECT_EQ(row.IndexAtX(62), 2);
  EXPECT_EQ(row.IndexAtX(63), -1);
  EXPECT_EQ(row.IndexAtY(10), 0);

  CRectA column;
  column.Add(CMyRect(5, 5, 15, 10));
  column.Add(CMyRect(0, 0, 4, 4));
  // Mode 4 stacks downwards: the first ends at 5, so the second starts at 6.
  column.Chain(4);
  RectExpectRect(column[0], 0, 0, 10, 5);
  RectExpectRect(column[1], 0, 6, 4, 10);

  CRectA single;
  single.Add(CMyRect(5, 5, 6, 6));
  // A single rectangle is left where it is, not moved to the origin like the first of several.
  single.Chain(2);
  RectExpectRect(single[0], 5, 5, 6, 6);

  CRectA empty;
  // bounds still holds the row's values here, so the zeros show that an empty array does write its
  // result.
  empty.GetBounds(bounds);
  RectExpectRect(bounds, 0, 0, 0, 0);
  EXPECT_EQ(empty.IndexAtX(0), -1);
  EXPECT_EQ(empty.IndexAtY(0), -1);
}

TEST(MyPointTest, CornersCentresAndSquares) {
  const RECT r{-5, 2, 4, 9};
  MyPoint p;
  EXPECT_EQ(p.SetFrom(r).x, -5);
  EXPECT_EQ(p.SetTopRightOf(r).x, 4);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(p.SetBottomLeftOf(r).y, 9);
  EXPECT_EQ(p.SetBottomRightOf(r).x, 4);
  p.FromRectCenter(r);  // (-1 / 2, 11 / 2) truncated toward zero
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 5);
  // -7 / 2 truncates to -3, where rounding down would give -4.
  p.FromRectCenter(RECT{-7, -7, 0, 0});
  EXPECT_EQ(p.x, -3);
  RectExpectRect(MyPoint(10, 20).SquareAround(3), 7, 17, 13, 23);
  const MyPoint d = MyPoint(5, 7).Minus(MyPoint(1, 10));
  EXPECT_EQ(d.x, 4);
  EXPECT_EQ(d.y, -3);
  EXPECT_EQ((-d).x, -4);
}

}  // namespace
