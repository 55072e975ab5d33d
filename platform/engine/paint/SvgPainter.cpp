#include "platform/engine/paint/SvgPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutStyle.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/paint/PixelLayer.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/CustomProperties.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/engine/style/StylePropertyNames.h"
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
  // Url: a gradient of the picture (or of the page), by the element that defines it.
  enum class Kind { None, Color, Current, Url } kind = Kind::None;
  uint32_t color = 0;  // COLORREF
  double alpha = 1;
  Element* server = nullptr;  // for Url
};

enum class Anchor { Start, Middle, End };

// What a shape takes from its ancestors.
struct SvgState {
  Paint fill{Paint::Kind::Color, 0, 1};
  Paint stroke;
  double strokeWidth = 1;
  double fillOpacity = 1, strokeOpacity = 1;
  bool evenOdd = false;
  cairo_line_cap_t lineCap = CAIRO_LINE_CAP_BUTT;
  cairo_line_join_t lineJoin = CAIRO_LINE_JOIN_MITER;
  uint32_t color = 0;  // currentColor
  double colorAlpha = 1;
  double fontSize = 16;
  int fontWeight = 400;
  bool italic = false;
  std::u16string fontFamily;  // "" for the page's
  Anchor anchor = Anchor::Start;
};

// Where an element of the picture takes a property from: the page's style sheets and
// its style attribute as the cascade gives them (var() replaced from the svg element's
// custom properties), else its presentation attribute; "" for none of them.
class SvgProperties {
 public:
  SvgProperties(Element* svg, const BoxStyle& style) : m_custom(style.custom.get()) {
    if (Document* doc = svg->ownerDocument()) m_cascade = &doc->cascade();
  }

  std::u16string get(Element* e, std::u16string_view name) const {
    std::u16string v;
    if (m_cascade) v = m_cascade->ownValue(e, PropertyKey(name));
    if (HasVariableReference(v)) {
      std::u16string out;
      v = SubstituteVariables(v, m_custom, out) ? out : std::u16string();
    }
    if (v.empty() || Lower(v) == u"inherit") v = v.empty() ? e->attribute(name) : std::u16string();
    size_t first = 0, last = v.size();
    while (first < last && IsSpace(v[first])) ++first;
    while (last > first && IsSpace(v[last - 1])) --last;
    return v.substr(first, last - first);
  }

 private:
  Cascade* m_cascade = nullptr;
  const CustomPropertyMap* m_custom = nullptr;
};

// A plain number (an opacity, a width): false for anything else.
bool Number(const std::u16string& v, double& out) {
  NumberReader r(v);
  return r.number(out) && r.atEnd();
}

bool Opacity(const std::u16string& v, double& out) {
  if (!Number(v, out)) {
    // CSS Color 4 opacities may be percentages.
    if (v.size() < 2 || v.back() != u'%' || !Number(v.substr(0, v.size() - 1), out)) return false;
    out /= 100;
  }
  out = std::clamp(out, 0.0, 1.0);
  return true;
}

// A number of user units, "px" allowed.
bool UserUnits(std::u16string v, double& out) {
  if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == u"px") v.resize(v.size() - 2);
  return Number(v, out);
}

// The viewport's sides in user units, for percentages.
struct Extent {
  double width = 300, height = 150;
};

enum class Axis { X, Y, Diagonal };

// A coordinate or length: a number, in px, or a percentage of the viewport.
bool Length(std::u16string v, const Extent& extent, Axis axis, double& out) {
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

// A geometry property: as a style gives it (the sheets may set it), else as the
// attribute gives it.
bool Length(const SvgProperties& props, Element* e, std::u16string_view name, const Extent& extent, Axis axis,
            double& out) {
  return Length(props.get(e, name), extent, axis, out) || Length(e->attribute(name), extent, axis, out);
}

double LengthOr(const SvgProperties& props, Element* e, std::u16string_view name, const Extent& extent, Axis axis,
                double fallback) {
  double v = fallback;
  return Length(props, e, name, extent, axis, v) ? v : fallback;
}

// The element a local reference ("#id", "url(#id)") names: first within the picture,
// then anywhere in the page (sprite sheets keep their definitions in a hidden svg).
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
  for (Node* n = svg; n; n = n->nextInTree(svg))
    if (n->isElement() && n->asElement()->attribute(u"id") == id) return n->asElement();
  Document* doc = svg->ownerDocument();
  return doc ? doc->elementById(id) : nullptr;
}

// A fill or stroke: none, a colour, currentColor, or a gradient by url() with an
// optional fallback colour. False for what is none of these (the inherited one stays).
bool ParsePaint(Element* svg, const std::u16string& v, Paint& out) {
  std::u16string lower = Lower(v);
  if (lower == u"none") return out = Paint{}, true;
  if (lower == u"currentcolor") return out = Paint{Paint::Kind::Current, 0, 1}, true;
  if (lower.compare(0, 4, u"url(") == 0) {
    Element* server = Referenced(svg, v);
    std::u16string name = server ? Lower(server->localName()) : u"";
    if (name == u"lineargradient" || name == u"radialgradient") return out = Paint{Paint::Kind::Url, 0, 1, server}, true;
    // A missing or unknown server paints the fallback, else nothing.
    size_t close = v.find(u')');
    std::u16string fallback = close == std::u16string::npos ? u"" : v.substr(close + 1);
    while (!fallback.empty() && IsSpace(fallback.front())) fallback.erase(fallback.begin());
    if (!fallback.empty() && ParsePaint(svg, fallback, out) && out.kind != Paint::Kind::Url) return true;
    return out = Paint{}, true;
  }
  uint32_t c = 0;
  double a = 1;
  if (!ParseCssColorAlpha(v, c, a)) return false;
  out = Paint{Paint::Kind::Color, c, a};
  return true;
}

// The state of an element: its ancestors' with what it sets itself.
SvgState StateOf(const SvgProperties& props, Element* svg, Element* e, const SvgState& parent) {
  SvgState s = parent;
  auto get = [&](std::u16string_view name) { return props.get(e, name); };
  if (std::u16string color = get(u"color"); !IsCurrentColor(color)) {
    uint32_t c = 0;
    double a = 1;
    if (ParseCssColorAlpha(color, c, a)) s.color = c, s.colorAlpha = a;
  }
  ParsePaint(svg, get(u"fill"), s.fill);
  ParsePaint(svg, get(u"stroke"), s.stroke);
  if (double w = 0; UserUnits(get(u"stroke-width"), w) && w >= 0) s.strokeWidth = w;
  if (double o = 0; Opacity(get(u"fill-opacity"), o)) s.fillOpacity = o;
  if (double o = 0; Opacity(get(u"stroke-opacity"), o)) s.strokeOpacity = o;
  if (std::u16string rule = Lower(get(u"fill-rule")); rule == u"evenodd") s.evenOdd = true;
  else if (rule == u"nonzero") s.evenOdd = false;
  std::u16string cap = Lower(get(u"stroke-linecap")), join = Lower(get(u"stroke-linejoin"));
  if (cap == u"butt") s.lineCap = CAIRO_LINE_CAP_BUTT;
  else if (cap == u"round") s.lineCap = CAIRO_LINE_CAP_ROUND;
  else if (cap == u"square") s.lineCap = CAIRO_LINE_CAP_SQUARE;
  if (join == u"miter") s.lineJoin = CAIRO_LINE_JOIN_MITER;
  else if (join == u"round") s.lineJoin = CAIRO_LINE_JOIN_ROUND;
  else if (join == u"bevel") s.lineJoin = CAIRO_LINE_JOIN_BEVEL;
  if (double n = 0; UserUnits(get(u"font-size"), n) && n > 0) s.fontSize = n;
  if (int w = 0; ParseCssFontWeight(get(u"font-weight"), parent.fontWeight, w)) s.fontWeight = w;
  if (std::u16string style = Lower(get(u"font-style")); style == u"italic" || style == u"oblique") s.italic = true;
  else if (style == u"normal") s.italic = false;
  if (std::u16string family = get(u"font-family"); !family.empty()) s.fontFamily = ParseCssFontFamily(family);
  std::u16string anchor = Lower(get(u"text-anchor"));
  if (anchor == u"start") s.anchor = Anchor::Start;
  else if (anchor == u"middle") s.anchor = Anchor::Middle;
  else if (anchor == u"end") s.anchor = Anchor::End;
  return s;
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

// One piece of a text element's characters in one state: the text's own, or a tspan's.
struct TextRun {
  std::u16string text;
  SvgState state;
  bool hasX = false, hasY = false;  // an absolute position starts a new chunk
  double x = 0, y = 0, dx = 0, dy = 0;
  double width = 0;  // user units, once measured
};

class SvgPainter {
 public:
  SvgPainter(cairo_t* cr, PixelLayer& layer, Element* svg, const BoxStyle& style, TextMeasurer& measurer)
      : m_cr(cr), m_layer(layer), m_svg(svg), m_props(svg, style), m_style(style), m_measurer(measurer) {}

  const SvgProperties& properties() const { return m_props; }

  void paint(Element* svg, const Extent& extent, const SvgState& root) {
    struct Frame {
      Node* next;
      SvgState state;
      cairo_matrix_t matrix;
      Extent extent;
      double groupOpacity;  // below 1: the children went into a group blended with it
      bool clipped;         // a nested viewport: the state was saved before its clip
    };
    cairo_matrix_t start;
    cairo_get_matrix(m_cr, &start);
    std::vector<Frame> stack{{svg->firstChild(), root, start, extent, 1, false}};
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (!f.next) {
        Frame done = stack.back();
        stack.pop_back();
        if (done.groupOpacity < 1) {
          cairo_pop_group_to_source(m_cr);
          cairo_paint_with_alpha(m_cr, done.groupOpacity);
        }
        if (done.clipped) cairo_restore(m_cr);
        continue;
      }
      Node* n = f.next;
      f.next = n->nextSibling();
      Element* e = n->isElement() ? n->asElement() : nullptr;
      if (!e || e->elementNamespace() != ElementNamespace::Svg) continue;
      const std::u16string name = Lower(e->localName());
      const bool group = name == u"g", nested = name == u"svg";
      if (!group && !nested && !isShape(name) && name != u"text") continue;
      if (Lower(m_props.get(e, u"display")) == u"none") continue;
      m_extent = f.extent;
      cairo_matrix_t m = f.matrix;
      std::u16string transform = e->attribute(u"transform");
      cairo_matrix_t t;
      if (!nested && !transform.empty() && ParseTransform(transform, t)) cairo_matrix_multiply(&m, &t, &m);
      if (!Usable(m)) continue;  // flattened to nothing
      SvgState state = StateOf(m_props, m_svg, e, f.state);
      double opacity = 1;
      Opacity(m_props.get(e, u"opacity"), opacity);
      if (opacity <= 0) continue;
      Extent inner = f.extent;
      bool clipped = false;
      if (nested && !enterViewport(e, f.extent, m, inner, clipped)) continue;
      cairo_set_matrix(m_cr, &m);
      if (opacity < 1) cairo_push_group(m_cr);
      if (group || nested) {
        stack.push_back({e->firstChild(), state, m, inner, opacity, clipped});  // f is not used past this point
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

  // A nested svg element: a new viewport at its x, y of its width and height (all of
  // the parent's by default), its content clipped to it and mapped through its viewBox.
  // m comes as the parent's matrix and leaves as the content's; false when nothing shows.
  bool enterViewport(Element* e, const Extent& outer, cairo_matrix_t& m, Extent& inner, bool& clipped) {
    double x = LengthOr(m_props, e, u"x", outer, Axis::X, 0), y = LengthOr(m_props, e, u"y", outer, Axis::Y, 0);
    double w = LengthOr(m_props, e, u"width", outer, Axis::X, outer.width);
    double h = LengthOr(m_props, e, u"height", outer, Axis::Y, outer.height);
    if (!(w > 0) || !(h > 0)) return false;
    cairo_matrix_translate(&m, x, y);
    if (!Usable(m)) return false;
    cairo_save(m_cr);
    clipped = true;
    std::u16string overflow = Lower(m_props.get(e, u"overflow"));
    if (overflow != u"visible" && overflow != u"auto") {
      cairo_set_matrix(m_cr, &m);
      cairo_new_path(m_cr);
      cairo_rectangle(m_cr, 0, 0, w, h);
      cairo_clip(m_cr);
    }
    inner = {w, h};
    double vb[4];
    if (ViewBox(e->attribute(u"viewBox"), vb)) {
      cairo_matrix_t box = ViewBoxMatrix(vb, w, h, e->attribute(u"preserveAspectRatio"));
      cairo_matrix_multiply(&m, &box, &m);
      inner = {vb[2], vb[3]};
    }
    if (Usable(m)) return true;
    cairo_restore(m_cr);
    clipped = false;
    return false;
  }

  void shape(Element* e, const std::u16string& name, const SvgState& s) {
    cairo_new_path(m_cr);
    const Extent& x = m_extent;
    auto length = [&](std::u16string_view attr, Axis axis) { return LengthOr(m_props, e, attr, x, axis, 0); };
    bool closed = true;
    if (name == u"rect") {
      double left = length(u"x", Axis::X), top = length(u"y", Axis::Y);
      double w = length(u"width", Axis::X), h = length(u"height", Axis::Y);
      if (!(w > 0) || !(h > 0)) return;
      double rx = -1, ry = -1;
      if (!Length(m_props, e, u"rx", x, Axis::X, rx) || rx < 0) rx = -1;
      if (!Length(m_props, e, u"ry", x, Axis::Y, ry) || ry < 0) ry = -1;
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
      double cx = length(u"cx", Axis::X), cy = length(u"cy", Axis::Y);
      double rx, ry;
      if (name == u"circle") rx = ry = length(u"r", Axis::Diagonal);
      else rx = length(u"rx", Axis::X), ry = length(u"ry", Axis::Y);
      if (!(rx > 0) || !(ry > 0)) return;
      cairo_new_sub_path(m_cr);
      ellipseArc(cx, cy, rx, ry, 0, 2 * M_PI);
      cairo_close_path(m_cr);
    } else if (name == u"line") {
      cairo_move_to(m_cr, length(u"x1", Axis::X), length(u"y1", Axis::Y));
      cairo_line_to(m_cr, length(u"x2", Axis::X), length(u"y2", Axis::Y));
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
      if (const Paint* p = visible(s.fill); p && setSource(*p, s, s.fillOpacity)) {
        cairo_set_fill_rule(m_cr, s.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill_preserve(m_cr);
      }
    }
    if (const Paint* p = visible(s.stroke); p && s.strokeWidth > 0 && setSource(*p, s, s.strokeOpacity)) {
      cairo_set_line_width(m_cr, std::min(s.strokeWidth, kLargest));
      cairo_set_line_cap(m_cr, s.lineCap);
      cairo_set_line_join(m_cr, s.lineJoin);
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

  // The paint as cairo's source for the current path; false when it paints nothing.
  bool setSource(const Paint& p, const SvgState& s, double opacity) {
    if (p.kind == Paint::Kind::Url) return gradientSource(p.server, s, opacity);
    uint32_t c = p.kind == Paint::Kind::Current ? s.color : p.color;
    double alpha = p.kind == Paint::Kind::Current ? s.colorAlpha : p.alpha;
    cairo_set_source_rgba(m_cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, alpha * opacity);
    return true;
  }

  // A gradient attribute of the element, else of the gradients it refers to by href.
  std::u16string gradientAttribute(Element* g, std::u16string_view name) {
    for (int depth = 0; g && depth < 8; ++depth) {
      std::u16string v = g->attribute(name);
      if (!v.empty()) return v;
      g = hrefOf(g);
    }
    return {};
  }

  Element* hrefOf(Element* g) {
    std::u16string href = g->attribute(u"href");
    if (href.empty()) href = g->attribute(u"xlink:href");
    Element* next = href.empty() ? nullptr : Referenced(m_svg, href);
    std::u16string name = next ? Lower(next->localName()) : u"";
    return name == u"lineargradient" || name == u"radialgradient" ? next : nullptr;
  }

  // A coordinate of a gradient: a fraction or percentage of the shape's box, or user
  // units (percentages of the viewport) when its units are userSpaceOnUse.
  double gradientLength(Element* g, std::u16string_view name, const char16_t* fallback, bool userSpace, Axis axis) {
    std::u16string v = gradientAttribute(g, name);
    if (v.empty()) v = fallback;
    double out = 0;
    if (userSpace) {
      if (!Length(v, m_extent, axis, out)) Length(fallback, m_extent, axis, out);
      return out;
    }
    bool percent = !v.empty() && v.back() == u'%';
    if (!Number(percent ? v.substr(0, v.size() - 1) : v, out)) {
      Number(std::u16string(fallback).substr(0, std::u16string(fallback).size() - 1), out);
      return out / 100;
    }
    return percent ? out / 100 : out;
  }

  // SVG 1.1, section 13.2: a linear or radial gradient over the current path, in the
  // shape's bounding box or in user space, its stops (of the first gradient in the href
  // chain that has any) with their colours and opacities.
  bool gradientSource(Element* g, const SvgState& s, double opacity) {
    Element* stopsOf = g;
    auto hasStops = [](Element* e) {
      for (Node* c = e->firstChild(); c; c = c->nextSibling())
        if (c->isElement() && Lower(c->asElement()->localName()) == u"stop") return true;
      return false;
    };
    for (int depth = 0; stopsOf && !hasStops(stopsOf) && depth < 8; ++depth) stopsOf = hrefOf(stopsOf);
    if (!stopsOf) return false;
    const bool userSpace = Lower(gradientAttribute(g, u"gradientUnits")) == u"userspaceonuse";
    const bool linear = Lower(g->localName()) == u"lineargradient";
    cairo_pattern_t* pattern;
    if (linear) {
      pattern = cairo_pattern_create_linear(
          gradientLength(g, u"x1", u"0%", userSpace, Axis::X), gradientLength(g, u"y1", u"0%", userSpace, Axis::Y),
          gradientLength(g, u"x2", u"100%", userSpace, Axis::X), gradientLength(g, u"y2", u"0%", userSpace, Axis::Y));
    } else {
      double cx = gradientLength(g, u"cx", u"50%", userSpace, Axis::X);
      double cy = gradientLength(g, u"cy", u"50%", userSpace, Axis::Y);
      double r = gradientLength(g, u"r", u"50%", userSpace, Axis::Diagonal);
      double fx = gradientAttribute(g, u"fx").empty() ? cx : gradientLength(g, u"fx", u"50%", userSpace, Axis::X);
      double fy = gradientAttribute(g, u"fy").empty() ? cy : gradientLength(g, u"fy", u"50%", userSpace, Axis::Y);
      if (!(r > 0)) r = 0;
      pattern = cairo_pattern_create_radial(fx, fy, 0, cx, cy, r);
    }
    // Offsets as fractions or percentages, each at least the one before.
    double last = 0;
    int stops = 0;
    for (Node* c = stopsOf->firstChild(); c && stops < 256; c = c->nextSibling()) {
      if (!c->isElement() || Lower(c->asElement()->localName()) != u"stop") continue;
      Element* stop = c->asElement();
      std::u16string offsetText = stop->attribute(u"offset");
      double offset = 0;
      bool percent = !offsetText.empty() && offsetText.back() == u'%';
      if (Number(percent ? offsetText.substr(0, offsetText.size() - 1) : offsetText, offset) && percent) offset /= 100;
      offset = std::max(last, std::clamp(offset, 0.0, 1.0));
      last = offset;
      std::u16string colorText = m_props.get(stop, u"stop-color");
      uint32_t color = 0;
      double alpha = 1, stopOpacity = 1;
      if (IsCurrentColor(colorText)) color = s.color, alpha = s.colorAlpha;
      else if (!colorText.empty() && !ParseCssColorAlpha(colorText, color, alpha)) color = 0, alpha = 1;
      Opacity(m_props.get(stop, u"stop-opacity"), stopOpacity);
      cairo_pattern_add_color_stop_rgba(pattern, offset, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                                        GetBValue(color) / 255.0, alpha * stopOpacity * opacity);
      ++stops;
    }
    if (!stops) {
      cairo_pattern_destroy(pattern);
      return false;  // no stops: nothing is painted
    }
    std::u16string spread = Lower(gradientAttribute(g, u"spreadMethod"));
    cairo_pattern_set_extend(pattern, spread == u"reflect"  ? CAIRO_EXTEND_REFLECT
                                      : spread == u"repeat" ? CAIRO_EXTEND_REPEAT
                                                            : CAIRO_EXTEND_PAD);
    // The gradient's space to user space: the box (for bounding box units), then its transform.
    cairo_matrix_t toUser;
    cairo_matrix_init_identity(&toUser);
    if (!userSpace) {
      double x1, y1, x2, y2;
      cairo_path_extents(m_cr, &x1, &y1, &x2, &y2);
      // A box without width or height cannot hold a gradient of its units.
      if (!(x2 - x1 > 0) || !(y2 - y1 > 0)) {
        cairo_pattern_destroy(pattern);
        return false;
      }
      cairo_matrix_init(&toUser, x2 - x1, 0, 0, y2 - y1, x1, y1);
    }
    cairo_matrix_t transform;
    std::u16string transformText = gradientAttribute(g, u"gradientTransform");
    if (!transformText.empty() && ParseTransform(transformText, transform))
      cairo_matrix_multiply(&toUser, &transform, &toUser);
    cairo_matrix_t toPattern = toUser;
    if (!Usable(toUser) || cairo_matrix_invert(&toPattern) != CAIRO_STATUS_SUCCESS) {
      cairo_pattern_destroy(pattern);
      return false;
    }
    cairo_pattern_set_matrix(pattern, &toPattern);
    cairo_set_source(m_cr, pattern);
    cairo_pattern_destroy(pattern);
    return true;
  }

  // A text element's characters, blanks collapsed across it and its tspans, drawn as
  // the page draws text: each tspan in its own state and at its own position (x and y
  // place it, dx and dy move it), each chunk (begun by an x or y) placed by the
  // text-anchor of its first piece.
  void text(Element* e, const SvgState& s) {
    std::vector<TextRun> runs;
    bool blank = false, any = false;
    size_t total = 0;
    auto positioned = [&](Element* at, TextRun& run) {
      NumberReader rx(at->attribute(u"x")), ry(at->attribute(u"y")), rdx(at->attribute(u"dx")),
          rdy(at->attribute(u"dy"));
      run.hasX = rx.number(run.x);
      run.hasY = ry.number(run.y);
      if (!rdx.number(run.dx)) run.dx = 0;
      if (!rdy.number(run.dy)) run.dy = 0;
    };
    // The characters of the text, depth first, each tspan starting a run.
    struct Level {
      Node* next;
      SvgState state;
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
      Element* child = n->isElement() ? n->asElement() : nullptr;
      if (!child || child->elementNamespace() != ElementNamespace::Svg || Lower(child->localName()) != u"tspan" ||
          stack.size() >= 32 || Lower(m_props.get(child, u"display")) == u"none")
        continue;
      TextRun run;
      run.state = StateOf(m_props, m_svg, child, level.state);
      positioned(child, run);
      // A blank before the tspan belongs to it, as it would to the text it continues.
      if (blank) run.text += u' ', blank = false;
      runs.push_back(run);
      stack.push_back({child->firstChild(), run.state});  // level is not used past this point
    }
    // Measure, then place each chunk by its anchor.
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    const double scale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    if (!std::isfinite(scale) || scale <= 0) return;
    for (auto& run : runs)
      if (!run.text.empty()) run.width = m_measurer.width(fontOf(run.state, scale), run.text) / scale;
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
        if (!run.text.empty()) glyphs(run, penX, penY, scale);
        penX += run.width;
      }
      i = end;
    }
  }

  FontSpec fontOf(const SvgState& s, double scale) const {
    FontSpec font = m_style.font;
    if (!s.fontFamily.empty()) font.family = s.fontFamily;
    font.weight = s.fontWeight;
    font.italic = s.italic;
    font.sizePx = static_cast<int>(std::lround(std::clamp(s.fontSize * scale, 0.0, 4000.0)));
    return font;
  }

  // One run's characters with their baseline's start at (x, y) in user units.
  void glyphs(const TextRun& run, double x, double y, double scale) {
    const SvgState& s = run.state;
    const Paint* fill = visible(s.fill);
    if (!fill) return;
    const double userX = x, userY = y;
    cairo_user_to_device(m_cr, &x, &y);
    FontSpec font = fontOf(s, scale);
    if (font.sizePx < 1 || font.sizePx > 2000 || std::abs(x) > kLargest || std::abs(y) > kLargest) return;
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
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, left, top, run.text.data(), static_cast<int>(run.text.size()));
    SelectObject(dc, old);
    DeleteObject(hfont);
    cairo_surface_t* mask = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(glyphs.pixels()), CAIRO_FORMAT_ARGB32, glyphs.width(), glyphs.height(),
        glyphs.width() * 4);
    // The fill through the glyphs' coverage: a colour, or a gradient over the run's box.
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, userX, userY - fm.ascent / scale, run.width, (fm.ascent + fm.descent) / scale);
    bool painted = setSource(*fill, s, s.fillOpacity);
    cairo_new_path(m_cr);
    if (painted) {
      cairo_identity_matrix(m_cr);
      cairo_mask_surface(m_cr, mask, 0, 0);
    }
    cairo_restore(m_cr);
    cairo_surface_destroy(mask);
  }

  cairo_t* m_cr;
  PixelLayer& m_layer;
  Element* m_svg;
  SvgProperties m_props;
  const BoxStyle& m_style;
  TextMeasurer& m_measurer;
  Extent m_extent;
};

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
    SvgPainter painter(cr, layer, svg, style, measurer);
    SvgState root;
    root.color = style.color;
    root.colorAlpha = style.effects ? style.effects->colorAlpha : 1;
    root.fontSize = style.fontSizePx / (style.zoom > 0 ? style.zoom : 1);
    root.fontWeight = style.font.weight;
    root.italic = style.font.italic;
    root = StateOf(painter.properties(), svg, svg, root);
    painter.paint(svg, extent, root);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  layer.composite(dc, 1);
}

}  // namespace engine
