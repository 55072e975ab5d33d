/*
 * Builds glyph figures and carries them from the unit square to the screen. Figures are added
 * first, SetPlacement and the angle setters only store values, and ApplyTransform then works them
 * into the points with one matrix. Whatever runs later, such as RotateAbout or the two measuring
 * methods, sees the changed points.
 */
#include "widgets/MyPath.h"

#include <algorithm>

void CMyPath::CopyFrom(const CMyPath& other) {
  // Without this check Reset would empty the source before it is copied.
  if (&other == this) return;
  Reset();
  AddPath(&other, FALSE);
  origin = other.origin;
  size = other.size;
  angle = other.angle;
  shapeAngle = other.shapeAngle;
}

void CMyPath::SetPlacement(const MyPointF& newOrigin, const MySizeF& newSize) {
  origin = newOrigin;
  size = newSize;
}

// Each step is appended, so they act in the order written. With size (20, 10), origin (100, 50)
// and no angles, the point (1, 0.5) becomes (0.5, 0), then (10, 0), then (110, 50).
void CMyPath::ApplyTransform() {
  Gdiplus::Matrix m;
  m.Translate(-0.5f, -0.5f, Gdiplus::MatrixOrderAppend);
  m.Rotate(shapeAngle, Gdiplus::MatrixOrderAppend);
  m.Scale(size.width, size.height, Gdiplus::MatrixOrderAppend);
  m.Rotate(angle, Gdiplus::MatrixOrderAppend);
  m.Translate(origin.x, origin.y, Gdiplus::MatrixOrderAppend);
  Transform(&m);
}

void CMyPath::AddArc(float x, float y, float w, float h) {
  const float side = std::min(w, h);
  GraphicsPath::AddArc(x, y, side, side, 0.0f, 360.0f);
}

// For a 40 x 20 rectangle and 50 per cent, r is 5 and the corner arcs have boxes of 10 x 10; at
// 100 per cent the short sides become half circles.
void CMyPath::AddRoundRect(float x, float y, float w, float h, int percent) {
  const float r = static_cast<float>(percent) / 100 * std::min(w, h) / 2;
  const float d = 2 * r;
  // Consecutive pieces of one open figure are joined, so the outline runs on unbroken.
  AddLine(x + r, y, x + w - r, y);
  GraphicsPath::AddArc(x + w - d, y, d, d, 270.0f, 90.0f);
  AddLine(x + w, y + r, x + w, y + h - r);
  GraphicsPath::AddArc(x + w - d, y + h - d, d, d, 0.0f, 90.0f);
  AddLine(x + w - r, y + h, x + r, y + h);
  GraphicsPath::AddArc(x, y + h - d, d, d, 90.0f, 90.0f);
  AddLine(x, y + h - r, x, y + r);
  GraphicsPath::AddArc(x, y, d, d, 180.0f, 90.0f);
}

void CMyPath::RotateAbout(float degrees, const MyPointF& centre) {
  Gdiplus::Matrix m;
  m.RotateAt(degrees, Gdiplus::PointF(centre.x, centre.y), Gdiplus::MatrixOrderAppend);
  Transform(&m);
}

MyPointF CMyPath::GetCentroid() const {
  const auto& points = Points();
  MyPointF centroid;
  if (points.empty()) return centroid;
  const auto n = static_cast<float>(points.size());
  for (const Gdiplus::PointF& p : points) {
    centroid.x += p.X / n;
    centroid.y += p.Y / n;
  }
  return centroid;
}

MySizeF CMyPath::GetPointExtent() const {
  const auto& points = Points();
  if (points.empty()) return MySizeF();
  const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                [](const auto& a, const auto& b) { return a.X < b.X; });
  const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                [](const auto& a, const auto& b) { return a.Y < b.Y; });
  return MySizeF(maxX->X - minX->X, maxY->Y - minY->Y);
}
