/*
 * Keeps an area as a list of rectangles that do not overlap, with the right and bottom edges
 * exclusive. Add and Subtract cut rectangles apart through AppendDifference, while Intersect clips
 * each one on its own. Empty results are not stored, so an empty list means an empty area.
 */
#include "platform/win/Region.h"

#include <algorithm>

RECT Region::IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that merely touch, such as right 10 against left 10, share nothing and give all
  // zeros.
  if (IsEmptyRect(r)) return RECT{0, 0, 0, 0};
  return r;
}

namespace {
// Appends the parts of `r` outside `cut` (at most four bands).
void AppendDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
  // The top and bottom bands take the full width and the side bands only the height of the
  // overlap, so no two share a pixel. Cutting (3,3,6,6) from (0,0,10,10) leaves (0,0,10,3),
  // (0,6,10,10), (0,3,3,6) and (6,3,10,6).
  RECT inner = Region::IntersectRects(r, cut);
  if (Region::IsEmptyRect(inner)) {
    out.push_back(r);
    return;
  }
  if (r.top < inner.top) out.push_back(RECT{r.left, r.top, r.right, inner.top});
  if (inner.bottom < r.bottom) out.push_back(RECT{r.left, inner.bottom, r.right, r.bottom});
  if (r.left < inner.left) out.push_back(RECT{r.left, inner.top, inner.left, inner.bottom});
  if (inner.right < r.right) out.push_back(RECT{inner.right, inner.top, r.right, inner.bottom});
}
}  // namespace

void Region::Add(const RECT& rect) {
  if (IsEmptyRect(rect)) return;
  // Keep the rectangles disjoint: add only the parts of the new one not yet covered.
  std::vector<RECT> pieces{rect};
  for (const RECT& have : m_rects) {
    std::vector<RECT> next;
    for (const RECT& piece : pieces) AppendDifference(piece, have, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void Region::Subtract(const RECT& rect) {
  if (IsEmptyRect(rect)) return;
  std::vector<RECT> next;
  for (const RECT& have : m_rects) AppendDifference(have, rect, next);
  m_rects.swap(next);
}

void Region::Intersect(const RECT& clip) {
  std::vector<RECT> next;
  for (const RECT& have : m_rects) {
    RECT r = IntersectRects(have, clip);
    if (!IsEmptyRect(r)) next.push_back(r);
  }
  m_rects.swap(next);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : m_rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

RECT Region::Bounds() const {
  if (m_rects.empty()) return RECT{0, 0, 0, 0};
  // Starting from a real rectangle rather than zeros keeps the origin out of the bounds.
  RECT b = m_rects.front();
  for (const RECT& r : m_rects) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::Intersects(const RECT& rect) const {
  for (const RECT& r : m_rects)
    if (!IsEmptyRect(IntersectRects(r, rect))) return true;
  return false;
}
