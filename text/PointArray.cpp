#include "text/PointArray.h"

#include <cmath>

#include "text/IntArray.h"

void CPointArray::SetRectangle(const CIntArray& ltrb) {
  RemoveAll();
  if (ltrb.GetSize() != 4) return;
  const int left = ltrb[0], top = ltrb[1], right = ltrb[2], bottom = ltrb[3];
  Add(CPoint(left, top));
  Add(CPoint(right, top));
  Add(CPoint(right, bottom));
  Add(CPoint(left, bottom));
  Add(CPoint(left, top));
}

void CPointArray::FromCoordinates(const CIntArray& coords) {
  // Coordinates come from the page: too few of them make no outline rather than an error.
  if (coords.GetSize() < 2) return;
  for (INT_PTR k = 0; k + 1 < coords.GetSize(); k += 2) Add(CPoint(coords[k], coords[k + 1]));
  Add(CPoint(coords[0], coords[1]));
}

int CPointArray::Offset(CPoint offset) {
  for (CPoint& p : *this) p.Offset(offset);
  return static_cast<int>(GetSize());
}

double CPointArray::Distance(CPoint a, CPoint b) {
  // Differences in 64 bits: pixel coordinates far apart must not overflow.
  const double dx = static_cast<double>(static_cast<long long>(a.x) - b.x);
  const double dy = static_cast<double>(static_cast<long long>(a.y) - b.y);
  return std::sqrt(dx * dx + dy * dy);
}

int CPointArray::HitTestPoints(int tolerance, CPoint test, int* index) const {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    if (Distance(m_data[i], test) <= tolerance) {
      if (index) *index = static_cast<int>(i);
      return 1;
    }
  }
  return 0;
}

bool CPointArray::HitsSegment(CPoint p, CPoint q, CPoint test, int tolerance) {
  const double b = Distance(p, test);
  const double c = Distance(p, q);
  // The angle at p is undefined on the first point itself or on a segment of length 0.
  if (b == 0 || c == 0) return false;
  const double d = static_cast<double>(static_cast<long long>(q.x) - p.x) *
                       static_cast<double>(static_cast<long long>(test.x) - p.x) +
                   static_cast<double>(static_cast<long long>(q.y) - p.y) *
                       static_cast<double>(static_cast<long long>(test.y) - p.y);
  const double f = d / (b * c);
  if (f < 0) return false;        // behind p
  if (f * b >= c) return false;   // at or beyond q
  if (f > 1) return false;        // rounding beyond a straight angle
  return b * std::sqrt(1 - f * f) <= tolerance;
}

int CPointArray::HitTestPolyline(int tolerance, CPoint test, int* index) const {
  const INT_PTR count = GetSize();
  if (count == 0) return 0;
  if (count == 1) {
    if (index) *index = 0;
    return Distance(m_data[0], test) <= tolerance ? 1 : 0;
  }
  for (INT_PTR i = 0; i + 1 < count; ++i) {
    if (HitsSegment(m_data[i], m_data[i + 1], test, tolerance)) {
      if (index) *index = static_cast<int>(i);
      return 1;
    }
  }
  return 0;
}
