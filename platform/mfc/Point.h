/*
 * Adds constructors and componentwise arithmetic to POINT; the binary operators take a plain
 * POINT, so both types mix.
 */
#pragma once
#include "platform/base/Types.h"

class CSize;

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  CPoint(POINT p) : POINT(p) {}
  /* The halves are read as signed 16-bit values: a low word of 0xFFFF gives x = -1, not 65535. */
  explicit CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}
  void Offset(int dx, int dy) { x += dx, y += dy; }
  void Offset(POINT p) { Offset(p.x, p.y); }
  void SetPoint(int x0, int y0) { x = x0, y = y0; }
  bool operator==(POINT p) const { return x == p.x && y == p.y; }
  bool operator!=(POINT p) const { return !(*this == p); }
  CPoint& operator+=(POINT p) { x += p.x, y += p.y; return *this; }
  CPoint& operator-=(POINT p) { x -= p.x, y -= p.y; return *this; }
  CPoint operator+(POINT p) const { return {x + p.x, y + p.y}; }
  CPoint operator-(POINT p) const { return {x - p.x, y - p.y}; }
  CPoint operator-() const { return {-x, -y}; }
};
