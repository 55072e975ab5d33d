// Vectors, border paths and nearest-edge picking: exact values from tables of cases, and the
// GDI drawing of paths and dots checked on pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/widgets/WidgetCanvas.h"
#include "widgets/MyPoint.h"
#include "widgets/Polygon.h"

namespace {

// Sets the width and the skip flag along with the position, so a vertex fits into one expression.
vector V(double x, double y, double w = 1.0, int skip = 0) {
  vector v(x, y);
  v.w = w;
  v.skip = skip;
  return v;
}

void ExpectVertex(const vector& v, double x, double y, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-9) << what;
  EXPECT_NEAR(v.y, y, 1e-9) << what;
}

}  // namespace

TEST(VectorTest, ArithmeticGivesFreshVectorsAndTurnsFollowTheScreen) {
  // Both operands carry a width other than 1 and a set skip flag. A result that copied them from
  // either side would fail the checks below, which want width 1 and skip 0.
  const vector a = V(3, 4, 3, 1), b = V(1, -2, 5, 1);
  const vector sums[] = {a.Plus(b), a.Minus(b), a.MinusInt(1, 1), a.Negated(), a.Scaled(2), 2 * a, a.Midpoint(b)};
  const double expected[][2] = {{4, 2}, {2, 6}, {2, 3}, {-3, -4}, {6, 8}, {6, 8}, {2, 1}};
  for (int i = 0; i < 7; ++i) {
    ExpectVertex(sums[i], expected[i][0], expected[i][1], "arithmetic");
    EXPECT_EQ(sums[i].w, 1.0) << i;
    EXPECT_EQ(sums[i].skip, 0) << i;
  }
  vector c = a;
  // The compound form resets the left operand's own width and flag too: c starts as a copy of a,
  // with width 3 and skip 1.
  c -= b;
  EXPECT_EQ(c.w, 1.0);
  EXPECT_EQ(c.skip, 0);
  // 3 * 1 + 4 * -2 = -5.
  EXPECT_DOUBLE_EQ(a.Dot(b), -5);
  EXPECT_DOUBLE_EQ(a.Length(), 5);
  ExpectVertex(V(1, 0).TurnCW(), 0, -1, "cw is the left normal on a y-down screen");
  ExpectVertex(V(1, 0).TurnCCW(), 0, 1, "ccw is the right normal");
  ExpectVertex(V(3, 4).Normalize(), 0.6, 0.8, "normalised");
  // A zero vector has no direction; it stays zero instead of becoming not-a-number.
  ExpectVertex(V(0, 0).Normalize(), 0, 0, "zero");
}

TEST(VectorTest, HalfExtraWidthAndIntegerPoint) {
  // The expected half is (w - 1) / 2, held at 0 for widths below 1: 6 gives 2.5, and 0.5 gives 0
  // instead of -0.25.
  const struct {
    double w, half;
  } cases[] = {{0.5, 0}, {1, 0}, {1.5, 0.25}, {3, 1}, {6, 2.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(V(0, 0, c.w).HalfExtraWidth(), c.half) << c.w;
  // Conversion truncates toward zero, so -0.5 becomes 0 and -1.7 becomes -1; rounding down would
  // give -1 and -2.
  const struct {
    double x, y;
    int px, py;
  } points[] = {{-0.5, 2.99, 0, 2}, {-1.7, -0.2, -1, 0}, {10.5, 7, 10, 7}};
  for (const auto& p : points) {
    const MyPoint m(V(p.x, p.y));
    EXPECT_EQ(m.x, p.px);
    EXPECT_EQ(m.y, p.py);
  }
}

TEST(PolygonTest, RectCornersFromGivesOneDrawnSideBetweenFlaggedCorners) {
  const RECT r{10, 20, 50, 40};
  // Corner numbers 0 left-top, 1 right-top, 2 right-bottom, 3 left-bottom.
  const double corners[4][2] = {{10, 20}, {50, 20}, {50, 40}, {10, 40}};
  // Side 4 wraps round to the same corners as side 0.
  for (int side = 0; side <= 4; ++side) {
    polygon p;
    p.RectCornersFrom(r, side);
    ASSERT_EQ(p.GetSize(), 4);
    EXPECT_EQ(p.closed, 0);
    // Side 3 gives the order 0, 1, 2, 3, so its drawn segment joins corners 1 and 2, the right
    // edge. Side 2 gives 3, 0, 1, 2 and draws the top edge.
    const int order[4] = {(side + 1) % 4, (side + 2) % 4, (side + 3) % 4, side % 4};
    const int skips[4] = {1, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      ExpectVertex(p[i], corners[order[i]][0], corners[order[i]][1], "corner");
      EXPECT_EQ(p[i].skip, skips[i]) << side << " " << i;
      EXPECT_EQ(p[i].w, 1.0);
    }
  }
  // The drawn segment runs from the second to the third vertex: side 1 is the left edge, as the
  // cell-border panel numbers its entries (left, top, right, bottom).
  polygon left;
  left.RectCornersFrom(r, 1);
  ExpectVertex(left[1], 10, 40, "left edge from the bottom");
  ExpectVertex(left[2], 10, 20, "to the top");
}

TEST(PolygonTest, EditingOperations) {
  polygon p;
  p.AddPoint(1, 2);
  p.AddPoint(3, 4, 5);
  p.AddSegment(POINT{5, 6}, POINT{7, 8});
  ASSERT_EQ(p.GetSize(), 4);
  EXPECT_EQ(p[1].w, 5.0);
  p.FromRect(RECT{0, 0, 10, 10});
  EXPECT_EQ(p.GetSize(), 8);  // appended after what was there
  EXPECT_EQ(p.closed, 1);
  // Four vertices came before the rectangle, so edge 4 is its first one, from (0, 0) to (10, 0).
  ExpectVertex(p.EdgeVector(4), 10, 0, "edge");

  polygon pairs;
  // Each new pair goes into the middle: 1, -1 becomes 1, 2, -2, -1 and then 1, 2, 3, -3, -2, -1.
  // The first members run forwards and the second ones backwards.
  for (int i = 1; i <= 3; ++i) pairs.InsertPair(V(i, 0), V(-i, 0));
  const double order[] = {1, 2, 3, -3, -2, -1};
  ASSERT_EQ(pairs.GetSize(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pairs[i].x, order[i]);

  polygon shortOne;
  shortOne.AddPoint(0, 0);
  p.SetAllWidths(4);
  // The source has eight vertices and the target one. The copy stops at the shorter array and does
  // not lengthen the target.
  p.CopyWidthsTo(shortOne);
  EXPECT_EQ(shortOne[0].w, 4.0);
  EXPECT_EQ(shortOne.GetSize(), 1);

  polygon raised;
  vector a = V(0, 0, 2), b = V(1, 0, 8), c = V(2, 0, 1, 1);
  raised.Add(a);
  raised.Add(b);
  raised.Add(c);
  raised.RaiseWidths();
  EXPECT_EQ(raised[0].w, 6.0);
  EXPECT_EQ(raised[1].w, 8.0);
  EXPECT_EQ(raised[2].w, 1.0);  // skipped vertices keep theirs
  raised.Reverse();
  EXPECT_EQ(raised[0].x, 2);
  EXPECT_EQ(raised[2].x, 0);
}

TEST(PolygonTest, WrapClosedAndEndDirections) {
  polygon square;
  square.FromRect(RECT{0, 0, 10, 10});
  // The four corners become seven entries: the last corner is put in front and the first two are
  // repeated behind. Every corner then has a neighbour on both sides without index wrapping, and
  // the two outermost entries are flagged as skipped.
  square.WrapClosed();
  const double xs[] = {0, 0, 10, 10, 0, 0, 10};
  const double ys[] = {10, 0, 0, 10, 10, 0, 0};
  const int skips[] = {1, 0, 0, 0, 0, 0, 1};
  ASSERT_EQ(square.GetSize(), 7);
  for (int i = 0; i < 7; ++i) {
    ExpectVertex(square[i], xs[i], ys[i], "wrapped");
    EXPECT_EQ(square[i].skip, skips[i]) << i;
  }

  polygon open;
  vector a = V(0, 0, 1, 1), b = V(10, 0), c = V(10, 10, 1, 1);
  open.Add(a);
  open.Add(b);
  open.Add(c);
  polygon derived;
  vector d1 = V(0, 2), d2 = V(8, 2), d3 = V(8, 10);
  derived.Add(d1);
  derived.Add(d2);
  derived.Add(d3);
  // Each end is extended by the direction of the open path there. At the head (0, 0) - (10, 0) =
  // (-10, 0) is added to (0, 2), giving (-10, 2); at the tail (10, 10) - (10, 0) = (0, 10) is
  // added to (8, 10), giving (8, 20).
  open.AddEndDirections(derived);
  ASSERT_EQ(derived.GetSize(), 5);
  ExpectVertex(derived[0], -10, 2, "head direction");
  ExpectVertex(derived[4], 8, 20, "tail direction");
  EXPECT_EQ(derived.closed, 0);

  // Too short to have a direction: nothing is read past the end.
  polygon lone;
  vector only = V(1, 1, 1, 1);
  lone.Add(only);
  polygon empty;
  EXPECT_NO_THROW(lone.AddEndDirections(empty));
  EXPECT_EQ(empty.GetSize(), 0);
}

TEST(PolygonTest, NearestEdgeOfARectangle) {
  const vector_array corners(RECT{0, 0, 100, 50});
  vector_array mids;
  // The midpoints are (50, 0), (100, 25), (50, 50) and (0, 25), so the index of a midpoint is also
  // the number of its edge: top, right, bottom, left.
  corners.EdgeMidpoints(mids);
  ASSERT_EQ(mids.GetSize(), 4);
  // Distance is measured to the midpoint, not to the edge line. (0, 0) lies on both the top and
  // the left edge, but is 25 from the left midpoint and 50 from the top one. For (75, 12) the
  // squares are 769 to the top and 794 to the right, so the top wins narrowly.
  const struct {
    POINT p;
    int edge;
  } cases[] = {{{50, 3}, 0}, {{97, 25}, 1}, {{50, 48}, 2}, {{2, 25}, 3}, {{75, 12}, 0}, {{0, 0}, 3}};
  for (const auto& c : cases) EXPECT_EQ(mids.NearestVertex(c.p), c.edge) << c.p.x << "," << c.p.y;
  // Ties go to the lower index; an empty array answers 0.
  vector_array tie;
  vector t1 = V(-1, 0), t2 = V(1, 0);
  tie.Add(t1);
  tie.Add(t2);
  EXPECT_EQ(tie.NearestVertex(POINT{0, 0}), 0);
  EXPECT_EQ(tie.FarthestFromOrigin(), 0);
  EXPECT_EQ(vector_array().NearestToOrigin(), 0);
  EXPECT_EQ(vector_array().FarthestFromOrigin(), 0);
  EXPECT_EQ(corners.FarthestFromOrigin(), 2);
}

TEST(PolygonTest, ToPointsTruncatesAndRepeatsTheFirst) {
  polygon p;
  vector a = V(-0.5, 2.99), b = V(10.7, -3.2);
  p.Add(a);
  p.Add(b);
  CArray<CPoint> points;
  p.ToPoints(points);
  ASSERT_EQ(points.GetSize(), 3);
  EXPECT_EQ(points[0].x, 0);
  EXPECT_EQ(points[0].y, 2);
  EXPECT_EQ(points[1].x, 10);
  EXPECT_EQ(points[1].y, -3);
  EXPECT_EQ(points[2].x, 0);
  CArray<CPoint> none;
  // An empty polygon has no first vertex to repeat, so the result stays empty.
  polygon().ToPoints(none);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST(PolygonDrawTest, PolygonAndDotsOnPixels) {
  WidgetCanvas canvas(60, 40);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush(RGB(0, 0, 0));
  CPen* oldPen = canvas.cdc.SelectObject(&pen);
  CBrush* oldBrush = canvas.cdc.SelectObject(&brush);
  polygon box;
  box.FromRect(RECT{4, 4, 14, 14});
  box.Draw(&canvas.cdc);
  EXPECT_FALSE(canvas.IsWhite(8, 8));
  EXPECT_TRUE(canvas.IsWhite(16, 8));
  EXPECT_TRUE(canvas.IsWhite(8, 2));

  polygon thin;  // below width 2: single pixels in the pen's colour
  thin.width = 1.9;
  thin.AddPoint(30, 10);
  thin.AddPoint(34, 10);
  thin.DrawVertices(&canvas.cdc);
  // Exactly two dark pixels: the vertices are drawn as dots, with no line joining them.
  EXPECT_EQ(canvas.Ink(28, 8, 38, 13), 2);
  EXPECT_FALSE(canvas.IsWhite(30, 10));
  EXPECT_FALSE(canvas.IsWhite(34, 10));

  polygon round;  // width 6: a filled circle in the box from x - 3 to x + 3
  round.width = 6;
  round.AddPoint(45, 25);
  round.DrawVertices(&canvas.cdc);
  EXPECT_FALSE(canvas.IsWhite(45, 25));
  EXPECT_FALSE(canvas.IsWhite(43, 25));
  EXPECT_TRUE(canvas.IsWhite(49, 25));
  EXPECT_TRUE(canvas.IsWhite(45, 30));
  // A filled circle of diameter 6 covers about 28 pixels; the lower bound leaves room for how its
  // rim is rasterised.
  EXPECT_GT(canvas.Ink(40, 20, 50, 30), 16);

  // The pen and brush are destroyed before the canvas, so the old objects must go back in first or
  // the DC would be left holding deleted ones.
  canvas.cdc.SelectObject(oldPen);
  canvas.cdc.SelectObject(oldBrush);
  EXPECT_TRUE(canvas.WritePng("polygon_dots.png"));
}
