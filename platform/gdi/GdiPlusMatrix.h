#pragma once
// An affine transform [m11 m12; m21 m22; dx dy] acting on row vectors: a point (x, y) goes to
// (x*m11 + y*m21 + dx, x*m12 + y*m22 + dy). Prepend applies the new operation before the
// existing transform, Append after it; angles are degrees, clockwise on a y-down screen.
#include "platform/gdi/GdiPlusTypes.h"

namespace Gdiplus {

class Matrix {
 public:
  Matrix() = default;
  Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);

  Matrix* Clone() const;
  Status GetElements(REAL* m) const;  // six values
  Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
  REAL OffsetX() const { return static_cast<REAL>(m_[4]); }
  REAL OffsetY() const { return static_cast<REAL>(m_[5]); }
  Status Reset();

  Status Multiply(const Matrix* other, MatrixOrder order = MatrixOrderPrepend);
  Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
  Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend);
  Status Shear(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status Invert();

  Status TransformPoints(PointF* points, INT count = 1) const;
  Status TransformPoints(Point* points, INT count = 1) const;  // rounded to the nearest
  Status TransformVectors(PointF* points, INT count = 1) const;

  BOOL IsInvertible() const;
  BOOL IsIdentity() const;
  BOOL Equals(const Matrix* other) const;
  Status GetLastStatus() const;

  // Full-precision access for the drawing layer.
  const double* Values() const { return m_; }
  void SetValues(const double* m);
  PointF Apply(double x, double y) const;

 private:
  Status Keep(Status status) const;
  void Combine(const double* op, MatrixOrder order);

  double m_[6] = {1, 0, 0, 1, 0, 0};
  mutable Status m_last = Ok;
};

}  // namespace Gdiplus
