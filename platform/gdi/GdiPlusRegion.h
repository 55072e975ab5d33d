#pragma once
// A region: shapes combined in order (replace, intersect, union, xor, exclude, complement).
// Points are tested exactly against the shapes; bounds are found at whole-pixel precision.
#include <memory>
#include <vector>

#include "platform/gdi/GdiPlusPath.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace Gdiplus {

class Graphics;

class Region {
 public:
  Region();  // infinite
  explicit Region(const RectF& rect);
  explicit Region(const Rect& rect);
  explicit Region(const GraphicsPath* path);

  Region* Clone() const { return new Region(*this); }
  Status MakeInfinite();
  Status MakeEmpty();
  Status Intersect(const RectF& rect) { return Combine(Shape(rect), CombineModeIntersect); }
  Status Intersect(const Rect& rect) { return Intersect(ToRectF(rect)); }
  Status Intersect(const GraphicsPath* path);
  Status Intersect(const Region* region) { return Combine(region, CombineModeIntersect); }
  Status Union(const RectF& rect) { return Combine(Shape(rect), CombineModeUnion); }
  Status Union(const Rect& rect) { return Union(ToRectF(rect)); }
  Status Union(const GraphicsPath* path);
  Status Union(const Region* region) { return Combine(region, CombineModeUnion); }
  Status Xor(const RectF& rect) { return Combine(Shape(rect), CombineModeXor); }
  Status Xor(const Region* region) { return Combine(region, CombineModeXor); }
  Status Exclude(const RectF& rect) { return Combine(Shape(rect), CombineModeExclude); }
  Status Exclude(const Rect& rect) { return Exclude(ToRectF(rect)); }
  Status Exclude(const GraphicsPath* path);
  Status Exclude(const Region* region) { return Combine(region, CombineModeExclude); }
  Status Complement(const RectF& rect) { return Combine(Shape(rect), CombineModeComplement); }
  Status Complement(const Region* region) { return Combine(region, CombineModeComplement); }
  Status Translate(REAL dx, REAL dy);
  Status Transform(const Matrix* matrix);

  BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
  BOOL IsVisible(const PointF& p, const Graphics* g = nullptr) const { return IsVisible(p.X, p.Y, g); }
  BOOL IsEmpty(const Graphics* g) const;
  BOOL IsInfinite(const Graphics* g) const;
  Status GetBounds(RectF* bounds, const Graphics* g) const;
  Status GetBounds(Rect* bounds, const Graphics* g) const;
  Status GetLastStatus() const;

  // For the drawing layer. A region made only of intersected shapes is clipped directly.
  bool IsSimple() const;
  // Intersects cairo's clip with a simple region (in user space).
  void ClipSimple(cairo_t* cr) const;
  // An A8 mask of the region in cairo's user space over the target's pixels.
  cairo_surface_t* CreateMask(cairo_t* cr) const;

 private:
  struct Part {
    CombineMode mode;
    bool infinite;                         // the whole plane
    GraphicsPath path;                     // a shape, when neither infinite nor a region
    std::shared_ptr<const Region> region;  // a combined region taken as one shape
  };
  bool PartContains(const Part& part, double x, double y) const;
  // Paints the region's coverage onto cairo's (cleared) target in user space.
  void Render(cairo_t* cr) const;
  // Whether the region holds points arbitrarily far away (and so has no finite bounds).
  bool ReachesInfinity() const;
  // The union of the bounds of the finite shapes.
  void ShapeBounds(RectF* box) const;
  static Part Shape(const RectF& rect);
  Status Combine(Part part, CombineMode mode);
  Status Combine(const Region* region, CombineMode mode);
  Status Keep(Status status) const;
  // Pixel bounds of a bounded region, from a mask over the union of its shapes' bounds.
  bool PixelBounds(Rect* bounds) const;

  std::vector<Part> m_parts;
  mutable Status m_last = Ok;
};

}  // namespace Gdiplus
