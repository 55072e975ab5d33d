#pragma once
// A path: figures of lines and cubic Béziers, kept as the platform keeps them (points plus a
// type byte each), so that callers reading the points see the Bézier control points of arcs.
// Arcs take their angles in degrees, clockwise from the x axis (y points down), measured to
// the point on the ellipse, and are split into pieces of at most 90 degrees.
#include <vector>

#include "platform/gdi/GdiPlusMatrix.h"

namespace Gdiplus {

class Pen;
class Graphics;

class GraphicsPath {
 public:
  explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
  GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate);

  GraphicsPath* Clone() const;
  Status Reset();
  FillMode GetFillMode() const { return m_fillMode; }
  Status SetFillMode(FillMode mode);

  Status StartFigure();
  Status CloseFigure();
  Status CloseAllFigures();

  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  Status AddLine(const PointF& a, const PointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLine(INT x1, INT y1, INT x2, INT y2);
  Status AddLines(const PointF* points, INT count);
  Status AddLines(const Point* points, INT count);
  Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status AddArc(const RectF& r, REAL startAngle, REAL sweepAngle);
  Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
  Status AddArc(const Rect& r, REAL startAngle, REAL sweepAngle);
  Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
  Status AddBeziers(const PointF* points, INT count);  // 3n + 1 points
  Status AddRectangle(const RectF& r);
  Status AddRectangle(const Rect& r) { return AddRectangle(ToRectF(r)); }
  Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
  Status AddEllipse(const RectF& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
  Status AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status AddPie(const RectF& r, REAL startAngle, REAL sweepAngle);
  Status AddPolygon(const PointF* points, INT count);
  Status AddPolygon(const Point* points, INT count);
  // Every figure of `other`; with `connect`, its first figure continues the open one here.
  Status AddPath(const GraphicsPath* other, BOOL connect);

  Status Transform(const Matrix* matrix);
  // Bounds of the points after `matrix`, grown by half the pen's width when a pen is given.
  Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
  Status GetBounds(Rect* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const;
  // Whether the point is inside the filled path (with its fill mode).
  BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
  BOOL IsVisible(const PointF& p, const Graphics* g = nullptr) const { return IsVisible(p.X, p.Y, g); }

  INT GetPointCount() const { return static_cast<INT>(m_points.size()); }
  Status GetPathPoints(PointF* points, INT count) const;
  Status GetPathPoints(Point* points, INT count) const;
  Status GetPathTypes(BYTE* types, INT count) const;
  Status GetLastPoint(PointF* point) const;
  Status GetLastStatus() const;

  // For the drawing layer.
  const std::vector<PointF>& Points() const { return m_points; }
  const std::vector<BYTE>& Types() const { return m_types; }

 private:
  Status Keep(Status status) const;
  // The first point of a piece: a new figure's start, or a line from the open figure's end.
  void Join(const PointF& p);
  void AddPoint(const PointF& p, BYTE type) {
    m_points.push_back(p);
    m_types.push_back(type);
  }
  void AddArcPoints(double x, double y, double w, double h, double start, double sweep);
  void CloseLast();

  FillMode m_fillMode;
  std::vector<PointF> m_points;
  std::vector<BYTE> m_types;
  bool m_newFigure = true;
  mutable Status m_last = Ok;
};

}  // namespace Gdiplus
