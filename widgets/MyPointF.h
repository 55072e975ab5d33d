#pragma once
// A float point, and the angles of the custom drawing: degrees, growing clockwise on the
// screen because y grows downward.

class MyRectF;

class MyPointF {
 public:
  MyPointF() = default;
  MyPointF(float x0, float y0) : x(x0), y(y0) {}
  MyPointF(int x0, int y0) : x(static_cast<float>(x0)), y(static_cast<float>(y0)) {}

  MyPointF& Set(float x0, float y0);
  MyPointF& SetInt(int x0, int y0);
  MyPointF& SetBottomLeftOf(const MyRectF& r);
  MyPointF& SetTopRightOf(const MyRectF& r);
  // Scales to length 1; the zero vector stays as it is.
  void Normalize();
  // The direction from the x axis, in [0, 360): right 0, down 90, left 180, up 270.
  float DirectionDegrees() const;
  // The direction clockwise from straight up, as CSS gradient angles count.
  float DirectionFromTop() const;

  float x = 0;
  float y = 0;
};

// Brings an angle near the range 0 to 360 by whole turns, rounding to decide the turn count: a
// positive angle ends in [-0.5, 359.5), zero and negative ones in [0.5, 360.5) (0 gives 360).
void WrapDegrees(float& angle);
