// The border-style builders: dash lengths and counts, mitred outlines, dots and double lines,
// exact from tables of cases, and the outlines on pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/widgets/WidgetCanvas.h"
#include "widgets/Polygon.h"

namespace {

vector V(double x, double y, double w = 1.0, int skip = 0) {
  vector v(x, y);
  v.w = w;
  v.skip = skip;
  return v;
}

polygon Line(vector a, vector b) {
  polygon p;
  p.Add(a);
  p.Add(b);
  return p;
}

void ExpectVertex(const vector& v, double x, double y, const std::string& what) {
  EXPECT_NEAR(v.x, x, 1e-9) << what;
  EXPECT_NEAR(v.y, y, 1e-9) << what;
}

bool AllFinite(const polygons& shapes) {
  for (const polygon& p : shapes)
    for (const vector& v : p)
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
  return true;
}

}  // namespace

TEST(BorderLengthTest, DashGapAndDotLengthsFollowTheWidth) {
  const struct {
    double w, dash, gap, dots;
  } cases[] = {{1, 6, 3, 2.5}, {1.9, 6, 3, 4.75}, {2, 6, 3, 5}, {4, 12, 6, 10}, {10, 30, 15, 25}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(polygon::DashLength(c.w), c.dash) << c.w;
    EXPECT_DOUBLE_EQ(polygon::GapLength(c.w), c.gap) << c.w;
    EXPECT_DOUBLE_EQ(polygon::DotSpacing(c.w), c.dots) << c.w;
  }
}

TEST(BorderDashTest, DashesSpreadEvenlyBetweenTheEndDashes) {
  // Segment length -> inner dashes for dash 6, gap 3: n = trunc((L - 6) / 9), n - 1 inner dashes.
  const struct {
    double length;
    int inner;
  } cases[] = {{5, 0}, {23, 0}, {24, 1}, {33, 2}, {100, 9}};
  for (const auto& c : cases) {
    polygons out;
    polygon::SegmentDashes(V(0, 0), V(c.length, 0), 6, 3, out);
    EXPECT_EQ(out.GetSize(), c.inner) << c.length;
  }
  polygons none;
  polygon::SegmentDashes(V(0, 0), V(100, 0), 0, 3, none);
  polygon::SegmentDashes(V(0, 0), V(100, 0), 6, 0, none);
  EXPECT_EQ(none.GetSize(), 0);

  // A two-point line: an end dash at each end and the inner dashes at k * 9.4.
  polygons line;
  Line(V(0, 10), V(100, 10)).DashedOutline(line, 6, 3);
  ASSERT_EQ(line.GetSize(), 11);
  ExpectVertex(line[0][0], 0, 9.5, "start dash");
  ExpectVertex(line[0][2], 6, 10.5, "start dash end");
  for (int k = 1; k <= 9; ++k) ExpectVertex(line[k][0], 9.4 * k, 9.5, "inner dash " + std::to_string(k));
  ExpectVertex(line[10][0], 100, 10.5, "end dash starts at the far end");
  ExpectVertex(line[10][2], 94, 9.5, "and points back");
}

TEST(BorderDashTest, ClosedRectangleHasEverySegmentAndCornerOnce) {
  polygon frame;
  frame.FromRect(RECT{0, 0, 100, 50});
  frame.SetAllWidths(4);
  polygons out;
  frame.DashedOutlineByWidths(out);
  // Dash 12, gap 6: the long sides get trunc(88 / 18) - 1 = 3 dashes, the short ones 1; four corners.
  ASSERT_EQ(out.GetSize(), 3 + 1 + 3 + 1 + 4);
  // The corner at right-top: one dash length (12) back along the top and down the right side,
  // mitred at half the extra width (1.5).
  const polygon corner = polygon::CornerPiece(frame[0], frame[1], frame[2]);
  ASSERT_EQ(corner.GetSize(), 6);
  const double expected[6][2] = {{88, -1.5}, {101.5, -1.5}, {101.5, 12}, {98.5, 12}, {98.5, 1.5}, {88, 1.5}};
  for (int i = 0; i < 6; ++i) ExpectVertex(corner[i], expected[i][0], expected[i][1], "corner " + std::to_string(i));
}

TEST(BorderDashTest, OneSideHasHalfCornersAtBothEnds) {
  polygon side;
  side.RectCornersFrom(RECT{10, 10, 110, 60}, 2);  // top edge, left-top to right-top
  side.SetAllWidths(4);
  polygons out;
  side.DashedOutlineByWidths(out);
  ASSERT_EQ(out.GetSize(), 1 + 3 + 1);
  // The first half-corner is after the mitre line at left-top: mitre, the reach along the top, inner mitre.
  ASSERT_EQ(out[0].GetSize(), 4);
  ExpectVertex(out[0][0], 8.5, 8.5, "outer mitre");
  ExpectVertex(out[0][1], 22, 8.5, "reach along the top");
  ExpectVertex(out[0][3], 11.5, 11.5, "inner mitre");
  ASSERT_EQ(out[4].GetSize(), 4);
  ExpectVertex(out[4][1], 111.5, 8.5, "outer mitre at right-top");
}

TEST(BorderSolidTest, OutlinesFromTheWidths) {
  // A two-point line: p0 + S1 h, p1 + S1 h, p1 + S2 h, p0 + S2 h, h from p0 at both ends.
  polygon out;
  Line(V(10, 10, 5), V(50, 10, 9)).OutlineByWidths(out);
  ASSERT_EQ(out.GetSize(), 4);
  const double line[4][2] = {{10, 8}, {50, 8}, {50, 12}, {10, 12}};
  for (int i = 0; i < 4; ++i) ExpectVertex(out[i], line[i][0], line[i][1], "line");

  // One side of a rectangle: the quadrilateral between the two mitre lines.
  polygon left;
  left.RectCornersFrom(RECT{10, 10, 50, 30}, 1);
  left.SetAllWidths(5);
  polygon quad;
  left.OutlineByWidths(quad);
  ASSERT_EQ(quad.GetSize(), 4);
  const double side[4][2] = {{8, 32}, {8, 8}, {12, 12}, {12, 28}};
  for (int i = 0; i < 4; ++i) ExpectVertex(quad[i], side[i][0], side[i][1], "side");

  // Three vertices in line: the mitres sit on the normals at the incoming half width.
  vector m, k;
  polygon::CornerMitres(V(0, 0, 5), V(10, 0, 5), V(20, 0), m, k);
  ExpectVertex(m, 10, -2, "in-line outer");
  ExpectVertex(k, 10, 2, "in-line inner");

  // A closed rectangle: a ring round all four corners, passing the first corner twice.
  polygon frame;
  frame.FromRect(RECT{10, 10, 50, 30});
  frame.SetAllWidths(5);
  polygon ring;
  frame.OutlineByWidths(ring);
  ASSERT_EQ(ring.GetSize(), 10);
  ExpectVertex(ring[0], 8, 8, "outer left-top");
  ExpectVertex(ring[1], 52, 8, "outer right-top");
  ExpectVertex(ring[4], 8, 8, "outer left-top again");
  ExpectVertex(ring[5], 12, 12, "inner left-top");
}

TEST(BorderDotTest, RowsOfDotCentres) {
  polygons out;
  polygon path;
  vector a = V(0, 0, 1), b = V(25, 0, 4), c = V(25, 8, 3);
  path.Add(a);
  path.Add(b);
  path.Add(c);
  path.DotPositions(out, 10);
  ASSERT_EQ(out.GetSize(), 2);
  ASSERT_EQ(out[0].GetSize(), 3);  // 25 / 10 -> two steps of 12.5, both ends included
  ExpectVertex(out[0][1], 12.5, 0, "middle dot");
  EXPECT_EQ(out[0].width, 4.0);  // the end vertex's width
  EXPECT_EQ(out[1].GetSize(), 0);  // shorter than the spacing: no dot, but the row is there
  EXPECT_EQ(out[1].width, 3.0);

  polygons byWidths;
  polygon side;
  side.RectCornersFrom(RECT{0, 0, 40, 20}, 3);  // right edge
  side.SetAllWidths(2);
  side.DotPositionsByWidths(byWidths);
  ASSERT_EQ(byWidths.GetSize(), 1);  // only the drawn segment
  EXPECT_EQ(byWidths[0].GetSize(), 5);  // 20 / 5 = 4 steps
  EXPECT_EQ(byWidths[0].width, 2.0);
}

TEST(BorderDoubleTest, TwoThinLinesBesideThePath) {
  polygons out;
  Line(V(10, 20, 3), V(90, 20, 3)).DoubleOutline(out);
  ASSERT_EQ(out.GetSize(), 2);
  // Lines a third of the width: one 2.5 pixels to the first side (up), one 0.5 to the second.
  for (const vector& v : out[0]) EXPECT_NEAR(v.y, 17.5, 1e-9);
  for (const vector& v : out[1]) EXPECT_NEAR(v.y, 20.5, 1e-9);
  ExpectVertex(out[0][0], 10, 17.5, "first line start");
  ExpectVertex(out[0][1], 90, 17.5, "first line end");
}

TEST(BorderFaultTest, ShortPathsAndDegenerateSegmentsBuildSafely) {
  // A first or last vertex flagged on a two-vertex path has no neighbour to mitre against.
  polygon flagged = Line(V(0, 0, 3, 1), V(10, 0, 3, 1));
  polygon out;
  EXPECT_NO_THROW(flagged.OutlineByWidths(out));
  EXPECT_EQ(out.GetSize(), 0);
  polygons shapes;
  EXPECT_NO_THROW(flagged.DoubleOutline(shapes));
  EXPECT_NO_THROW(flagged.DashedOutlineByWidths(shapes));
  EXPECT_NO_THROW(flagged.DotPositionsByWidths(shapes));

  // Equal consecutive vertices (an empty rectangle) and near-collinear corners give numbers.
  polygon empty;
  empty.FromRect(RECT{5, 5, 5, 5});
  empty.SetAllWidths(4);
  polygons all;
  empty.DashedOutlineByWidths(all);
  empty.DotPositions(all, 15);
  empty.DoubleOutline(all);
  polygon ring;
  empty.OutlineByWidths(ring);
  all.Add(ring);
  for (double t : {0.1, 0.3, 1.0 / 3, 0.7, 1e-9}) {
    polygon in;
    vector p = V(0, 0, 4), q = V(3 * t, 1 * t, 4), r = V(6 * t, 2 * t, 4);
    in.Add(p);
    in.Add(q);
    in.Add(r);
    in.DashedOutlineByWidths(all);
    polygon o;
    in.OutlineByWidths(o);
    all.Add(o);
  }
  EXPECT_TRUE(AllFinite(all));
}

TEST(BorderDrawTest, EveryStyleOnPixels) {
  WidgetCanvas canvas(240, 70);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush(RGB(0, 0, 0));
  CPen* oldPen = canvas.cdc.SelectObject(&pen);
  CBrush* oldBrush = canvas.cdc.SelectObject(&brush);

  // Solid frame of width 5 round (10, 10, 50, 50): a band two pixels beyond each edge, hollow inside.
  polygon solid;
  solid.FromRect(RECT{10, 10, 50, 50});
  solid.SetAllWidths(5);
  polygon ring;
  solid.OutlineByWidths(ring);
  ring.Draw(&canvas.cdc);
  for (int x : {9, 10, 11}) EXPECT_FALSE(canvas.IsWhite(x, 30)) << x;
  EXPECT_TRUE(canvas.IsWhite(30, 30));
  EXPECT_TRUE(canvas.IsWhite(5, 30));
  EXPECT_FALSE(canvas.IsWhite(30, 8));
  EXPECT_TRUE(canvas.IsWhite(30, 6));

  // Dashed, width 4, along y = 30 from 70 to 170: dashes of 12 and gaps between them.
  polygons dashes;
  Line(V(70, 30, 4), V(170, 30, 4)).DashedOutlineByWidths(dashes);
  dashes.Fill(&canvas.cdc);
  EXPECT_FALSE(canvas.IsWhite(75, 30));    // in the first dash (70 .. 82)
  EXPECT_TRUE(canvas.IsWhite(85, 30));     // in the gap after it
  EXPECT_FALSE(canvas.IsWhite(165, 30));   // in the last dash (158 .. 170)

  // Dotted, width 4, down x = 190 from 10 to 50: circles every 10 pixels.
  polygons dots;
  Line(V(190, 10, 4), V(190, 50, 4)).DotPositionsByWidths(dots);
  dots.DrawVertices(&canvas.cdc);
  EXPECT_FALSE(canvas.IsWhite(190, 20));
  EXPECT_TRUE(canvas.IsWhite(190, 25));

  // Double, width 9, across y = 40: two lines of 3, the path's middle left white.
  polygons doubled;
  Line(V(200, 40, 9), V(235, 40, 9)).DoubleOutline(doubled);
  doubled.FillThinPen(&canvas.cdc);
  EXPECT_TRUE(canvas.IsWhite(215, 40));
  EXPECT_FALSE(canvas.IsWhite(215, 37));
  EXPECT_FALSE(canvas.IsWhite(215, 42));
  // The thin copy of the pen was deselected again.
  EXPECT_EQ(::GetCurrentObject(canvas.dc, OBJ_PEN), pen.m_hObject);
  canvas.cdc.SelectObject(oldPen);
  canvas.cdc.SelectObject(oldBrush);
  EXPECT_TRUE(canvas.WritePng("border_styles.png"));
}
