/*
 * Keeps a 2D affine transform as six doubles and applies it to points as row vectors: x' = x*m[0]
 * + y*m[2] + m[4] and y' = x*m[1] + y*m[3] + m[5]. Translate, Scale, Rotate, RotateAt and Shear
 * each build a small matrix and pass it to Combine, where the order argument decides which side it
 * is multiplied on. REAL values are widened on the way in and narrowed only when results are
 * handed out, so chained operations lose little precision. Failures are remembered by Keep until
 * GetLastStatus reads and clears them.
 */
#include "platform/gdi/GdiPlusMatrix.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace Gdiplus {

namespace {

// Product a * b for row-vector transforms: a is applied first.
void Product(const double* a, const double* b, double* out) {
  // Combine passes m_ as both an input and the output, so the result is built aside and copied at
  // the end.
  double r[6];
  r[0] = a[0] * b[0] + a[1] * b[2];
  r[1] = a[0] * b[1] + a[1] * b[3];
  r[2] = a[2] * b[0] + a[3] * b[2];
  r[3] = a[2] * b[1] + a[3] * b[3];
  r[4] = a[4] * b[0] + a[5] * b[2] + b[4];
  r[5] = a[4] * b[1] + a[5] * b[3] + b[5];
  std::memcpy(out, r, sizeof r);
}

bool Finite(const double* m) {
  for (int i = 0; i < 6; ++i)
    if (!std::isfinite(m[i])) return false;
  return true;
}

}  // namespace

Matrix::Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m_{m11, m12, m21, m22, dx, dy} {}

Status Matrix::Keep(Status status) const {
  if (status != Ok) m_last = status;
  return status;
}

Status Matrix::GetLastStatus() const {
  Status last = m_last;
  m_last = Ok;
  return last;
}

Matrix* Matrix::Clone() const {
  auto* copy = new Matrix;
  std::memcpy(copy->m_, m_, sizeof m_);
  return copy;
}

Status Matrix::GetElements(REAL* m) const {
  if (!m) return Keep(InvalidParameter);
  for (int i = 0; i < 6; ++i) m[i] = static_cast<REAL>(m_[i]);
  return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
  const double m[6] = {m11, m12, m21, m22, dx, dy};
  SetValues(m);
  return Ok;
}

void Matrix::SetValues(const double* m) { std::memcpy(m_, m, sizeof m_); }

Status Matrix::Reset() {
  const double identity[6] = {1, 0, 0, 1, 0, 0};
  SetValues(identity);
  return Ok;
}

// Append applies op after the current transform; any other order applies it before. On a scale by
// 2, appending a translation by 10 sends x = 1 to 12, while prepending it gives 22.
void Matrix::Combine(const double* op, MatrixOrder order) {
  if (order == MatrixOrderAppend)
    Product(m_, op, m_);
  else
    Product(op, m_, m_);
}

Status Matrix::Multiply(const Matrix* other, MatrixOrder order) {
  if (!other) return Keep(InvalidParameter);
  Combine(other->m_, order);
  return Ok;
}

Status Matrix::Translate(REAL dx, REAL dy, MatrixOrder order) {
  const double op[6] = {1, 0, 0, 1, dx, dy};
  Combine(op, order);
  return Ok;
}

Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order) {
  const double op[6] = {sx, 0, 0, sy, 0, 0};
  Combine(op, order);
  return Ok;
}

// A positive angle turns the x axis towards the y axis: 90 degrees sends (1, 0) to (0, 1).
Status Matrix::Rotate(REAL angle, MatrixOrder order) {
  const double radians = angle * std::numbers::pi / 180.0;
  double c = std::cos(radians), s = std::sin(radians);
  // Exact quarter turns keep exact results for the axis-aligned cases the callers meet.
  if (std::fmod(angle, 90.0f) == 0) {
    // The cosine of 90 degrees comes out as a tiny nonzero number, which would leave axis-aligned
    // shapes slightly skewed.
    c = std::round(c);
    s = std::round(s);
  }
  const double op[6] = {c, s, -s, c, 0, 0};
  Combine(op, order);
  return Ok;
}

// Builds the whole turn apart, so that order applies to it as one step. For 90 degrees about (10,
// 0), the point (11, 0) moves to (1, 0), turns to (0, 1) and ends at (10, 1).
Status Matrix::RotateAt(REAL angle, const PointF& center, MatrixOrder order) {
  Matrix op;
  op.Translate(-center.X, -center.Y, MatrixOrderAppend);
  op.Rotate(angle, MatrixOrderAppend);
  op.Translate(center.X, center.Y, MatrixOrderAppend);
  Combine(op.m_, order);
  return Ok;
}

Status Matrix::Shear(REAL sx, REAL sy, MatrixOrder order) {
  const double op[6] = {1, sy, sx, 1, 0, 0};
  Combine(op, order);
  return Ok;
}

BOOL Matrix::IsInvertible() const {
  const double det = m_[0] * m_[3] - m_[1] * m_[2];
  return det != 0 && std::isfinite(det) ? TRUE : FALSE;
}

Status Matrix::Invert() {
  const double det = m_[0] * m_[3] - m_[1] * m_[2];
  if (det == 0 || !std::isfinite(det)) return Keep(InvalidParameter);
  double r[6];
  r[0] = m_[3] / det;
  r[1] = -m_[1] / det;
  r[2] = -m_[2] / det;
  r[3] = m_[0] / det;
  // The translation is undone through the inverted linear part, so r[0] to r[3] must be ready
  // first. For a scale by 2 and dx 10, r[0] is 0.5 and r[4] is -5, which takes 12 back to 1.
  r[4] = -(m_[4] * r[0] + m_[5] * r[2]);
  r[5] = -(m_[4] * r[1] + m_[5] * r[3]);
  // A tiny determinant can pass the first test and still overflow here, so IsInvertible does not
  // guarantee success. The matrix stays unchanged on either failure.
  if (!Finite(r)) return Keep(ValueOverflow);
  SetValues(r);
  return Ok;
}

PointF Matrix::Apply(double x, double y) const {
  return PointF(static_cast<REAL>(x * m_[0] + y * m_[2] + m_[4]), static_cast<REAL>(x * m_[1] + y * m_[3] + m_[5]));
}

Status Matrix::TransformPoints(PointF* points, INT count) const {
  if (!points || count <= 0) return Keep(InvalidParameter);
  for (INT i = 0; i < count; ++i) points[i] = Apply(points[i].X, points[i].Y);
  return Ok;
}

Status Matrix::TransformPoints(Point* points, INT count) const {
  if (!points || count <= 0) return Keep(InvalidParameter);
  for (INT i = 0; i < count; ++i) {
    const PointF p = Apply(points[i].X, points[i].Y);
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    points[i] = Point(static_cast<INT>(std::lround(p.X)), static_cast<INT>(std::lround(p.Y)));
  }
  return Ok;
}

// Leaves out the translation, since a vector has direction and length but no position.
Status Matrix::TransformVectors(PointF* points, INT count) const {
  if (!points || count <= 0) return Keep(InvalidParameter);
  for (INT i = 0; i < count; ++i) {
    const double x = points[i].X, y = points[i].Y;
    points[i] = PointF(static_cast<REAL>(x * m_[0] + y * m_[2]), static_cast<REAL>(x * m_[1] + y * m_[3]));
  }
  return Ok;
}

// Compares exactly, unlike Equals, which allows each element a difference of 1e-6.
BOOL Matrix::IsIdentity() const {
  return m_[0] == 1 && m_[1] == 0 && m_[2] == 0 && m_[3] == 1 && m_[4] == 0 && m_[5] == 0 ? TRUE : FALSE;
}

BOOL Matrix::Equals(const Matrix* other) const {
  if (!other) return FALSE;
  for (int i = 0; i < 6; ++i)
    if (std::fabs(m_[i] - other->m_[i]) > 1e-6) return FALSE;
  return TRUE;
}

}  // namespace Gdiplus
