#pragma once
// An integer point with the layout of POINT, so that it can be handed to window calls as one.
#include "platform/base/Types.h"

class CMyRect;
class vector;

class MyPoint : public POINT {
 public:
  MyPoint() : POINT{0, 0} {}
  MyPoint(int x0, int y0) : POINT{x0, y0} {}
  // A border-path vertex, each coordinate truncated toward zero.
  explicit MyPoint(const vector& v);

  MyPoint& Set(int x0, int y0);
  MyPoint operator-() const { return MyPoint(-x, -y); }
  MyPoint Minus(const MyPoint& other) const { return MyPoint(x - other.x, y - other.y); }
  POINT& AsPOINT() { return *this; }
  const POINT& AsPOINT() const { return *this; }
  void CopyTo(MyPoint& out) const { out = *this; }

  MyPoint& SetFrom(const POINT& p);
  // A rectangle gives its top-left corner.
  MyPoint& SetFrom(const RECT& r);
  MyPoint& SetTopRightOf(const RECT& r);
  MyPoint& SetBottomLeftOf(const RECT& r);
  MyPoint& SetBottomRightOf(const RECT& r);
  // The integer centre, each sum halved with truncation toward zero.
  MyPoint& FromRectCenter(const RECT& r);
  CMyRect SquareAround(int r) const;
};
