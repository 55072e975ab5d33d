/*
 * Works out overlaps and enclosing boxes from rectangle edges, and backs start-up and heap calls
 * with minimal code. The rectangle functions finish reading both inputs into locals before writing
 * `out`, so `out` may be one of the inputs, as the in-place Intersect requires.
 */
#include "platform/gdi/GdiPlusTypes.h"

#include <algorithm>
#include <cstdlib>

namespace Gdiplus {

bool RectF::Intersect(RectF& out, const RectF& a, const RectF& b) {
  const REAL left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
  const REAL right = std::min(a.GetRight(), b.GetRight()), bottom = std::min(a.GetBottom(), b.GetBottom());
  // Spans 0..10 and 20..25 give left 20 and right 10, so a width of -10, which counts as empty.
  out = RectF(left, top, right - left, bottom - top);
  return !out.IsEmptyArea();
}

bool RectF::Union(RectF& out, const RectF& a, const RectF& b) {
  const REAL left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
  const REAL right = std::max(a.GetRight(), b.GetRight()), bottom = std::max(a.GetBottom(), b.GetBottom());
  out = RectF(left, top, right - left, bottom - top);
  return !out.IsEmptyArea();
}

bool Rect::Intersect(Rect& out, const Rect& a, const Rect& b) {
  const INT left = std::max(a.X, b.X), top = std::max(a.Y, b.Y);
  const INT right = std::min(a.GetRight(), b.GetRight()), bottom = std::min(a.GetBottom(), b.GetBottom());
  out = Rect(left, top, right - left, bottom - top);
  return !out.IsEmptyArea();
}

bool Rect::Union(Rect& out, const Rect& a, const Rect& b) {
  // Empty inputs still count: a 0x0 rectangle at the origin stretches the result to the origin.
  const INT left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
  const INT right = std::max(a.GetRight(), b.GetRight()), bottom = std::max(a.GetBottom(), b.GetBottom());
  out = Rect(left, top, right - left, bottom - top);
  return !out.IsEmptyArea();
}

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
  if (!token || !input) return InvalidParameter;
  // On either failure the token is left unwritten.
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  *token = 1;
  return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

void* GdipAlloc(size_t size) { return std::malloc(size); }
void GdipFree(void* ptr) { std::free(ptr); }

}  // namespace Gdiplus
