// Regions (sets of device pixels) and the clip region of a DC.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

namespace {

// The shared pointer keeps the region alive while a caller works on it, even if its handle is
// removed from the table meanwhile. Callers must test for null.
std::shared_ptr<CGdiRegion> FindRegion(HRGN handle) {
  return CGdiHandleTable::Get().FindAs<CGdiRegion>(handle, GdiKind::Region);
}

// Turns edges into cairo's origin and size, with right and bottom exclusive. Edges are clamped
// before they are subtracted, so sizes come from clamped values: (10, 5, 2, 20) becomes x 2, y 5,
// width 8, height 15.
cairo_rectangle_int_t Box(int left, int top, int right, int bottom) {
  left = GdiClampCoord(left), top = GdiClampCoord(top), right = GdiClampCoord(right), bottom = GdiClampCoord(bottom);
  // An inverted rectangle is the same as its normalised form.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return cairo_rectangle_int_t{left, top, right - left, bottom - top};
}

// Classifies by cairo's rectangle count: an empty region has none, a plain rectangle one, and an L
// shape needs at least two, so it is complex.
int Complexity(const cairo_region_t* region) {
  const int count = cairo_region_num_rectangles(region);
  return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto region = std::make_shared<CGdiRegion>();
  const cairo_rectangle_int_t box = Box(left, top, right, bottom);
  cairo_region_union_rectangle(region->region, &box);
  return static_cast<HRGN>(CGdiHandleTable::Get().Add(region));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  auto region = FindRegion(handle);
  if (!region) return FALSE;
  const cairo_rectangle_int_t box = Box(left, top, right, bottom);
  // The new region is built first and swapped in under the same handle; after the swap `fresh`
  // holds the old one, which is what gets destroyed.
  cairo_region_t* fresh = cairo_region_create_rectangle(&box);
  std::swap(region->region, fresh);
  cairo_region_destroy(fresh);
  return TRUE;
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
  auto target = FindRegion(dest);
  auto first = FindRegion(source1);
  if (!target || !first) return ERROR;
  // RGN_COPY never reads source2, so it may be null there; every other mode needs both sources.
  auto second = mode == RGN_COPY ? nullptr : FindRegion(source2);
  if (mode != RGN_COPY && !second) return ERROR;
  // Work on a copy: the destination may be one of the sources.
  cairo_region_t* result = cairo_region_copy(first->region);
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  switch (mode) {
    case RGN_AND: status = cairo_region_intersect(result, second->region); break;
    case RGN_OR: status = cairo_region_union(result, second->region); break;
    case RGN_XOR: status = cairo_region_xor(result, second->region); break;
    case RGN_DIFF: status = cairo_region_subtract(result, second->region); break;
    case RGN_COPY: break;
    // An unknown mode takes the same exit as a failed cairo call: the working copy is destroyed
    // and the destination keeps its old contents.
    default: status = CAIRO_STATUS_INVALID_STATUS; break;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_region_destroy(result);
    return ERROR;
  }
  std::swap(target->region, result);
  cairo_region_destroy(result);
  return Complexity(target->region);
}

// The shift is worked out from the top-left corner of the extents: the moved corner is clamped,
// and its distance from the old corner is what gets applied. The sum is formed in long long so
// that a large offset cannot overflow int.
int OffsetRgn(HRGN handle, int dx, int dy) {
  auto region = FindRegion(handle);
  if (!region) return ERROR;
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(region->region, &extents);
  // Keep the region inside the coordinate range.
  dx = GdiClampCoord(static_cast<long long>(extents.x) + dx) - extents.x;
  dy = GdiClampCoord(static_cast<long long>(extents.y) + dy) - extents.y;
  cairo_region_translate(region->region, dx, dy);
  return Complexity(region->region);
}

// Cairo's origin and size become exclusive right and bottom edges: x 2, y 5, width 8, height 15
// gives (2, 5, 10, 20).
int GetRgnBox(HRGN handle, LPRECT box) {
  auto region = FindRegion(handle);
  if (!region || !box) return ERROR;
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(region->region, &extents);
  *box = RECT{extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
  return Complexity(region->region);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  auto region = FindRegion(handle);
  // Right and bottom edges lie outside: a region made from (0, 0, 10, 10) contains (9, 9) but not
  // (10, 10).
  return region && cairo_region_contains_point(region->region, x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
  auto region = FindRegion(handle);
  if (!region || !rect) return FALSE;
  const cairo_rectangle_int_t box = Box(rect->left, rect->top, rect->right, rect->bottom);
  // Partial overlap is enough; only a rectangle wholly outside the region gives FALSE.
  return cairo_region_contains_rectangle(region->region, &box) != CAIRO_REGION_OVERLAP_OUT ? TRUE : FALSE;
}

// Compares the areas covered, so two different handles can be equal.
BOOL EqualRgn(HRGN handle1, HRGN handle2) {
  auto first = FindRegion(handle1);
  auto second = FindRegion(handle2);
  if (!first || !second) return ERROR;
  return cairo_region_equal(first->region, second->region) ? TRUE : FALSE;
}

// ---- the clip region of a DC ----

int SelectClipRgn(HDC handle, HRGN source) {
  auto dc = GdiFindDC(handle);
  if (!dc) return ERROR;
  if (!source) {
    // A null source removes the clip altogether, which differs from selecting an empty region,
    // where nothing could be drawn.
    dc->MutableState().clip.reset();
    return SIMPLEREGION;
  }
  auto region = FindRegion(source);
  if (!region) return ERROR;
  // The DC gets its own copy, so the caller can change or delete the source region afterwards
  // without affecting the clip.
  dc->MutableState().clip = GdiMakeRegion(cairo_region_copy(region->region));
  return Complexity(dc->State().clip.get());
}

// Copies the clip into the region `dest` already names. 0 means the DC has no clip and leaves
// `dest` untouched; -1 means a bad handle.
int GetClipRgn(HDC handle, HRGN dest) {
  auto dc = GdiFindDC(handle);
  auto region = FindRegion(dest);
  if (!dc || !region) return -1;
  if (!dc->State().clip) return 0;
  cairo_region_t* copy = cairo_region_copy(dc->State().clip.get());
  std::swap(region->region, copy);
  cairo_region_destroy(copy);
  return 1;
}

namespace {

// The clip region, or the whole device when there is none, changed by `rect` (logical units).
int ChangeClip(HDC handle, int left, int top, int right, int bottom, bool exclude) {
  auto dc = GdiFindDC(handle);
  if (!dc) return ERROR;
  // Both corners are converted to device units separately; if the mapping flips an axis, Box puts
  // the edges back in order.
  const POINT from = dc->ToDevice(POINT{left, top});
  const POINT to = dc->ToDevice(POINT{right, bottom});
  const cairo_rectangle_int_t box = Box(from.x, from.y, to.x, to.y);
  cairo_region_t* clip;
  if (dc->State().clip) {
    clip = cairo_region_copy(dc->State().clip.get());
  } else {
    // With no clip set there is nothing to cut from, so the device bounds serve as the start. On a
    // 100 x 100 device, excluding (0, 0, 10, 10) leaves an L shape and COMPLEXREGION, while
    // intersecting with it leaves a SIMPLEREGION.
    const RECT bounds = dc->DeviceBounds();
    const cairo_rectangle_int_t all = Box(bounds.left, bounds.top, bounds.right, bounds.bottom);
    clip = cairo_region_create_rectangle(&all);
  }
  if (exclude) {
    cairo_region_subtract_rectangle(clip, &box);
  } else {
    cairo_region_intersect_rectangle(clip, &box);
  }
  // The clip state takes over `clip`, which stays valid for the Complexity call because the DC now
  // holds it.
  dc->MutableState().clip = GdiMakeRegion(clip);
  return Complexity(clip);
}

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, left, top, right, bottom, false);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return ChangeClip(dc, left, top, right, bottom, true);
}

int GetClipBox(HDC handle, LPRECT box) {
  auto dc = GdiFindDC(handle);
  if (!dc || !box) return ERROR;
  // Measures the effective clip rather than the selected one alone; the local pointer holds the
  // region until Complexity has read it.
  GdiRegionPtr clip = dc->EffectiveClip();
  cairo_rectangle_int_t extents;
  cairo_region_get_extents(clip.get(), &extents);
  const POINT from = dc->ToLogical(POINT{extents.x, extents.y});
  *box = RECT{from.x, from.y, from.x + extents.width, from.y + extents.height};
  return Complexity(clip.get());
}
