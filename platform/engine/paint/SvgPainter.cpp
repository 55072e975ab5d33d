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
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/paint/PixelLayer.h"
#include "platform/engine/layout/SvgGeometry.h"
#include "platform/engine/style/CssValues.h"
#include "platform/gdi/Gdi.h"

namespace engine {

namespace {

using namespace svg;

RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// How many dashes one stroke may be cut into; a pattern finer than that over its
// path is drawn solid rather than keep the painting thread for minutes.
constexpr double kMostDashes = 100000;

class SvgPainter {
 public:
  SvgPainter(cairo_t* cr, PixelLayer& layer, Element* svg, const BoxStyle& style, TextMeasurer& measurer)
      : m_cr(cr), m_layer(layer), m_svg(svg), m_props(svg, style), m_style(style), m_measurer(measurer) {}

  const Properties& properties() const { return m_props; }

  void paint(Element* svg, const Extent& extent, const State& root) {
    struct Frame {
      Node* next;
      bool single;  // a <use>'s instance of one element: not the siblings after it
      State state;
      cairo_matrix_t matrix;
      Extent extent;
      double groupOpacity;  // below 1: the children went into a group blended with it
      bool clipped;         // a viewport: the state was saved before its clip
      Element* target;      // what the <use> this frame shows refers to, else null
    };
    cairo_matrix_t start;
    cairo_get_matrix(m_cr, &start);
    std::vector<Frame> stack{{svg->firstChild(), false, root, start, extent, 1, false, nullptr}};
    int made = 0;  // elements drawn inside <use> instances
    int uses = 0;  // <use> frames on the stack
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
        if (done.target) --uses;
        continue;
      }
      Node* n = f.next;
      f.next = f.single ? nullptr : n->nextSibling();
      Element* e = n->isElement() ? n->asElement() : nullptr;
      if (!e || e->elementNamespace() != ElementNamespace::Svg) continue;
      // References can multiply a small page into more elements than any picture holds.
      if (uses > 0 && ++made > kInstanceBudget) continue;
      const std::u16string name = Lower(e->localName());
      const bool group = name == u"g", nested = name == u"svg", use = name == u"use";
      if (!group && !nested && !use && !IsShape(name) && name != u"text") continue;
      if (m_props.of(e).displayNone) continue;
      m_extent = f.extent;
      cairo_matrix_t m = f.matrix;
      std::u16string transform = e->attribute(u"transform");
      cairo_matrix_t t;
      if (!nested && !transform.empty() && ParseTransform(transform, t)) cairo_matrix_multiply(&m, &t, &m);
      if (!Usable(m)) continue;  // flattened to nothing
      State state = StateOf(m_props, m_svg, e, f.state);
      // A hidden shape draws nothing; a hidden group's children may be visible again.
      if (!group && !nested && !use && !state.visible) continue;
      const double opacity = m_props.of(e).opacity;
      if (opacity <= 0) continue;
      Element* target = nullptr;
      if (use) {
        target = UseTarget(m_svg, e);
        if (made > kInstanceBudget || !shows(target, e, stack, uses)) continue;
        cairo_matrix_translate(&m, LengthOr(m_props, e, SvgGeometry::X, f.extent, Axis::X, 0),
                               LengthOr(m_props, e, SvgGeometry::Y, f.extent, Axis::Y, 0));
        if (!Usable(m)) continue;
      }
      const bool symbol = target && target->elementNamespace() == ElementNamespace::Svg &&
                          Lower(target->localName()) == u"symbol";
      Extent inner = f.extent;
      bool clipped = false;
      if (nested || symbol) {
        Viewport vp;
        if (!ViewportOf(m_props, symbol ? target : e, e, f.extent, m, vp)) continue;
        cairo_save(m_cr);
        clipped = true;
        if (vp.clips) {
          cairo_set_matrix(m_cr, &vp.placed);
          cairo_new_path(m_cr);
          cairo_rectangle(m_cr, 0, 0, vp.width, vp.height);
          cairo_clip(m_cr);
        }
        m = vp.content;
        inner = vp.extent;
      }
      cairo_set_matrix(m_cr, &m);
      if (opacity < 1) cairo_push_group(m_cr);
      if (group || nested || use) {
        // f is not used past this point
        if (symbol)
          stack.push_back({target->firstChild(), false, StateOf(m_props, m_svg, target, state), m, inner, opacity,
                           clipped, target});
        else
          stack.push_back({use ? target : e->firstChild(), use, state, m, inner, opacity, clipped, target});
        if (use) ++uses;
        continue;
      }
      if (name == u"text") text(e, state);
      else shape(e, name, state);
      // A cairo context that failed draws nothing more; what is drawn stays.
      if (cairo_status(m_cr) != CAIRO_STATUS_SUCCESS) break;
      if (opacity < 1) {
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, opacity);
      }
    }
    // Groups and viewports left open by an early end are closed, so that what was drawn shows.
    while (!stack.empty()) {
      const Frame& done = stack.back();
      if (done.groupOpacity < 1) {
        cairo_pop_group_to_source(m_cr);
        cairo_paint_with_alpha(m_cr, done.groupOpacity);
      }
      if (done.clipped) cairo_restore(m_cr);
      stack.pop_back();
    }
  }

 private:
  // Whether a <use> shows its target: one that exists, holds neither the use nor an
  // instance being drawn (a reference round to itself), within the depth of references.
  template <typename Frames>
  static bool shows(Element* target, Element* use, const Frames& stack, int uses) {
    if (!target || uses >= kUseDepth || target->contains(use)) return false;
    for (const auto& frame : stack)
      if (frame.target && (frame.target == target || target->contains(frame.target))) return false;
    return true;
  }

  void shape(Element* e, const std::u16string& name, const State& s) {
    bool closed = true;
    if (!ShapePath(m_cr, m_props, e, name, m_extent, closed)) {
      cairo_new_path(m_cr);
      return;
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
      setDash(s);
      cairo_stroke_preserve(m_cr);
      cairo_set_dash(m_cr, nullptr, 0, 0);
    }
    cairo_new_path(m_cr);
  }

  // stroke-dasharray (lengths, an odd list repeated to make it even) from
  // stroke-dashoffset along the current path; solid for none, for a list that does
  // not read or has a negative length or adds up to nothing.
  void setDash(const State& s) {
    cairo_set_dash(m_cr, nullptr, 0, 0);
    std::vector<double> dashes;
    double total = 0;
    for (const SvgLength& length : s.dashArray) {
      const double d = Resolve(length, m_extent, Axis::Diagonal);
      if (d < 0) return;
      dashes.push_back(d);
      total += d;
    }
    if (dashes.empty() || !(total > 0)) return;
    if (dashes.size() % 2) {
      dashes.insert(dashes.end(), dashes.begin(), dashes.end());
      total *= 2;
    }
    // Measure the path flattened, so that a pattern too fine for it is drawn solid.
    double length = 0;
    cairo_path_t* flat = cairo_copy_path_flat(m_cr);
    double x = 0, y = 0, startX = 0, startY = 0;
    for (int i = 0; flat && flat->status == CAIRO_STATUS_SUCCESS && i < flat->num_data; i += flat->data[i].header.length) {
      const cairo_path_data_t& d = flat->data[i];
      if (d.header.type == CAIRO_PATH_MOVE_TO) {
        x = startX = d.header.length > 1 ? flat->data[i + 1].point.x : 0;
        y = startY = d.header.length > 1 ? flat->data[i + 1].point.y : 0;
      } else if (d.header.type == CAIRO_PATH_LINE_TO || d.header.type == CAIRO_PATH_CLOSE_PATH) {
        double nx = d.header.type == CAIRO_PATH_LINE_TO ? flat->data[i + 1].point.x : startX;
        double ny = d.header.type == CAIRO_PATH_LINE_TO ? flat->data[i + 1].point.y : startY;
        length += std::hypot(nx - x, ny - y);
        x = nx, y = ny;
      }
    }
    cairo_path_destroy(flat);
    if (!std::isfinite(length) || length / total > kMostDashes) return;
    double offset = Resolve(s.dashOffset, m_extent, Axis::Diagonal);
    if (!std::isfinite(offset)) offset = 0;
    // cairo wants the offset within the pattern.
    offset = std::fmod(offset, total);
    if (offset < 0) offset += total;
    cairo_set_dash(m_cr, dashes.data(), static_cast<int>(dashes.size()), offset);
  }

  static const Paint* visible(const Paint& p) { return p.kind == Paint::Kind::None || p.alpha <= 0 ? nullptr : &p; }

  // The paint as cairo's source for the current path; false when it paints nothing.
  bool setSource(const Paint& p, const State& s, double opacity) {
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
      if (!svg::Length(v, m_extent, axis, out)) svg::Length(fallback, m_extent, axis, out);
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
  bool gradientSource(Element* g, const State& s, double opacity) {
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
      const SvgStyle& own = m_props.of(stop);
      const uint32_t color = own.stopCurrentColor ? s.color : own.stopColor;
      const double alpha = own.stopCurrentColor ? s.colorAlpha : own.stopAlpha, stopOpacity = own.stopOpacity;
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


  // A text element's runs drawn as the page draws text, each in its own state.
  void text(Element* e, const State& s) {
    cairo_matrix_t m;
    cairo_get_matrix(m_cr, &m);
    const double scale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    for (const TextRun& run : LayOutText(m_props, m_svg, e, s, m_measurer, m_style.font, scale))
      if (!run.text.empty() && run.state.visible) glyphs(run, run.penX, run.penY, scale);
  }

  // One run's characters with their baseline's start at (x, y) in user units.
  void glyphs(const TextRun& run, double x, double y, double scale) {
    const State& s = run.state;
    const Paint* fill = visible(s.fill);
    if (!fill) return;
    const double userX = x, userY = y;
    cairo_user_to_device(m_cr, &x, &y);
    FontSpec font = FontOf(m_style.font, s, scale);
    if (font.sizePx < 1 || font.sizePx > 2000 || std::abs(x) > kLargest || std::abs(y) > kLargest) return;
    FontMetrics fm = m_measurer.metrics(font);
    // The glyphs go into a layer of their own through the page's text drawing, then
    // onto the picture like any shape: under what follows, in groups, with opacities.
    PixelLayer glyphs(m_layer.dc(), m_layer.bounds());
    if (!glyphs.ok()) return;
    const RECT& b = glyphs.bounds();
    int left = static_cast<int>(std::lround(x)) + b.left, top = static_cast<int>(std::lround(y)) + b.top - fm.ascent;
    HFONT hfont = CreatePageFont(PageFontFor(font));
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
  Properties m_props;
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
  Extent extent;
  cairo_matrix_t m = RootMatrix(svg, w, h, style.zoom, extent);
  cairo_transform(cr, &m);
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  if (Usable(ctm)) {
    SvgPainter painter(cr, layer, svg, style, measurer);
    painter.paint(svg, extent, RootState(painter.properties(), svg, style));
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  layer.composite(dc, 1);
}

}  // namespace engine
