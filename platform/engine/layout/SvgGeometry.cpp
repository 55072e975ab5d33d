/*
 * Turns SVG attributes and cascaded styles into geometry: cairo paths, viewport matrices,
 * inherited drawing state, placed text runs and, out of these, the rectangle an element covers in
 * the view. SvgClientRect climbs from the element to the nearest svg with a layout box, then comes
 * back down through the containers between them, carrying three things: the State inherited so
 * far, the matrix to client pixels and the Extent that percentages refer to. BoxFinder then
 * measures the element in user units and recurses into groups, nested viewports and use targets. A
 * new viewport replaces matrix, extent and text scale together, and children must be given the new
 * ones. Readers report unusable input by returning false, and the caller then falls back to a
 * default or leaves the element out.
 */
#include "platform/engine/layout/SvgGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/engine/style/StylePropertyNames.h"

namespace engine::svg {

namespace {

// The path data of a `d` attribute as cairo path, as far as it reads: the first
// error ends it, the segments before it stay.
class PathBuilder {
 public:
  explicit PathBuilder(cairo_t* cr) : m_cr(cr) {}

  void build(std::u16string d) {
    // The command outlives its segment, so numbers without a letter repeat it: `M0 0 10 0 10 10`
    // reads as one move and two lines. A comma found where a segment should begin ends the path.
    NumberReader r(std::move(d));
    char16_t command = 0;
    while (!r.atEnd()) {
      char16_t c = r.peek();
      if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
        command = c;
        r.advance();
      } else if (!command || c == u',') {
        return;
      }
      // Without a move first there is no path.
      if (!m_started && command != u'M' && command != u'm') return;
      if (!segment(r, command)) return;
      // Numbers after a move are lines.
      if (command == u'M') command = u'L';
      if (command == u'm') command = u'l';
      // Z takes no numbers, so were it kept as the command, a digit after it would repeat it
      // forever without the reader moving on. Cleared, anything but a letter ends the path.
      if (command == u'Z' || command == u'z') command = 0;
    }
  }

 private:
  // Reads all numbers of one segment before it touches the cairo path or the current point, so a
  // segment cut short adds nothing and those before it stand. Returns false for that and for an
  // unknown letter.
  bool segment(NumberReader& r, char16_t command) {
    const bool rel = command >= u'a';
    // Lower-case letters are relative to the current point, upper-case ones to the origin. A first
    // `m` comes out absolute, as the current point starts at 0, 0.
    const double ox = rel ? m_x : 0, oy = rel ? m_y : 0;
    double a[7];
    auto read = [&](int n) {
      for (int i = 0; i < n; ++i)
        if (!r.number(a[i])) return false;
      return true;
    };
    // Lower-case ASCII letters lie 32 above the upper-case ones (`c` is 99, `C` is 67), so one
    // case serves both forms.
    char16_t upper = rel ? static_cast<char16_t>(command - 32) : command;
    bool curve = false, quad = false;
    switch (upper) {
      case u'M':
        if (!read(2)) return false;
        // The start is remembered because Z goes back to it: in `M10 10 h5 z l1 1` the last line
        // runs from 10, 10 to 11, 11.
        m_x = m_startX = ox + a[0], m_y = m_startY = oy + a[1];
        cairo_move_to(m_cr, m_x, m_y);
        m_started = true;
        break;
      case u'L':
        if (!read(2)) return false;
        lineTo(ox + a[0], oy + a[1]);
        break;
      case u'H':
        if (!read(1)) return false;
        lineTo(ox + a[0], m_y);
        break;
      case u'V':
        if (!read(1)) return false;
        lineTo(m_x, oy + a[0]);
        break;
      case u'C':
      case u'S': {
        double x1, y1;
        if (upper == u'C') {
          if (!read(6)) return false;
          x1 = ox + a[0], y1 = oy + a[1];
          // Moves the second control point and the end down to where S has them, so that the lines
          // below serve both commands.
          a[0] = a[2], a[1] = a[3], a[2] = a[4], a[3] = a[5];
        } else {
          if (!read(4)) return false;
          // The first control point mirrors the last curve's second one.
          x1 = m_lastCurve ? 2 * m_x - m_ctrlX : m_x;
          y1 = m_lastCurve ? 2 * m_y - m_ctrlY : m_y;
        }
        // This has to follow the mirroring above, which still needs the previous curve's control
        // point.
        m_ctrlX = ox + a[0], m_ctrlY = oy + a[1];
        double x = ox + a[2], y = oy + a[3];
        cairo_curve_to(m_cr, x1, y1, m_ctrlX, m_ctrlY, x, y);
        m_x = x, m_y = y;
        curve = true;
        break;
      }
      case u'Q':
      case u'T': {
        double qx, qy, x, y;
        if (upper == u'Q') {
          if (!read(4)) return false;
          qx = ox + a[0], qy = oy + a[1], x = ox + a[2], y = oy + a[3];
        } else {
          if (!read(2)) return false;
          // After anything but Q or T there is nothing to mirror, and the control point is the
          // current point, which makes the curve a straight line.
          qx = m_lastQuad ? 2 * m_x - m_ctrlX : m_x;
          qy = m_lastQuad ? 2 * m_y - m_ctrlY : m_y;
          x = ox + a[0], y = oy + a[1];
        }
        // A quadratic curve as the cubic of the same shape.
        cairo_curve_to(m_cr, m_x + 2.0 / 3 * (qx - m_x), m_y + 2.0 / 3 * (qy - m_y), x + 2.0 / 3 * (qx - x),
                       y + 2.0 / 3 * (qy - y), x, y);
        // Keeps the quadratic control point, not the two cubic ones made from it. T stores its
        // mirrored point too, so a chain goes on swinging: after `M0 0 Q5 5 10 0`, `T20 0` uses
        // 15, -5, and the next T mirrors that one.
        m_ctrlX = qx, m_ctrlY = qy;
        m_x = x, m_y = y;
        quad = true;
        break;
      }
      case u'A': {
        bool large = false, sweep = false;
        if (!r.number(a[0]) || !r.number(a[1]) || !r.number(a[2]) || !r.flag(large) || !r.flag(sweep) ||
            !r.number(a[3]) || !r.number(a[4]))
          return false;
        arcTo(a[0], a[1], a[2], large, sweep, ox + a[3], oy + a[4]);
        break;
      }
      case u'Z':
        cairo_close_path(m_cr);
        // cairo's own current point returns to the start of the subpath on closing; ours must
        // follow, or the next relative segment would begin elsewhere.
        m_x = m_startX, m_y = m_startY;
        break;
      default:
        return false;
    }
    // Set after each segment that succeeds, so a line, move or arc in between makes a following S
    // or T start without a mirrored point.
    m_lastCurve = curve;
    m_lastQuad = quad;
    return true;
  }

  // Moves cairo's current point and ours together; relative commands and arcs compute from ours.
  void lineTo(double x, double y) {
    cairo_line_to(m_cr, x, y);
    m_x = x, m_y = y;
  }

  // An elliptical arc from the current point, its centre found from its ends
  // (the endpoint to centre conversion of SVG's implementation notes).
  void arcTo(double rx, double ry, double angle, bool large, bool sweep, double x, double y) {
    const double x1 = m_x, y1 = m_y;
    // Equal ends fix no centre, so such an arc is left out; a radius of nearly 0 makes it a
    // straight line instead, since the steps below divide by both radii.
    if (x1 == x && y1 == y) return;
    rx = std::abs(rx), ry = std::abs(ry);
    if (rx < 1e-9 || ry < 1e-9) return lineTo(x, y);
    const double phi = std::fmod(angle, 360.0) * M_PI / 180, c = std::cos(phi), s = std::sin(phi);
    const double dx = (x1 - x) / 2, dy = (y1 - y) / 2;
    // Half the chord between the ends, turned into the axes of the ellipse. In these axes the
    // start is (px, py) and the end (-px, -py), both seen from the chord's middle.
    const double px = c * dx + s * dy, py = -s * dx + c * dy;
    const double lambda = (px * px) / (rx * rx) + (py * py) / (ry * ry);
    // Radii too short to reach both ends grow until they just do. From 0, 0 to 20, 0 with radii of
    // 5, lambda is 100 / 25 = 4, so both become 10 and the centre falls on the middle of the
    // chord.
    if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
    const double num = rx * rx * ry * ry - rx * rx * py * py - ry * ry * px * px;
    const double den = rx * rx * py * py + ry * ry * px * px;
    // After the radii have grown, num should be 0 but may round to slightly below it; the max
    // keeps the root from giving NaN.
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two ellipses of these radii pass through both ends, with centres on opposite sides of the
    // chord. The two flags together pick one.
    if (large == sweep) k = -k;
    const double cpx = k * rx * py / ry, cpy = -k * ry * px / rx;
    const double cx = c * cpx - s * cpy + (x1 + x) / 2, cy = s * cpx + c * cpy + (y1 + y) / 2;
    const double t1 = std::atan2((py - cpy) / ry, (px - cpx) / rx);
    double dt = std::atan2((-py - cpy) / ry, (-px - cpx) / rx) - t1;
    // The difference of two atan2 results may have the wrong sign for the direction asked for; a
    // full turn corrects it. With a start of 3π/4 and an end of -3π/4 it is -3π/2, which a sweep
    // turns into π/2.
    if (sweep && dt < 0) dt += 2 * M_PI;
    if (!sweep && dt > 0) dt -= 2 * M_PI;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(dt)) return lineTo(x, y);
    // The arc is drawn as part of a unit circle under a matrix that makes it the ellipse. Path
    // points already added keep their place when the matrix changes, but the old matrix must be
    // back before the closing line, whose end is in the path's own units.
    cairo_matrix_t saved;
    cairo_get_matrix(m_cr, &saved);
    cairo_matrix_t m = saved;
    cairo_matrix_translate(&m, cx, cy);
    cairo_matrix_rotate(&m, phi);
    cairo_matrix_scale(&m, rx, ry);
    // Setting a matrix that cannot be inverted would put the cairo context in an error state,
    // which it does not leave, and the rest of the path would be lost.
    if (!Usable(m)) return lineTo(x, y);
    cairo_set_matrix(m_cr, &m);
    if (dt > 0) cairo_arc(m_cr, 0, 0, 1, t1, t1 + dt);
    else cairo_arc_negative(m_cr, 0, 0, 1, t1, t1 + dt);
    cairo_set_matrix(m_cr, &saved);
    // End exactly where the arc was asked to.
    cairo_line_to(m_cr, x, y);
    m_x = x, m_y = y;
  }

  cairo_t* m_cr;
  bool m_started = false;
  double m_x = 0, m_y = 0, m_startX = 0, m_startY = 0;
  double m_ctrlX = 0, m_ctrlY = 0;  // the last curve's control point, for S and T
  bool m_lastCurve = false, m_lastQuad = false;
};


// Part of an ellipse around (cx, cy), the angles measured as on a circle.
void EllipseArc(cairo_t* cr, double cx, double cy, double rx, double ry, double from, double to) {
  // cairo_arc joins its start to the current point with a line, if there is one; the rounded
  // rectangle gets its straight sides this way. Both radii must be above 0, or the scale is
  // singular; ShapePath checks them before it calls.
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, from, to);
  cairo_set_matrix(cr, &saved);
}

}  // namespace

double Resolve(const SvgLength& length, const Extent& extent, Axis axis) {
  if (!length.percent) return length.value;
  // Lengths that belong to neither axis, such as a circle's radius, take their percentage from the
  // root mean square of both sides. In an extent of 100 by 700 that side is 500, so 10% gives 50.
  const double side = axis == Axis::X   ? extent.width
                      : axis == Axis::Y ? extent.height
                                        : std::sqrt((extent.width * extent.width + extent.height * extent.height) / 2);
  return length.value * (side / 100);
}

// Writes out only on success, so a caller may set its default there beforehand.
bool Length(std::u16string v, const Extent& extent, Axis axis, double& out) {
  SvgLength length;
  if (!ParseSvgLength(v, length)) return false;
  out = Resolve(length, extent, axis);
  return true;
}

Properties::Properties(Element* svg, const BoxStyle& style) : m_custom(style.custom) {
  // An element without a document has no cascade; of() then keeps its styles in m_own instead of
  // the cascade's store.
  if (Document* doc = svg->ownerDocument()) m_cascade = &doc->cascade();
}

const SvgStyle& Properties::of(Element* e) const {
  return (m_cascade ? m_cascade->svgStyles() : m_own).of(m_cascade, e, m_custom);
}

bool Length(const Properties& props, Element* e, SvgGeometry name, const Extent& extent, Axis axis, double& out) {
  // The length is empty when the element's style gives none; false then leaves out as it was,
  // which LengthOr and the rect's radii build on.
  const std::optional<SvgLength>& length = props.of(e).length(name);
  if (!length) return false;
  out = Resolve(*length, extent, axis);
  return true;
}

double LengthOr(const Properties& props, Element* e, SvgGeometry name, const Extent& extent, Axis axis,
                double fallback) {
  double v = fallback;
  return Length(props, e, name, extent, axis, v) ? v : fallback;
}

// Finds the element meant by `#id` or `url(#id)`, the latter with or without quotes and blanks:
// `url( "#a" )` is cut to ` "#a" `, trimmed, unquoted and looked up as `a`. What does not begin
// with # after that, such as the address of another document, gives null, as does a lone #.
Element* Referenced(Element* svg, std::u16string ref) {
  if (Lower(ref.substr(0, 4)) == u"url(") {
    size_t close = ref.find(u')');
    if (close == std::u16string::npos) return nullptr;
    ref = ref.substr(4, close - 4);
    while (!ref.empty() && IsSpace(ref.back())) ref.pop_back();
    while (!ref.empty() && IsSpace(ref.front())) ref.erase(ref.begin());
    if (ref.size() >= 2 && (ref[0] == u'"' || ref[0] == u'\'') && ref.back() == ref[0]) ref = ref.substr(1, ref.size() - 2);
  }
  if (ref.size() < 2 || ref[0] != u'#') return nullptr;
  const std::u16string id = ref.substr(1);
  // The picture's own subtree comes before the document, so that where several pictures on a page
  // repeat an id, each finds its own element.
  for (Node* n = svg; n; n = n->nextInTree(svg))
    if (n->isElement() && n->asElement()->attribute(u"id") == id) return n->asElement();
  Document* doc = svg->ownerDocument();
  return doc ? doc->elementById(id) : nullptr;
}

Element* UseTarget(Element* svg, Element* use) {
  std::u16string href = use->attribute(u"href");
  // A plain href wins; the older xlink:href counts only where href is missing or empty.
  if (href.empty()) href = use->attribute(u"xlink:href");
  while (!href.empty() && IsSpace(href.back())) href.pop_back();
  while (!href.empty() && IsSpace(href.front())) href.erase(href.begin());
  return href.empty() ? nullptr : Referenced(svg, href);
}

State RootState(const Properties& props, Element* svg, const BoxStyle& style) {
  State root;
  root.color = style.color;
  root.colorAlpha = style.effects ? style.effects->colorAlpha : 1;
  // Brings the page's zoomed font size back to user units, since the root matrix zooms them again:
  // 32 pixels at zoom 2 become 16 units, shown at 32 where there is no viewBox. A zoom that is not
  // positive counts as 1.
  root.fontSize = style.fontSizePx / (style.zoom > 0 ? style.zoom : 1);
  root.fontWeight = style.font.weight;
  root.italic = style.font.italic;
  // The values from the page's style act as the parent; what the svg element sets for itself is
  // laid over them.
  return StateOf(props, svg, svg, root);
}

Paint PaintOf(Element* svg, const SvgPaint& paint) {
  for (size_t i = 0; i < paint.references.size(); ++i) {
    // A reference that leads to no gradient is passed over, so the colour given after it decides:
    // with a missing id before red, the result is red.
    Element* server = Referenced(svg, paint.references[i]);
    std::u16string name = server ? Lower(server->localName()) : u"";
    // A gradient named after the first reference, where only a colour may stand, paints nothing.
    if (name == u"lineargradient" || name == u"radialgradient") return i == 0 ? Paint{Paint::Kind::Url, 0, 1, server} : Paint{};
  }
  switch (paint.kind) {
    case SvgPaint::Kind::Color: return Paint{Paint::Kind::Color, paint.color, paint.alpha};
    case SvgPaint::Kind::Current: return Paint{Paint::Kind::Current, 0, 1};
    case SvgPaint::Kind::None: break;
  }
  return Paint{};
}

State StateOf(const Properties& props, Element* svg, Element* e, const State& parent) {
  const SvgStyle& own = props.of(e);
  // Starts from the parent's values and replaces only what the element sets, which is how
  // inheritance works here. Things that are not inherited, such as displayNone and overflowClips,
  // are not in State and are asked of the element's own style.
  State s = parent;
  if (own.color) s.color = *own.color, s.colorAlpha = own.colorAlpha;
  // A paint of kind Current is kept as that kind without a colour. A child that inherits it but
  // sets its own color therefore has the new colour beside it in the state.
  if (own.fill) s.fill = PaintOf(svg, *own.fill);
  if (own.stroke) s.stroke = PaintOf(svg, *own.stroke);
  if (own.strokeWidth) s.strokeWidth = *own.strokeWidth;
  if (own.fillOpacity) s.fillOpacity = *own.fillOpacity;
  if (own.strokeOpacity) s.strokeOpacity = *own.strokeOpacity;
  if (own.evenOdd) s.evenOdd = *own.evenOdd;
  if (own.lineCap)
    s.lineCap = *own.lineCap == SvgLineCap::Round    ? CAIRO_LINE_CAP_ROUND
                : *own.lineCap == SvgLineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT;
  if (own.lineJoin)
    s.lineJoin = *own.lineJoin == SvgLineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                 : *own.lineJoin == SvgLineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER;
  if (own.dashArray) s.dashArray = *own.dashArray;
  if (own.dashOffset) s.dashOffset = *own.dashOffset;
  if (own.visible) s.visible = *own.visible;
  if (own.fontSize) s.fontSize = *own.fontSize;
  switch (own.weightKind) {
    case SvgStyle::Weight::Absolute: s.fontWeight = own.weight; break;
    // Relative weights count from the parent's weight, so nested elements that both ask for bolder
    // step up one after the other.
    case SvgStyle::Weight::Bolder: s.fontWeight = BolderFontWeight(parent.fontWeight); break;
    case SvgStyle::Weight::Lighter: s.fontWeight = LighterFontWeight(parent.fontWeight); break;
    case SvgStyle::Weight::Inherit: break;
  }
  if (own.italic) s.italic = *own.italic;
  if (own.fontFamily) s.fontFamily = *own.fontFamily;
  if (own.anchor)
    s.anchor = *own.anchor == SvgAnchor::Middle ? Anchor::Middle : *own.anchor == SvgAnchor::End ? Anchor::End : Anchor::Start;
  return s;
}

// Multiplies the functions of a transform list from left to right and writes m only if the whole
// list reads. `translate(10) scale(2)` takes x = 1 to 12: scaled first, then moved. An empty list
// gives the identity and true.
bool ParseTransform(const std::u16string& text, cairo_matrix_t& m) {
  cairo_matrix_t result;
  cairo_matrix_init_identity(&result);
  const std::u16string lower = Lower(text);
  size_t pos = 0;
  while (true) {
    while (pos < lower.size() && (IsSpace(lower[pos]) || lower[pos] == u',')) ++pos;
    if (pos >= lower.size()) break;
    size_t open = lower.find(u'(', pos), close = lower.find(u')', pos);
    if (open == std::u16string::npos || close == std::u16string::npos || close < open) return false;
    std::u16string name = lower.substr(pos, open - pos);
    while (!name.empty() && IsSpace(name.back())) name.pop_back();
    NumberReader args(lower.substr(open + 1, close - open - 1));
    std::vector<double> a;
    // Takes up to seven numbers, one more than the longest function needs, so that a list that is
    // too long matches no count below and fails.
    for (double v = 0; a.size() < 7 && args.number(v);) a.push_back(v);
    if (!args.atEnd()) return false;
    cairo_matrix_t t;
    const size_t n = a.size();
    if (name == u"translate" && (n == 1 || n == 2)) {
      cairo_matrix_init_translate(&t, a[0], n == 2 ? a[1] : 0);
    } else if (name == u"scale" && (n == 1 || n == 2)) {
      cairo_matrix_init_scale(&t, a[0], n == 2 ? a[1] : a[0]);
    } else if (name == u"rotate" && (n == 1 || n == 3)) {
      double cx = n == 3 ? a[1] : 0, cy = n == 3 ? a[2] : 0;
      // cairo applies the step added last first: the centre goes to the origin, is turned about
      // and moved back. `rotate(90 10 0)` leaves 10, 0 in place and takes 20, 0 to 10, 10.
      cairo_matrix_init_translate(&t, cx, cy);
      cairo_matrix_rotate(&t, a[0] * M_PI / 180);
      cairo_matrix_translate(&t, -cx, -cy);
    } else if (name == u"matrix" && n == 6) {
      cairo_matrix_init(&t, a[0], a[1], a[2], a[3], a[4], a[5]);
    } else {
      return false;
    }
    // result = result * t: t applies first to the element's coordinates.
    cairo_matrix_multiply(&result, &t, &result);
    pos = close + 1;
  }
  m = result;
  return true;
}



// Tells whether cairo can work with m. Matrices built from page content must pass here before they
// reach a context, as a singular one would leave the context in error.
bool Usable(const cairo_matrix_t& m) {
  for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0})
    if (!std::isfinite(v)) return false;
  // cairo takes a determinant that underflows to 0 as singular: nothing that small shows.
  const double det = m.xx * m.yy - m.xy * m.yx;
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return false;
  // The inversion overwrites its argument, so it is tried on a copy.
  cairo_matrix_t inverse = m;
  return cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

// Accepts exactly four numbers, the last two above 0, as ViewBoxMatrix divides by them. On failure
// out may be partly written and must not be used.
bool ViewBox(const std::u16string& v, double (&out)[4]) {
  NumberReader r(v);
  for (double& n : out)
    if (!r.number(n)) return false;
  return r.atEnd() && out[2] > 0 && out[3] > 0;
}

// Maps the view box vb into an area of w by h. A box of 100 by 50 in an area of 200 by 200 has the
// factors 2 and 4: by default it takes 2 and sits 50 down from the top, with `slice` it takes 4
// and hangs over by 100 at the left and at the right.
cairo_matrix_t ViewBoxMatrix(const double (&vb)[4], double w, double h, const std::u16string& aspect) {
  std::u16string a = Lower(aspect);
  double sx = w / vb[2], sy = h / vb[3];
  cairo_matrix_t m;
  if (a.find(u"none") != std::u16string::npos) {
    cairo_matrix_init_scale(&m, sx, sy);
    cairo_matrix_translate(&m, -vb[0], -vb[1]);
    return m;
  }
  double k = a.find(u"slice") != std::u16string::npos ? std::max(sx, sy) : std::min(sx, sy);
  double fx = 0.5, fy = 0.5;
  if (a.find(u"xmin") != std::u16string::npos) fx = 0;
  if (a.find(u"xmax") != std::u16string::npos) fx = 1;
  if (a.find(u"ymin") != std::u16string::npos) fy = 0;
  if (a.find(u"ymax") != std::u16string::npos) fy = 1;
  // What the scaled box leaves free, negative when it overflows, is shared out by fx and fy: 0
  // puts it all after the box, 0.5 half on each side, 1 all before it. An empty or unknown value
  // keeps the middle.
  cairo_matrix_init_translate(&m, (w - vb[2] * k) * fx, (h - vb[3] * k) * fy);
  cairo_matrix_scale(&m, k, k);
  cairo_matrix_translate(&m, -vb[0], -vb[1]);
  return m;
}


cairo_matrix_t RootMatrix(Element* svg, double w, double h, double zoom, Extent& extent) {
  double vb[4];
  cairo_matrix_t m;
  // With a viewBox, the percentages inside refer to its size, not to the pixels of the box. zoom
  // is not used then; only w and h decide the scale.
  if (ViewBox(svg->attribute(u"viewBox"), vb)) {
    m = ViewBoxMatrix(vb, w, h, svg->attribute(u"preserveAspectRatio"));
    extent = {vb[2], vb[3]};
  } else {
    // Without one, user units are the page's pixels, zoomed with it.
    if (!(zoom > 0)) zoom = 1;
    cairo_matrix_init_scale(&m, zoom, zoom);
    extent = {w / zoom, h / zoom};
  }
  return m;
}

bool ViewportOf(const Properties& props, Element* e, Element* sizes, const Extent& outer, const cairo_matrix_t& parent,
                Viewport& out) {
  // Position comes from e, width and height from `sizes`: for a symbol that is the use element
  // showing it, for a nested svg the element itself. Percentages refer to the outer extent, and a
  // missing width or height fills it.
  out.x = LengthOr(props, e, SvgGeometry::X, outer, Axis::X, 0);
  out.y = LengthOr(props, e, SvgGeometry::Y, outer, Axis::Y, 0);
  out.width = LengthOr(props, sizes, SvgGeometry::Width, outer, Axis::X, outer.width);
  out.height = LengthOr(props, sizes, SvgGeometry::Height, outer, Axis::Y, outer.height);
  if (!(out.width > 0) || !(out.height > 0)) return false;
  // `placed` has its origin at the viewport's corner in units of the parent, `content` adds the
  // viewBox to it. Children are mapped through `content` and resolve percentages against `extent`.
  // After false, out may be half filled.
  out.placed = parent;
  cairo_matrix_translate(&out.placed, out.x, out.y);
  if (!Usable(out.placed)) return false;
  out.clips = props.of(e).overflowClips;
  out.content = out.placed;
  out.extent = {out.width, out.height};
  double vb[4];
  if (ViewBox(e->attribute(u"viewBox"), vb)) {
    cairo_matrix_t box = ViewBoxMatrix(vb, out.width, out.height, e->attribute(u"preserveAspectRatio"));
    cairo_matrix_multiply(&out.content, &box, &out.content);
    out.extent = {vb[2], vb[3]};
  }
  return Usable(out.content);
}

bool IsShape(const std::u16string& name) {
  return name == u"rect" || name == u"circle" || name == u"ellipse" || name == u"line" || name == u"polyline" ||
         name == u"polygon" || name == u"path";
}

// Names are compared exactly, so they must come in lower case. Since defs and symbol are not
// listed, what they hold is not measured where it stands, only through a use.
bool IsContainer(const std::u16string& name) { return name == u"g" || name == u"svg"; }

bool ShapePath(cairo_t* cr, const Properties& props, Element* e, const std::u16string& name, const Extent& extent,
               bool& closed) {
  // Replaces the context's path with that of the shape, in user units, and returns false where
  // there is nothing to draw. `closed` becomes false for a line alone, which encloses no area.
  cairo_new_path(cr);
  const Extent& x = extent;
  auto length = [&](SvgGeometry name, Axis axis) { return LengthOr(props, e, name, x, axis, 0); };
  closed = true;
  if (name == u"rect") {
    double left = length(SvgGeometry::X, Axis::X), top = length(SvgGeometry::Y, Axis::Y);
    double w = length(SvgGeometry::Width, Axis::X), h = length(SvgGeometry::Height, Axis::Y);
    if (!(w > 0) || !(h > 0)) return false;
    // -1 stands for a radius that is missing or negative; where both are, they end at 0 and the
    // corners are square.
    double rx = -1, ry = -1;
    if (!Length(props, e, SvgGeometry::Rx, x, Axis::X, rx) || rx < 0) rx = -1;
    if (!Length(props, e, SvgGeometry::Ry, x, Axis::Y, ry) || ry < 0) ry = -1;
    // One radius given stands for both; each at most half its side.
    if (rx < 0) rx = ry;
    if (ry < 0) ry = rx;
    // The missing radius was copied before this limit, so each side limits its own: rx of 30 alone
    // on a rect of 40 by 100 gives 20 across and 30 down.
    rx = std::min(std::max(rx, 0.0), w / 2), ry = std::min(std::max(ry, 0.0), h / 2);
    if (rx > 0 && ry > 0) {
      // Corners go clockwise from the top right. Any other order would make the joining lines
      // cross the shape.
      EllipseArc(cr, left + w - rx, top + ry, rx, ry, -M_PI / 2, 0);
      EllipseArc(cr, left + w - rx, top + h - ry, rx, ry, 0, M_PI / 2);
      EllipseArc(cr, left + rx, top + h - ry, rx, ry, M_PI / 2, M_PI);
      EllipseArc(cr, left + rx, top + ry, rx, ry, M_PI, 3 * M_PI / 2);
      cairo_close_path(cr);
    } else {
      cairo_rectangle(cr, left, top, w, h);
    }
  } else if (name == u"circle" || name == u"ellipse") {
    double cx = length(SvgGeometry::Cx, Axis::X), cy = length(SvgGeometry::Cy, Axis::Y);
    double rx, ry;
    if (name == u"circle") rx = ry = length(SvgGeometry::R, Axis::Diagonal);
    else rx = length(SvgGeometry::Rx, Axis::X), ry = length(SvgGeometry::Ry, Axis::Y);
    if (!(rx > 0) || !(ry > 0)) return false;
    cairo_new_sub_path(cr);
    EllipseArc(cr, cx, cy, rx, ry, 0, 2 * M_PI);
    cairo_close_path(cr);
  } else if (name == u"line") {
    cairo_move_to(cr, length(SvgGeometry::X1, Axis::X), length(SvgGeometry::Y1, Axis::Y));
    cairo_line_to(cr, length(SvgGeometry::X2, Axis::X), length(SvgGeometry::Y2, Axis::Y));
    closed = false;
  } else if (name == u"polyline" || name == u"polygon") {
    // Pairs as far as they read; an odd number leaves the last out.
    NumberReader r(e->attribute(u"points"));
    double px, py;
    bool any = false;
    while (r.number(px) && r.number(py)) {
      // Only the first pair moves; a single point thus leaves a path without a line.
      if (any) cairo_line_to(cr, px, py);
      else cairo_move_to(cr, px, py);
      any = true;
    }
    if (!any) return false;
    if (name == u"polygon") cairo_close_path(cr);
  } else if (name == u"path") {
    PathBuilder(cr).build(e->attribute(u"d"));
  } else {
    return false;
  }
  return true;
}

FontSpec FontOf(const FontSpec& base, const State& s, double scale) {
  // The base gives what the state does not set, such as the family when the state's is empty. The
  // size is in device pixels, so measured widths must be divided by the same scale to get user
  // units.
  FontSpec font = base;
  if (!s.fontFamily.empty()) font.family = s.fontFamily;
  font.weight = s.fontWeight;
  font.italic = s.italic;
  font.sizePx = std::clamp(s.fontSize * scale, 0.0, 4000.0);
  return font;
}

std::vector<TextRun> LayOutText(const Properties& props, Element* svg, Element* e, const State& s,
                                TextMeasurer& measurer, const FontSpec& base, double scale) {
  // Works in three steps: collect the text into runs of one state, measure the runs, then place
  // them. Positions and widths come out in user units. The order of runs is that of the text,
  // which the pen relies on.
  std::vector<TextRun> runs;
  // Widths are divided by the scale further down.
  if (!std::isfinite(scale) || scale <= 0) return runs;
  // A blank is only noted when met and written before the next visible character. So blanks
  // collapse to one, and those at the start and end vanish: `  a  b ` becomes `a b`, also across
  // tspan borders.
  bool blank = false, any = false;
  size_t total = 0;
  auto positioned = [&](Element* at, TextRun& run) {
    NumberReader rx(at->attribute(u"x")), ry(at->attribute(u"y")), rdx(at->attribute(u"dx")),
        rdy(at->attribute(u"dy"));
    // Only the first number of each list counts: `x="10 20 30"` places the run at 10 and its
    // characters follow one another.
    run.hasX = rx.number(run.x);
    run.hasY = ry.number(run.y);
    if (!rdx.number(run.dx)) run.dx = 0;
    if (!rdy.number(run.dy)) run.dy = 0;
  };
  // The characters of the text, depth first, each tspan starting a run.
  struct Level {
    Node* next;
    State state;
  };
  std::vector<Level> stack{{e->firstChild(), s}};
  TextRun first;
  first.state = s;
  positioned(e, first);
  runs.push_back(first);
  while (!stack.empty() && total < 4096) {
    Level& level = stack.back();
    if (!level.next) {
      stack.pop_back();
      // Text after a tspan goes on in its parent's state, from where the tspan ended.
      if (!stack.empty()) {
        TextRun after;
        after.state = stack.back().state;
        runs.push_back(after);
      }
      continue;
    }
    Node* n = level.next;
    // Moved on before a child is entered, so that after the tspan the walk goes on with its next
    // sibling.
    level.next = n->nextSibling();
    if (n->kind() == NodeKind::Text) {
      for (char16_t c : n->data()) {
        if (total >= 4096) break;  // more than a picture's text could show
        if (IsSpace(c)) {
          blank = any;
          continue;
        }
        if (blank) runs.back().text += u' ';
        blank = false;
        any = true;
        runs.back().text += c;
        ++total;
      }
      continue;
    }
    // Elements other than tspan are skipped with all their text, as are tspans that are hidden or
    // nested too deep.
    Element* child = n->isElement() ? n->asElement() : nullptr;
    if (!child || child->elementNamespace() != ElementNamespace::Svg || Lower(child->localName()) != u"tspan" ||
        stack.size() >= 32 || props.of(child).displayNone)
      continue;
    TextRun run;
    run.state = StateOf(props, svg, child, level.state);
    positioned(child, run);
    // A blank before the tspan belongs to it, as it would to the text it continues.
    if (blank) run.text += u' ', blank = false;
    runs.push_back(run);
    stack.push_back({child->firstChild(), run.state});  // level is not used past this point
  }
  // Measure, then place each chunk by its anchor.
  for (auto& run : runs)
    if (!run.text.empty()) run.width = measurer.width(FontOf(base, run.state, scale), run.text) / scale;
  // A chunk begins at a run with its own x or y and goes on to the next such run; it is anchored
  // as a whole, by the state of its first run. With x = 100, anchor middle and runs of 30 and 10,
  // the shift is -20 and the pens are 80 and 110. A chunk that gives only y goes on from the pen's
  // last x.
  double penX = 0, penY = 0;
  for (size_t i = 0; i < runs.size();) {
    size_t end = i + 1;
    while (end < runs.size() && !runs[end].hasX && !runs[end].hasY) ++end;
    double width = 0;
    for (size_t k = i; k < end; ++k) width += runs[k].dx + runs[k].width;
    const Anchor anchor = runs[i].state.anchor;
    const double shift = anchor == Anchor::Middle ? -width / 2 : anchor == Anchor::End ? -width : 0;
    for (size_t k = i; k < end; ++k) {
      TextRun& run = runs[k];
      if (run.hasX) penX = run.x;
      if (run.hasY) penY = run.y;
      penX += run.dx;
      penY += run.dy;
      if (k == i) penX += shift;
      run.penX = penX, run.penY = penY;
      penX += run.width;
    }
    i = end;
  }
  return runs;
}

}  // namespace engine::svg

namespace engine {

namespace {

using namespace svg;

// A box in some user space, as its left, top, right and bottom.
struct Bounds {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // While false, the four numbers mean nothing. The first box is taken as it is, because a union
  // with the zeros would stretch it to the origin.
  bool any = false;

  void add(double ax, double ay, double bx, double by) {
    if (!any) {
      x1 = ax, y1 = ay, x2 = bx, y2 = by, any = true;
      return;
    }
    x1 = std::min(x1, ax), y1 = std::min(y1, ay), x2 = std::max(x2, bx), y2 = std::max(y2, by);
  }
  // The box of the other's corners mapped through m into this one's space.
  void add(const Bounds& b, const cairo_matrix_t& m) {
    if (!b.any) return;
    double xs[4] = {b.x1, b.x2, b.x1, b.x2}, ys[4] = {b.y1, b.y1, b.y2, b.y2};
    for (int i = 0; i < 4; ++i) {
      cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
      // One corner beyond the range of numbers drops the whole box rather than spoil the union.
      if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return;
    }
    add(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
        *std::max_element(ys, ys + 4));
  }
};

// The square root of the factor for areas, one number for both axes: a scale of 2 by 8 gives 4.
// Mirroring does not count, hence the abs.
double ScaleOf(const cairo_matrix_t& m) { return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx)); }

// The bounding boxes of the elements of one picture, as browsers give them: the
// geometry of the fill, a group's the union of its children's, a <use>'s that of
// what it shows, each mapped through the transforms in between.
class BoxFinder {
 public:
  BoxFinder(Element* svg, const BoxStyle& style, TextMeasurer& measurer)
      : m_svg(svg), m_props(svg, style), m_font(style.font), m_measurer(measurer) {
    // cairo builds paths only in a context, and a context needs a surface. Nothing is painted on
    // it, and path extents do not depend on its size, so one pixel is enough.
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    m_cr = cairo_create(m_surface);
  }
  ~BoxFinder() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
  }
  // A copy would release the same context and surface a second time.
  BoxFinder(const BoxFinder&) = delete;
  BoxFinder& operator=(const BoxFinder&) = delete;

  const Properties& properties() const { return m_props; }

  // The box of e in its parent's user space (its own transform applied), `scale`
  // device pixels to a unit of that space; false when it shows nothing to measure.
  bool placed(Element* e, const State& parent, const Extent& extent, double scale, Bounds& out) {
    if (m_depth >= kDepth || e->elementNamespace() != ElementNamespace::Svg) return false;
    // Elements count against the budget only inside a use, where they multiply: ten uses of a
    // group of ten uses of a group of ten shapes measure a thousand shapes from a few dozen
    // elements. The count runs on for the life of the finder.
    if (!m_active.empty() && ++m_made > kInstanceBudget) return false;
    ++m_depth;
    // The work is in a function of its own so that its many early returns all pass the decrement
    // below.
    bool any = placedWithin(e, parent, extent, scale, out);
    --m_depth;
    return any;
  }

 private:
  // Groups nested deeper than this are left out of their ancestors' boxes: the
  // measuring goes down the call stack, which must not run out.
  static constexpr int kDepth = 256;

  bool placedWithin(Element* e, const State& parent, const Extent& extent, double scale, Bounds& out) {
    const std::u16string name = Lower(e->localName());
    if (!IsContainer(name) && !IsShape(name) && name != u"text" && name != u"use") return false;
    if (m_props.of(e).displayNone) return false;
    const State state = StateOf(m_props, m_svg, e, parent);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    if (name == u"svg") {
      Viewport vp;
      // The parent matrix is the identity because out is in the parent's units; the matrix of the
      // ancestors is applied by the callers.
      if (!ViewportOf(m_props, e, e, extent, identity, vp)) return false;
      Bounds inner;
      children(e, state, vp.extent, scale * ScaleOf(vp.content), inner);
      out.add(inner, vp.content);
      return inner.any;
    }
    cairo_matrix_t t = identity;
    std::u16string transform = e->attribute(u"transform");
    // A transform that does not read, or that flattens the element, is ignored. The reset is
    // needed for the second case, where t has already been written.
    if (!transform.empty() && (!ParseTransform(transform, t) || !Usable(t))) t = identity;
    const double inner = scale * ScaleOf(t);
    Bounds own;
    if (name == u"g") {
      children(e, state, extent, inner, own);
    } else if (name == u"use") {
      use(e, state, extent, inner, own);
    } else if (name == u"text") {
      for (const TextRun& run : LayOutText(m_props, m_svg, e, state, m_measurer, m_font, inner)) {
        if (run.text.empty()) continue;
        // penY is the baseline and the metrics are in device pixels: at a scale of 2, a baseline
        // of 50 with an ascent of 24 and a descent of 6 gives a box from 38 to 53.
        FontMetrics fm = m_measurer.metrics(FontOf(m_font, run.state, inner));
        own.add(run.penX, run.penY - fm.ascent / inner, run.penX + run.width, run.penY + fm.descent / inner);
      }
    } else {
      bool closed = false;
      cairo_identity_matrix(m_cr);
      if (ShapePath(m_cr, m_props, e, name, extent, closed) && cairo_status(m_cr) == CAIRO_STATUS_SUCCESS) {
        double x1, y1, x2, y2;
        // The extents of the bare path leave out the width of the stroke, as the box of the fill
        // requires.
        cairo_path_extents(m_cr, &x1, &y1, &x2, &y2);
        own.add(x1, y1, x2, y2);
      }
      cairo_new_path(m_cr);
    }
    out.add(own, t);
    return own.any;
  }

  void children(Element* e, const State& state, const Extent& extent, double scale, Bounds& out) {
    for (Node* c = e->firstChild(); c; c = c->nextSibling())
      if (c->isElement()) placed(c->asElement(), state, extent, scale, out);
  }

  // What a <use> shows, moved to its x, y: the element it refers to, or a symbol's
  // content in a viewport of the use's size.
  void use(Element* e, const State& state, const Extent& extent, double scale, Bounds& out) {
    Element* target = UseTarget(m_svg, e);
    // A target that holds this use, or that is already being shown further up, would show itself
    // without end: a group with a use of another that refers back to the first. The active list
    // catches such loops over several steps.
    if (!target || m_made > kInstanceBudget || m_active.size() >= static_cast<size_t>(kUseDepth) || target->contains(e) ||
        std::find(m_active.begin(), m_active.end(), target) != m_active.end())
      return;
    cairo_matrix_t at;
    cairo_matrix_init_translate(&at, LengthOr(m_props, e, SvgGeometry::X, extent, Axis::X, 0),
                                LengthOr(m_props, e, SvgGeometry::Y, extent, Axis::Y, 0));
    m_active.push_back(target);
    Bounds shown;
    if (target->elementNamespace() == ElementNamespace::Svg && Lower(target->localName()) == u"symbol") {
      Viewport vp;
      if (ViewportOf(m_props, target, e, extent, at, vp)) {
        Bounds inner;
        // The content inherits from the use, not from where the symbol stands in the tree.
        // vp.content already contains the move by x and y, so `at` is not applied again here.
        children(target, StateOf(m_props, m_svg, target, state), vp.extent, scale * ScaleOf(vp.content), inner);
        out.add(inner, vp.content);
      }
    } else if (placed(target, state, extent, scale, shown)) {
      out.add(shown, at);
    }
    m_active.pop_back();
  }

  Element* m_svg;
  Properties m_props;
  FontSpec m_font;
  TextMeasurer& m_measurer;
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
  int m_made = 0;  // elements measured inside <use> instances
  int m_depth = 0;
  std::vector<Element*> m_active;  // the targets of the <use> elements being measured
};

}  // namespace

bool SvgClientRect(LayoutView& view, Element* e, RECT& out) {
  if (!e || e->elementNamespace() != ElementNamespace::Svg) return false;
  // Brings the layout up to date first, since all boxes and rectangles below are read from it.
  view.update();
  if (view.boxOf(e)) return false;  // the picture itself: the layout answers
  // The way down from the picture with a box to the element: containers only.
  std::vector<Element*> chain;
  Element* root = nullptr;
  for (Node* n = e->parent(); n && n->isElement(); n = n->parent()) {
    Element* a = n->asElement();
    if (a->elementNamespace() != ElementNamespace::Svg || Lower(a->localName()) != u"svg" || !view.boxOf(a)) {
      if (a->elementNamespace() != ElementNamespace::Svg || !IsContainer(Lower(a->localName()))) return false;
      // An svg without a box is a nested one and joins the chain as a container. An ancestor of
      // another kind, such as defs, means the element is not shown in its place and has no
      // rectangle.
      chain.push_back(a);
      continue;
    }
    root = a;
    break;
  }
  if (!root) return false;
  LayoutBox* box = view.boxOf(root);
  const BoxStyle* style = view.styleOf(root);
  std::vector<RECT> rects = view.clientRects(root);
  if (!box || !style || rects.empty()) return false;
  const RECT& r = rects[0];
  // Takes border and padding off to reach the content area: a box 120 wide with 5 of each on both
  // sides leaves 100, starting 10 in.
  const double left = r.left + box->border().left + box->padding().left, top = r.top + box->border().top + box->padding().top;
  const double w = r.right - r.left - box->border().left - box->border().right - box->padding().left - box->padding().right;
  const double h = r.bottom - r.top - box->border().top - box->border().bottom - box->padding().top - box->padding().bottom;
  if (!(w > 0) || !(h > 0)) return false;
  Extent extent;
  cairo_matrix_t m = RootMatrix(root, w, h, style->zoom, extent);
  cairo_matrix_t page;
  cairo_matrix_init_translate(&page, left, top);
  // User units go to the content area first, then to its place in the view.
  cairo_matrix_multiply(&m, &m, &page);
  if (!Usable(m)) return false;
  BoxFinder finder(root, *style, view.measurer());
  const Properties& props = finder.properties();
  State state = RootState(props, root, *style);
  // The chain was gathered from the inside out; state, extent and matrix each build on the
  // parent's, so it is walked backwards.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Element* a = *it;
    if (props.of(a).displayNone) return false;
    state = StateOf(props, root, a, state);
    if (Lower(a->localName()) == u"svg") {
      Viewport vp;
      if (!ViewportOf(props, a, a, extent, m, vp)) return false;
      m = vp.content;
      extent = vp.extent;
    } else if (cairo_matrix_t t; !a->attribute(u"transform").empty() && ParseTransform(a->attribute(u"transform"), t)) {
      // The element's own transform applies before those of its ancestors, hence t on the left. A
      // transform that does not read leaves m as it is.
      cairo_matrix_multiply(&m, &t, &m);
      if (!Usable(m)) return false;
    }
  }
  Bounds own, client;
  // The scale of the whole way down is passed so that text is measured at the size it has on
  // screen; the box itself comes back in the units of e's parent, which m then maps.
  if (!finder.placed(e, state, extent, ScaleOf(m), own)) return false;
  client.add(own, m);
  if (!client.any) return false;
  // Limited before rounding, because lround has no defined result for values beyond the range of
  // long.
  auto edge = [](double v) { return static_cast<LONG>(std::lround(std::clamp(v, -kLargest, kLargest))); };
  out = {edge(client.x1), edge(client.y1), edge(client.x2), edge(client.y2)};
  return true;
}

}  // namespace engine
