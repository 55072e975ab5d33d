/*
 * Checks the floating-point geometry helpers against values worked out by hand: the direction of a
 * point taken as a vector, the wrapping of angles, the edges and centres of rectangles, the change
 * from centimetres to twips, and the refilling of a point array. The tests share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "widgets/MyPointF.h"
#include "widgets/MyPointFA.h"
#include "widgets/MyRectF.h"
#include "widgets/MySizeF.h"

namespace {

TEST(MyPointFTest, DirectionsOfTheAxesAndDiagonals) {
  // On a y-down screen (0, 1) points down, which is 90 from the x axis and 180 from the top. The
  // second angle is the first plus 90, less a full turn where needed: 270 becomes 0. The zero
  // vector answers like (1, 0).
  struct Case {
    float x, y;
    float degrees;   // from the x axis, clockwise on screen
    float fromTop;   // clockwise from straight up
  } cases[] = {
      {1, 0, 0, 90},     {0, 1, 90, 180},     {-1, 0, 180, 270},   {0, -1, 270, 0},
      {1, 1, 45, 135},   {-1, 1, 135, 225},   {-1, -1, 225, 315},  {1, -1, 315, 45},
      {5, 0, 0, 90},     {0, 0, 0, 90},
  };
  for (const Case& c : cases) {
    const MyPointF p(c.x, c.y);
    EXPECT_NEAR(p.DirectionDegrees(), c.degrees, 1e-3) << c.x << "," << c.y;
    EXPECT_NEAR(p.DirectionFromTop(), c.fromTop, 1e-3) << c.x << "," << c.y;
  }
}

TEST(MyPointFTest, WrapDegreesRoundsToWholeTurns) {
  // Results are not confined to 0 up to 360: 0 comes out as 360, and 359.7 counts as a full turn
  // and gives -0.3, while 359.4 stays.
  struct Case {
    float in, out;
  } cases[] = {
      {0, 360},   {360, 0},     {720, 0},    {-90, 270},  {450, 90},  {359.7f, -0.3f},
      {359.4f, 359.4f}, {-0.4f, 359.6f}, {45, 45}, {-360, 0},  {1079, 359},
  };
  for (const Case& c : cases) {
    float a = c.in;
    WrapDegrees(a);
    EXPECT_NEAR(a, c.out, 1e-3) << c.in;
  }
}

TEST(MyPointFTest, NormalizeLeavesTheZeroVector) {
  MyPointF zero;
  zero.Normalize();
  EXPECT_EQ(zero.x, 0);
  EXPECT_EQ(zero.y, 0);
  MyPointF p(3, -4);
  p.Normalize();
  EXPECT_FLOAT_EQ(p.x, 0.6f);
  EXPECT_FLOAT_EQ(p.y, -0.8f);
}

TEST(MyRectFTest, EdgesCentresAndContainment) {
  const MyRectF r(10, 20, 30, 60);
  EXPECT_EQ(r.Width, 20);
  EXPECT_EQ(r.Height, 40);
  EXPECT_EQ(r.Center().x, 20);
  EXPECT_EQ(r.Center().y, 40);
  // Far edges belong to the rectangle, unlike the drawing layer's own test.
  EXPECT_TRUE(r.Contains(MyPointF(30.0f, 60.0f)));
  EXPECT_TRUE(r.Contains(MyPointF(10.0f, 20.0f)));
  EXPECT_FALSE(r.Contains(MyPointF(30.01f, 40.0f)));
  EXPECT_FALSE(r.Contains(MyPointF(20.0f, 19.9f)));

  MyPointF corner;
  corner.SetBottomLeftOf(r);
  EXPECT_EQ(corner.x, 10);
  EXPECT_EQ(corner.y, 60);
  corner.SetTopRightOf(r);
  EXPECT_EQ(corner.x, 30);
  EXPECT_EQ(corner.y, 20);

  MyRectF c;
  c.SetCenterSize(MyPointF(5.0f, 5.0f), MySizeF(4, 2));
  EXPECT_EQ(c.X, 3);
  EXPECT_EQ(c.Y, 4);
  c.SetRECT(RECT{1, 2, 5, 9});
  EXPECT_EQ(c.Width, 4);
  EXPECT_EQ(c.Height, 7);
  c.ScaleWidth(0.5f);
  EXPECT_EQ(c.Width, 2);

  // Integer halves, 9 / 2 = 4 and 5 / 2 = 2, whereas dividing the size itself keeps 4.5.
  EXPECT_EQ(MySizeF(9, 5).CenterOffset().x, 4);
  EXPECT_EQ(MySizeF(9, 5).CenterOffset().y, 2);
  EXPECT_EQ((MySizeF(9, 5) / 2).width, 4.5f);
}

TEST(MyRectFTest, CentimetresToTwips) {
  // An inch is 2.54 cm or 1440 twips.
  EXPECT_FLOAT_EQ(CmToTwips(2.54f), 1440);
  const float in[4] = {0, 1.27f, 2.54f, 5.08f};
  float out[4];
  RectFCmToTwips(in, out);
  EXPECT_FLOAT_EQ(out[0], 0);
  EXPECT_FLOAT_EQ(out[1], 720);
  EXPECT_FLOAT_EQ(out[3], 2880);
}

TEST(MyPointFATest, SetPointsReplacesTheContents) {
  MyPointFA a;
  a.Add(MyPointF(9.0f, 9.0f));
  const MyPointF points[] = {{1.0f, 2.0f}, {3.0f, 4.0f}};
  a.SetPoints(points, 2);
  ASSERT_EQ(a.GetSize(), 2);
  EXPECT_EQ(a[1].x, 3);
  const MyPointFA copy(a);
  EXPECT_EQ(copy[0].y, 2);
}

}  // namespace
