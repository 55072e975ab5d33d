/*
 * Holds how a line looks and draws it with cairo. The setters check their arguments before storing
 * them and report through Keep, which remembers the latest failure until GetLastStatus clears it;
 * the brush is the pen's own clone. GpStroke reads the pen in a fixed order: the brush as source,
 * anchors filled as shapes, a clip for inset pens, then width, cap, join and dashes, and last the
 * stroke. It works on a copy of the path's points, because arrow anchors shorten the line beneath
 * them.
 */
#include "platform/gdi/GdiPlusPen.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiPlusCairo.h"

namespace Gdiplus {

Pen::Pen(const Color& color, REAL width) : m_brush(new SolidBrush(color)), m_width(width) {
  // The negated comparison also catches NaN, which a plain width < 0 would let through.
  if (!(width >= 0)) m_last = InvalidParameter;
}

// A null brush is replaced by a solid one in the default colour, so that methods which dereference
// m_brush still work on a pen that reports failure.
Pen::Pen(const Brush* brush, REAL width)
    : m_brush(brush ? brush->Clone() : new SolidBrush(Color())), m_width(width) {
  if (!brush || !(width >= 0)) m_last = InvalidParameter;
}

// Written out because the brush has to be cloned, so a new field must be added here by hand. The
// status is left out: a copy starts with Ok.
Pen::Pen(const Pen& other)
    : m_brush(other.m_brush->Clone()),
      m_width(other.m_width),
      m_dashStyle(other.m_dashStyle),
      m_custom(other.m_custom),
      m_dashOffset(other.m_dashOffset),
      m_dashCap(other.m_dashCap),
      m_startCap(other.m_startCap),
      m_endCap(other.m_endCap),
      m_join(other.m_join),
      m_miterLimit(other.m_miterLimit),
      m_alignment(other.m_alignment) {}

Pen::~Pen() = default;

Status Pen::Keep(Status status) const {
  if (status != Ok) m_last = status;
  return status;
}

Status Pen::GetLastStatus() const {
  Status last = m_last;
  m_last = Ok;
  return last;
}

PenType Pen::GetPenType() const {
  switch (m_brush->GetType()) {
    case BrushTypeHatchFill: return PenTypeHatchFill;
    case BrushTypeTextureFill: return PenTypeTextureFill;
    case BrushTypePathGradient: return PenTypePathGradient;
    case BrushTypeLinearGradient: return PenTypeLinearGradient;
    default: return PenTypeSolidColor;
  }
}

Status Pen::SetWidth(REAL width) {
  if (!(width >= 0)) return Keep(InvalidParameter);
  m_width = width;
  return Ok;
}

Status Pen::GetColor(Color* color) const {
  // The type check is what makes the cast below valid.
  if (!color || m_brush->GetType() != BrushTypeSolidColor) return Keep(InvalidParameter);
  return static_cast<const SolidBrush&>(*m_brush).GetColor(color);
}

Status Pen::SetColor(const Color& color) {
  m_brush.reset(new SolidBrush(color));
  return Ok;
}

Status Pen::SetBrush(const Brush* brush) {
  if (!brush) return Keep(InvalidParameter);
  // The clone is made before reset deletes the old brush, so passing the pen's own brush works.
  m_brush.reset(brush->Clone());
  return Ok;
}

Status Pen::SetDashStyle(DashStyle style) {
  if (style < DashStyleSolid || style > DashStyleCustom) return Keep(InvalidParameter);
  // Without a pattern a custom style would have no lengths and draw solid, so equal dashes and
  // gaps stand in. An earlier pattern is kept, even across other styles.
  if (style == DashStyleCustom && m_custom.empty()) m_custom = {1, 1};
  m_dashStyle = style;
  return Ok;
}

Status Pen::SetDashPattern(const REAL* lengths, INT count) {
  if (!lengths || count <= 0) return Keep(InvalidParameter);
  // All lengths are checked before the pattern is replaced, so a zero, negative or NaN length
  // leaves the old pattern and style alone.
  for (INT i = 0; i < count; ++i)
    if (!(lengths[i] > 0)) return Keep(InvalidParameter);
  m_custom.assign(lengths, lengths + count);
  m_dashStyle = DashStyleCustom;
  return Ok;
}

Status Pen::GetDashPattern(REAL* lengths, INT count) const {
  const std::vector<REAL> dashes = DashLengths();
  if (!lengths || count < static_cast<INT>(dashes.size())) return Keep(InvalidParameter);
  std::copy(dashes.begin(), dashes.end(), lengths);
  return Ok;
}

// Lengths alternate dash and gap in pen widths: the dash style on a pen 2 wide draws 6 and skips
// 2. An empty list means a solid line.
std::vector<REAL> Pen::DashLengths() const {
  switch (m_dashStyle) {
    case DashStyleDash: return {3, 1};
    case DashStyleDot: return {1, 1};
    case DashStyleDashDot: return {3, 1, 1, 1};
    case DashStyleDashDotDot: return {3, 1, 1, 1, 1, 1};
    case DashStyleCustom: return m_custom;
    default: return {};
  }
}

Status Pen::SetDashOffset(REAL offset) {
  if (!std::isfinite(offset)) return Keep(InvalidParameter);
  m_dashOffset = offset;
  return Ok;
}

Status Pen::SetDashCap(DashCap cap) {
  if (cap != DashCapFlat && cap != DashCapRound && cap != DashCapTriangle) return Keep(InvalidParameter);
  m_dashCap = cap;
  return Ok;
}

namespace {

// Plain caps and anchors are two separate runs of values; what lies between or beyond them is
// refused.
bool KnownCap(LineCap cap) {
  return (cap >= LineCapFlat && cap <= LineCapTriangle) || (cap >= LineCapNoAnchor && cap <= LineCapArrowAnchor);
}

}  // namespace

Status Pen::SetStartCap(LineCap cap) {
  if (!KnownCap(cap)) return Keep(InvalidParameter);
  m_startCap = cap;
  return Ok;
}

Status Pen::SetEndCap(LineCap cap) {
  if (!KnownCap(cap)) return Keep(InvalidParameter);
  m_endCap = cap;
  return Ok;
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap) {
  if (!KnownCap(startCap) || !KnownCap(endCap)) return Keep(InvalidParameter);
  m_startCap = startCap;
  m_endCap = endCap;
  return SetDashCap(dashCap);
}

Status Pen::SetLineJoin(LineJoin join) {
  if (join < LineJoinMiter || join > LineJoinMiterClipped) return Keep(InvalidParameter);
  m_join = join;
  return Ok;
}

Status Pen::SetMiterLimit(REAL limit) {
  if (!std::isfinite(limit)) return Keep(InvalidParameter);
  // Limits below 1 are raised rather than refused: 0.5 is stored as 1.
  m_miterLimit = std::max(limit, 1.0f);
  return Ok;
}

Status Pen::SetAlignment(PenAlignment alignment) {
  if (alignment != PenAlignmentCenter && alignment != PenAlignmentInset) return Keep(InvalidParameter);
  m_alignment = alignment;
  return Ok;
}

// ---- stroking ----

namespace {

struct Figure {
  size_t first, last;  // indexes into the points, inclusive
  bool closed;
};

// Start, line, line with the close flag, start, line becomes {0, 2, closed} and {3, 4, open}. The
// first point opens a figure whatever its type, so back() has an element to work on.
std::vector<Figure> Figures(const std::vector<BYTE>& types) {
  std::vector<Figure> figures;
  for (size_t i = 0; i < types.size(); ++i) {
    if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeStart || figures.empty())
      figures.push_back(Figure{i, i, false});
    figures.back().last = i;
    if (types[i] & PathPointTypeCloseSubpath) figures.back().closed = true;
  }
  return figures;
}

cairo_line_cap_t CairoCap(LineCap cap) {
  switch (cap) {
    case LineCapSquare: return CAIRO_LINE_CAP_SQUARE;
    case LineCapRound: return CAIRO_LINE_CAP_ROUND;
    default: return CAIRO_LINE_CAP_BUTT;
  }
}

bool IsAnchor(LineCap cap) { return cap > LineCapNoAnchor && cap <= LineCapArrowAnchor; }

// The anchor shape at `tip`, facing away from the line along the unit vector (ux, uy).
void AppendAnchor(cairo_t* cr, LineCap cap, PointF tip, double ux, double uy, double width) {
  const double r = 2 * width;  // anchors are four pen widths across
  // The direction turned by a quarter, so that corners are sums of steps along and across the
  // line.
  const double px = -uy, py = ux;
  switch (cap) {
    case LineCapSquareAnchor:
      cairo_move_to(cr, tip.X + (ux + px) * r, tip.Y + (uy + py) * r);
      cairo_line_to(cr, tip.X + (ux - px) * r, tip.Y + (uy - py) * r);
      cairo_line_to(cr, tip.X + (-ux - px) * r, tip.Y + (-uy - py) * r);
      cairo_line_to(cr, tip.X + (-ux + px) * r, tip.Y + (-uy + py) * r);
      break;
    case LineCapRoundAnchor:
      // Without this, cairo would draw a line from an earlier anchor to the start of the circle.
      cairo_new_sub_path(cr);
      cairo_arc(cr, tip.X, tip.Y, r, 0, 2 * 3.14159265358979323846);
      break;
    case LineCapDiamondAnchor:
      cairo_move_to(cr, tip.X + ux * r, tip.Y + uy * r);
      cairo_line_to(cr, tip.X + px * r, tip.Y + py * r);
      cairo_line_to(cr, tip.X - ux * r, tip.Y - uy * r);
      cairo_line_to(cr, tip.X - px * r, tip.Y - py * r);
      break;
    case LineCapArrowAnchor: {
      // An arrowhead with its point on the end of the line, as long as it is wide.
      const double back = 2 * r * 0.866;
      cairo_move_to(cr, tip.X, tip.Y);
      cairo_line_to(cr, tip.X - ux * back + px * r, tip.Y - uy * back + py * r);
      cairo_line_to(cr, tip.X - ux * back - px * r, tip.Y - uy * back - py * r);
      break;
    }
    default: return;
  }
  cairo_close_path(cr);
}

// The unit direction from `from` to `to`; false when they coincide.
bool Direction(PointF from, PointF to, double* ux, double* uy) {
  const double dx = to.X - from.X, dy = to.Y - from.Y, length = std::hypot(dx, dy);
  if (length == 0) return false;
  *ux = dx / length;
  *uy = dy / length;
  return true;
}

}  // namespace

// Returns false only when the brush cannot be set as the source; an empty path counts as drawn.
// Both the anchor fill and the stroke use that source, so it is set first.
bool GpStroke(cairo_t* cr, const GraphicsPath& path, const Pen& pen) {
  if (path.Points().empty()) return true;
  if (!GpSetSource(cr, pen.GetBrushRef())) return false;
  double width = pen.GetWidth();
  if (width <= 0) {
    // A zero width draws one device pixel wide whatever the transform.
    double dx = 1, dy = 0;
    // At a scale of 4 one device pixel measures 0.25 here. Anchors and dashes take their size from
    // this width too.
    cairo_device_to_user_distance(cr, &dx, &dy);
    width = std::hypot(dx, dy);
  }
  std::vector<PointF> points = path.Points();
  const std::vector<BYTE>& types = path.Types();
  const std::vector<Figure> figures = Figures(types);
  const LineCap startCap = pen.GetStartCap(), endCap = pen.GetEndCap();

  // Anchors sit on the ends of open figures; a straight end is pulled back under its anchor so
  // that the line's square end does not show past an arrow's point.
  cairo_new_path(cr);
  for (const Figure& f : figures) {
    // A lone point has no neighbour to give a direction, and first + 1 could run past the end.
    if (f.closed || f.first == f.last) continue;
    double ux, uy;
    // On a curve the neighbouring point is a control point, so the anchor follows the tangent.
    if (IsAnchor(startCap) && Direction(points[f.first + 1], points[f.first], &ux, &uy)) {
      AppendAnchor(cr, startCap, points[f.first], ux, uy, width);
      if (startCap == LineCapArrowAnchor && (types[f.first + 1] & PathPointTypePathTypeMask) == PathPointTypeLine)
        points[f.first] = PointF(static_cast<REAL>(points[f.first].X - ux * 2 * width), static_cast<REAL>(points[f.first].Y - uy * 2 * width));
    }
    if (IsAnchor(endCap) && Direction(points[f.last - 1], points[f.last], &ux, &uy)) {
      AppendAnchor(cr, endCap, points[f.last], ux, uy, width);
      // With a width of 2 and a tip at (10, 0) pointing right, the line ends at (6, 0), where the
      // arrowhead is about 4.6 wide and covers it. Curves keep their end, since moving that point
      // alone would change their shape.
      if (endCap == LineCapArrowAnchor && (types[f.last] & PathPointTypePathTypeMask) == PathPointTypeLine)
        points[f.last] = PointF(static_cast<REAL>(points[f.last].X - ux * 2 * width), static_cast<REAL>(points[f.last].Y - uy * 2 * width));
    }
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);

  // One open figure makes the whole path centred, as it has no closed inside to keep to.
  const bool inset = pen.GetAlignment() == PenAlignmentInset &&
                     std::all_of(figures.begin(), figures.end(), [](const Figure& f) { return f.closed; });
  cairo_save(cr);
  if (inset) {
    // Half of a double-width line, the half inside the figure.
    GpAppendPath(cr, points, types);
    cairo_set_fill_rule(cr, GpFillRule(path.GetFillMode()));
    cairo_clip(cr);
    // A width of 4 is stroked at 8, and the clip leaves the inner 4.
    width *= 2;
  }
  cairo_set_line_width(cr, width);
  // An end anchor leaves the choice to the start cap: round with an arrow gives round ends. If
  // both are anchors, CairoCap falls back to butt ends.
  cairo_set_line_cap(cr, CairoCap(IsAnchor(endCap) || endCap == LineCapNoAnchor ? startCap : endCap));
  switch (pen.GetLineJoin()) {
    case LineJoinBevel: cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL); break;
    case LineJoinRound: cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND); break;
    default: cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); break;
  }
  cairo_set_miter_limit(cr, pen.GetMiterLimit());
  const std::vector<REAL> dashes = pen.DashLengths();
  if (!dashes.empty()) {
    // Dashes count in the pen's own width, so the doubling for inset pens is undone here.
    const double unit = inset ? width / 2 : width;
    std::vector<double> lengths;
    for (REAL d : dashes) lengths.push_back(d * unit);
    cairo_set_dash(cr, lengths.data(), static_cast<int>(lengths.size()), pen.GetDashOffset() * unit);
    // cairo ends dashes with the line's cap: a round dash cap rounds them all.
    if (pen.GetDashCap() == DashCapRound) cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  }
  // cairo_fill and cairo_clip have used up the earlier paths, so the figures are laid down again,
  // with their shortened ends.
  GpAppendPath(cr, points, types);
  cairo_stroke(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace Gdiplus
