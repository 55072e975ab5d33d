// Lines, shapes, rectangle fills and single pixels.
//
// Pixel rules: the fill of a shape covers the pixels whose centres lie inside it, so a box
// (l, t, r, b) fills columns l .. r-1 and rows t .. b-1. A one-pixel pen runs through pixel
// centres, half a pixel inside the box, so the outline lies on the box's outermost pixels; a
// line leaves out its last pixel. Shapes are not antialiased.
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ShapePaint.h"

namespace {

void AddEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) {
    // A degenerate ellipse is its axis; scaling by zero would break the cairo context.
    cairo_move_to(cr, cx - rx, cy - ry);
    cairo_line_to(cr, cx + rx, cy + ry);
    return;
  }
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void AddRoundRect(cairo_t* cr, double x0, double y0, double x1, double y1, double rx, double ry) {
  rx = std::min(rx, (x1 - x0) / 2);
  ry = std::min(ry, (y1 - y0) / 2);
  if (rx < 0.5 || ry < 0.5) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    return;
  }
  const double pi = std::numbers::pi;
  auto corner = [cr, rx, ry](double cx, double cy, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + std::numbers::pi / 2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(x1 - rx, y0 + ry, -pi / 2);
  corner(x1 - rx, y1 - ry, 0);
  corner(x0 + rx, y1 - ry, pi / 2);
  corner(x0 + rx, y0 + ry, pi);
  cairo_close_path(cr);
}

void Normalize(int& left, int& top, int& right, int& bottom) {
  left = GdiClampCoord(left), top = GdiClampCoord(top), right = GdiClampCoord(right), bottom = GdiClampCoord(bottom);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
}

// The box an outline runs through: pixel centres for a thin pen, pulled in by half the pen
// for PS_INSIDEFRAME.
struct Frame {
  double x0, y0, x1, y1;
};

Frame OutlineFrame(const CGdiPen* pen, int left, int top, int right, int bottom) {
  double inset = 0.5;
  if (pen && pen->Style() == PS_INSIDEFRAME && pen->Width() > 1) inset = pen->Width() / 2.0;
  return Frame{left + inset, top + inset, right - inset, bottom - inset};
}

// The start of every shape call: the DC and its cairo context, with the box normalised.
// `cr` is null when nothing is to be drawn; `answer` is then the call's result.
struct Shape {
  std::shared_ptr<CDeviceContext> dc;
  cairo_t* cr = nullptr;
  BOOL answer = FALSE;
};

Shape BeginShape(HDC handle, int& left, int& top, int& right, int& bottom) {
  Shape shape;
  shape.dc = GdiFindDC(handle);
  if (!shape.dc) return shape;
  cairo_t* cr = shape.dc->Prepare();
  if (!cr) return shape;
  Normalize(left, top, right, bottom);
  shape.answer = TRUE;
  if (right - left >= 1 && bottom - top >= 1) shape.cr = cr;
  return shape;
}

// A shape within the pen's frame of the box: filled with the brush, then outlined.
template <class AddPath>
BOOL FillAndOutline(HDC handle, int left, int top, int right, int bottom, AddPath addPath) {
  const Shape shape = BeginShape(handle, left, top, right, bottom);
  if (!shape.cr) return shape.answer;
  addPath(shape.cr, OutlineFrame(shape.dc->State().pen.get(), left, top, right, bottom));
  GdiFillPath(shape.cr, *shape.dc, true);
  GdiStrokePath(shape.cr, *shape.dc);
  return TRUE;
}

}  // namespace

// ---- painting helpers shared with the text and blit code ----

bool GdiSetBrushSource(cairo_t* cr, const CDeviceContext& dc, const CGdiBrush& brush) {
  const GdiDcState& state = dc.State();
  cairo_pattern_t* pattern = nullptr;
  switch (brush.log.lbStyle) {
    case BS_SOLID:
      GdiSetSourceColor(cr, brush.log.lbColor);
      return true;
    case BS_HATCHED: {
      cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
      cairo_surface_flush(tile);
      unsigned char* data = cairo_image_surface_get_data(tile);
      const int stride = cairo_image_surface_get_stride(tile);
      const COLORREF ink = brush.log.lbColor;
      const COLORREF paper = state.bkColor;
      const bool opaque = state.bkMode == OPAQUE;
      for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < 8; ++x) {
          bool on = false;
          switch (brush.log.lbHatch) {
            case HS_HORIZONTAL: on = y == 7; break;
            case HS_VERTICAL: on = x == 7; break;
            case HS_FDIAGONAL: on = x == y; break;
            case HS_BDIAGONAL: on = x + y == 7; break;
            case HS_CROSS: on = x == 7 || y == 7; break;
            case HS_DIAGCROSS: on = x == y || x + y == 7; break;
          }
          const COLORREF c = on ? ink : paper;
          row[x] = on || opaque ? 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c) : 0;
        }
      }
      cairo_surface_mark_dirty(tile);
      pattern = cairo_pattern_create_for_surface(tile);
      cairo_surface_destroy(tile);
      break;
    }
    case BS_PATTERN:
      if (!brush.pattern) return false;
      pattern = cairo_pattern_create_for_surface(brush.pattern->surface);
      break;
    default:
      return false;
  }
  // Brush patterns are aligned to the device's origin, not to the shape.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, state.viewportOrg.x - state.windowOrg.x,
                              state.viewportOrg.y - state.windowOrg.y);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  return true;
}

void GdiStrokePath(cairo_t* cr, const CDeviceContext& dc) {
  const GdiDcState& state = dc.State();
  const CGdiPen* pen = state.pen.get();
  if (!pen || pen->Style() == PS_NULL) {
    cairo_new_path(cr);
    return;
  }
  const int width = pen->Width();
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, width == 1 ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, width == 1 ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  // Styled pens exist only one pixel wide; wider ones draw solid. The gaps take the
  // background colour in opaque mode.
  static const double kDash[] = {18, 6};
  static const double kDot[] = {3, 3};
  static const double kDashDot[] = {9, 6, 3, 6};
  static const double kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  const double* dashes = nullptr;
  int count = 0;
  if (width == 1) {
    switch (pen->Style()) {
      case PS_DASH: dashes = kDash, count = 2; break;
      case PS_DOT: dashes = kDot, count = 2; break;
      case PS_DASHDOT: dashes = kDashDot, count = 4; break;
      case PS_DASHDOTDOT: dashes = kDashDotDot, count = 6; break;
      default: break;
    }
  }
  if (dashes && state.bkMode == OPAQUE) {
    GdiSetSourceColor(cr, state.bkColor);
    cairo_stroke_preserve(cr);
  }
  cairo_set_dash(cr, dashes, count, 0);
  GdiSetSourceColor(cr, pen->log.lopnColor);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void GdiFillPath(cairo_t* cr, const CDeviceContext& dc, bool preserve) {
  const CGdiBrush* brush = dc.State().brush.get();
  if (brush && GdiSetBrushSource(cr, dc, *brush)) {
    if (preserve) {
      cairo_fill_preserve(cr);
    } else {
      cairo_fill(cr);
    }
  } else if (!preserve) {
    cairo_new_path(cr);
  }
}

RECT GdiCutToDevice(const CDeviceContext& dc, const RECT& rect, int margin) {
  const RECT bounds = dc.DeviceBounds();
  const POINT from = dc.ToLogical(POINT{bounds.left - margin, bounds.top - margin});
  const POINT to = dc.ToLogical(POINT{bounds.right + margin, bounds.bottom + margin});
  return RECT{std::max(rect.left, from.x), std::max(rect.top, from.y), std::min(rect.right, to.x),
              std::min(rect.bottom, to.y)};
}

double GdiPenOffset(const CDeviceContext& dc) {
  const CGdiPen* pen = dc.State().pen.get();
  return pen && pen->Width() % 2 == 0 ? 0.0 : 0.5;
}

// ---- lines ----

BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
  x = GdiClampCoord(x), y = GdiClampCoord(y);
  auto dc = GdiFindDC(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->State().position;
  dc->MutableState().position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC handle, LPPOINT position) {
  auto dc = GdiFindDC(handle);
  if (!dc || !position) return FALSE;
  *position = dc->State().position;
  return TRUE;
}

BOOL LineTo(HDC handle, int x, int y) {
  x = GdiClampCoord(x), y = GdiClampCoord(y);
  auto dc = GdiFindDC(handle);
  if (!dc) return FALSE;
  cairo_t* cr = dc->Prepare();
  if (!cr) return FALSE;
  const double o = GdiPenOffset(*dc);
  const POINT from = dc->State().position;
  cairo_move_to(cr, from.x + o, from.y + o);
  cairo_line_to(cr, x + o, y + o);
  GdiStrokePath(cr, *dc);
  dc->MutableState().position = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
  auto dc = GdiFindDC(handle);
  if (!dc || !points || count < 2) return FALSE;
  cairo_t* cr = dc->Prepare();
  if (!cr) return FALSE;
  const double o = GdiPenOffset(*dc);
  cairo_move_to(cr, points[0].x + o, points[0].y + o);
  for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + o, points[i].y + o);
  GdiStrokePath(cr, *dc);
  return TRUE;
}

// ---- shapes ----

BOOL Polygon(HDC handle, const POINT* points, int count) {
  auto dc = GdiFindDC(handle);
  if (!dc || !points || count < 2) return FALSE;
  cairo_t* cr = dc->Prepare();
  if (!cr) return FALSE;
  cairo_set_fill_rule(cr, dc->State().polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
  GdiFillPath(cr, *dc, false);
  const double o = GdiPenOffset(*dc);
  cairo_move_to(cr, points[0].x + o, points[0].y + o);
  for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + o, points[i].y + o);
  cairo_close_path(cr);
  GdiStrokePath(cr, *dc);
  return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  const Shape shape = BeginShape(handle, left, top, right, bottom);
  if (!shape.cr) return shape.answer;
  cairo_t* cr = shape.cr;
  CDeviceContext* dc = shape.dc.get();
  const int pen = dc->State().pen ? dc->State().pen->Width() : 1;
  const RECT cut = GdiCutToDevice(*dc, RECT{left, top, right, bottom}, 16 + pen);
  left = cut.left, top = cut.top, right = cut.right, bottom = cut.bottom;
  if (right - left < 1 || bottom - top < 1) return TRUE;
  // Without a pen the fill stops one pixel short of the right and bottom edges, as the
  // outline would otherwise have covered them.
  cairo_rectangle(cr, left, top, right - left - 1, bottom - top - 1);
  GdiFillPath(cr, *dc, false);
  const Frame f = OutlineFrame(dc->State().pen.get(), left, top, right, bottom);
  cairo_rectangle(cr, f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0);
  GdiStrokePath(cr, *dc);
  return TRUE;
}

BOOL RoundRect(HDC handle, int left, int top, int right, int bottom, int width, int height) {
  const double rx = std::abs(static_cast<double>(width)) / 2.0;
  const double ry = std::abs(static_cast<double>(height)) / 2.0;
  return FillAndOutline(handle, left, top, right, bottom, [&](cairo_t* cr, const Frame& f) {
    AddRoundRect(cr, f.x0, f.y0, f.x1, f.y1, rx, ry);
  });
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  return FillAndOutline(handle, left, top, right, bottom, [](cairo_t* cr, const Frame& f) {
    AddEllipse(cr, (f.x0 + f.x1) / 2, (f.y0 + f.y1) / 2, (f.x1 - f.x0) / 2, (f.y1 - f.y0) / 2);
  });
}

BOOL Pie(HDC handle, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  return FillAndOutline(handle, left, top, right, bottom, [&](cairo_t* cr, const Frame& f) {
    const double cx = (f.x0 + f.x1) / 2, cy = (f.y0 + f.y1) / 2;
    const double rx = (f.x1 - f.x0) / 2, ry = (f.y1 - f.y0) / 2;
    // The radials are taken from the box's own centre; the angles are those of the points on
    // the unit circle before the ellipse's scaling.
    const double mx = (left + right) / 2.0, my = (top + bottom) / 2.0;
    const double a1 = std::atan2(yr1 - my, xr1 - mx), a2 = std::atan2(yr2 - my, xr2 - mx);
    if (a1 == a2 || rx <= 0 || ry <= 0) {
      // Both radials on one line: the arc goes all the way round, a whole ellipse.
      AddEllipse(cr, cx, cy, rx, ry);
      return;
    }
    // The arc runs counter-clockwise on the screen from the first radial to the second.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_arc_negative(cr, 0, 0, 1, a1, a2);
    cairo_close_path(cr);
    cairo_restore(cr);
  });
}

// ---- rectangle fills with a given brush ----

namespace {

// A "brush" of 1 .. 31 is the system colour (value - 1); anything else must be a brush.
std::shared_ptr<CGdiBrush> ResolveBrush(HBRUSH handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  if (value >= 1 && value <= COLOR_MENUBAR + 1) return GdiSysColorBrushObject(static_cast<int>(value) - 1);
  return CGdiHandleTable::Get().FindAs<CGdiBrush>(handle, GdiKind::Brush);
}

// The start of the calls that paint a rectangle with a given brush: the DC, the brush and the
// rectangle cut to what can show. `cr` is null when nothing is to be drawn; `answer` is then
// the call's result.
struct BrushRect {
  std::shared_ptr<CDeviceContext> dc;
  std::shared_ptr<CGdiBrush> brush;
  RECT rect{};
  cairo_t* cr = nullptr;
  int answer = 0;
};

BrushRect BeginBrushRect(HDC handle, const RECT* given, HBRUSH brushHandle) {
  BrushRect paint;
  paint.dc = GdiFindDC(handle);
  paint.brush = ResolveBrush(brushHandle);
  if (!paint.dc || !given || !paint.brush) return paint;
  paint.rect = GdiCutToDevice(*paint.dc, GdiClampRect(*given), 16);
  cairo_t* cr = paint.dc->Prepare();
  if (!cr) return paint;
  paint.answer = 1;
  if (paint.rect.right > paint.rect.left && paint.rect.bottom > paint.rect.top) paint.cr = cr;
  return paint;
}

}  // namespace

int FillRect(HDC handle, const RECT* given, HBRUSH brushHandle) {
  const BrushRect paint = BeginBrushRect(handle, given, brushHandle);
  cairo_t* cr = paint.cr;
  if (!cr) return paint.answer;
  const RECT* rect = &paint.rect;
  cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  if (GdiSetBrushSource(cr, *paint.dc, *paint.brush)) cairo_fill(cr);
  cairo_new_path(cr);
  return 1;
}

int FrameRect(HDC handle, const RECT* given, HBRUSH brushHandle) {
  const BrushRect paint = BeginBrushRect(handle, given, brushHandle);
  cairo_t* cr = paint.cr;
  if (!cr) return paint.answer;
  const RECT* rect = &paint.rect;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  if (rect->right - rect->left > 2 && rect->bottom - rect->top > 2)
    cairo_rectangle(cr, rect->left + 1, rect->top + 1, rect->right - rect->left - 2, rect->bottom - rect->top - 2);
  if (GdiSetBrushSource(cr, *paint.dc, *paint.brush)) cairo_fill(cr);
  cairo_new_path(cr);
  return 1;
}

// ---- single pixels ----

namespace {

bool InsideClip(const CDeviceContext& dc, POINT device) {
  GdiRegionPtr clip = dc.EffectiveClip();
  return cairo_region_contains_point(clip.get(), device.x, device.y);
}

}  // namespace

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  x = GdiClampCoord(x), y = GdiClampCoord(y);
  auto dc = GdiFindDC(handle);
  if (!dc || !InsideClip(*dc, dc->ToDevice(POINT{x, y}))) return CLR_INVALID;
  cairo_t* cr = dc->Prepare();
  if (!cr) return CLR_INVALID;
  cairo_rectangle(cr, x, y, 1, 1);
  GdiSetSourceColor(cr, color);
  cairo_fill(cr);
  return color & 0x00FFFFFF;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) { return SetPixel(dc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC handle, int x, int y) {
  x = GdiClampCoord(x), y = GdiClampCoord(y);
  auto dc = GdiFindDC(handle);
  if (!dc) return CLR_INVALID;
  const POINT device = dc->ToDevice(POINT{x, y});
  if (!InsideClip(*dc, device)) return CLR_INVALID;
  std::uint32_t pixel;
  if (!GdiReadSurfacePixel(dc->Target(), device.x + dc->SurfaceOrigin().x, device.y + dc->SurfaceOrigin().y, &pixel))
    return CLR_INVALID;
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}
