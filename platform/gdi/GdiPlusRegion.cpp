/*
 * Keeps a region as an ordered list of parts, each a shape (everything, a path or a nested region)
 * with the mode that merges it into the result of the parts before it. The list is never empty and
 * its first part replaces, so going through it can start from nothing. Point tests merge booleans,
 * while masks merge cairo layers with matching operators. Bounds and emptiness are read off a
 * rendered mask, after regions that reach infinity have been answered separately.
 */
#include "platform/gdi/GdiPlusRegion.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiPlusCairo.h"

namespace Gdiplus {

namespace {

// What the platform answers as the bounds of an infinite region.
const RectF kInfiniteBounds(-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f);
constexpr int kMaxMaskSide = 16384;

// Here a is the result so far and b the new part: exclude keeps a outside b, complement keeps b
// outside a.
bool Combine(bool a, bool b, CombineMode mode) {
  switch (mode) {
    case CombineModeReplace: return b;
    case CombineModeIntersect: return a && b;
    case CombineModeUnion: return a || b;
    case CombineModeXor: return a != b;
    case CombineModeExclude: return a && !b;
    case CombineModeComplement: return b && !a;
  }
  return a;
}

// The destination is the result so far and the source the new part. Each mode has to match its
// case in Combine, or point tests and masks would disagree.
cairo_operator_t Operator(CombineMode mode) {
  switch (mode) {
    case CombineModeIntersect: return CAIRO_OPERATOR_DEST_IN;
    case CombineModeUnion: return CAIRO_OPERATOR_OVER;
    case CombineModeXor: return CAIRO_OPERATOR_XOR;
    case CombineModeExclude: return CAIRO_OPERATOR_DEST_OUT;
    case CombineModeComplement: return CAIRO_OPERATOR_OUT;
    default: return CAIRO_OPERATOR_SOURCE;
  }
}

}  // namespace

Region::Region() { m_parts.push_back(Part{CombineModeReplace, true, GraphicsPath(), nullptr}); }

Region::Region(const RectF& rect) { m_parts.push_back(Shape(rect)); }

Region::Region(const Rect& rect) : Region(ToRectF(rect)) {}

Region::Region(const GraphicsPath* path) {
  if (!path) {
    m_last = InvalidParameter;
    m_parts.push_back(Shape(RectF()));
    return;
  }
  m_parts.push_back(Part{CombineModeReplace, false, *path, nullptr});
}

// A rectangle without a positive width and height becomes an empty path, which is how an empty
// region is stored.
Region::Part Region::Shape(const RectF& rect) {
  GraphicsPath path;
  if (rect.Width > 0 && rect.Height > 0) path.AddRectangle(rect);
  return Part{CombineModeReplace, false, path, nullptr};
}

Status Region::Keep(Status status) const {
  if (status != Ok) m_last = status;
  return status;
}

Status Region::GetLastStatus() const {
  Status last = m_last;
  m_last = Ok;
  return last;
}

Status Region::MakeInfinite() {
  *this = Region();
  return Ok;
}

Status Region::MakeEmpty() {
  m_parts.assign(1, Shape(RectF()));
  return Ok;
}

Status Region::Combine(Part part, CombineMode mode) {
  part.mode = mode;
  // Earlier parts cannot affect the result of a replacing one, so the list restarts with it.
  if (mode == CombineModeReplace) m_parts.clear();
  m_parts.push_back(std::move(part));
  return Ok;
}

Status Region::Combine(const Region* region, CombineMode mode) {
  if (!region) return Keep(InvalidParameter);
  // The copy is a snapshot: later changes to the argument do not reach this region, and a region
  // can be combined with itself.
  return Combine(Part{mode, false, GraphicsPath(), std::make_shared<const Region>(*region)}, mode);
}

Status Region::Intersect(const GraphicsPath* path) {
  if (!path) return Keep(InvalidParameter);
  return Combine(Part{CombineModeIntersect, false, *path, nullptr}, CombineModeIntersect);
}

Status Region::Union(const GraphicsPath* path) {
  if (!path) return Keep(InvalidParameter);
  return Combine(Part{CombineModeUnion, false, *path, nullptr}, CombineModeUnion);
}

Status Region::Exclude(const GraphicsPath* path) {
  if (!path) return Keep(InvalidParameter);
  return Combine(Part{CombineModeExclude, false, *path, nullptr}, CombineModeExclude);
}

Status Region::Translate(REAL dx, REAL dy) {
  Matrix m;
  m.Translate(dx, dy);
  return Transform(&m);
}

Status Region::Transform(const Matrix* matrix) {
  if (!matrix) return Keep(InvalidParameter);
  for (Part& part : m_parts) {
    if (part.region) {
      // Copies of a region share their nested regions, so a fresh copy is transformed; changing
      // the shared one would move it for the other owners too.
      auto copy = std::make_shared<Region>(*part.region);
      copy->Transform(matrix);
      part.region = copy;
    } else if (!part.infinite) {
      part.path.Transform(matrix);
    }
  }
  return Ok;
}

bool Region::PartContains(const Part& part, double x, double y) const {
  if (part.infinite) return true;
  if (part.region) return part.region->IsVisible(static_cast<REAL>(x), static_cast<REAL>(y)) != FALSE;
  return GpPathContains(part.path, nullptr, x, y);
}

BOOL Region::IsVisible(REAL x, REAL y, const Graphics*) const {
  bool inside = false;
  // For one rectangle minus another, a point in both goes from false to true and back to false.
  // The name is qualified because the member functions called Combine hide the free one.
  for (const Part& part : m_parts) inside = Gdiplus::Combine(inside, PartContains(part, x, y), part.mode);
  return inside ? TRUE : FALSE;
}

// Unites the boxes of the finite shapes whatever their modes. The result may be too large, but it
// encloses a region that does not reach infinity, since such a region contains nothing outside all
// its shapes.
void Region::ShapeBounds(RectF* box) const {
  bool any = false;
  RectF all;
  for (const Part& part : m_parts) {
    RectF b;
    if (part.infinite) continue;
    if (part.region)
      part.region->ShapeBounds(&b);
    else
      part.path.GetBounds(&b);
    if (b.IsEmptyArea()) continue;
    if (!any)
      all = b;
    else
      RectF::Union(all, all, b);
    any = true;
  }
  *box = all;
}

// True for a plain intersection of paths, which ClipSimple can express because each cairo clip
// intersects with the one before.
bool Region::IsSimple() const {
  for (size_t i = 0; i < m_parts.size(); ++i) {
    const Part& part = m_parts[i];
    if (part.region) return false;
    if (i > 0 && part.mode != CombineModeIntersect) return false;
  }
  return true;
}

void Region::ClipSimple(cairo_t* cr) const {
  for (const Part& part : m_parts) {
    if (part.infinite) continue;
    cairo_new_path(cr);
    GpAppendPath(cr, part.path);
    cairo_set_fill_rule(cr, GpFillRule(part.path.GetFillMode()));
    cairo_clip(cr);
  }
}

void Region::Render(cairo_t* cr) const {
  for (const Part& part : m_parts) {
    // Each part gets a layer of its own, so the operators of a nested region work on that layer
    // and not on the result so far.
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    if (part.infinite) {
      cairo_paint(cr);
    } else if (part.region) {
      part.region->Render(cr);
    } else {
      cairo_new_path(cr);
      GpAppendPath(cr, part.path);
      cairo_set_fill_rule(cr, GpFillRule(part.path.GetFillMode()));
      cairo_fill(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, Operator(part.mode));
    cairo_paint(cr);
    // The next layer inherits the operator, and a leftover DEST_OUT would leave its shape blank.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
}

// The mask takes the target's size and transform, so their pixels line up; the target has to be an
// image surface. The caller destroys the mask.
cairo_surface_t* Region::CreateMask(cairo_t* cr) const {
  cairo_surface_t* target = cairo_get_target(cr);
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(width, 1), std::max(height, 1));
  cairo_t* m = cairo_create(mask);
  cairo_matrix_t toDevice;
  cairo_get_matrix(cr, &toDevice);
  cairo_set_matrix(m, &toDevice);
  Render(m);
  cairo_destroy(m);
  return mask;
}

// Returns false only when the mask cannot be created; an empty region gives true with an empty
// rectangle.
bool Region::PixelBounds(Rect* bounds) const {
  *bounds = Rect();
  RectF box;
  ShapeBounds(&box);
  if (box.IsEmptyArea()) return true;
  const int left = static_cast<int>(std::floor(box.X)), top = static_cast<int>(std::floor(box.Y));
  // A box from 10 to 15 gets 6 columns, one to spare. Columns 0 to 4 are filled, so the result
  // starts at 10 with a width of 5.
  const int width = std::min(kMaxMaskSide, static_cast<int>(std::ceil(box.GetRight())) - left + 1);
  const int height = std::min(kMaxMaskSide, static_cast<int>(std::ceil(box.GetBottom())) - top + 1);
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return false;
  }
  cairo_t* cr = cairo_create(mask);
  cairo_translate(cr, -left, -top);
  Render(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mask);
  const unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  // Pixels count from an alpha of 128, about half covered; if none does, x1 stays -1.
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (data[y * stride + x] >= 128) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  cairo_surface_destroy(mask);
  if (x1 >= 0) *bounds = Rect(left + x0, top + y0, x1 - x0 + 1, y1 - y0 + 1);
  return true;
}

// Infinite minus a rectangle gives true, infinite intersected with one gives false.
bool Region::ReachesInfinity() const {
  // Far away only the infinite shapes count; a region reaching there has no finite bounds.
  bool inside = false;
  for (const Part& part : m_parts) {
    const bool far = part.infinite || (part.region && part.region->ReachesInfinity());
    inside = Gdiplus::Combine(inside, far, part.mode);
  }
  return inside;
}

// Reaching infinity is not enough: infinite minus a rectangle does so but has a hole. Finite parts
// that are only united cannot cut one.
BOOL Region::IsInfinite(const Graphics*) const {
  if (!ReachesInfinity()) return FALSE;
  for (const Part& part : m_parts)
    if (!part.infinite && part.mode != CombineModeUnion) return FALSE;
  return TRUE;
}

// A failed mask answers FALSE, and a sliver too thin to half cover a pixel counts as empty.
BOOL Region::IsEmpty(const Graphics*) const {
  if (ReachesInfinity()) return FALSE;
  Rect bounds;
  return PixelBounds(&bounds) && bounds.IsEmptyArea() ? TRUE : FALSE;
}

Status Region::GetBounds(RectF* bounds, const Graphics*) const {
  if (!bounds) return Keep(InvalidParameter);
  if (ReachesInfinity()) {
    *bounds = kInfiniteBounds;
    return Ok;
  }
  Rect pixels;
  if (!PixelBounds(&pixels)) return Keep(OutOfMemory);
  *bounds = ToRectF(pixels);
  return Ok;
}

Status Region::GetBounds(Rect* bounds, const Graphics* g) const {
  if (!bounds) return Keep(InvalidParameter);
  RectF f;
  Status status = GetBounds(&f, g);
  *bounds = Rect(static_cast<INT>(f.X), static_cast<INT>(f.Y), static_cast<INT>(f.Width), static_cast<INT>(f.Height));
  return status;
}

}  // namespace Gdiplus
