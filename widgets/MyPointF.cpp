/*
 * Sets float points and turns them, read as vectors, into directions in degrees.
 */
#include "widgets/MyPointF.h"

#include <cmath>

#include "widgets/MyRectF.h"

MyPointF& MyPointF::Set(float x0, float y0) {
  x = x0;
  y = y0;
  return *this;
}

MyPointF& MyPointF::SetInt(int x0, int y0) { return Set(static_cast<float>(x0), static_cast<float>(y0)); }

MyPointF& MyPointF::SetBottomLeftOf(const MyRectF& r) { return Set(r.X, r.Y + r.Height); }

MyPointF& MyPointF::SetTopRightOf(const MyRectF& r) { return Set(r.X + r.Width, r.Y); }

void MyPointF::Normalize() {
  const float length = std::sqrt(x * x + y * y);
  if (length == 0) return;
  x /= length;
  y /= length;
}

float MyPointF::DirectionDegrees() const {
  MyPointF n = *this;
  n.Normalize();
  // asin keeps the sign of y; the quadrant comes from the sign of x.
  const float a = static_cast<float>(std::asin(n.y) * 180.0f / 3.141592653589793);
  // For example (1, -1) gives -45 and so 315, while (-1, 1) gives 45 and so 135; the zero vector
  // gives 0.
  if (n.x >= 0) return a >= 0 ? a : a + 360;
  return 180 - a;
}

float MyPointF::DirectionFromTop() const {
  // Straight up is 270 from the x axis; the quarter turn makes it 360, which wraps to 0.
  float angle = DirectionDegrees() + 90;
  WrapDegrees(angle);
  return angle;
}

void WrapDegrees(float& angle) {
  // 450 loses one turn and gives 90; -30 gains one and gives 330.
  const int n = static_cast<int>(angle + 0.5f);
  if (n > 0)
    angle -= static_cast<float>((n / 360) * 360);
  else
    angle += static_cast<float>((1 - n / 360) * 360);
}
