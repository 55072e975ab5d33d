/*
 * Builds figures in two parallel arrays, points and type bytes, with a flag saying that the next
 * piece starts a new figure. Lines, arcs and Béziers enter through Join, which starts a figure or
 * links to the open one, and then append their other points; closed shapes raise the flag first
 * and end with CloseLast. Arcs become cubic Béziers on the way in. Failures pass through Keep,
 * which holds the latest one until GetLastStatus reads and clears it.
 */
#include "platform/gdi/GdiPlusPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gdi/GdiPlusCairo.h"
#include "platform/gdi/GdiPlusPen.h"

namespace Gdiplus {

namespace {

constexpr double kPi = std::numbers::pi;

bool FiniteBox(REAL x, REAL y, REAL w, REAL h) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h);
}

// The parameter t of the ellipse point (a cos t, b sin t) that lies in the direction `angle`
// from the centre, kept within half a turn of `angle` so that sweeps stay continuous.
double EllipseParameter(double angle, double a, double b) {
  // Weighting the sine by a and the cosine by b undoes the ellipse's stretch: with a = 2, b = 1
  // and 45 degrees this is atan2(2, 1), about 63.4 degrees, whose point (0.89, 0.89) does lie at
  // 45 degrees.
  const double t = std::atan2(a * std::sin(angle), b * std::cos(angle));
  // atan2 stays within half a turn of zero, so whole turns are added back: 270 degrees on a circle
  // comes out as -90, the rounded difference is one turn, and t becomes 270.
  return t + 2 * kPi * std::round((angle - t) / (2 * kPi));
}

}  // namespace

GraphicsPath::GraphicsPath(FillMode fillMode) : m_fillMode(fillMode) {}

GraphicsPath::GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode)
    : m_fillMode(fillMode) {
  if (!points || !types || count < 0) {
    m_last = InvalidParameter;
    return;
  }
  m_points.assign(points, points + count);
  m_types.assign(types, types + count);
  // When the given points end in an open figure, the next piece continues it; after a close flag,
  // or without points, it starts a new one.
  m_newFigure = count == 0 || (types[count - 1] & PathPointTypeCloseSubpath);
}

Status GraphicsPath::Keep(Status status) const {
  if (status != Ok) m_last = status;
  return status;
}

Status GraphicsPath::GetLastStatus() const {
  Status last = m_last;
  m_last = Ok;
  return last;
}

// The caller owns the new path. It continues an open figure just as this one would, but a stored
// failure is not carried over.
GraphicsPath* GraphicsPath::Clone() const {
  auto* copy = new GraphicsPath(m_fillMode);
  copy->m_points = m_points;
  copy->m_types = m_types;
  copy->m_newFigure = m_newFigure;
  return copy;
}

Status GraphicsPath::Reset() {
  m_points.clear();
  m_types.clear();
  m_newFigure = true;
  m_fillMode = FillModeAlternate;
  return Ok;
}

Status GraphicsPath::SetFillMode(FillMode mode) {
  if (mode != FillModeAlternate && mode != FillModeWinding) return Keep(InvalidParameter);
  m_fillMode = mode;
  return Ok;
}

Status GraphicsPath::StartFigure() {
  m_newFigure = true;
  return Ok;
}

// The flag shares the last point's type byte, so no closing line is stored. Raising m_newFigure
// keeps later points from being joined to the closed figure.
void GraphicsPath::CloseLast() {
  if (!m_types.empty()) m_types.back() |= PathPointTypeCloseSubpath;
  m_newFigure = true;
}

Status GraphicsPath::CloseFigure() {
  CloseLast();
  return Ok;
}

Status GraphicsPath::CloseAllFigures() {
  for (size_t i = 0; i < m_types.size(); ++i) {
    // A figure ends where the next point is a start or the points run out: for start, line, start,
    // line the second and fourth points are flagged.
    const bool lastOfFigure = i + 1 == m_types.size() || (m_types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart;
    if (lastOfFigure) m_types[i] |= PathPointTypeCloseSubpath;
  }
  m_newFigure = true;
  return Ok;
}

// A point equal to the open figure's end is dropped, so touching pieces share it: lines
// (0,0)-(5,0) and (5,0)-(5,5) store three points, not four.
void GraphicsPath::Join(const PointF& p) {
  if (m_newFigure || m_points.empty()) {
    AddPoint(p, PathPointTypeStart);
    m_newFigure = false;
  } else if (!m_points.back().Equals(p)) {
    AddPoint(p, PathPointTypeLine);
  }
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  Join(PointF(x1, y1));
  AddPoint(PointF(x2, y2), PathPointTypeLine);
  return Ok;
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2) {
  return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
}

Status GraphicsPath::AddLines(const PointF* points, INT count) {
  if (!points || count <= 0) return Keep(InvalidParameter);
  Join(points[0]);
  for (INT i = 1; i < count; ++i) AddPoint(points[i], PathPointTypeLine);
  return Ok;
}

Status GraphicsPath::AddLines(const Point* points, INT count) {
  if (!points || count <= 0) return Keep(InvalidParameter);
  std::vector<PointF> f;
  for (INT i = 0; i < count; ++i) f.push_back(ToPointF(points[i]));
  return AddLines(f.data(), count);
}

// Takes degrees, and relies on its callers to have checked that the box is finite and has a
// positive size. A sweep of 0 still adds one piece, with all its points in one place.
void GraphicsPath::AddArcPoints(double x, double y, double w, double h, double start, double sweep) {
  sweep = std::clamp(sweep, -360.0, 360.0);
  const double a = w / 2, b = h / 2, cx = x + a, cy = y + b;
  auto at = [&](double t) { return PointF(static_cast<REAL>(cx + a * std::cos(t)), static_cast<REAL>(cy + b * std::sin(t))); };
  // The small subtraction keeps rounding just above a multiple of 90 from costing an extra piece.
  // A sweep of 100 gives two pieces of 50 degrees.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
  const double step = sweep / pieces;
  double t0 = EllipseParameter(start * kPi / 180, a, b);
  Join(at(t0));
  for (int i = 0; i < pieces; ++i) {
    const double angle1 = (start + step * (i + 1)) * kPi / 180;
    double t1 = EllipseParameter(angle1, a, b);
    // Each piece turns less than half a turn, in the sweep's direction.
    while (sweep > 0 && t1 < t0) t1 += 2 * kPi;
    while (sweep < 0 && t1 > t0) t1 -= 2 * kPi;
    if (std::fabs(t1 - t0) > kPi) t1 += sweep > 0 ? -2 * kPi : 2 * kPi;
    // The usual handle length for a cubic that follows an arc, about 0.5523 for a quarter turn. A
    // negative sweep makes it negative, which turns both handles round without a separate case.
    const double k = 4.0 / 3.0 * std::tan((t1 - t0) / 4);
    const PointF p0 = at(t0), p3 = at(t1);
    // The handles lie along the tangent (-a sin t, b cos t), forwards from p0 and backwards from
    // p3, so neighbouring pieces meet smoothly.
    AddPoint(PointF(static_cast<REAL>(p0.X - k * a * std::sin(t0)), static_cast<REAL>(p0.Y + k * b * std::cos(t0))),
             PathPointTypeBezier);
    AddPoint(PointF(static_cast<REAL>(p3.X + k * a * std::sin(t1)), static_cast<REAL>(p3.Y - k * b * std::cos(t1))),
             PathPointTypeBezier);
    AddPoint(p3, PathPointTypeBezier);
    t0 = t1;
  }
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (!FiniteBox(x, y, width, height) || width <= 0 || height <= 0 || !std::isfinite(startAngle) ||
      !std::isfinite(sweepAngle))
    return Keep(InvalidParameter);
  AddArcPoints(x, y, width, height, startAngle, sweepAngle);
  return Ok;
}

Status GraphicsPath::AddArc(const RectF& r, REAL startAngle, REAL sweepAngle) {
  return AddArc(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return AddArc(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height),
                startAngle, sweepAngle);
}

Status GraphicsPath::AddArc(const Rect& r, REAL startAngle, REAL sweepAngle) {
  return AddArc(ToRectF(r), startAngle, sweepAngle);
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
  Join(p1);
  AddPoint(p2, PathPointTypeBezier);
  AddPoint(p3, PathPointTypeBezier);
  AddPoint(p4, PathPointTypeBezier);
  return Ok;
}

Status GraphicsPath::AddBeziers(const PointF* points, INT count) {
  if (!points || count < 4 || (count - 1) % 3 != 0) return Keep(InvalidParameter);
  Join(points[0]);
  for (INT i = 1; i < count; ++i) AddPoint(points[i], PathPointTypeBezier);
  return Ok;
}

Status GraphicsPath::AddRectangle(const RectF& r) {
  if (!FiniteBox(r.X, r.Y, r.Width, r.Height)) return Keep(InvalidParameter);
  // A flat rectangle succeeds but adds nothing, and the open figure stays open. Negative sizes go
  // on, with the corners on the other side of (X, Y).
  if (r.Width == 0 || r.Height == 0) return Ok;
  m_newFigure = true;
  Join(PointF(r.X, r.Y));
  AddPoint(PointF(r.X + r.Width, r.Y), PathPointTypeLine);
  AddPoint(PointF(r.X + r.Width, r.Y + r.Height), PathPointTypeLine);
  AddPoint(PointF(r.X, r.Y + r.Height), PathPointTypeLine);
  CloseLast();
  return Ok;
}

Status GraphicsPath::AddEllipse(REAL x, REAL y, REAL width, REAL height) {
  if (!FiniteBox(x, y, width, height) || width <= 0 || height <= 0) return Keep(InvalidParameter);
  m_newFigure = true;
  // Gives 13 points: the start at the right-hand end and four quarters of three points each.
  AddArcPoints(x, y, width, height, 0, 360);
  CloseLast();
  return Ok;
}

Status GraphicsPath::AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (!FiniteBox(x, y, width, height) || width <= 0 || height <= 0 || !std::isfinite(startAngle) ||
      !std::isfinite(sweepAngle))
    return Keep(InvalidParameter);
  m_newFigure = true;
  // The figure starts at the centre; the arc's own Join then draws the line out to the rim, and
  // closing leads back to the centre.
  Join(PointF(x + width / 2, y + height / 2));
  AddArcPoints(x, y, width, height, startAngle, sweepAngle);
  CloseLast();
  return Ok;
}

Status GraphicsPath::AddPie(const RectF& r, REAL startAngle, REAL sweepAngle) {
  return AddPie(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count) {
  if (!points || count < 3) return Keep(InvalidParameter);
  m_newFigure = true;
  Join(points[0]);
  for (INT i = 1; i < count; ++i) AddPoint(points[i], PathPointTypeLine);
  CloseLast();
  return Ok;
}

Status GraphicsPath::AddPolygon(const Point* points, INT count) {
  if (!points || count < 3) return Keep(InvalidParameter);
  std::vector<PointF> f;
  for (INT i = 0; i < count; ++i) f.push_back(ToPointF(points[i]));
  return AddPolygon(f.data(), count);
}

Status GraphicsPath::AddPath(const GraphicsPath* other, BOOL connect) {
  if (!other) return Keep(InvalidParameter);
  // Appending to the vectors being read would make the loop chase its own growing end, so a path
  // added to itself is read from a copy.
  if (other == this) {
    GraphicsPath copy(*this);
    return AddPath(&copy, connect);
  }
  const auto& points = other->m_points;
  const auto& types = other->m_types;
  for (size_t i = 0; i < points.size(); ++i) {
    BYTE type = types[i];
    if ((type & PathPointTypePathTypeMask) == PathPointTypeStart) {
      if (i == 0 && connect && !m_newFigure && !m_points.empty())
        type = static_cast<BYTE>((type & ~PathPointTypePathTypeMask) | PathPointTypeLine);
      else
        m_newFigure = false;
    }
    AddPoint(points[i], type);
  }
  // The added path also decides whether the next piece continues its last figure or starts a new
  // one.
  if (!points.empty()) m_newFigure = other->m_newFigure;
  return Ok;
}

Status GraphicsPath::Transform(const Matrix* matrix) {
  if (!matrix) return Ok;
  for (PointF& p : m_points) p = matrix->Apply(p.X, p.Y);
  return Ok;
}

// Bézier control points count too, so the box encloses the curves but may be larger than they
// need. The pen's width is not scaled by the matrix and counts as at least 1: points from 0 to 10
// with a width of 4 give -2 and a size of 14.
Status GraphicsPath::GetBounds(RectF* bounds, const Matrix* matrix, const Pen* pen) const {
  if (!bounds) return Keep(InvalidParameter);
  *bounds = RectF();
  if (m_points.empty()) return Ok;
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const PointF& point : m_points) {
    const PointF p = matrix ? matrix->Apply(point.X, point.Y) : point;
    left = std::min<double>(left, p.X);
    top = std::min<double>(top, p.Y);
    right = std::max<double>(right, p.X);
    bottom = std::max<double>(bottom, p.Y);
  }
  const double grow = pen ? std::max<double>(pen->GetWidth(), 1.0) / 2 : 0;
  *bounds = RectF(static_cast<REAL>(left - grow), static_cast<REAL>(top - grow), static_cast<REAL>(right - left + 2 * grow),
                  static_cast<REAL>(bottom - top + 2 * grow));
  return Ok;
}

Status GraphicsPath::GetBounds(Rect* bounds, const Matrix* matrix, const Pen* pen) const {
  if (!bounds) return Keep(InvalidParameter);
  RectF f;
  Status status = GetBounds(&f, matrix, pen);
  // Rounds outwards so that nothing is cut off: edges at 0.5 and 2.5 give a left of 0 and a width
  // of 3.
  const INT left = static_cast<INT>(std::floor(f.X)), top = static_cast<INT>(std::floor(f.Y));
  *bounds = Rect(left, top, static_cast<INT>(std::ceil(f.GetRight())) - left, static_cast<INT>(std::ceil(f.GetBottom())) - top);
  return status;
}

BOOL GraphicsPath::IsVisible(REAL x, REAL y, const Graphics*) const {
  return GpPathContains(*this, nullptr, x, y) ? TRUE : FALSE;
}

Status GraphicsPath::GetPathPoints(PointF* points, INT count) const {
  if (!points || count < GetPointCount()) return Keep(InsufficientBuffer);
  std::copy(m_points.begin(), m_points.end(), points);
  return Ok;
}

Status GraphicsPath::GetPathPoints(Point* points, INT count) const {
  if (!points || count < GetPointCount()) return Keep(InsufficientBuffer);
  for (size_t i = 0; i < m_points.size(); ++i)
    points[i] = Point(static_cast<INT>(std::lround(m_points[i].X)), static_cast<INT>(std::lround(m_points[i].Y)));
  return Ok;
}

Status GraphicsPath::GetPathTypes(BYTE* types, INT count) const {
  if (!types || count < GetPointCount()) return Keep(InsufficientBuffer);
  std::copy(m_types.begin(), m_types.end(), types);
  return Ok;
}

Status GraphicsPath::GetLastPoint(PointF* point) const {
  if (!point || m_points.empty()) return Keep(InvalidParameter);
  *point = m_points.back();
  return Ok;
}

}  // namespace Gdiplus
