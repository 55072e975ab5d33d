// The 2-D drawing classes against pictures of known geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gdi/GdiPlus.h"
#include "GdiTestSupport.h"

using namespace Gdiplus;

namespace {

constexpr double kPi = std::numbers::pi;

// The margins accept blended or rounded red, while white fails because its green and blue are 255.
bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60; }

// ---- pies: angles in degrees clockwise from the x axis, measured to the point on the ellipse ----

struct PieCase {
  const char* name;
  REAL width, height, start, sweep;
  std::vector<double> inside, outside;  // directions probed at 70 % of the ellipse's radius
};

class PieTest : public ::testing::TestWithParam<PieCase> {};

TEST_P(PieTest, FillsExactlyTheSweptDirections) {
  const PieCase& c = GetParam();
  // Large enough for the widest ellipse in the table, 200 by 100, with a margin of white around
  // it.
  SurfaceCanvas canvas(220, 120);
  Graphics g(canvas.dc);
  SolidBrush red(Color(255, 255, 0, 0));
  ASSERT_EQ(Ok, g.FillPie(&red, 0.0f, 0.0f, c.width, c.height, c.start, c.sweep));
  const double a = c.width / 2, b = c.height / 2;
  auto probe = [&](double degrees) {
    const double t = degrees * kPi / 180;
    // This is the distance from the centre to the ellipse's edge in direction t, cut to 70 % so
    // the probe stays clear of the rim. For the 200 by 100 ellipse at 40 degrees the edge is 66.8
    // away, the probe 46.8, and the pixel is (136, 80).
    const double r = a * b / std::hypot(b * std::cos(t), a * std::sin(t)) * 0.7;
    return canvas.At(static_cast<int>(std::lround(a + r * std::cos(t))), static_cast<int>(std::lround(b + r * std::sin(t))));
  };
  for (double d : c.inside) EXPECT_TRUE(IsRed(probe(d))) << "direction " << d;
  // Outside probes must be exactly white, so even a faint blend of the pie's colour there fails.
  for (double d : c.outside) EXPECT_EQ(kWhite, probe(d)) << "direction " << d;
}

INSTANTIATE_TEST_SUITE_P(
    Angles, PieTest,
    ::testing::Values(PieCase{"LowerRightQuarter", 100, 100, 0, 90, {10, 45, 80}, {-45, 135, 225}},
                      PieCase{"UpperRightQuarter", 100, 100, -90, 90, {-80, -45, -10}, {45, 135, 200}},
                      PieCase{"NegativeSweep", 100, 100, 0, -90, {-80, -45, -10}, {45, 135}},
                      PieCase{"AllButAGap", 100, 100, 30, 300, {45, 90, 180, 300}, {0, 10, -10}},
                      // On a wide ellipse the angle is the direction of the edge point, not the
                      // ellipse parameter: 40 degrees lies inside a 45-degree pie, 50 outside.
                      PieCase{"WideEllipse", 200, 100, 0, 45, {5, 40}, {50, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected counts follow from one cubic curve per piece of up to 90 degrees. The first piece
// takes four points and each further one three, as it shares its start: 4 + 3 = 7 for a half
// circle, 4 + 3 * 3 = 13 for an ellipse. A pie adds its centre to the arc's points.
TEST(GraphicsPathTest, ArcsAreStoredAsBezierControlPoints) {
  struct Case {
    const char* name;
    std::function<void(GraphicsPath&)> build;
    INT points;
  } cases[] = {
      {"quarter arc", [](GraphicsPath& p) { p.AddArc(0.0f, 0.0f, 100.0f, 100.0f, 0, 90); }, 4},
      {"half arc in two pieces", [](GraphicsPath& p) { p.AddArc(0.0f, 0.0f, 100.0f, 100.0f, 0, 180); }, 7},
      {"ellipse", [](GraphicsPath& p) { p.AddEllipse(0.0f, 0.0f, 100.0f, 50.0f); }, 13},
      {"pie: centre, then the arc", [](GraphicsPath& p) { p.AddPie(0.0f, 0.0f, 10.0f, 10.0f, 0, 90); }, 5},
      {"rectangle", [](GraphicsPath& p) { p.AddRectangle(RectF(0, 0, 5, 5)); }, 4},
      {"arc joined to a line", [](GraphicsPath& p) {
         p.AddLine(0.0f, 0.0f, 50.0f, 0.0f);
         // At 270 degrees this arc starts at the top of its circle, (60, 0), not at the line's end
         // (50, 0). Its start is therefore a point of its own, joined by a line: 2 + 4 = 6.
         p.AddArc(50.0f, 0.0f, 20.0f, 20.0f, 270, 90);
       }, 6},
  };
  for (const Case& c : cases) {
    GraphicsPath path;
    c.build(path);
    EXPECT_EQ(c.points, path.GetPointCount()) << c.name;
  }
  // A quarter circle's first control point lies on the tangent at 0.5523 of the radius.
  GraphicsPath arc;
  arc.AddArc(0.0f, 0.0f, 100.0f, 100.0f, 0, 90);
  PointF points[4];
  BYTE types[4];
  ASSERT_EQ(Ok, arc.GetPathPoints(points, 4));
  ASSERT_EQ(Ok, arc.GetPathTypes(types, 4));
  EXPECT_NEAR(100, points[0].X, 1e-3);
  EXPECT_NEAR(50, points[0].Y, 1e-3);
  EXPECT_NEAR(100, points[1].X, 1e-3);
  // The radius is 50, so the control point lies 50 * 0.5523 = 27.614 below the start; y grows
  // downwards and the arc runs clockwise.
  EXPECT_NEAR(50 + 27.614, points[1].Y, 1e-2);
  EXPECT_NEAR(50, points[3].X, 1e-3);
  EXPECT_NEAR(100, points[3].Y, 1e-3);
  EXPECT_EQ(PathPointTypeStart, types[0]);
  // Equality also shows that the arc is left open, since a close flag would be part of the last
  // point's type.
  EXPECT_EQ(PathPointTypeBezier, types[3]);
  // Too small a buffer is refused and remembered.
  EXPECT_EQ(InsufficientBuffer, arc.GetPathPoints(points, 2));
  EXPECT_EQ(InsufficientBuffer, arc.GetLastStatus());
  // Reading the status clears it, so the second read gives Ok. Code that needs the value twice has
  // to keep it.
  EXPECT_EQ(Ok, arc.GetLastStatus());
}

TEST(GraphicsPathTest, BoundsGrowByHalfThePenAndFillModeDecidesInsideness) {
  GraphicsPath path;
  path.AddRectangle(RectF(10, 20, 30, 40));
  Pen pen(Color(255, 0, 0, 0), 4);
  RectF bounds;
  // Half of the 4 wide pen lies outside each edge: 10 - 2 = 8 and 20 - 2 = 18 for the corner, 30 +
  // 4 = 34 and 40 + 4 = 44 for the size.
  ASSERT_EQ(Ok, path.GetBounds(&bounds, nullptr, &pen));
  EXPECT_FLOAT_EQ(8, bounds.X);
  EXPECT_FLOAT_EQ(18, bounds.Y);
  EXPECT_FLOAT_EQ(34, bounds.Width);
  EXPECT_FLOAT_EQ(44, bounds.Height);
  // Two nested squares: the hole is empty with the alternate rule, full with winding.
  GraphicsPath nested;
  nested.AddRectangle(RectF(0, 0, 100, 100));
  nested.AddRectangle(RectF(25, 25, 50, 50));
  // No fill mode has been set yet, so this relies on alternate being the default. From (50, 50) a
  // ray outwards crosses both squares, and two crossings count as outside.
  EXPECT_FALSE(nested.IsVisible(50.0f, 50.0f));
  EXPECT_TRUE(nested.IsVisible(10.0f, 10.0f));
  nested.SetFillMode(FillModeWinding);
  EXPECT_TRUE(nested.IsVisible(50.0f, 50.0f));
}

// ---- matrices ----

TEST(MatrixTest, OrderDecidesWhichOperationComesFirst) {
  // A prepended operation acts on the point before those already in the matrix, an appended one
  // after them. With a translation by (10, 0) and a quarter turn, (1, 0) goes to (0, 1) and then
  // (10, 1) when the turn is prepended, but to (11, 0) and then (0, 11) when it is appended.
  struct Case {
    const char* name;
    std::function<void(Matrix&)> build;
    PointF in, out;
  } cases[] = {
      {"prepend: rotate, then translate", [](Matrix& m) { m.Translate(10, 0); m.Rotate(90); }, {1, 0}, {10, 1}},
      {"append: translate, then rotate", [](Matrix& m) { m.Translate(10, 0); m.Rotate(90, MatrixOrderAppend); }, {1, 0}, {0, 11}},
      {"scale appended after translate", [](Matrix& m) { m.Translate(1, 2); m.Scale(2, 3, MatrixOrderAppend); }, {1, 1}, {4, 9}},
      {"scale prepended", [](Matrix& m) { m.Translate(1, 2); m.Scale(2, 3); }, {1, 1}, {3, 5}},
      {"rotate about a centre", [](Matrix& m) { m.RotateAt(90, PointF(5, 5)); }, {10, 5}, {5, 10}},
      {"the recipe of a placed shape",
       [](Matrix& m) {
         // A unit square is centred on the origin, sized, turned and then put in place, so the
         // turn is about its own centre. The corner (1, 1) goes to (0.5, 0.5), (10, 5), (-10, -5)
         // and finally (90, 45).
         m.Translate(-0.5f, -0.5f, MatrixOrderAppend);
         m.Scale(20, 10, MatrixOrderAppend);
         m.Rotate(180, MatrixOrderAppend);
         m.Translate(100, 50, MatrixOrderAppend);
       },
       {1, 1}, {90, 45}},
  };
  for (const Case& c : cases) {
    Matrix m;
    c.build(m);
    PointF p = c.in;
    ASSERT_EQ(Ok, m.TransformPoints(&p));
    EXPECT_NEAR(c.out.X, p.X, 1e-4) << c.name;
    EXPECT_NEAR(c.out.Y, p.Y, 1e-4) << c.name;
    // Inverting undoes it.
    Matrix inverse;
    // A new matrix is the identity, so multiplying it by m makes a copy and leaves m itself as it
    // was.
    inverse.Multiply(&m);
    ASSERT_EQ(Ok, inverse.Invert()) << c.name;
    // p still holds the transformed point, so this has to bring back the case's input.
    inverse.TransformPoints(&p);
    EXPECT_NEAR(c.in.X, p.X, 1e-4) << c.name;
    EXPECT_NEAR(c.in.Y, p.Y, 1e-4) << c.name;
  }
  // All points fall onto the x axis, so the determinant is 1 * 0 - 0 * 0 = 0 and no inverse
  // exists. The call reports this and the matrix keeps it as its last status.
  Matrix flat(1, 0, 0, 0, 0, 0);
  EXPECT_EQ(InvalidParameter, flat.Invert());
  EXPECT_EQ(InvalidParameter, flat.GetLastStatus());
}

TEST(GraphicsTest, WorldTransformMovesShapesButNotTheDeviceOrigin) {
  SurfaceCanvas canvas(60, 60);
  SetViewportOrgEx(canvas.dc, 10, 10, nullptr);
  Graphics g(canvas.dc);
  SolidBrush red(Color(255, 255, 0, 0));
  g.TranslateTransform(20, 0);
  // Prepending makes the rotation act on the shape first, about the origin; appended, it would
  // also swing the translation round.
  g.RotateTransform(90, MatrixOrderPrepend);
  // (0..10, -10..0) turned a quarter clockwise is (0..10, 0..10), moved by 20 along x and then
  // by the DC's viewport origin.
  ASSERT_EQ(Ok, g.FillRectangle(&red, 0, -10, 10, 10));
  // The square ends up at 30..40 by 10..20 on the device. The two white probes lie just left of it
  // and just above it, where it would reach if the viewport origin were left out.
  EXPECT_TRUE(IsRed(canvas.At(35, 15)));
  EXPECT_EQ(kWhite, canvas.At(25, 15));
  EXPECT_EQ(kWhite, canvas.At(35, 5));
  // Aliased fills cover exactly the pixels whose centres are inside.
  g.ResetTransform();
  SolidBrush blue(Color(255, 0, 0, 255));
  // Resetting the world transform leaves the viewport origin in force, so 30..40 becomes 40..50
  // and the filled pixels are 40 to 49 in both directions.
  g.FillRectangle(&blue, 30, 30, 10, 10);
  EXPECT_EQ(kBlue, canvas.At(40, 40));
  EXPECT_EQ(kBlue, canvas.At(49, 49));
  EXPECT_EQ(kWhite, canvas.At(39, 45));
  EXPECT_EQ(kWhite, canvas.At(50, 45));
}

// ---- gradients ----

struct GradientCase {
  const char* name;
  REAL angle;
  WrapMode wrap;
  POINT red, blue;                  // probes where either colour dominates
  std::vector<std::pair<POINT, POINT>> same;  // probes that must match
};

class GradientTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientTest, RunsAlongTheAngleAndWraps) {
  const GradientCase& c = GetParam();
  SurfaceCanvas canvas(200, 100);
  Graphics g(canvas.dc);
  // The brush spans 100 pixels while the canvas is 200 wide, so the right half shows what the wrap
  // mode does beyond the brush's rectangle.
  LinearGradientBrush brush(RectF(0, 0, 100, 100), Color(255, 255, 0, 0), Color(255, 0, 0, 255), c.angle);
  ASSERT_EQ(Ok, brush.SetWrapMode(c.wrap));
  ASSERT_EQ(Ok, g.FillRectangle(&brush, 0, 0, 200, 100));
  const COLORREF red = canvas.At(c.red.x, c.red.y), blue = canvas.At(c.blue.x, c.blue.y);
  // The probes sit within two pixels of an end of the ramp, where about 1.5 % of the other colour
  // is mixed in, some 4 levels of 255. The limit of 35 leaves room for rounding and for how pixels
  // are sampled.
  EXPECT_GT(GetRValue(red), 220) << "red end";
  EXPECT_LT(GetBValue(red), 35) << "red end";
  EXPECT_GT(GetBValue(blue), 220) << "blue end";
  EXPECT_LT(GetRValue(blue), 35) << "blue end";
  for (const auto& [a, b] : c.same) {
    const COLORREF ca = canvas.At(a.x, a.y), cb = canvas.At(b.x, b.y);
    // Along a 100 pixel ramp one pixel is about 2.5 levels, so 6 allows a shift of roughly two
    // pixels. In the mirrored case x pairs with 199 - x: 5 with 194 and 40 with 159.
    EXPECT_NEAR(GetRValue(ca), GetRValue(cb), 6) << a.x << "," << a.y << " against " << b.x << "," << b.y;
    EXPECT_NEAR(GetBValue(ca), GetBValue(cb), 6) << a.x << "," << a.y << " against " << b.x << "," << b.y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Angles, GradientTest,
    ::testing::Values(
        GradientCase{"Horizontal", 0, WrapModeTile, {1, 50}, {98, 50}, {{{50, 0}, {50, 99}}}},
        GradientCase{"Vertical", 90, WrapModeTile, {50, 1}, {50, 98}, {{{0, 50}, {99, 50}}}},
        // Bands run across the direction: the other diagonal is one colour.
        GradientCase{"Diagonal", 45, WrapModeTile, {1, 1}, {98, 98}, {{{0, 99}, {99, 0}}, {{20, 80}, {80, 20}}}},
        GradientCase{"Reversed", 180, WrapModeTile, {98, 50}, {1, 50}, {}},
        GradientCase{"TileRepeats", 0, WrapModeTile, {101, 50}, {198, 50}, {{{5, 50}, {105, 50}}, {{60, 10}, {160, 90}}}},
        GradientCase{"FlipMirrors", 0, WrapModeTileFlipX, {198, 50}, {101, 50}, {{{5, 50}, {194, 50}}, {{40, 50}, {159, 50}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GradientBrushTest, ClampIsRefusedAndFadesMixStraightColours) {
  LinearGradientBrush brush(PointF(0, 0), PointF(100, 0), Color(255, 255, 0, 0), Color(0, 255, 255, 255));
  // A refused mode must not change the brush, which the next check confirms by finding the tile
  // mode still set.
  EXPECT_EQ(InvalidParameter, brush.SetWrapMode(WrapModeClamp));
  EXPECT_EQ(WrapModeTile, brush.GetWrapMode());
  EXPECT_EQ(InvalidParameter, brush.GetLastStatus());
  // Red fading to transparent white: halfway is half-transparent pink over white, as straight
  // colours mix (premultiplied mixing would give pure red at half strength).
  SurfaceCanvas canvas(100, 10);
  Graphics g(canvas.dc);
  g.FillRectangle(&brush, 0, 0, 100, 10);
  const COLORREF mid = canvas.At(50, 5);
  EXPECT_NEAR(255, GetRValue(mid), 3);
  // Halfway the brush has green 127.5 at half alpha, which over white gives 127.5 / 2 + 255 / 2 =
  // 191. Premultiplied mixing would give about 127, well outside the tolerance.
  EXPECT_NEAR(191, GetGValue(mid), 8);
  RectF rect;
  // A horizontal line alone has no height, so the brush's rectangle takes the line's length of 100
  // as its height, centred on the line: from y -50 to 50.
  brush.GetRectangle(&rect);
  EXPECT_FLOAT_EQ(-50, rect.Y);
  EXPECT_FLOAT_EQ(100, rect.Height);
}

// ---- pens ----

struct DashCase {
  const char* name;
  DashStyle style;
  std::vector<int> pattern;  // on, off, ... in pen widths
};

class DashTest : public ::testing::TestWithParam<DashCase> {};

TEST_P(DashTest, DashesCountInPenWidths) {
  const DashCase& c = GetParam();
  constexpr int kWidth = 3;
  SurfaceCanvas canvas(100, 20);
  Graphics g(canvas.dc);
  Pen pen(Color(255, 0, 0, 0), kWidth);
  ASSERT_EQ(Ok, pen.SetDashStyle(c.style));
  ASSERT_EQ(Ok, g.DrawLine(&pen, 0, 10, 100, 10));
  // Boundaries of the runs within one period, in pixels.
  std::vector<int> edges{0};
  // Adds up the run lengths so that each run i lies between edges[i] and edges[i + 1]. "Dash" at
  // width 3 gives 0, 9, 12: ink for nine pixels, a gap of three, and a period of 12.
  for (int length : c.pattern) edges.push_back(edges.back() + length * kWidth);
  const int period = edges.back();
  int checked = 0;
  // Stops short of the line's end at 100, so the end does not disturb the pattern.
  for (int x = 0; x < 96; ++x) {
    const int at = x % period;
    // Pixels touching a boundary may go either way.
    bool nearEdge = false;
    // Skips the pixel on either side of each boundary. With edges 0, 9, 12 that drops 0, 8, 9 and
    // 11 and leaves 1 to 7 in the dash and 10 in the gap.
    for (int edge : edges) nearEdge = nearEdge || at == edge || at + 1 == edge;
    if (nearEdge) continue;
    // Finds the run that holds this pixel; even runs are ink and odd ones gaps. The search cannot
    // pass the end, because at is below the period, which is the last edge. For "Dash" and at = 10
    // it stops at run 1, a gap.
    size_t run = 0;
    while (at >= edges[run + 1]) ++run;
    EXPECT_EQ(run % 2 == 0, canvas.At(x, 10) == kBlack) << "x " << x;
    ++checked;
  }
  // Guards against a skip rule that leaves nothing to compare. "Dot" keeps the fewest pixels, two
  // out of six, which is 32 over the 96 examined.
  EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(Styles, DashTest,
                         ::testing::Values(DashCase{"Dash", DashStyleDash, {3, 1}},
                                           DashCase{"Dot", DashStyleDot, {1, 1}},
                                           DashCase{"DashDot", DashStyleDashDot, {3, 1, 1, 1}},
                                           DashCase{"DashDotDot", DashStyleDashDotDot, {3, 1, 1, 1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PenTest, InsetKeepsInsideAndArrowAnchorsPointPastTheLine) {
  SurfaceCanvas canvas(120, 60);
  Graphics g(canvas.dc);
  // With the half offset, whole coordinates fall on the borders between pixels, so edges at whole
  // numbers cover pixels fully and exact black and white can be expected.
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  Pen wide(Color(255, 0, 0, 0), 6);
  ASSERT_EQ(Ok, wide.SetAlignment(PenAlignmentInset));
  // The whole pen width lies inside the rectangle: on the left edge it covers x from 10 to 16,
  // which is pixels 10 to 15. A centred pen would cover 7 to 13.
  g.DrawRectangle(&wide, 10, 10, 40, 40);
  EXPECT_EQ(kBlack, canvas.At(11, 30));   // inside the left edge
  EXPECT_EQ(kBlack, canvas.At(15, 30));
  EXPECT_EQ(kWhite, canvas.At(8, 30));    // a centred pen would reach here
  EXPECT_EQ(kWhite, canvas.At(17, 30));
  // A horizontal line of width 3 ending in an arrow: the head is wider than the line.
  Pen arrow(Color(255, 0, 0, 0), 3);
  ASSERT_EQ(Ok, arrow.SetStartCap(LineCapNoAnchor));
  ASSERT_EQ(Ok, arrow.SetEndCap(LineCapArrowAnchor));
  // The shaft is 3 wide and covers y from 28.5 to 31.5, so ink in row 33 near the end can come
  // only from the head. The tip must not pass the line's end at x 110.
  g.DrawLine(&arrow, 60, 30, 110, 30);
  EXPECT_EQ(kBlack, canvas.At(102, 33));   // inside the head, below the line
  EXPECT_EQ(kWhite, canvas.At(70, 34));    // beside the line's shaft
  EXPECT_EQ(kWhite, canvas.At(113, 30));   // past the point
  // The setter refuses a value it does not accept as a cap, so the error shows here and not at the
  // next drawing call.
  EXPECT_EQ(InvalidParameter, arrow.SetEndCap(static_cast<LineCap>(0x7F)));
  // Dots six wide with six-wide gaps: round dash caps reach half a width into each gap, so the
  // middle of a gap on the line's axis is covered; flat ones leave it empty.
  for (DashCap cap : {DashCapFlat, DashCapRound}) {
    SurfaceCanvas dots(60, 20);
    Graphics d(dots.dc);
    d.SetPixelOffsetMode(PixelOffsetModeHalf);
    Pen dotted(Color(255, 0, 0, 0), 6);
    dotted.SetDashStyle(DashStyleDot);
    ASSERT_EQ(Ok, dotted.SetDashCap(cap));
    d.DrawLine(&dotted, 0, 10, 60, 10);
    // Dots cover 0..6 and 12..18, so pixel 9 is in the middle of the first gap. Its centre at 9.5
    // is 2.5 from the dot starting at 12, within the cap radius of 3.
    EXPECT_EQ(cap == DashCapRound ? kBlack : kWhite, dots.At(9, 10)) << "cap " << cap;
    EXPECT_EQ(kBlack, dots.At(3, 10));
  }
}

// ---- clips and containers ----

TEST(ClipTest, PathsRegionsAndContainers) {
  // Each case sets up a clip; the whole canvas is then filled red, and the probes show where the
  // clip let the colour through. A case that changes the transform resets it, so the fill still
  // covers the whole canvas.
  struct Case {
    const char* name;
    std::function<void(Graphics&)> clip;
    std::vector<POINT> red, white;
  } cases[] = {
      {"circle path replaces",
       [](Graphics& g) {
         GraphicsPath circle;
         circle.AddEllipse(20.0f, 20.0f, 60.0f, 60.0f);
         g.SetClip(&circle, CombineModeReplace);
       },
       {{50, 50}, {25, 50}, {50, 75}},
       {{23, 23}, {77, 77}, {10, 50}}},
      {"rectangles intersect",
       [](Graphics& g) {
         g.SetClip(RectF(0, 0, 60, 100));
         // The first call replaces the clip and this one cuts it: 0..60 and 40..100 leave 40..60.
         g.SetClip(RectF(40, 0, 60, 100), CombineModeIntersect);
       },
       {{45, 10}, {55, 90}},
       {{35, 10}, {65, 10}}},
      {"a hole excluded",
       [](Graphics& g) {
         g.SetClip(RectF(10, 10, 80, 80));
         g.SetClip(RectF(40, 40, 20, 20), CombineModeExclude);
       },
       {{20, 20}, {80, 80}, {35, 50}},
       {{50, 50}, {5, 5}}},
      {"union of two",
       [](Graphics& g) {
         g.SetClip(RectF(0, 0, 20, 20));
         g.SetClip(RectF(80, 80, 20, 20), CombineModeUnion);
       },
       {{10, 10}, {90, 90}},
       {{50, 50}, {90, 10}}},
      {"a container's clip ends with it",
       [](Graphics& g) {
         g.SetClip(RectF(0, 0, 50, 100));
         const GraphicsContainer c = g.BeginContainer();
         g.SetClip(RectF(25, 0, 100, 100), CombineModeReplace);  // still inside the outer clip
         // Ending the container brings back the clip from before it, 0..50. That makes (10, 50)
         // red although the inner clip began at 25.
         g.EndContainer(c);
       },
       {{10, 50}, {40, 50}},
       {{60, 50}}},
      {"replace inside a container stays inside the outer clip",
       [](Graphics& g) {
         g.SetClip(RectF(0, 0, 50, 100));
         // The container stays open, so the fill runs inside it. Replacing there still cuts to the
         // outer clip: 25..125 within 0..50 leaves 25..50.
         g.BeginContainer();
         g.SetClip(RectF(25, 0, 100, 100), CombineModeReplace);
       },
       {{30, 50}, {45, 50}},
       {{10, 50}, {60, 50}}},
      {"clip set in world units follows the transform",
       [](Graphics& g) {
         g.TranslateTransform(50, 0);
         g.SetClip(RectF(0, 0, 10, 10));
         // The clip was fixed at 50..60 on the device when it was set, so resetting the transform
         // afterwards must not move it back to 0..10.
         g.ResetTransform();
       },
       {{55, 5}},
       {{5, 5}, {65, 5}}},
      // A rectangle cut into the clip is kept apart from regions: it must still follow the
      // transform, cut a combined clip and empty the clip when it is empty itself.
      {"an intersected rectangle follows the transform",
       [](Graphics& g) {
         g.TranslateTransform(50, 10);
         // Scaling acts on the shape before the translation, so 0..10 becomes 50..70 across and
         // 10..30 down. The red probe (68, 28) would be missed without the scaling.
         g.ScaleTransform(2, 2);
         g.SetClip(RectF(0, 0, 10, 10), CombineModeIntersect);
         g.ResetTransform();
       },
       {{55, 15}, {68, 28}},
       {{45, 15}, {72, 15}, {55, 5}, {55, 32}}},
      {"a rectangle cuts a union",
       [](Graphics& g) {
         g.SetClip(RectF(0, 0, 20, 20));
         g.SetClip(RectF(80, 80, 20, 20), CombineModeUnion);
         // Cuts both squares of the union, leaving 10..20 and 80..90 in each direction. The empty
         // middle at (50, 50) must stay empty, so the union may not be treated as its bounding
         // box.
         g.SetClip(RectF(10, 10, 80, 80), CombineModeIntersect);
       },
       {{15, 15}, {85, 85}},
       {{5, 5}, {95, 95}, {50, 50}}},
      {"an empty rectangle leaves nothing",
       [](Graphics& g) { g.SetClip(RectF(30, 30, 0, 10), CombineModeIntersect); },
       {},
       {{30, 35}, {50, 50}}},
      {"nested containers cut to both rectangles",
       [](Graphics& g) {
         g.BeginContainer();
         g.SetClip(RectF(0, 0, 60, 100), CombineModeIntersect);
         g.BeginContainer();
         // The inner rectangle is cut by the outer container's: 40..60 across and 20..80 down. The
         // four white probes lie one on each side of that area.
         g.SetClip(RectF(40, 20, 60, 60), CombineModeIntersect);
       },
       {{45, 50}, {55, 25}},
       {{35, 50}, {65, 50}, {45, 10}, {45, 90}}},
  };
  for (const Case& c : cases) {
    SurfaceCanvas canvas(100, 100);
    Graphics g(canvas.dc);
    c.clip(g);
    SolidBrush red(Color(255, 255, 0, 0));
    ASSERT_EQ(Ok, g.FillRectangle(&red, 0, 0, 100, 100)) << c.name;
    for (POINT p : c.red) EXPECT_TRUE(IsRed(canvas.At(p.x, p.y))) << c.name << " at " << p.x << "," << p.y;
    for (POINT p : c.white) EXPECT_EQ(kWhite, canvas.At(p.x, p.y)) << c.name << " at " << p.x << "," << p.y;
  }
}

TEST(RegionTest, PointsAndBoundsFollowTheCombination) {
  Region region(RectF(0, 0, 100, 100));
  // Leaves 50..100. The circle added next reaches from 40 to 60, so (45, 50) is visible through
  // the circle alone, (45, 10) lies in the removed half, and the bounds run from 40 to 100.
  region.Exclude(RectF(0, 0, 50, 100));
  GraphicsPath circle;
  circle.AddEllipse(40.0f, 40.0f, 20.0f, 20.0f);
  region.Union(&circle);
  EXPECT_TRUE(region.IsVisible(45.0f, 50.0f));
  EXPECT_FALSE(region.IsVisible(45.0f, 10.0f));
  EXPECT_TRUE(region.IsVisible(75.0f, 10.0f));
  RectF bounds;
  ASSERT_EQ(Ok, region.GetBounds(&bounds, nullptr));
  EXPECT_NEAR(40, bounds.X, 1);
  EXPECT_NEAR(60, bounds.Width, 1);
  EXPECT_NEAR(100, bounds.Height, 1);
  // A region made without a shape covers everything. Cutting it to a unit square makes it finite,
  // and excluding that same square leaves it empty.
  Region infinite;
  EXPECT_TRUE(infinite.IsInfinite(nullptr));
  infinite.Intersect(RectF(0, 0, 1, 1));
  EXPECT_FALSE(infinite.IsInfinite(nullptr));
  infinite.Exclude(RectF(0, 0, 1, 1));
  EXPECT_TRUE(infinite.IsEmpty(nullptr));
}

// ---- text ----

// The bounding box of the non-white pixels.
RECT InkBox(const SurfaceCanvas& canvas, int width, int height) {
  // Starts turned inside out so the first ink pixel sets all four sides. With no ink left stays
  // above right, which callers can test for. Right and bottom are one past the last ink pixel.
  RECT box{width, height, -1, -1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (canvas.At(x, y) != kWhite) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

TEST(StringTest, AlignmentPlacesTheTextInItsRectangle) {
  struct Case {
    // A centre of -1 marks a direction in which the text is aligned to the far edge; it is then
    // checked by the edge of its ink instead.
    StringAlignment horizontal, vertical;
    double centreX, centreY;  // where the ink's centre should be, within 3 pixels
  } cases[] = {
      {StringAlignmentCenter, StringAlignmentCenter, 100, 40},
      {StringAlignmentFar, StringAlignmentCenter, -1, 40},
      {StringAlignmentCenter, StringAlignmentFar, 100, -1},
  };
  FontFamily family(u"ＭＳ ゴシック");
  ASSERT_TRUE(family.IsAvailable());
  Font font(&family, 20, FontStyleRegular, UnitPixel);
  const WCHAR* text = u"漢字ab";
  for (const Case& c : cases) {
    SurfaceCanvas canvas(200, 80);
    Graphics g(canvas.dc);
    StringFormat format(StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
    format.SetAlignment(c.horizontal);
    format.SetLineAlignment(c.vertical);
    SolidBrush black(Color(255, 0, 0, 0));
    ASSERT_EQ(Ok, g.DrawString(text, -1, &font, RectF(0, 0, 200, 80), &format, &black));
    const RECT ink = InkBox(canvas, 200, 80);
    // Without ink the box is inside out, so the test stops before comparing meaningless centres.
    ASSERT_LT(ink.left, ink.right);
    if (c.centreX >= 0) { EXPECT_NEAR(c.centreX, (ink.left + ink.right) / 2.0, 3); }
    if (c.centreY >= 0) { EXPECT_NEAR(c.centreY, (ink.top + ink.bottom) / 2.0, 3); }
    // Far alignment keeps a padding of a sixth of an em from the edge: 200 - 20 / 6 puts the ink's
    // end near 196.7.
    if (c.horizontal == StringAlignmentFar) { EXPECT_NEAR(200 - 20 / 6.0, ink.right, 3); }
    if (c.vertical == StringAlignmentFar) { EXPECT_GT(ink.bottom, 70); }
  }
}

TEST(StringTest, MeasuringPadsBySixthsOfAnEmAndMissingFamiliesDrawNothing) {
  SurfaceCanvas canvas(200, 60);
  Graphics g(canvas.dc);
  Font font(u"ＭＳ ゴシック", 15, FontStyleRegular, UnitPoint);  // 20 pixels
  // At 96 pixels per inch and 72 points per inch, 15 * 96 / 72 = 20.
  EXPECT_DOUBLE_EQ(20, font.EmPixels());
  RectF padded, bare;
  ASSERT_EQ(Ok, g.MeasureString(u"漢字", -1, &font, PointF(0, 0), &padded));
  ASSERT_EQ(Ok, g.MeasureString(u"漢字", -1, &font, PointF(0, 0), StringFormat::GenericTypographic(), &bare));
  EXPECT_NEAR(40, bare.Width, 1);  // two full-width characters of a fixed-pitch face
  // The default format adds a sixth of the em on both sides, 2 * 20 / 6 = 6.67, and the
  // typographic format adds none.
  EXPECT_NEAR(bare.Width + 40 / 6.0, padded.Width, 0.01);
  EXPECT_NEAR(font.GetHeight(96), padded.Height, 0.01);
  // A narrow rectangle wraps the text onto two lines and counts them.
  RectF box;
  INT fitted = 0, lines = 0;
  // Fifty pixels hold two characters of 20 but not three, with or without the padding, so four
  // characters need two lines. The height of 0 sets no limit, which is why all four count as
  // fitted.
  ASSERT_EQ(Ok, g.MeasureString(u"漢字漢字", -1, &font, RectF(0, 0, 50, 0), nullptr, &box, &fitted, &lines));
  EXPECT_EQ(2, lines);
  EXPECT_EQ(4, fitted);

  FontFamily missing(u"No Such Family");
  EXPECT_FALSE(missing.IsAvailable());
  EXPECT_EQ(FontFamilyNotFound, missing.GetLastStatus());
  // Building a font on a missing family goes through; the failure comes out when text is drawn
  // with it, and the graphics keeps it until its status is read.
  Font none(&missing, 12);
  SolidBrush black(Color(255, 0, 0, 0));
  EXPECT_EQ(FontFamilyNotFound, g.DrawString(u"x", 1, &none, PointF(0, 0), &black));
  EXPECT_EQ(FontFamilyNotFound, g.GetLastStatus());
  EXPECT_EQ(Ok, g.GetLastStatus());
  EXPECT_EQ(0, canvas.Ink(0, 0, 200, 60));
  // Drawing carries on after a failure.
  EXPECT_EQ(Ok, g.DrawString(u"x", 1, &font, PointF(0, 0), &black));
  EXPECT_GT(canvas.Ink(0, 0, 200, 60), 0);
}

// ---- bitmaps ----

TEST(BitmapTest, StraightAlphaSurvivesAndScaledImagesBlendOverTheTarget) {
  Bitmap picture(2, 2, PixelFormat32bppARGB);
  ASSERT_EQ(Ok, picture.GetLastStatus());
  Color black;
  ASSERT_EQ(Ok, picture.GetPixel(0, 0, &black));
  EXPECT_EQ(0u, black.GetValue());  // a new bitmap is transparent
  picture.SetPixel(0, 0, Color(255, 255, 0, 0));
  picture.SetPixel(1, 0, Color(0, 0, 0, 0));
  picture.SetPixel(0, 1, Color(128, 0, 0, 255));
  picture.SetPixel(1, 1, Color(255, 0, 128, 0));
  BitmapData data;
  ASSERT_EQ(Ok, picture.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data));
  // Stride is in bytes, so it is added to a byte pointer before the cast to whole pixels.
  const auto* row1 = reinterpret_cast<const std::uint32_t*>(static_cast<BYTE*>(data.Scan0) + data.Stride);
  // The colour comes back straight: alpha 0x80 with full blue 0xFF. Premultiplied storage would
  // show blue as 0x80.
  EXPECT_EQ(0x800000FFu, row1[0]);
  // The first lock is still held, so a second one is refused until UnlockBits is called.
  EXPECT_EQ(WrongState, picture.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data));
  ASSERT_EQ(Ok, picture.UnlockBits(&data));

  SurfaceCanvas canvas(40, 40);
  Graphics g(canvas.dc);
  g.SetInterpolationMode(InterpolationModeNearestNeighbor);
  // Each of the four pixels becomes a 20 by 20 block, so 10 and 30 are the middles of the blocks.
  ASSERT_EQ(Ok, g.DrawImage(&picture, Rect(0, 0, 40, 40), 0, 0, 2, 2, UnitPixel));
  EXPECT_EQ(kRed, canvas.At(10, 10));
  EXPECT_EQ(kWhite, canvas.At(30, 10));
  const COLORREF half = canvas.At(10, 30);  // half-transparent blue over white
  // Alpha 128 of blue over white leaves 255 - 128 = 127 of the red, while blue stays at 255
  // because both colours have it in full.
  EXPECT_NEAR(127, GetRValue(half), 2);
  EXPECT_EQ(255, GetBValue(half));
  EXPECT_EQ(RGB(0, 128, 0), canvas.At(30, 30));

  // Smooth scaling blends neighbours; the picture's own edges do not fade into the target.
  SurfaceCanvas smooth(40, 40);
  Graphics s(smooth.dc);
  s.SetInterpolationMode(InterpolationModeHighQualityBicubic);
  s.DrawImage(&picture, 0, 0, 40, 40);
  EXPECT_EQ(kRed, smooth.At(1, 1));
  // x 20 is midway between the red pixel's centre at 10 and the transparent one's at 30, so a
  // blend of red with the white behind is expected, not a hard step.
  const COLORREF between = smooth.At(20, 5);
  EXPECT_GT(GetRValue(between), GetGValue(between));
  EXPECT_GT(GetGValue(between), 60);
}

TEST(BitmapTest, GraphicsOnABitmapWritesPremultipliedAndReadsStraight) {
  Bitmap target(10, 10);
  {
    // The inner block ends the graphics before the bitmap's pixels are read.
    Graphics g(&target);
    SolidBrush glass(Color(100, 0, 200, 0));
    ASSERT_EQ(Ok, g.FillRectangle(&glass, 0, 0, 5, 10));
  }
  Color c;
  target.GetPixel(2, 2, &c);
  EXPECT_EQ(100, c.GetA());
  // Green 200 at alpha 100 is stored as 200 * 100 / 255, about 78, and comes back as 78 * 255 /
  // 100, about 199. The tolerance covers this rounding.
  EXPECT_NEAR(200, c.GetG(), 2);
  target.GetPixel(7, 2, &c);
  EXPECT_EQ(0, c.GetA());
  // Valid columns are 0 to 9, so 10 is the first one refused.
  EXPECT_EQ(InvalidParameter, target.GetPixel(10, 0, &c));
  HBITMAP copy = nullptr;
  ASSERT_EQ(Ok, target.GetHBITMAP(Color(255, 255, 255, 255), &copy));
  BITMAP info{};
  ASSERT_EQ(static_cast<int>(sizeof info), GetObject(copy, sizeof info, &info));
  EXPECT_EQ(10, info.bmWidth);
  // GetHBITMAP hands over a bitmap of its own, which the caller has to delete.
  DeleteObject(copy);
  // A bitmap over the caller's memory is reported as not implemented. The address of c only stands
  // in as a pointer here: 4 rows of 16 bytes would be far larger, so the constructor must not
  // touch it.
  EXPECT_EQ(NotImplemented, Bitmap(4, 4, 16, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(&c)).GetLastStatus());
  Bitmap missing(u"/nonexistent/picture.png");
  EXPECT_EQ(FileNotFound, missing.GetLastStatus());
  // A graphics can be made on a bitmap that failed to load; its drawing calls then report an
  // error.
  Graphics onNothing(&missing);
  SolidBrush black(Color(255, 0, 0, 0));
  EXPECT_EQ(InvalidParameter, onNothing.FillRectangle(&black, 0, 0, 1, 1));
}

TEST(HatchTest, CellsAlignToDevicePixels) {
  SurfaceCanvas canvas(32, 32);
  Graphics g(canvas.dc);
  HatchBrush cross(HatchStyleCross, Color(255, 0, 0, 0), Color(255, 255, 255, 255));
  // The translation moves the filled area but not the pattern. The lines stay on device column 8
  // and row 16, where a pattern moving along would have them at 11 and 19.
  g.TranslateTransform(3, 3);
  g.FillRectangle(&cross, 0, 0, 29, 29);
  EXPECT_EQ(kBlack, canvas.At(8, 13));
  EXPECT_EQ(kBlack, canvas.At(13, 16));
  EXPECT_EQ(kWhite, canvas.At(12, 12));
  // A style that is not drawn fails every time it is used, and the failure is the graphics'
  // last status until read; drawing goes on with other brushes.
  HatchBrush unknown(static_cast<HatchStyle>(40), Color(255, 0, 0, 0));
  EXPECT_EQ(NotImplemented, unknown.GetLastStatus());
  EXPECT_EQ(NotImplemented, g.FillRectangle(&unknown, 0, 0, 10, 10));
  // The pen takes on the brush's failure, so drawing with it reports the same status.
  Pen hatched(&unknown, 2);
  EXPECT_EQ(NotImplemented, g.DrawLine(&hatched, 0, 0, 10, 10));
  EXPECT_EQ(NotImplemented, g.GetLastStatus());
  EXPECT_EQ(Ok, g.GetLastStatus());
}

TEST(GraphicsTest, DrawsUprightIntoABottomUpDibSectionAndThroughComplexClips) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 20;
  info.bmiHeader.biHeight = 20;  // bottom-up rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(nullptr, dib);
  HGDIOBJ old = SelectObject(memory, dib);
  {
    Graphics g(memory);
    SolidBrush white(Color(255, 255, 255, 255)), red(Color(255, 255, 0, 0));
    g.FillRectangle(&white, 0, 0, 20, 20);
    // A clip with a hole goes through a mask, which must line up with the flipped rows too.
    g.SetClip(RectF(0, 0, 20, 20));
    // Takes rows 0 and 1 out of the clip, so the fill of rows 0 to 4 colours only rows 2 to 4. If
    // the mask were upside down, the hole would be at rows 18 and 19 and row 1 would turn red.
    g.SetClip(RectF(0, 0, 20, 2), CombineModeExclude);
    g.FillRectangle(&red, 0, 0, 20, 5);
  }
  EXPECT_EQ(kRed, GetPixel(memory, 5, 3));
  EXPECT_EQ(kWhite, GetPixel(memory, 5, 1));
  EXPECT_EQ(kWhite, GetPixel(memory, 5, 6));
  // The top rows of the picture are the last rows in memory.
  const auto* rows = static_cast<const std::uint32_t*>(bits);
  // Picture row 3 is memory row 20 - 1 - 3 = 16, so the pixel has index 16 * 20 + 5 = 325. The
  // mask drops the top byte. Red is 0xFF0000 in the DIB, while in a COLORREF it is the lowest
  // byte.
  EXPECT_EQ(0xFF0000u, rows[(20 - 1 - 3) * 20 + 5] & 0xFFFFFF);
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back in
  // first.
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
}

}  // namespace
