#pragma once
// The update region of a window: a union of non-overlapping rectangles in client coordinates.
// Painting needs only union, subtraction, clipping and the bounds, so a list is enough.
#include <vector>

#include "platform/base/Types.h"

class Region {
 public:
  bool IsEmpty() const { return m_rects.empty(); }
  void Clear() { m_rects.clear(); }
  void Add(const RECT& rect);
  void Subtract(const RECT& rect);
  void Intersect(const RECT& clip);
  void Offset(int dx, int dy);
  RECT Bounds() const;
  bool Intersects(const RECT& rect) const;
  const std::vector<RECT>& Rects() const { return m_rects; }

  static bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
  static RECT IntersectRects(const RECT& a, const RECT& b);

 private:
  std::vector<RECT> m_rects;
};
