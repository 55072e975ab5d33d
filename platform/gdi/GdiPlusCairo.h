#pragma once
// How the 2-D drawing classes reach cairo. Private to the drawing layer.
#include <cairo.h>

#include <vector>

#include "platform/gdi/GdiPlusPath.h"
#include "platform/gdi/GdiPlusPen.h"

namespace Gdiplus {

cairo_matrix_t GpCairoMatrix(const Matrix& m);
// Appends the figures to cairo's current path in user space.
void GpAppendPath(cairo_t* cr, const std::vector<PointF>& points, const std::vector<BYTE>& types);
inline void GpAppendPath(cairo_t* cr, const GraphicsPath& path) { GpAppendPath(cr, path.Points(), path.Types()); }
cairo_fill_rule_t GpFillRule(FillMode mode);
// Whether (x, y) is inside the filled path, after `matrix` when given.
bool GpPathContains(const GraphicsPath& path, const Matrix* matrix, double x, double y);
// Sets the brush as the source (hatch cells aligned to device pixels); false when it cannot paint.
bool GpSetSource(cairo_t* cr, const Brush& brush);
// Strokes the figures with the pen in cairo's current user space (the world); false when the
// pen's brush cannot paint.
bool GpStroke(cairo_t* cr, const GraphicsPath& path, const Pen& pen);

}  // namespace Gdiplus
