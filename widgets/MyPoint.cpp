/*
 * Fills integer points from coordinates, rectangle corners and float vertices; the setters return
 * the point itself, so calls can be chained.
 */
#include "widgets/MyPoint.h"

#include <algorithm>

#include "widgets/MyRect.h"
#include "widgets/Vector.h"

// Clamped first, because converting a double beyond the range of LONG is undefined.
MyPoint::MyPoint(const vector& v)
    : POINT{static_cast<LONG>(std::clamp(v.x, -2.0e9, 2.0e9)), static_cast<LONG>(std::clamp(v.y, -2.0e9, 2.0e9))} {}

MyPoint& MyPoint::Set(int x0, int y0) {
  x = x0;
  y = y0;
  return *this;
}

MyPoint& MyPoint::SetFrom(const POINT& p) { return Set(p.x, p.y); }
MyPoint& MyPoint::SetFrom(const RECT& r) { return Set(r.left, r.top); }
MyPoint& MyPoint::SetTopRightOf(const RECT& r) { return Set(r.right, r.top); }
MyPoint& MyPoint::SetBottomLeftOf(const RECT& r) { return Set(r.left, r.bottom); }
MyPoint& MyPoint::SetBottomRightOf(const RECT& r) { return Set(r.right, r.bottom); }
// Edges -3 and 0 give -1, not -2.
MyPoint& MyPoint::FromRectCenter(const RECT& r) { return Set((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// The edges lie r pixels from the point, so the side is 2 * r.
CMyRect MyPoint::SquareAround(int r) const { return CMyRect(x - r, y - r, x + r, y + r); }
