/*
 * Carries the drawing classes' matrices, paths and brushes over to cairo. Path points are replayed
 * as cairo path calls, either on the caller's context or on a per-thread scratch one for hit
 * tests. A brush becomes the source through the pattern it creates.
 */
#include "platform/gdi/GdiPlusCairo.h"

namespace Gdiplus {

cairo_matrix_t GpCairoMatrix(const Matrix& m) {
  const double* v = m.Values();
  cairo_matrix_t result;
  cairo_matrix_init(&result, v[0], v[1], v[2], v[3], v[4], v[5]);
  return result;
}

void GpAppendPath(cairo_t* cr, const std::vector<PointF>& points, const std::vector<BYTE>& types) {
  for (size_t i = 0; i < points.size(); ++i) {
    const BYTE kind = types[i] & PathPointTypePathTypeMask;
    if (kind == PathPointTypeStart || i == 0) {
      cairo_move_to(cr, points[i].X, points[i].Y);
    } else if (kind == PathPointTypeBezier && i + 2 < points.size()) {
      // A curve takes three points; i then moves to the last of them, because the close flag below
      // is read from there.
      cairo_curve_to(cr, points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X, points[i + 2].Y);
      i += 2;
    } else {
      cairo_line_to(cr, points[i].X, points[i].Y);
    }
    if (types[i] & PathPointTypeCloseSubpath) cairo_close_path(cr);
  }
}

cairo_fill_rule_t GpFillRule(FillMode mode) {
  return mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
}

namespace {

// A context for geometry questions only; never drawn on. One per thread: cairo contexts are
// not shared across threads.
cairo_t* ScratchContext() {
  thread_local struct Scratch {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    ~Scratch() {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  } scratch;
  return scratch.cr;
}

}  // namespace

bool GpPathContains(const GraphicsPath& path, const Matrix* matrix, double x, double y) {
  cairo_t* cr = ScratchContext();
  cairo_identity_matrix(cr);
  if (matrix) {
    cairo_matrix_t m = GpCairoMatrix(*matrix);
    cairo_set_matrix(cr, &m);
  }
  cairo_new_path(cr);
  GpAppendPath(cr, path);
  // cairo transformed the points as they were added, so dropping the matrix now leaves the path in
  // place and x and y are tested untransformed.
  cairo_identity_matrix(cr);
  cairo_set_fill_rule(cr, GpFillRule(path.GetFillMode()));
  const bool inside = cairo_in_fill(cr, x, y);
  cairo_new_path(cr);
  return inside;
}

bool GpSetSource(cairo_t* cr, const Brush& brush) {
  cairo_pattern_t* pattern = brush.CreatePattern();
  if (!pattern) return false;
  if (brush.DeviceAligned()) {
    // A pattern matrix equal to the current one cancels it: at scale 2, user x = 3 reads cell
    // column 6, the device pixel.
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    cairo_pattern_set_matrix(pattern, &toDevice);
  }
  cairo_set_source(cr, pattern);
  // The context holds its own reference.
  cairo_pattern_destroy(pattern);
  return true;
}

}  // namespace Gdiplus
