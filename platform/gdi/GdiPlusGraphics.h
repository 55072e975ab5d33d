#pragma once
// A drawing surface: a device context's pixels or an image's. Every operation answers a
// status and keeps a failure as the last status; drawing carries on after one.
//
// Coordinates are world units taken through the transform; pixel centres lie on whole
// numbers unless the pixel offset mode is Half or HighQuality. Clips are kept in device
// pixels and are not smoothed. A container starts with the identity transform and no clip of
// its own, inside whatever the enclosing state draws to; ending it restores that state.
// Compositing quality is kept but does not change the result: colours always blend linearly.
#include <memory>
#include <vector>

#include "platform/gdi/GdiPlusBrush.h"
#include "platform/gdi/GdiPlusFont.h"
#include "platform/gdi/GdiPlusImage.h"
#include "platform/gdi/GdiPlusPath.h"
#include "platform/gdi/GdiPlusPen.h"
#include "platform/gdi/GdiPlusRegion.h"

typedef struct _cairo cairo_t;

namespace Gdiplus {

class ImageAttributes;
enum FlushIntention { FlushIntentionFlush = 0, FlushIntentionSync = 1 };

class Graphics {
 public:
  // On a device context's drawing area (its origins and clip region as they stand now).
  explicit Graphics(HDC dc);
  // On a bitmap's pixels.
  explicit Graphics(Image* image);
  static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  Status GetLastStatus() const;
  void Flush(FlushIntention intention = FlushIntentionFlush);
  REAL GetDpiX() const { return 96; }
  REAL GetDpiY() const { return 96; }

  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return m_state.smoothing; }
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const { return m_state.interpolation; }
  Status SetPixelOffsetMode(PixelOffsetMode mode);
  PixelOffsetMode GetPixelOffsetMode() const { return m_state.pixelOffset; }
  Status SetCompositingMode(CompositingMode mode);
  CompositingMode GetCompositingMode() const { return m_state.compositing; }
  Status SetCompositingQuality(CompositingQuality quality);
  CompositingQuality GetCompositingQuality() const { return m_state.compositingQuality; }
  Status SetTextRenderingHint(TextRenderingHint hint);
  TextRenderingHint GetTextRenderingHint() const { return m_state.textHint; }

  Status SetTransform(const Matrix* matrix);
  Status GetTransform(Matrix* matrix) const;
  Status ResetTransform();
  Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

  Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
  Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace) { return SetClip(ToRectF(rect), mode); }
  Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
  Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
  Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
  Status IntersectClip(const Rect& rect) { return SetClip(rect, CombineModeIntersect); }
  Status IntersectClip(const Region* region) { return SetClip(region, CombineModeIntersect); }
  Status ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }
  Status ExcludeClip(const Rect& rect) { return SetClip(rect, CombineModeExclude); }
  Status ResetClip();
  // The clip of the current state in world units (infinite when none was set).
  Status GetClip(Region* region) const;
  BOOL IsClipEmpty() const;

  GraphicsState Save();
  Status Restore(GraphicsState state);
  GraphicsContainer BeginContainer();
  Status EndContainer(GraphicsContainer container);

  Status Clear(const Color& color);

  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
  Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLines(const Pen* pen, const PointF* points, INT count);
  Status DrawLines(const Pen* pen, const Point* points, INT count);
  Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status DrawArc(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle);
  Status DrawArc(const Pen* pen, const Rect& r, REAL startAngle, REAL sweepAngle);
  Status DrawBezier(const Pen* pen, const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
  Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawRectangle(const Pen* pen, const Rect& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawEllipse(const Pen* pen, const RectF& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawEllipse(const Pen* pen, const Rect& r) { return DrawEllipse(pen, ToRectF(r)); }
  Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status DrawPie(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle);
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
  Status DrawPolygon(const Pen* pen, const Point* points, INT count);
  Status DrawPath(const Pen* pen, const GraphicsPath* path);

  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, const Rect& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillEllipse(const Brush* brush, const RectF& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* brush, const Rect& r) { return FillEllipse(brush, ToRectF(r)); }
  Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status FillPie(const Brush* brush, const RectF& r, REAL startAngle, REAL sweepAngle);
  Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate);
  Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode = FillModeAlternate);
  Status FillPath(const Brush* brush, const GraphicsPath* path);
  Status FillRegion(const Brush* brush, const Region* region);

  // A null format draws as the default one; a length of -1 reads up to the terminating NUL.
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                    const StringFormat* format, const Brush* brush);
  Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                    const StringFormat* format, const Brush* brush);
  // The box the text occupies, padding included; a layout rectangle of zero width or height
  // does not limit it along that side.
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                       const StringFormat* format, RectF* boundingBox, INT* codepointsFitted = nullptr,
                       INT* linesFilled = nullptr) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* boundingBox) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                       const StringFormat* format, RectF* boundingBox) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                       RectF* boundingBox) const;

  // Images stretch to the destination; image attributes are not offered (non-null fails).
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(Image* image, const RectF& dest) { return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height); }
  Status DrawImage(Image* image, const Rect& dest) { return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height); }
  Status DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight,
                   Unit srcUnit, const ImageAttributes* attributes = nullptr);
  Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit srcUnit,
                   const ImageAttributes* attributes = nullptr);

 private:
  struct State {
    Matrix transform;
    Region clip;  // device pixels
    SmoothingMode smoothing = SmoothingModeNone;
    InterpolationMode interpolation = InterpolationModeBilinear;
    PixelOffsetMode pixelOffset = PixelOffsetModeNone;
    CompositingMode compositing = CompositingModeSourceOver;
    CompositingQuality compositingQuality = CompositingQualityDefault;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    Matrix container;               // container space to the graphics' device space
    std::vector<Region> outerClips;  // clips of the enclosing containers, device pixels
  };
  struct Saved {
    UINT id;
    State state;
  };

  Status Keep(Status status) const;
  Matrix WorldToDevice() const;
  // Readies the context for one drawing operation: clip, transform (world units, with the
  // pixel offset when `offsetPixels`), smoothing and compositing. Returns a clip mask that the
  // drawing must be passed through (see Finish), or null.
  cairo_surface_t* Begin(bool offsetPixels);
  void Finish(cairo_surface_t* mask);
  // Fills or strokes `path`; the common end of every shape operation.
  Status FillShape(const Brush* brush, const GraphicsPath& path);
  Status StrokeShape(const Pen* pen, const GraphicsPath& path);
  // Lays the text out in `rect`; draws it with `brush` when given, and reports its box.
  Status Text(const WCHAR* text, INT length, const Font* font, const RectF& rect, const StringFormat* format,
              const Brush* brush, RectF* box, INT* fitted, INT* lines);

  cairo_t* m_cr = nullptr;
  Matrix m_base;  // the device context's logical origin in surface pixels
  std::vector<RECT> m_baseClip;  // surface pixels; empty for an image
  bool m_clipToBase = false;
  State m_state;
  std::vector<Saved> m_saved;
  UINT m_nextId = 1;
  mutable Status m_last = Ok;
};

}  // namespace Gdiplus
