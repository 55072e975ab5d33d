/*
 * Draws shapes, regions and images with cairo on the pixels of a device context or an image. The
 * setters only record modes, transform and clip in m_state; cairo learns of them when the next
 * drawing call runs Begin, which rebuilds its clip and matrix from scratch. Shape methods build a
 * GraphicsPath and end in FillShape or StrokeShape, while Clear, FillRegion and DrawImage drive
 * cairo themselves. Either way each Begin needs its Finish, because Begin may open a cairo group
 * and return a mask that Finish closes and frees. Save and containers stack copies of m_state,
 * which Restore puts back by id.
 */
#include "platform/gdi/GdiPlusGraphics.h"

#include <cairo.h>

#include <cmath>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiPlusCairo.h"

namespace Gdiplus {

// On failure m_cr stays null: the setters still work on m_state, but drawing calls answer
// InvalidParameter.
Graphics::Graphics(HDC handle) {
  auto dc = GdiFindDC(handle);
  if (!dc || !dc->Target()) {
    m_last = InvalidParameter;
    return;
  }
  m_cr = cairo_create(dc->Target());
  const POINT origin = dc->SurfaceOrigin();
  const GdiDcState& state = dc->State();
  // Logical coordinates become surface pixels: the surface origin plus the viewport origin minus
  // the window origin. With 10, 5 and 2 in x, logical 0 lands on surface pixel 13.
  m_base.Translate(static_cast<REAL>(origin.x + state.viewportOrg.x - state.windowOrg.x),
                   static_cast<REAL>(origin.y + state.viewportOrg.y - state.windowOrg.y));
  GdiRegionPtr clip = dc->EffectiveClip();
  const int count = cairo_region_num_rectangles(clip.get());
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(clip.get(), i, &r);
    // The clip rectangles need the surface origin alone, not the viewport and window origins. With
    // origin.x 10, a rectangle at x 3 of width 4 is kept as left 13, right 17.
    m_baseClip.push_back(RECT{r.x + origin.x, r.y + origin.y, r.x + origin.x + r.width, r.y + origin.y + r.height});
  }
  // Tells a device context with an empty clip, which must draw nothing, from an image, which has
  // no base clip at all; m_baseClip is empty in both cases.
  m_clipToBase = true;
}

// An image needs no base offset or base clip, so m_base stays as constructed and Begin skips the
// base clip step.
Graphics::Graphics(Image* image) {
  if (!image || !image->Surface()) {
    m_last = InvalidParameter;
    return;
  }
  m_cr = cairo_create(image->Surface());
}

Graphics::~Graphics() {
  if (!m_cr) return;
  // Pending drawing must reach the surface before the context goes, since others may then read its
  // pixels directly.
  Flush();
  cairo_destroy(m_cr);
}

// Stores failures only, so a later success does not hide an earlier error. It is const because
// m_last is mutable, which lets const queries report errors too.
Status Graphics::Keep(Status status) const {
  if (status != Ok) m_last = status;
  return status;
}

// Reading clears the status: a second call in a row answers Ok.
Status Graphics::GetLastStatus() const {
  Status last = m_last;
  m_last = Ok;
  return last;
}

void Graphics::Flush(FlushIntention) {
  if (m_cr) cairo_surface_flush(cairo_get_target(m_cr));
}

// ---- modes ----

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  // A value out of range is refused and the mode in force stays. The setters below follow the same
  // pattern, and since the modes live in m_state, Save and Restore cover them.
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias8x8) return Keep(InvalidParameter);
  m_state.smoothing = mode;
  return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) return Keep(InvalidParameter);
  m_state.interpolation = mode;
  return Ok;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) {
  if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return Keep(InvalidParameter);
  m_state.pixelOffset = mode;
  return Ok;
}

Status Graphics::SetCompositingMode(CompositingMode mode) {
  // Compared with the two values one by one rather than as a range.
  if (mode != CompositingModeSourceOver && mode != CompositingModeSourceCopy) return Keep(InvalidParameter);
  m_state.compositing = mode;
  return Ok;
}

Status Graphics::SetCompositingQuality(CompositingQuality quality) {
  if (quality < CompositingQualityDefault || quality > CompositingQualityAssumeLinear) return Keep(InvalidParameter);
  m_state.compositingQuality = quality;
  return Ok;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
  if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit) return Keep(InvalidParameter);
  m_state.textHint = hint;
  return Ok;
}

// ---- transform ----

Status Graphics::SetTransform(const Matrix* matrix) {
  if (!matrix) return Keep(InvalidParameter);
  m_state.transform.SetValues(matrix->Values());
  return Ok;
}

Status Graphics::GetTransform(Matrix* matrix) const {
  if (!matrix) return Keep(InvalidParameter);
  matrix->SetValues(m_state.transform.Values());
  return Ok;
}

// Resets the world transform only. Inside a container this goes back to the container's frame, not
// to the frame of the whole surface.
Status Graphics::ResetTransform() { return m_state.transform.Reset(); }

// The order decides which step a point meets first. After a translation by 10, scaling by 2 with
// Prepend takes x = 1 to 2 and then 12; with Append it goes to 11 and then 22.
Status Graphics::MultiplyTransform(const Matrix* matrix, MatrixOrder order) {
  if (!matrix) return Keep(InvalidParameter);
  return m_state.transform.Multiply(matrix, order);
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
  return m_state.transform.Translate(dx, dy, order);
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) { return m_state.transform.Scale(sx, sy, order); }

Status Graphics::RotateTransform(REAL angle, MatrixOrder order) { return m_state.transform.Rotate(angle, order); }

// A point passes through the world transform, then the container frame, then the base offset,
// hence the two appends in this order. With a translation by 5, a container scale of 2 and a base
// offset of 13, x = 1 becomes 6, 12 and finally 25.
Matrix Graphics::WorldToDevice() const {
  Matrix m;
  m.SetValues(m_state.transform.Values());
  m.Multiply(&m_state.container, MatrixOrderAppend);
  m.Multiply(&m_base, MatrixOrderAppend);
  return m;
}

// ---- clip ----

Status Graphics::SetClip(const RectF& rect, CombineMode mode) {
  // A rectangle cut out of the clip joins it as a path: the clip stays one cairo cuts with
  // directly, where a region inside it would be drawn as a mask of the whole surface at every
  // drawing call (a list of rows, each clipped to its cells, did so thousands of times).
  if (mode == CombineModeIntersect) {
    GraphicsPath path;
    // A rectangle of zero or negative size adds nothing, so the clip is intersected with an empty
    // path.
    if (rect.Width > 0 && rect.Height > 0) path.AddRectangle(rect);
    const Matrix toDevice = WorldToDevice();
    // m_state.clip is in device pixels, so the path has to be converted before the two are
    // combined.
    path.Transform(&toDevice);
    return m_state.clip.Intersect(&path);
  }
  Region region(rect);
  return SetClip(&region, mode);
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode) {
  if (!path) return Keep(InvalidParameter);
  Region region(path);
  return SetClip(&region, mode);
}

// The region is converted with the transform in force now, so changing the transform later does
// not move the clip. The path overload and the non-intersecting rectangle case end here as well.
Status Graphics::SetClip(const Region* region, CombineMode mode) {
  if (!region || mode < CombineModeReplace || mode > CombineModeComplement) return Keep(InvalidParameter);
  // Works on a copy because the caller's region must stay in world units.
  Region device(*region);
  const Matrix toDevice = WorldToDevice();
  device.Transform(&toDevice);
  if (mode == CombineModeReplace) {
    m_state.clip = device;
    return Ok;
  }
  switch (mode) {
    case CombineModeIntersect: return m_state.clip.Intersect(&device);
    case CombineModeUnion: return m_state.clip.Union(&device);
    case CombineModeXor: return m_state.clip.Xor(&device);
    case CombineModeExclude: return m_state.clip.Exclude(&device);
    // The range check above leaves only Complement for this case: the part of the new region
    // outside the current clip, where Exclude keeps the part of the current clip outside the new
    // region.
    default: return m_state.clip.Complement(&device);
  }
}

// Lifts the clip of the current state only; clips of enclosing containers and of the device
// context still apply in Begin.
Status Graphics::ResetClip() { return m_state.clip.MakeInfinite(); }

Status Graphics::GetClip(Region* region) const {
  if (!region) return Keep(InvalidParameter);
  Matrix toWorld = WorldToDevice();
  // Without an inverse there is no way back to world units; the call fails before the caller's
  // region is touched.
  if (toWorld.Invert() != Ok) return Keep(InvalidParameter);
  *region = m_state.clip;
  return region->Transform(&toWorld);
}

// One empty clip among the enclosing containers is enough, because Begin intersects them with the
// current one.
BOOL Graphics::IsClipEmpty() const {
  if (m_state.clip.IsEmpty(nullptr)) return TRUE;
  for (const Region& outer : m_state.outerClips)
    if (outer.IsEmpty(nullptr)) return TRUE;
  return FALSE;
}

// ---- states and containers ----

GraphicsState Graphics::Save() {
  m_saved.push_back(Saved{m_nextId, m_state});
  return m_nextId++;
}

// Searches from the newest entry and drops the match together with the entries saved after it.
// With ids 1, 2 and 3 on the stack, Restore(2) leaves only 1, and a later Restore(3) fails with
// InvalidParameter.
Status Graphics::Restore(GraphicsState id) {
  for (size_t i = m_saved.size(); i-- > 0;)
    if (m_saved[i].id == id) {
      m_state = m_saved[i].state;
      m_saved.resize(i);
      return Ok;
    }
  return Keep(InvalidParameter);
}

GraphicsContainer Graphics::BeginContainer() {
  // Must come first: it keeps the state outside the container, which EndContainer brings back by
  // this id. Smoothing and the other modes carry on inside.
  const GraphicsContainer id = Save();
  // The container draws through the state around it: its transform and clip become the
  // container's frame, and its own start empty.
  Matrix frame;
  frame.SetValues(m_state.transform.Values());
  // The current transform goes in front of the frame already there, so nested containers add up:
  // an outer translation by 10 and an inner one by 5 put world 0 at 15 before the base offset.
  frame.Multiply(&m_state.container, MatrixOrderAppend);
  m_state.container = frame;
  m_state.transform.Reset();
  // Being in device pixels, the clip can move to the outer list unchanged, but it has to be stored
  // before it is made infinite.
  m_state.outerClips.push_back(m_state.clip);
  m_state.clip.MakeInfinite();
  return id;
}

// Containers share the stack with Save, so states saved inside the container and not yet restored
// are dropped too.
Status Graphics::EndContainer(GraphicsContainer id) { return Restore(id); }

// ---- drawing ----

cairo_surface_t* Graphics::Begin(bool offsetPixels) {
  cairo_t* cr = m_cr;
  // cairo can only narrow a clip, so the one left by the previous operation is removed first. The
  // clips below are in device pixels and need the identity matrix set next.
  cairo_reset_clip(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  // Clips are whole pixels, whatever the smoothing.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if (m_clipToBase) {
    // The rectangles are gathered in one path and clipped once. Clipping to them one after another
    // would leave only their common overlap.
    for (const RECT& r : m_baseClip) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    // An empty base clip becomes a rectangle without area, so that nothing is drawn.
    if (m_baseClip.empty()) cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
  }
  // Starts infinite and gathers the regions cairo cannot clip to directly. Simple ones narrow the
  // cairo clip at once; the others are intersected here, so one mask serves them together.
  Region complex;
  bool masked = false;
  auto add = [&](const Region& region) {
    if (region.IsSimple()) {
      region.ClipSimple(cr);
    } else {
      complex.Intersect(&region);
      masked = true;
    }
  };
  for (const Region& outer : m_state.outerClips) add(outer);
  add(m_state.clip);
  cairo_surface_t* mask = masked ? complex.CreateMask(cr) : nullptr;

  Matrix toDevice = WorldToDevice();
  const bool half = m_state.pixelOffset == PixelOffsetModeHalf || m_state.pixelOffset == PixelOffsetModeHighQuality;
  // cairo puts pixel centres at halves, whereas here they lie on whole numbers unless a half mode
  // is set. The shift is appended so that it is half a device pixel at any scale: untransformed, a
  // line of width 1 at x = 10 covers 9.5 to 10.5 and moves to 10 to 11, exactly one column.
  if (offsetPixels && !half) toDevice.Translate(0.5f, 0.5f, MatrixOrderAppend);
  cairo_matrix_t m = GpCairoMatrix(toDevice);
  // A matrix without an inverse would put the cairo context into an error state it does not leave,
  // so it is tested before being set. A successful inversion overwrites m, which is why it is
  // computed again.
  if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS) {
    m = GpCairoMatrix(toDevice);
    cairo_set_matrix(cr, &m);
  } else {
    // A collapsed transform draws nothing.
    cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
  }
  const bool smooth = m_state.smoothing == SmoothingModeHighQuality || m_state.smoothing == SmoothingModeAntiAlias ||
                      m_state.smoothing == SmoothingModeAntiAlias8x8;
  cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, m_state.compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  // Opened last, so the group takes over the clip, matrix, antialiasing and operator set above.
  // The drawing then collects in the group until Finish.
  if (mask) cairo_push_group(cr);
  return mask;
}

// Has to run after each Begin, even if nothing was painted; otherwise the group would stay open
// and the mask would leak.
void Graphics::Finish(cairo_surface_t* mask) {
  cairo_new_path(m_cr);
  if (!mask) return;
  cairo_pop_group_to_source(m_cr);
  // The group became the source under the matrix in force before this line and keeps its place;
  // the identity is for the mask, whose corner belongs at device pixel 0, 0.
  cairo_identity_matrix(m_cr);
  cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
  cairo_mask_surface(m_cr, mask, 0, 0);
  cairo_surface_destroy(mask);
}

Status Graphics::Clear(const Color& color) {
  if (!m_cr) return Keep(InvalidParameter);
  cairo_surface_t* mask = Begin(false);
  // Begin has just set an operator from the compositing mode, so this one must follow it. No path
  // is needed, as the paint below fills the clip.
  cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(m_cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
  cairo_paint(m_cr);
  Finish(mask);
  return Ok;
}

// If the brush gives no usable source, nothing is filled but Finish still runs. The brush's own
// error is then reported, or InvalidParameter when it has none.
Status Graphics::FillShape(const Brush* brush, const GraphicsPath& path) {
  if (!m_cr || !brush) return Keep(InvalidParameter);
  cairo_surface_t* mask = Begin(true);
  bool painted = GpSetSource(m_cr, *brush);
  if (painted) {
    GpAppendPath(m_cr, path);
    cairo_set_fill_rule(m_cr, GpFillRule(path.GetFillMode()));
    cairo_fill(m_cr);
  }
  Finish(mask);
  return painted ? Ok : Keep(brush->Broken() != Ok ? brush->Broken() : InvalidParameter);
}

// Works like FillShape, with the error taken from the brush inside the pen.
Status Graphics::StrokeShape(const Pen* pen, const GraphicsPath& path) {
  if (!m_cr || !pen) return Keep(InvalidParameter);
  cairo_surface_t* mask = Begin(true);
  const bool painted = GpStroke(m_cr, path, *pen);
  Finish(mask);
  const Status broken = pen->GetBrushRef().Broken();
  return painted ? Ok : Keep(broken != Ok ? broken : InvalidParameter);
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  GraphicsPath path;
  path.AddLine(x1, y1, x2, y2);
  return StrokeShape(pen, path);
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
  return DrawLine(pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) {
  // The count is checked here, while the polygon methods leave it to AddPolygon and turn its
  // refusal into InvalidParameter.
  if (!points || count < 2) return Keep(InvalidParameter);
  GraphicsPath path;
  path.AddLines(points, count);
  return StrokeShape(pen, path);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
  if (!points || count < 2) return Keep(InvalidParameter);
  GraphicsPath path;
  path.AddLines(points, count);
  return StrokeShape(pen, path);
}

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  GraphicsPath path;
  // Whatever status the path gives for a refused arc, the caller sees InvalidParameter; the
  // ellipse, pie and polygon methods do the same.
  if (path.AddArc(x, y, width, height, startAngle, sweepAngle) != Ok) return Keep(InvalidParameter);
  return StrokeShape(pen, path);
}

Status Graphics::DrawArc(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle) {
  return DrawArc(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status Graphics::DrawArc(const Pen* pen, const Rect& r, REAL startAngle, REAL sweepAngle) {
  return DrawArc(pen, ToRectF(r), startAngle, sweepAngle);
}

Status Graphics::DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
  GraphicsPath path;
  path.AddBezier(p1, p2, p3, p4);
  return StrokeShape(pen, path);
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  // Negative sizes fail, but a width or height of zero passes on to the path.
  if (width < 0 || height < 0) return Keep(InvalidParameter);
  GraphicsPath path;
  path.AddRectangle(RectF(x, y, width, height));
  return StrokeShape(pen, path);
}

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
  return DrawRectangle(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  GraphicsPath path;
  if (path.AddEllipse(x, y, width, height) != Ok) return Keep(InvalidParameter);
  return StrokeShape(pen, path);
}

Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  GraphicsPath path;
  if (path.AddPie(x, y, width, height, startAngle, sweepAngle) != Ok) return Keep(InvalidParameter);
  return StrokeShape(pen, path);
}

Status Graphics::DrawPie(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle) {
  return DrawPie(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
  GraphicsPath path;
  if (path.AddPolygon(points, count) != Ok) return Keep(InvalidParameter);
  return StrokeShape(pen, path);
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count) {
  GraphicsPath path;
  if (path.AddPolygon(points, count) != Ok) return Keep(InvalidParameter);
  return StrokeShape(pen, path);
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
  if (!path) return Keep(InvalidParameter);
  return StrokeShape(pen, *path);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  if (width < 0 || height < 0) return Keep(InvalidParameter);
  GraphicsPath path;
  path.AddRectangle(RectF(x, y, width, height));
  return FillShape(brush, path);
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
  return FillRectangle(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  GraphicsPath path;
  if (path.AddEllipse(x, y, width, height) != Ok) return Keep(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  GraphicsPath path;
  if (path.AddPie(x, y, width, height, startAngle, sweepAngle) != Ok) return Keep(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::FillPie(const Brush* brush, const RectF& r, REAL startAngle, REAL sweepAngle) {
  return FillPie(brush, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode) {
  // The fill mode travels with the path; FillShape reads it back to choose cairo's fill rule.
  GraphicsPath path(mode);
  if (path.AddPolygon(points, count) != Ok) return Keep(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode) {
  GraphicsPath path(mode);
  if (path.AddPolygon(points, count) != Ok) return Keep(InvalidParameter);
  return FillShape(brush, path);
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
  if (!path) return Keep(InvalidParameter);
  return FillShape(brush, *path);
}

// Makes the region a temporary part of the clip and floods it with the brush, so no outline is
// traced. Arguments are checked before Save, and Restore runs on success and failure alike,
// leaving the caller's clip and stack as they were.
Status Graphics::FillRegion(const Brush* brush, const Region* region) {
  if (!m_cr || !brush || !region) return Keep(InvalidParameter);
  const GraphicsState saved = Save();
  Status status = SetClip(region, CombineModeIntersect);
  if (status == Ok) {
    cairo_surface_t* mask = Begin(false);
    if (GpSetSource(m_cr, *brush))
      cairo_paint(m_cr);
    else
      status = InvalidParameter;
    Finish(mask);
  }
  Restore(saved);
  return Keep(status);
}

// ---- images ----

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  if (!image) return Keep(InvalidParameter);
  // The pixel size is taken as world units, so the picture grows or shrinks with the transform.
  return DrawImage(image, x, y, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, INT x, INT y) { return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y)); }

Status Graphics::DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
  if (!image) return Keep(InvalidParameter);
  return DrawImage(image, RectF(x, y, width, height), 0, 0, static_cast<REAL>(image->GetWidth()),
                   static_cast<REAL>(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  return DrawImage(image, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit,
                           const ImageAttributes* attributes) {
  return DrawImage(image, ToRectF(dest), static_cast<REAL>(srcX), static_cast<REAL>(srcY), static_cast<REAL>(srcWidth),
                   static_cast<REAL>(srcHeight), srcUnit, attributes);
}

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                           Unit srcUnit, const ImageAttributes* attributes) {
  if (!m_cr || !image || !image->Surface()) return Keep(InvalidParameter);
  if (attributes) return Keep(NotImplemented);
  // World units count as source pixels here; other units would need a conversion and are refused.
  if (srcUnit != UnitPixel && srcUnit != UnitWorld) return Keep(NotImplemented);
  // Nothing to draw counts as success. It also keeps the scale below from dividing by zero or
  // becoming zero, which cairo treats as an error.
  if (srcWidth == 0 || srcHeight == 0 || dest.Width == 0 || dest.Height == 0) return Ok;
  // Images land on whole pixels: a picture drawn at its own size is copied, not resampled.
  cairo_surface_t* mask = Begin(false);
  cairo_translate(m_cr, dest.X, dest.Y);
  // From here one user unit is one source pixel. Stretching 50 by 25 pixels to a 100 by 50
  // destination at x = 20 gives a scale of 2, so the column 10 pixels into the source part lands
  // at 40. A negative destination width mirrors the picture to the left of dest.X.
  cairo_scale(m_cr, dest.Width / srcWidth, dest.Height / srcHeight);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image->Surface());
  cairo_matrix_t shift;
  // A pattern matrix maps from user space to the picture, so a positive shift makes user point 0,
  // 0 read pixel srcX, srcY.
  cairo_matrix_init_translate(&shift, srcX, srcY);
  cairo_pattern_set_matrix(pattern, &shift);
  // Edge pixels repeat outward, so that filtering does not fade the picture's border.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  // Bilinear also serves the default and low quality modes, which the switch leaves alone.
  cairo_filter_t filter = CAIRO_FILTER_BILINEAR;
  switch (m_state.interpolation) {
    case InterpolationModeNearestNeighbor: filter = CAIRO_FILTER_NEAREST; break;
    case InterpolationModeHighQuality:
    case InterpolationModeBicubic:
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic: filter = CAIRO_FILTER_BEST; break;
    default: break;
  }
  cairo_pattern_set_filter(pattern, filter);
  cairo_set_source(m_cr, pattern);
  // The context holds its own reference to the pattern, so this one can be given up before the
  // fill.
  cairo_pattern_destroy(pattern);
  // The rectangle bounds the picture; painting the whole clip instead would spread the repeated
  // edge pixels over it.
  cairo_rectangle(m_cr, 0, 0, srcWidth, srcHeight);
  cairo_fill(m_cr);
  Finish(mask);
  return Ok;
}

}  // namespace Gdiplus
