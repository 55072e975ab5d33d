/*
 * Adds a zeroing default constructor, equality and componentwise arithmetic to SIZE; nothing is
 * clamped, so (3, 5) minus (4, 1) gives (-1, 4).
 */
#pragma once
#include "platform/base/Types.h"

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
  CSize(SIZE s) : SIZE(s) {}
  bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
  bool operator!=(SIZE s) const { return !(*this == s); }
  CSize operator+(SIZE s) const { return {cx + s.cx, cy + s.cy}; }
  CSize operator-(SIZE s) const { return {cx - s.cx, cy - s.cy}; }
  CSize& operator+=(SIZE s) { cx += s.cx, cy += s.cy; return *this; }
  CSize& operator-=(SIZE s) { cx -= s.cx, cy -= s.cy; return *this; }
};
