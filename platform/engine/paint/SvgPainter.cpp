#include "platform/engine/paint/SvgPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutStyle.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/paint/PixelLayer.h"
#include "platform/engine/style/CssValues.h"
#include "platform/gdi/Gdi.h"

namespace engine {

namespace {

// Coordinates past this are taken as errors: a picture never needs them, and cairo's
// fixed-point geometry would wrap them.
constexpr double kLargest = 1e7;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Reads numbers as SVG writes them: "1-2" is two numbers, ".5.5" too, one comma
// may stand between them. The reader stops at the first thing that is no number.
class NumberReader {
 public:
  explicit NumberReader(std::u16string s) : m_s(std::move(s)) {}

  void skipSpace() {
    while (m_i < m_s.size() && IsSpace(m_s[m_i])) ++m_i;
  }
  // Blanks, at most one comma, blanks.
  void skipSeparator() {
    skipSpace();
    if (m_i < m_s.size() && m_s[m_i] == u',') ++m_i;
    skipSpace();
  }
  bool atEnd() {
    skipSpace();
    return m_i >= m_s.size();
  }
  char16_t peek() const { return m_i < m_s.size() ? m_s[m_i] : 0; }
  void advance() { ++m_i; }

  bool number(double& out) {
    skipSeparator();
    size_t i = m_i;
    std::string digits;
    auto take = [&](auto pred) {
      size_t n = 0;
      while (i < m_s.size() && pred(m_s[i])) digits += static_cast<char>(m_s[i++]), ++n;
      return n;
    };
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (i < m_s.size() && (m_s[i] == u'+' || m_s[i] == u'-')) digits += static_cast<char>(m_s[i++]);
    size_t whole = take(isDigit), fraction = 0;
    if (i < m_s.size() && m_s[i] == u'.') {
      digits += '.';
      ++i;
      fraction = take(isDigit);
    }
    if (whole + fraction == 0) return false;
    if (i < m_s.size() && (m_s[i] == u'e' || m_s[i] == u'E')) {
      size_t j = i + 1;
      if (j < m_s.size() && (m_s[j] == u'+' || m_s[j] == u'-')) ++j;
      if (j < m_s.size() && isDigit(m_s[j])) {
        digits += 'e';
        for (++i; i < m_s.size() && (m_s[i] == u'+' || m_s[i] == u'-' || isDigit(m_s[i])); ++i)
          digits += static_cast<char>(m_s[i]);
      }
    }
    double v = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(v) || std::abs(v) > kLargest) return false;
    out = v;
    m_i = i;
    return true;
  }

  // An arc's flag: one '0' or '1', which may touch what follows it.
  bool flag(bool& out) {
    skipSeparator();
    if (m_i >= m_s.size() || (m_s[m_i] != u'0' && m_s[m_i] != u'1')) return false;
    out = m_s[m_i++] == u'1';
    return true;
  }

 private:
  std::u16string m_s;
  size_t m_i = 0;
};

struct Paint {
  enum class Kind { None, Color, Current } kind = Kind::None;
  uint32_t color = 0;  // COLORREF
  double alpha = 1;
};

// What a shape takes from its ancestors.
struct SvgState {
  Paint fill{Paint::Kind::Color, 0, 1};
  Paint stroke;
  double strokeWidth = 1;
  double fillOpacity = 1;
  uint32_t color = 0;  // currentColor
  double fontSize = 16;
};

// A property from the element's style attribute, else its presentation attribute; ""
// for neither.
std::u16string Property(Element* e, std::u16string_view name) {
  std::u16string style = e->attribute(u"style");
  std::u16string found;
  size_t at = 0;
  while (at < style.size()) {
    size_t end = style.find(u';', at);
    if (end == std::u16string::npos) end = style.size();
    std::u16string_view decl(style.data() + at, end - at);
    size_t colon = decl.find(u':');
    if (colon != std::u16string_view::npos) {
      std::u16string_view key = decl.substr(0, colon), value = decl.substr(colon + 1);
      while (!key.empty() && IsSpace(key.front())) key.remove_prefix(1);
      while (!key.empty() && IsSpace(key.back())) key.remove_suffix(1);
      if (Lower(key) == name) found = std::u16string(value);  // the last one wins
    }
    at = end + 1;
  }
  if (found.empty()) found = e->attribute(name);
  size_t first = 0, last = found.size();
  while (first < last && IsSpace(found[first])) ++first;
  while (last > first && IsSpace(found[last - 1])) --last;
  return found.substr(first, last - first);
}

bool ParsePaint(const std::u16string& v, Paint& out) {
  std::u16string lower = Lower(v);
  if (lower == u"none") return out = Paint{}, true;
  if (lower == u"currentcolor") return out = Paint{Paint::Kind::Current, 0, 1}, true;
  uint32_t c = 0;
  double a = 1;
  if (!ParseCssColorAlpha(v, c, a)) return false;
  out = Paint{Paint::Kind::Color, c, a};
  return true;
}

// A plain number (an opacity, a width): false for anything else.
bool Number(const std::u16string& v, double& out) {
  NumberReader r(v);
  return r.number(out) && r.atEnd();
}

bool Opacity(const std::u16string& v, double& out) {
  if (!Number(v, out)) return false;
  out = std::clamp(out, 0.0, 1.0);
  return true;
}

// The state of an element: its ancestors' with what it sets itself.
SvgState StateOf(Element* e, const SvgState& parent) {
  SvgState s = parent;
  if (uint32_t c = 0; ParseCssColor(Property(e, u"color"), c)) s.color = c;
  ParsePaint(Property(e, u"fill"), s.fill);
  ParsePaint(Property(e, u"stroke"), s.stroke);
  if (double w = 0; Number(Property(e, u"stroke-width"), w) && w >= 0) s.strokeWidth = w;
  if (std::u16string w = Property(e, u"stroke-width"); w.size() > 2 && Lower(w.substr(w.size() - 2)) == u"px")
    if (double n = 0; Number(w.substr(0, w.size() - 2), n) && n >= 0) s.strokeWidth = n;
  if (double o = 0; Opacity(Property(e, u"fill-opacity"), o)) s.fillOpacity = o;
  if (std::u16string f = Property(e, u"font-size"); !f.empty()) {
    if (f.size() > 2 && Lower(f.substr(f.size() - 2)) == u"px") f.resize(f.size() - 2);
    if (double n = 0; Number(f, n) && n > 0) s.fontSize = n;
  }
  return s;
}

// The viewport's sides in user units, for percentages.
struct Extent {
  double width = 300, height = 150;
};

enum class Axis { X, Y, Diagonal };

// A coordinate or length attribute: a number, in px, or a percentage of the viewport.
bool Length(Element* e, std::u16string_view name, const Extent& extent, Axis axis, double& out) {
  std::u16string v = Property(e, name);
  if (v.empty()) return false;
  double scale = 1;
  if (v.back() == u'%') {
    v.pop_back();
    double side = axis == Axis::X   ? extent.width
                  : axis == Axis::Y ? extent.height
                                    : std::sqrt((extent.width * extent.width + extent.height * extent.height) / 2);
    scale = side / 100;
  } else if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == u"px") {
    v.resize(v.size() - 2);
  }
  double n = 0;
  if (!Number(v, n)) return false;
  out = n * scale;
  return true;
}

double LengthOr(Element* e, std::u16string_view name, const Extent& extent, Axis axis, double fallback) {
  double v = fallback;
  return Length(e, name, extent, axis, v) ? v : fallback;
}

// Multiplies m by what the transform list asks, first transform outermost; false
// for a list it cannot read, which then moves nothing.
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

// Whether the matrix maps the plane onto itself with finite numbers: drawing
// through one that does not shows nothing, and cairo would refuse it.
bool Usable(const cairo_matrix_t& m) {
  for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0})
    if (!std::isfinite(v)) return false;
  // cairo takes a determinant that underflows to 0 as singular: nothing that small shows.
  const double det = m.xx * m.yy - m.xy * m.yx;
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return false;
  cairo_matrix_t inverse = m;
  return cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

// The path data of a `d` attribute as cairo path, as far as it reads: the first
// error ends it, the segments before it stay.
class PathBuilder {
 public:
  explicit PathBuilder(cairo_t* cr) : m_cr(cr) {}

  void build(std::u16string d) {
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
      if (command == u'Z' || command == u'z') command = 0;
    }
  }

 private:
  bool segment(NumberReader& r, char16_t command) {
    const bool rel = command >= u'a';
    const double ox = rel ? m_x : 0, oy = rel ? m_y : 0;
    double a[7];
    auto read = [&](int n) {
      for (int i = 0; i < n; ++i)
        if (!r.number(a[i])) return false;
      return true;
    };
    char16_t upper = rel ? static_cast<char16_t>(command - 32) : command;
    bool curve = false, quad = false;
    switch (upper) {
      case u'M':
        if (!read(2)) return false;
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
          a[0] = a[2], a[1] = a[3], a[2] = a[4], a[3] = a[5];
        } else {
          if (!read(4)) return false;
          // The first control point mirrors the last curve's second one.
          x1 = m_lastCurve ? 2 * m_x - m_ctrlX : m_x;
          y1 = m_lastCurve ? 2 * m_y - m_ctrlY : m_y;
        }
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
          qx = m_lastQuad ? 2 * m_x - m_ctrlX : m_x;
          qy = m_lastQuad ? 2 * m_y - m_ctrlY : m_y;
          x = ox + a[0], y = oy + a[1];
        }
        // A quadratic curve as the cubic of the same shape.
        cairo_curve_to(m_cr, m_x + 2.0 / 3 * (qx - m_x), m_y + 2.0 / 3 * (qy - m_y), x + 2.0 / 3 * (qx - x),
                       y + 2.0 / 3 * (qy - y), x, y);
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
        m_x = m_startX, m_y = m_startY;
        break;
      default:
        return false;
    }
    m_lastCurve = curve;
    m_lastQuad = quad;
    return true;
  }

  void lineTo(double x, double y) {
    cairo_line_to(m_cr, x, y);
    m_x = x, m_y = y;
  }

  // An elliptical arc from the current point, its centre found from its ends
  // (the endpoint to centre conversion of SVG's implementation notes).
  void arcTo(double rx, double ry, double angle, bool large, bool sweep, double x, double y) {
    const double x1 = m_x, y1 = m_y;
    if (x1 == x && y1 == y) return;
    rx = std::abs(rx), ry = std::abs(ry);
    if (rx < 1e-9 || ry < 1e-9) return lineTo(x, y);
    const double phi = std::fmod(angle, 360.0) * M_PI / 180, c = std::cos(phi), s = std::sin(phi);
    const double dx = (x1 - x) / 2, dy = (y1 - y) / 2;
    const double px = c * dx + s * dy, py = -s * dx + c * dy;
    const double lambda = (px * px) / (rx * rx) + (py * py) / (ry * ry);
    if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
    const double num = rx * rx * ry * ry - rx * rx * py * py - ry * ry * px * px;
    const double den = rx * rx * py * py + ry * ry * px * px;
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    if (large == sweep) k = -k;
    const double cpx = k * rx * py / ry, cpy = -k * ry * px / rx;
    const double cx = c * cpx - s * cpy + (x1 + x) / 2, cy = s * cpx + c * cpy + (y1 + y) / 2;
    const double t1 = std::atan2((py - cpy) / ry, (px - cpx) / rx);
    double dt = std::atan2((-py - cpy) / ry, (-px - cpx) / rx) - t1;
    if (sweep && dt < 0) dt += 2 * M_PI;
    if (!sweep && dt > 0) dt -= 2 * M_PI;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(dt)) return lineTo(x, y);
    cairo_matrix_t saved;
    cairo_get_matrix(m_cr, &saved);
    cairo_matrix_t m = saved;
    cairo_matrix_translate(&m, cx, cy);
    cairo_matrix_rotate(&m, phi);
    cairo_matrix_scale(&m, rx, ry);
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

class SvgPainter {
 public:
  SvgPainter(cairo_t* cr, PixelLayer& layer, const BoxStyle& style, TextMeasurer& measurer)
      : m_cr(cr), m_layer(layer), m_style(style), m_measurer(measurer) {}

  void paint(Element* svg, const Extent& extent, const SvgState& root) {
    m_extent = extent;
    struct Frame {
      Node* next;
      SvgState state;
      cairo_matrix_t matrix;
      double groupOpacity;  // below 1: the children went into a group blended with it
    };
    cairo_matrix_t start;
    cairo_get_matrix(m_cr, &start);
    std::vector<Frame> stack{{svg->firstChild(), root, start, 1}};
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (!f.next) {
        Frame done = stack.back();
        stack.pop_back();
        if (done.groupOpacity < 1) {
          cairo_pop_group_to_source(m_cr);
          cairo_paint_with_alpha(m_cr, done.groupOpacity);
        }
        continue;
      }
      Node* n = f.next;
      f.next = n->nextSibling();
      Element* e = n->isElement() ? n->asElement() : nullptr;
      if (!e || e->elementNamespace() != ElementNamespace::Svg) continue;
      const std::u16string name = Lower(e->localName());
      const bool group = name == u"g";
      if (!group && !isShape(name) && name != u"text") continue;
      cairo_matrix_t m = f.matrix;
      std::u16string transform = e->attribute(u"transform");
      cairo_matrix_t t;
      if (!transform.empty() && ParseTransform(transform, t)) cairo_matrix_multiply(&m, &t, &m);
      if (!Usable(m)) continue;  // flattened to nothing
      SvgState state = StateOf(e, f.state);
      double opacity = 1;
      Opacity(Property(e, u"opacity"), opacity);
      if (opacity <= 0) continue;
      cairo_set_matrix(m_cr, &m);
      if (opacity < 1) cairo_push_group(m_cr);
      if (group) {
        stack.push_back({e->firstChild(), state, m, opacity});  // f is not used past this point
        continue;
      }
      if (name == u"text") text(e, state);
      else shape(e, name, state);
      // A cairo context that failed draws nothing more; what is drawn stays.
      if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) return;
      if (opacity < 1) {
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, opacity);
      }
    }
  }

 private:
  static bool isShape(const std::u16string& name) {
    return name == u"rect" || name == u"circle" || name == u"ellipse" || name == u"line" || name == u"polyline" ||
           name == u"polygon" || name == u"path";
  }

  void shape(Element* e, const std::u16string& name, const SvgState& s) {
    cairo_new_path(m_cr);
    const Extent& x = m_extent;
    bool closed = true;
    if (name == u"rect") {
      double left = LengthOr(e, u"x", x, Axis::X, 0), top = LengthOr(e, u"y", x, Axis::Y, 0);
      double w = LengthOr(e, u"width", x, Axis::X, 0), h = LengthOr(e, u"height", x, Axis::Y, 0);
      if (!(w > 0) || !(h > 0)) return;
      double rx = -1, ry = -1;
      if (!Length(e, u"rx", x, Axis::X, rx) || rx < 0) rx = -1;
      if (!Length(e, u"ry", x, Axis::Y, ry) || ry < 0) ry = -1;
      // One radius given stands for both; each at most half its side.
      if (rx < 0) rx = ry;
      if (ry < 0) ry = rx;
      rx = std::min(std::max(rx, 0.0), w / 2), ry = std::min(std::max(ry, 0.0), h / 2);
      if (rx > 0 && ry > 0) {
        ellipseArc(left + w - rx, top + ry, rx, ry, -M_PI / 2, 0);
        ellipseArc(left + w - rx, top + h - ry, rx, ry, 0, M_PI / 2);
        ellipseArc(left + rx, top + h - ry, rx, ry, M_PI / 2, M_PI);
        ellipseArc(left + rx, top + ry, rx, ry, M_PI, 3 * M_PI / 2);
        cairo_close_path(m_cr);
      } else {
        cairo_rectangle(m_cr, left, top, w, h);
      }
    } else if (name == u"circle" || name == u"ellipse") {
      double cx = LengthOr(e, u"cx", x, Axis::X, 0), cy = LengthOr(e, u"cy", x, Axis::Y, 0);
      double rx, ry;
      if (name == u"circle") rx = ry = LengthOr(e, u"r", x, Axis::Diagonal, 0);
      else rx = LengthOr(e, u"rx", x, Axis::X, 0), ry = LengthOr(e, u"ry", x, Axis::Y, 0);
      if (!(rx > 0) || !(ry > 0)) return;
      cairo_new_sub_path(m_cr);
      ellipseArc(cx, cy, rx, ry, 0, 2 * M_PI);
      cairo_close_path(m_cr);
    } else if (name == u"line") {
      cairo_move_to(m_cr, LengthOr(e, u"x1", x, Axis::X, 0), LengthOr(e, u"y1", x, Axis::Y, 0));
      cairo_line_to(m_cr, LengthOr(e, u"x2", x, Axis::X, 0), LengthOr(e, u"y2", x, Axis::Y, 0));
      closed = false;
    } else if (name == u"polyline" || name == u"polygon") {
      // Pairs as far as they read; an odd number leaves the last out.
      NumberReader r(e->attribute(u"points"));
      double px, py;
      bool any = false;
      while (r.number(px) && r.number(py)) {
        if (any) cairo_line_to(m_cr, px, py);
        else cairo_move_to(m_cr, px, py);
        any = true;
      }
      if (!any) return;
      if (name == u"polygon") cairo_close_path(m_cr);
    } else {
      PathBuilder(m_cr).build(e->attribute(u"d"));
    }
    if (closed) {
      if (const Paint* p = visible(s.fill)) {
        setSource(*p, s, s.fillOpacity);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill_preserve(m_cr);
      }
    }
    if (const Paint* p = visible(s.stroke); p && s.strokeWidth > 0) {
      setSource(*p, s, 1);
      cairo_set_line_width(m_cr, std::min(s.strokeWidth, kLargest));
      cairo_stroke_preserve(m_cr);
    }
    cairo_new_path(m_cr);
  }

  // Part of an ellipse around (cx, cy), the angles measured as on a circle.
  void ellipseArc(double cx, double cy, double rx, double ry, double from, double to) {
    cairo_matrix_t saved;
    cairo_get_matrix(m_cr, &saved);
    cairo_translate(m_cr, cx, cy);
    cairo_scale(m_cr, rx, ry);
    cairo_arc(m_cr, 0, 0, 1, from, to);
    cairo_set_matrix(m_cr, &saved);
  }

  static const Paint* visible(const Paint& p) { return p.kind == Paint::Kind::None || p.alpha <= 0 ? nullptr : &p; }

  void setSource(const Paint& p, const SvgState& s, double opacity) {
    uint32_t c = p.kind == Paint::Kind::Current ? s.color : p.color;
    cairo_set_source_rgba(m_cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, p.alpha * opacity);
  }

  // A text element's characters, blanks collapsed, from the x and y of its baseline's
  // start, drawn as the page draws text.
  void text(Element* e, const SvgState& s) {
    const Paint* fill = visible(s.fill);
    if (!fill) return;
    std::u16string content;
    bool blank = false;
    for (Node* n = e->firstChild(); n && content.size() < 4096; n = n->nextInTree(e)) {
      if (n->kind() != NodeKind::Text) continue;
      for (char16_t c : n->data()) {
        if (IsSpace(c)) {
          blank = !content.empty();
          continue;
        }
        if (blank) content += u' ';
        blank = false;
        content += c;
      }
    }
    if (content.empty()) return;
    // The first of each list of positions.
    double x = 0, y = 0;
    NumberReader rx(e->attribute(u"x")), ry(e->attribute(u"y"));
    if (!rx.number(x)) x = 0;
    if (!ry.number(y)) y = 0;
    cairo_user_to_device(m_cr, &x, &y);
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    double size = s.fontSize * std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    if (!std::isfinite(size) || size < 1 || size > 2000 || std::abs(x) > kLargest || std::abs(y) > kLargest) return;
    FontSpec font = m_style.font;
    font.sizePx = static_cast<int>(std::lround(size));
    FontMetrics fm = m_measurer.metrics(font);
    // The glyphs go into a layer of their own through the page's text drawing, then
    // onto the picture like any shape: under what follows, in groups, with opacities.
    PixelLayer glyphs(m_layer.dc(), m_layer.bounds());
    if (!glyphs.ok()) return;
    const RECT& b = glyphs.bounds();
    int left = static_cast<int>(std::lround(x)) + b.left, top = static_cast<int>(std::lround(y)) + b.top - fm.ascent;
    LOGFONTW log{};
    FillLogFont(font, log);
    HFONT hfont = CreateFontIndirectW(&log);
    HDC dc = glyphs.dc();
    HGDIOBJ old = SelectObject(dc, hfont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, fill->kind == Paint::Kind::Current ? s.color : fill->color);
    TextOutW(dc, left, top, content.data(), static_cast<int>(content.size()));
    SelectObject(dc, old);
    DeleteObject(hfont);
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(glyphs.pixels()), CAIRO_FORMAT_ARGB32, glyphs.width(), glyphs.height(),
        glyphs.width() * 4);
    cairo_save(m_cr);
    cairo_identity_matrix(m_cr);
    cairo_set_source_surface(m_cr, source, 0, 0);
    cairo_paint_with_alpha(m_cr, fill->alpha * s.fillOpacity);
    cairo_restore(m_cr);
    cairo_surface_destroy(source);
  }

  cairo_t* m_cr;
  PixelLayer& m_layer;
  const BoxStyle& m_style;
  TextMeasurer& m_measurer;
  Extent m_extent;
};

// viewBox: four numbers, the last two positive.
bool ViewBox(const std::u16string& v, double (&out)[4]) {
  NumberReader r(v);
  for (double& n : out)
    if (!r.number(n)) return false;
  return r.atEnd() && out[2] > 0 && out[3] > 0;
}

// The viewBox's mapping into a viewport of w x h as preserveAspectRatio asks
// (default: uniformly scaled, whole, centred).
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
  cairo_matrix_init_translate(&m, (w - vb[2] * k) * fx, (h - vb[3] * k) * fy);
  cairo_matrix_scale(&m, k, k);
  cairo_matrix_translate(&m, -vb[0], -vb[1]);
  return m;
}

RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

void PaintSvg(HDC dc, Element* svg, const RECT& viewport, const RECT& update, const BoxStyle& style,
              TextMeasurer& measurer) {
  if (!dc || !svg || !svg->firstChild()) return;
  RECT area = Intersect(viewport, update);
  if (area.right <= area.left || area.bottom <= area.top) return;
  PixelLayer layer(dc, area);
  if (!layer.ok()) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(layer.pixels()), CAIRO_FORMAT_ARGB32, layer.width(), layer.height(),
      layer.width() * 4);
  cairo_t* cr = cairo_create(surface);
  const double w = viewport.right - viewport.left, h = viewport.bottom - viewport.top;
  cairo_translate(cr, viewport.left - area.left, viewport.top - area.top);
  // The picture shows only within its viewport.
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  Extent extent{w, h};
  double vb[4];
  std::u16string box = svg->attribute(u"viewBox");
  cairo_matrix_t m;
  if (ViewBox(box, vb)) {
    m = ViewBoxMatrix(vb, w, h, svg->attribute(u"preserveAspectRatio"));
    extent = {vb[2], vb[3]};
  } else {
    // Without one, user units are the page's pixels, zoomed with it.
    cairo_matrix_init_scale(&m, style.zoom, style.zoom);
    extent = {w / style.zoom, h / style.zoom};
  }
  cairo_transform(cr, &m);
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  if (Usable(ctm)) {
    SvgState root;
    root.color = style.color;
    root.fontSize = style.font.sizePx / (style.zoom > 0 ? style.zoom : 1);
    root = StateOf(svg, root);
    SvgPainter(cr, layer, style, measurer).paint(svg, extent, root);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  layer.composite(dc, 1);
}

}  // namespace engine
