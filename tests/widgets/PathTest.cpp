#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/GdiPlus.h"
#include "widgets/MyPath.h"
#include "widgets/PathPen.h"

namespace {

using Gdiplus::PointF;

std::vector<PointF> PointsOf(const CMyPath& path) {
  std::vector<PointF> points(static_cast<size_t>(path.GetPointCount()));
  if (!points.empty()) path.GetPathPoints(points.data(), path.GetPointCount());
  return points;
}

void AddUnitPolygon(CMyPath& path, std::initializer_list<PointF> points) {
  const std::vector<PointF> list(points);
  path.AddPolygon(list.data(), static_cast<int>(list.size()));
}

TEST(MyPathTest, PlacementTurnsTheShapeBeforeScalingAndTheGlyphAfter) {
  // Where the unit point (1, 0.5), the middle of the right edge, lands.
  struct Case {
    float width, height, shapeAngle, angle;
    PointF expected;
  } cases[] = {
      {20, 10, 0, 0, {60, 50}},
      {20, 10, 90, 0, {50, 55}},    // turned first: the half-height applies
      {20, 10, 0, 90, {50, 60}},    // turned after: the half-width swings down
      {20, 10, 180, 0, {40, 50}},
      {20, 10, 0, -90, {50, 40}},
      {20, 10, 90, 90, {45, 50}},
  };
  for (const Case& c : cases) {
    CMyPath path;
    path.AddLine(1.0f, 0.5f, 0.0f, 0.0f);
    path.SetPlacement(MyPointF(50.0f, 50.0f), MySizeF(c.width, c.height));
    path.shapeAngle = c.shapeAngle;
    path.angle = c.angle;
    path.ApplyTransform();
    const std::vector<PointF> points = PointsOf(path);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].X, c.expected.X, 1e-4) << c.shapeAngle << "/" << c.angle;
    EXPECT_NEAR(points[0].Y, c.expected.Y, 1e-4) << c.shapeAngle << "/" << c.angle;
  }
}

TEST(MyPathTest, UnitSquarePlacedAndTransformedTwice) {
  CMyPath path;
  AddUnitPolygon(path, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  path.SetPlacement(MyPointF(50.0f, 50.0f), MySizeF(20, 10));
  path.ApplyTransform();
  std::vector<PointF> points = PointsOf(path);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].X, 40);
  EXPECT_EQ(points[0].Y, 45);
  EXPECT_EQ(points[2].X, 60);
  EXPECT_EQ(points[2].Y, 55);

  // The points themselves changed: a second call moves them again.
  path.ApplyTransform();
  points = PointsOf(path);
  EXPECT_EQ(points[0].X, (40 - 0.5f) * 20 + 50);
  EXPECT_EQ(points[0].Y, (45 - 0.5f) * 10 + 50);
}

TEST(MyPathTest, CircleUsesTheShorterSide) {
  CMyPath path;
  path.AddArc(3, 7, 10, 4);
  const MySizeF extent = path.GetPointExtent();
  EXPECT_NEAR(extent.width, 4, 1e-4);
  EXPECT_NEAR(extent.height, 4, 1e-4);
  const std::vector<PointF> points = PointsOf(path);
  ASSERT_FALSE(points.empty());
  EXPECT_NEAR(points[0].X, 7, 1e-4);  // starts at 0 degrees: the right-hand point
  EXPECT_NEAR(points[0].Y, 9, 1e-4);
  float left = 100;
  for (const PointF& p : points) left = std::min(left, p.X);
  EXPECT_NEAR(left, 3, 1e-4);
}

TEST(MyPathTest, RoundRectCornersFollowThePercent) {
  struct Case {
    float w, h;
    int percent;
    PointF firstPoint;  // where the top edge begins: r to the right of the corner
  } cases[] = {
      {20, 10, 50, {2.5f, 0}},
      {20, 10, 100, {5, 0}},
      {10, 10, 100, {5, 0}},
      {10, 30, 20, {1, 0}},
  };
  for (const Case& c : cases) {
    CMyPath path;
    path.AddRoundRect(0, 0, c.w, c.h, c.percent);
    const std::vector<PointF> points = PointsOf(path);
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points[0].X, c.firstPoint.X, 1e-4) << c.percent;
    EXPECT_NEAR(points[0].Y, c.firstPoint.Y, 1e-4);
    const MySizeF extent = path.GetPointExtent();
    EXPECT_NEAR(extent.width, c.w, 1e-4);
    EXPECT_NEAR(extent.height, c.h, 1e-4);
    // One open figure: the first point starts it and nothing starts again.
    std::vector<BYTE> types(points.size());
    path.GetPathTypes(types.data(), static_cast<int>(types.size()));
    for (size_t i = 1; i < types.size(); ++i) EXPECT_NE(types[i] & Gdiplus::PathPointTypePathTypeMask, 0);
    EXPECT_EQ(types.back() & Gdiplus::PathPointTypeCloseSubpath, 0);
  }
}

TEST(MyPathTest, RotationCentroidAndCopies) {
  CMyPath path;
  path.AddLine(20.0f, 10.0f, 30.0f, 10.0f);
  path.RotateAbout(90, MyPointF(10.0f, 10.0f));
  std::vector<PointF> points = PointsOf(path);
  EXPECT_NEAR(points[0].X, 10, 1e-4);
  EXPECT_NEAR(points[0].Y, 20, 1e-4);
  EXPECT_NEAR(points[1].Y, 30, 1e-4);
  EXPECT_NEAR(path.GetCentroid().x, 10, 1e-4);
  EXPECT_NEAR(path.GetCentroid().y, 25, 1e-4);

  path.origin = MyPointF(10.0f, 25.0f);
  path.angle = 180;
  path.ApplyAngle();  // about the origin, which is the middle of the line
  points = PointsOf(path);
  EXPECT_NEAR(points[0].Y, 30, 1e-4);
  EXPECT_NEAR(points[1].Y, 20, 1e-4);

  path.size = MySizeF(3, 4);
  path.AddShapeAngle(15);
  CMyPath copy;
  copy.AddLine(0.0f, 0.0f, 1.0f, 1.0f);
  copy = path;
  EXPECT_EQ(copy.GetPointCount(), 2);
  EXPECT_EQ(copy.origin.y, 25);
  EXPECT_EQ(copy.size.height, 4);
  EXPECT_EQ(copy.angle, 180);
  EXPECT_EQ(copy.shapeAngle, 15);
  copy = copy;
  EXPECT_EQ(copy.GetPointCount(), 2);
  copy.ResetAngles();
  EXPECT_EQ(copy.angle, 0);
  EXPECT_EQ(copy.shapeAngle, 0);

  const CMyPath empty;
  EXPECT_EQ(empty.GetCentroid().x, 0);
  EXPECT_EQ(empty.GetCentroid().y, 0);
  EXPECT_EQ(empty.GetPointExtent().width, 0);
}

TEST(PathPenTest, WalkTurnsAndSkips) {
  CMyPath path;
  CPathPen pen(&path);
  pen.SetHeading(45);
  pen.Turn(315);
  EXPECT_EQ(pen.heading, 0);
  pen.Turn(-90);
  EXPECT_EQ(pen.heading, 270);

  pen.SetHeading(0);
  pen.MoveTo(MyPointF(1.0f, 1.0f));
  pen.Forward(10);
  pen.Turn(90);
  pen.Forward(5);
  EXPECT_NEAR(pen.pos.x, 11, 1e-4);
  EXPECT_NEAR(pen.pos.y, 6, 1e-4);
  // A skip draws nothing: the following line starts a figure of its own.
  pen.Skip(5);
  pen.Turn(90);
  pen.Forward(10);
  pen.CloseFigure();
  const std::vector<PointF> points = PointsOf(path);
  ASSERT_EQ(points.size(), 5u);
  std::vector<BYTE> types(points.size());
  path.GetPathTypes(types.data(), 5);
  EXPECT_EQ(types[0], Gdiplus::PathPointTypeStart);
  EXPECT_EQ(types[3], Gdiplus::PathPointTypeStart);
  EXPECT_NEAR(points[3].Y, 11, 1e-4);
  EXPECT_NEAR(points[4].X, 1, 1e-4);
  EXPECT_NE(types[4] & Gdiplus::PathPointTypeCloseSubpath, 0);

  pen.Reset();
  EXPECT_EQ(path.GetPointCount(), 0);
  EXPECT_NEAR(pen.pos.x, 1, 1e-4);  // position and heading stay
  EXPECT_EQ(pen.heading, 180);
}

// A right-pointing unit triangle placed on a white picture: which pixels it covers shows both
// the placement and the order of the two turns.
TEST(MyPathTest, PlacedTrianglePixels) {
  struct Probe {
    int x, y;
    bool ink;
  };
  struct Case {
    float shapeAngle, angle;
    std::vector<Probe> probes;
  } cases[] = {
      // Turned rigidly: base along y = 30 from x 40 to 60, tip at (50, 70).
      {0, 90, {{50, 32, true}, {42, 32, true}, {50, 66, true}, {58, 32, true}, {38, 32, false},
               {45, 66, false}, {50, 74, false}, {50, 27, false}, {32, 41, false}}},
      // Turned in the unit square: base along y = 40 from x 30 to 70, tip at (50, 60).
      {90, 0, {{32, 41, true}, {66, 41, true}, {50, 58, true}, {50, 65, false}, {50, 37, false},
               {28, 41, false}}},
      // Unturned: base along x = 30 from y 40 to 60, tip at (70, 50).
      {0, 0, {{32, 42, true}, {66, 50, true}, {72, 50, false}, {32, 38, false}, {50, 42, false}}},
  };
  for (const Case& c : cases) {
    CMyPath path;
    AddUnitPolygon(path, {{0, 0}, {1, 0.5f}, {0, 1}});
    path.SetPlacement(MyPointF(50.0f, 50.0f), MySizeF(40, 20));
    path.shapeAngle = c.shapeAngle;
    path.angle = c.angle;
    path.ApplyTransform();

    Gdiplus::Bitmap picture(100, 100, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics g(&picture);
    g.Clear(Gdiplus::Color(Gdiplus::Color::White));
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    Gdiplus::SolidBrush black{Gdiplus::Color(Gdiplus::Color::Black)};
    ASSERT_EQ(g.FillPath(&black, &path), Gdiplus::Ok);
    g.Flush();
    for (const Probe& p : c.probes) {
      Gdiplus::Color color;
      picture.GetPixel(p.x, p.y, &color);
      EXPECT_EQ(color.GetValue() == Gdiplus::Color::Black, p.ink)
          << "turns " << c.shapeAngle << "/" << c.angle << " at " << p.x << "," << p.y;
    }
  }
}

}  // namespace
