#include "platform/engine/paint/PagePainter.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/engine/layout/ControlLabel.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/paint/BorderDashes.h"
#include "platform/engine/paint/BoxEffects.h"
#include "platform/engine/paint/ColumnRuleRects.h"
#include "platform/engine/paint/ListBullets.h"
#include "platform/engine/paint/PaintFonts.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/paint/SvgPainter.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace engine {

namespace {

// What text-overflow: ellipsis ends a cut line with.
constexpr std::u16string_view kEllipsis = u"\u2026";

// The shade the shadowed sides of inset, outset, groove and ridge borders are drawn in, as
// browsers shade them: each channel scaled by (v - 1/3) / v, v the brightest channel in 0..1;
// the lit sides keep the colour itself.
COLORREF Darker(COLORREF c) {
  const int brightest = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
  if (brightest == 0) return c;
  const double v = brightest / 255.0, f = std::max(0.0, (v - 0.33) / v);
  auto ch = [&](int x) { return std::clamp(static_cast<int>(x * f), 0, 255); };
  return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

class Painter {
 public:
  Painter(LayoutView& view, PaintState& state, HDC dc) : m_view(view), m_state(state), m_dc(dc) {}

  void paint() {
    const LayoutView::Hold held = m_view.settle();
    LayoutBox* root = m_view.root();
    if (!root) return;
    // CSS Backgrounds 3, section 2.11.2: the canvas takes the root's background, else
    // BODY's: its colour, pictures and gradients over the whole canvas, placed as
    // for the root element.
    m_canvasSource = root;
    if (!HasBackground(*root))
      for (auto& c : root->children)
        if (c->element() && c->element()->is(u"body")) m_canvasSource = c.get();
    const PaintEffects* canvasFx = effects(m_canvasSource->element(), *m_canvasSource->style);
    SIZE vp = m_view.viewportSize();
    m_update = {0, 0, vp.cx, vp.cy};
    RECT clipBox;
    if (GetClipBox(m_dc, &clipBox) != ERROR) m_update = Intersect(m_update, clipBox);
    // A translucent canvas colour shows the white of the window through it.
    const RECT whole{0, 0, vp.cx, vp.cy};
    const double canvasAlpha = m_canvasSource->style->hasBackground ? BackgroundAlpha(canvasFx) : 0;
    if (canvasAlpha < 1) fill(whole, RGB(255, 255, 255));
    if (canvasAlpha > 0) fill(whole, m_canvasSource->style->backgroundColor, canvasAlpha);
    POINT rootAt = m_view.clientPosition(root);
    RECT rootBox{rootAt.x, rootAt.y, rootAt.x + root->width, rootAt.y + root->height};
    if (!canvasFx || !canvasFx->hasPictureLayers()) backgroundImage(*m_canvasSource->style, rootBox, m_update);
    canvasGradients(root);
    SetBkMode(m_dc, TRANSPARENT);
    // The boxes of elements a behaviour paints over, and the boxes around them, are never
    // left out: a painter may draw past its element.
    for (Element* e : m_state.behaviors.paintingElements()) {
      for (LayoutBox* box = m_view.boxOf(e); box; box = box->parent) {
        m_keep.insert(box);
        // Children are listed past the inline boxes they stand in.
        if (box->kind == BoxKind::Inline) continue;
        LayoutBox* parent = box->parent;
        while (parent && parent->kind == BoxKind::Inline) parent = parent->parent;
        if (parent) m_keptChildren[parent].push_back(box);
      }
    }
    for (const auto& layer : m_view.layers()) {
      RECT clip = m_view.clipFor(layer.box);
      int saved = SaveDC(m_dc);
      if (clip.left > INT_MIN / 2) IntersectClipRect(m_dc, clip.left, clip.top, clip.right, clip.bottom);
      m_layerRoot = layer.box;
      paintBox(layer.box);
      RestoreDC(m_dc, saved);
    }
    // Over the page's content: the painters above it, those of the window's top, the caret.
    SetBkMode(m_dc, TRANSPARENT);
    m_state.behaviors.drawAll(HTMLPAINT_ZORDER_ABOVE_CONTENT, m_dc, m_update);
    m_state.behaviors.drawAll(HTMLPAINT_ZORDER_WINDOW_TOP, m_dc, m_update);
    m_state.caret.paint(m_dc);
  }

 private:
  void fill(const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(m_dc, &r, brush);
    DeleteObject(brush);
  }

  void fill(const RECT& r, COLORREF color, double alpha) {
    withAlpha(alpha, r, [&] { fill(r, color); });
  }

  // Runs draw straight onto the page for an opaque colour; for a translucent one into a
  // layer over area, which is then blended over the page with the colour's alpha (CSS
  // Color 4, section 4.2), so that overlapping strokes of one drawing do not darken.
  template <class Draw>
  void withAlpha(double alpha, const RECT& area, Draw draw) {
    if (alpha <= 0) return;
    if (alpha >= 1) return draw();
    PixelLayer layer(m_dc, Intersect(area, m_update));
    if (!layer.ok()) return;
    HDC page = m_dc;
    m_dc = layer.dc();
    draw();
    m_dc = page;
    layer.composite(m_dc, alpha);
  }

  static double TextAlpha(const BoxStyle& s) { return s.effects ? s.effects->colorAlpha : 1; }
  static double BackgroundAlpha(const PaintEffects* fx) { return fx ? fx->backgroundAlpha : 1; }

  HFONT font(const FontSpec& face, bool underline, bool strike) {
    return m_fonts.font(PageFontFor(face, underline, strike));
  }

  // The text in its colour of the alpha (0 draws its shadows and lines but no glyphs).
  void text(int x, int top, const std::u16string& s, const BoxStyle& style, COLORREF color, double alpha,
            const std::vector<Shadow>* shadows = nullptr) {
    if (s.empty()) return;
    if (shadows) textShadows(x, top, s, style, *shadows);
    const PaintEffects* fx = style.effects.get();
    const std::vector<TextDecoration>* decorations = fx && !fx->decorations.empty() ? &fx->decorations : nullptr;
    if (decorations) textDecorations(x, top, s, style, *decorations, TextDecoration::Underline | TextDecoration::Overline);
    RECT area = m_update;
    if (alpha > 0 && alpha < 1) {
      const std::u16string& shown = s.size() > 4096 ? s.substr(0, 4096) : s;
      FontMetrics fm = m_view.measurer().metrics(style.font);
      int reach = static_cast<int>(style.font.sizePx) + 2;  // overhanging glyphs of italic and wide faces
      area = {x - reach, top - reach, x + m_view.measurer().width(style.font, shown) + reach,
              top + fm.ascent + fm.descent + reach};
    }
    withAlpha(alpha, area, [&] {
      HGDIOBJ old = SelectObject(m_dc, font(style.font, !decorations && style.underline, !decorations && style.lineThrough));
      SetTextColor(m_dc, color);
      TextOutW(m_dc, x, top, s.data(), static_cast<int>(std::min<size_t>(s.size(), 1 << 20)));
      SelectObject(m_dc, old);
    });
    if (decorations) textDecorations(x, top, s, style, *decorations, TextDecoration::LineThrough);
  }

  // CSS Text Decoration 3, section 2: under- and overlines below the text, lines through
  // it above, each decorating element's in its own style and colour, as thick as the
  // font's size asks.
  void textDecorations(int x, int top, const std::u16string& s, const BoxStyle& style,
                       const std::vector<TextDecoration>& decorations, uint8_t which) {
    const std::u16string& shown = s.size() > 4096 ? s.substr(0, 4096) : s;
    int width = m_view.measurer().width(style.font, shown);
    if (width <= 0) return;
    FontMetrics fm = m_view.measurer().metrics(style.font);
    double size = std::max(1.0, style.font.sizePx);
    int thickness = std::max(1, static_cast<int>(std::lround(size / 14.0)));
    int baseline = top + fm.ascent;
    for (const auto& d : decorations) {
      uint8_t lines = d.lines & which;
      if (lines & TextDecoration::Underline)
        decorationLine(x, x + width, baseline + std::max(1, fm.descent / 3), thickness, d, true);
      if (lines & TextDecoration::Overline) decorationLine(x, x + width, top, thickness, d, false);
      if (lines & TextDecoration::LineThrough)
        decorationLine(x, x + width, baseline - static_cast<int>(std::lround(size * 0.3)), thickness, d, true);
    }
  }

  // One line from left to right with its top at y; a double line adds its second
  // below (or, for an overline, keeps both at the top).
  void decorationLine(int left, int right, int y, int t, const TextDecoration& d, bool growDown) {
    withAlpha(d.alpha, RECT{left - t, y - 3 * t - 2, right + t, y + 4 * t + 2},
              [&] { decorationLineOpaque(left, right, y, t, d, growDown); });
  }

  void decorationLineOpaque(int left, int right, int y, int t, const TextDecoration& d, bool growDown) {
    COLORREF c = d.color;
    switch (d.style) {
      case TextDecoration::Style::Solid:
        fill({left, y, right, y + t}, c);
        break;
      case TextDecoration::Style::Double: {
        int second = growDown ? y + 2 * t : y;
        int first = growDown ? y : y + 2 * t;
        fill({left, first, right, first + t}, c);
        fill({left, second, right, second + t}, c);
        break;
      }
      case TextDecoration::Style::Dotted:
      case TextDecoration::Style::Dashed: {
        int dash = d.style == TextDecoration::Style::Dotted ? t : 3 * t;
        int gap = d.style == TextDecoration::Style::Dotted ? std::max(2, t) : 2 * t;
        for (int at = left; at < right; at += dash + gap) fill({at, y, std::min(right, at + dash), y + t}, c);
        break;
      }
      case TextDecoration::Style::Wavy: {
        // A zigzag of half-waves 2t + 1 wide and as high, centred on the line.
        int amplitude = t + 1, half = 2 * t + 1;
        std::vector<POINT> points;
        int mid = y + t / 2;
        for (int at = left, k = 0; at <= right + half && points.size() < 8192; at += half, ++k)
          points.push_back({std::min(at, right), mid + (k % 2 ? amplitude : -amplitude)});
        HPEN pen = CreatePen(PS_SOLID, t, c);
        int saved = SaveDC(m_dc);
        IntersectClipRect(m_dc, left, mid - amplitude - t, right, mid + amplitude + t + 1);
        HGDIOBJ old = SelectObject(m_dc, pen);
        Polyline(m_dc, points.data(), static_cast<int>(points.size()));
        SelectObject(m_dc, old);
        RestoreDC(m_dc, saved);
        DeleteObject(pen);
        break;
      }
    }
  }

  // Whether a box has a background of its own: a colour, a picture or a gradient.
  static bool HasBackground(const LayoutBox& b) {
    const BoxStyle& s = *b.style;
    const PaintEffects* fx = effects(b);
    return s.hasBackground || !s.backgroundImage.empty() || (fx && !fx->gradients.empty());
  }

  // The canvas source's gradients cover the whole canvas, placed as for the root element.
  void canvasGradients(LayoutBox* root) {
    const PaintEffects* fx = effects(m_canvasSource->element(), *m_canvasSource->style);
    if (!fx || fx->gradients.empty()) return;
    PixelLayer layer(m_dc, m_update);
    if (!layer.ok()) return;
    POINT p = m_view.clientPosition(root);
    RECT area{p.x, p.y, p.x + root->width, p.y + std::max(root->height, m_update.bottom - p.y)};
    paintLayers(layer, fx->gradients, area, m_update);
    layer.composite(m_dc, 1);
  }

  // Background layers into a pixel layer, the last (bottom) one first: gradients drawn
  // by pixel, pictures tiled as their size, position and repeats ask.
  void paintLayers(PixelLayer& layer, const std::vector<GradientLayer>& layers, const RECT& area, const RECT& painting) {
    bool pictures = false;
    for (const auto& l : layers) pictures |= !l.url.empty();
    if (!pictures) return PaintGradientLayers(layer, layers, area, painting);
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
      if (it->url.empty()) {
        PaintGradientLayers(layer, std::vector<GradientLayer>{*it}, area, painting);
        continue;
      }
      const LayoutView::Image* img = m_view.image(it->url);
      if (!img || img->width <= 0 || img->height <= 0) continue;
      // CSS Backgrounds 3, section 3.9: a picture keeps its proportions where one side is auto.
      const int areaW = area.right - area.left, areaH = area.bottom - area.top;
      double w = img->width, h = img->height;
      if (it->sizeKind != GradientLayer::Size::Explicit) {
        double sx = areaW / w, sy = areaH / h;
        double k = it->sizeKind == GradientLayer::Size::Cover ? std::max(sx, sy) : std::min(sx, sy);
        w *= k, h *= k;
      } else {
        bool autoW = it->size[0].isAuto(), autoH = it->size[1].isAuto();
        if (!autoW) w = it->size[0].resolve(areaW);
        if (!autoH) h = it->size[1].resolve(areaH);
        if (!autoW && autoH) h = img->height * w / img->width;
        if (autoW && !autoH) w = img->width * h / img->height;
      }
      int tileW = static_cast<int>(std::lround(std::clamp(w, 0.0, 16384.0)));
      int tileH = static_cast<int>(std::lround(std::clamp(h, 0.0, 16384.0)));
      if (tileW <= 0 || tileH <= 0) continue;
      int x0 = area.left + it->position[0].resolve(areaW - tileW);
      int y0 = area.top + it->position[1].resolve(areaH - tileH);
      HDC page = m_dc;
      m_dc = layer.dc();
      tileImage(*img, x0, y0, tileW, tileH, it->repeatX, it->repeatY, Intersect(painting, layer.bounds()));
      m_dc = page;
    }
  }

  // CSS Text Decoration 3, section 4: each shadow is the text again in the shadow's
  // colour, offset and blurred, under the text; the first shadow on top.
  void textShadows(int x, int top, const std::u16string& s, const BoxStyle& style, const std::vector<Shadow>& shadows) {
    const std::u16string& shown = s.size() > 4096 ? s.substr(0, 4096) : s;
    int w = m_view.measurer().width(style.font, shown);
    FontMetrics fm = m_view.measurer().metrics(style.font);
    for (auto it = shadows.rbegin(); it != shadows.rend(); ++it) {
      int reach = static_cast<int>(std::ceil(it->blur)) + 2;
      int sx = x + static_cast<int>(std::lround(it->x)), sy = top + static_cast<int>(std::lround(it->y));
      RECT area = Intersect(RECT{sx - reach, sy - reach, sx + w + reach, sy + fm.ascent + fm.descent + reach}, m_update);
      PixelLayer layer(m_dc, area);
      if (!layer.ok()) continue;
      HGDIOBJ old = SelectObject(layer.dc(), font(style.font, style.underline, style.lineThrough));
      SetTextColor(layer.dc(), RGB(255, 255, 255));
      TextOutW(layer.dc(), sx, sy, shown.data(), static_cast<int>(shown.size()));
      SelectObject(layer.dc(), old);
      std::vector<float> mask(static_cast<size_t>(layer.width()) * layer.height());
      for (size_t i = 0; i < mask.size(); ++i) mask[i] = (layer.pixels()[i] >> 24) / 255.0f;
      BlurMask(mask, layer.width(), layer.height(), it->blur / 2);
      uint32_t color = 0xFF000000u | (GetRValue(it->color.color) << 16) | (GetGValue(it->color.color) << 8) |
                       GetBValue(it->color.color);
      for (size_t i = 0; i < mask.size(); ++i) {
        layer.pixels()[i] = 0;
        BlendPixel(layer.pixels()[i], color, it->color.alpha, mask[i]);
      }
      layer.composite(m_dc, 1);
    }
  }

  // The element's paint effects; null for none (and for anonymous boxes but their inherited text shadows).
  static const PaintEffects* effects(Element* e, const BoxStyle& style) { return e ? style.effects.get() : nullptr; }
  // A box's paint effects: its element's, or those of the ::before or ::after it shows, whose
  // style is its own (rounded corners, shadows and gradients of generated content).
  static const PaintEffects* effects(const LayoutBox& b) {
    return b.element() || b.generated ? b.style->effects.get() : nullptr;
  }

  // The text shadows of a text box, inherited from its element's.
  static const std::vector<Shadow>* inheritedTextShadows(const LayoutBox* box) {
    const PaintEffects* fx = box->style->effects.get();
    return fx && !fx->textShadows.empty() ? &fx->textShadows : nullptr;
  }

  // The background and borders of a box with rounded corners, gradients or shadows
  // (CSS Backgrounds 3): outer shadows, the background clipped to the border curve,
  // inset shadows, then the borders between their outer and inner curves.
  void decoratedBox(const RECT& r, const LayoutBox* b, const PaintEffects& fx, bool paintBackground) {
    const Edges& w = b->border();
    int widths[4] = {w.top, w.right, w.bottom, w.left};
    RoundedRect outer = BorderShape(r, &fx);
    RoundedRect inner = PaddingShape(outer, widths);
    PaintBoxShadows(m_dc, outer, inner, fx.boxShadows, false, m_update);
    if (paintBackground) {
      PixelLayer layer(m_dc, Intersect(r, m_update));
      if (layer.ok()) {
        HDC page = m_dc;
        m_dc = layer.dc();
        background(r, b);
        m_dc = page;
        RECT padding{r.left + w.left, r.top + w.top, r.right - w.right, r.bottom - w.bottom};
        if (b != m_canvasSource) paintLayers(layer, fx.gradients, padding, r);
        MaskLayer(layer, outer, nullptr);
        layer.composite(m_dc, 1);
      }
    }
    PaintBoxShadows(m_dc, outer, inner, fx.boxShadows, true, m_update);
    if (!fx.rounded()) {
      borders(r, b);
      return;
    }
    const BoxStyle& s = *b->style;
    LegendGap gap(m_dc, m_view, r, b);
    uint32_t colors[4];
    int dashes[4], first[4], secondStart[4], second[4];
    bool doubled = false;
    for (int side = 0; side < 4; ++side) {
      BorderStyle st = s.border[side].style;
      colors[side] = sideColor(st, s.border[side].color, side);
      // As on square borders: dots as long as the width, dashes three times that.
      dashes[side] = st == BorderStyle::Dotted ? widths[side] : st == BorderStyle::Dashed ? 3 * widths[side] : 0;
      // A double side: its outer and inner thirds, the middle one left open.
      bool two = st == BorderStyle::Double && widths[side] >= 3;
      doubled |= two;
      first[side] = two ? widths[side] / 3 : widths[side];
      secondStart[side] = two ? widths[side] - widths[side] / 3 : widths[side];
      second[side] = two ? widths[side] / 3 : 0;
    }
    if (!doubled) return PaintRoundedBorders(m_dc, outer, inner, colors, widths, m_update, dashes, fx.borderAlpha);
    PaintRoundedBorders(m_dc, outer, PaddingShape(outer, first), colors, first, m_update, dashes, fx.borderAlpha);
    PaintRoundedBorders(m_dc, PaddingShape(outer, secondStart), inner, colors, second, m_update, dashes, fx.borderAlpha);
  }

  // CSS Basic User Interface 3, section 5: the outline around the border box, grown by
  // its offset, over everything the box painted.
  void outline(const RECT& r, const Outline& o) {
    if (o.width <= 0 || o.style == BorderStyle::None) return;
    int grow = o.offset + o.width;
    RECT e{r.left - grow, r.top - grow, r.right + grow, r.bottom + grow};
    if (e.right - e.left < 2 * o.width || e.bottom - e.top < 2 * o.width) return;
    int widths[4] = {o.width, o.width, o.width, o.width};
    BorderSide side{o.width, o.style, o.color};
    BorderSide sides[4] = {side, side, side, side};
    const double alphas[4] = {o.alpha, o.alpha, o.alpha, o.alpha};
    borders(e, widths, sides, alphas);
  }

  // The colour of one side: an inset or groove border is shadowed at the top and left, an
  // outset or ridge one at the bottom and right.
  static COLORREF sideColor(BorderStyle st, COLORREF c, int side) {
    const bool topOrLeft = side == 0 || side == 3;
    if ((st == BorderStyle::Inset || st == BorderStyle::Groove) && topOrLeft) return Darker(c);
    if ((st == BorderStyle::Outset || st == BorderStyle::Ridge) && !topOrLeft) return Darker(c);
    return c;
  }

  void borders(const RECT& r, const LayoutBox* b) {
    const Edges& w = b->border();
    int widths[4] = {w.top, w.right, w.bottom, w.left};
    const PaintEffects* fx = effects(*b);
    LegendGap gap(m_dc, m_view, r, b);
    // A table's and its cells' collapsed borders are drawn in the border that won each edge.
    const CollapsedBorders* shares = b->tablePartOrDefault().collapsed.get();
    const bool collapsed = shares && (b->kind == BoxKind::Table || b->style->display == Display::TableCell);
    if (collapsed && b->kind == BoxKind::Table && collapsedTableBorders(r, b, widths, fx ? fx->borderAlpha : nullptr))
      return;
    borders(r, widths, collapsed ? shares->side : b->style->border, fx ? fx->borderAlpha : nullptr);
  }

  // A table of collapsed borders draws its share of each outer edge cell by cell: along each
  // cell at the edge, as much of the border that won that cell's edge as falls to the table,
  // next to the grid line, so that a side along cells of different borders changes with them.
  // The corners take the border of the top or bottom side there. False when it has no cells.
  bool collapsedTableBorders(const RECT& r, const LayoutBox* table, const int (&widths)[4], const double* alphas) {
    struct Cell {
      const LayoutBox* box;
      RECT at;  // its border box, in the table's coordinates (r's)
    };
    std::vector<Cell> cells;
    int rows = 0, columns = 0;
    const int captions = table->extraOrDefault().captionHeight;
    const POINT origin{r.left, captions > 0 ? r.top - captions : r.top};
    for (const auto& group : table->children) {
      if (group->kind != BoxKind::RowGroup) continue;
      for (const auto& row : group->children) {
        if (row->kind != BoxKind::Row) continue;
        for (const auto& cell : row->children) {
          if (cell->style->display != Display::TableCell || !cell->tablePartOrDefault().collapsed) continue;
          const TablePart& e = cell->tablePartOrDefault();
          const int x = origin.x + group->x + row->x + cell->x, y = origin.y + group->y + row->y + cell->y;
          cells.push_back({cell.get(), RECT{x, y, x + cell->width, y + cell->height}});
          rows = std::max(rows, e.row + e.rowSpan);
          columns = std::max(columns, e.column + e.colSpan);
        }
      }
    }
    if (cells.empty()) return false;
    for (int side = 0; side < 4; ++side) {
      if (widths[side] <= 0) continue;
      const bool horizontal = side == 0 || side == 2;
      for (const Cell& cell : cells) {
        const TablePart& e = cell.box->tablePartOrDefault();
        const bool atEdge = side == 0   ? e.row == 0
                            : side == 2 ? e.row + e.rowSpan == rows
                            : side == 3 ? e.column == 0
                                        : e.column + e.colSpan == columns;
        if (!atEdge) continue;
        const BorderSide& won = e.collapsed->side[side];
        // The table takes the larger half of a top or left edge, the smaller of the others.
        const int share = side == 0 || side == 3 ? won.width - won.width / 2 : won.width / 2;
        const int thick = std::min(widths[side], share);
        if (thick <= 0) continue;
        RECT piece = cell.at;
        if (side == 0) piece.top = r.top + widths[0] - thick, piece.bottom = r.top + widths[0];
        if (side == 2) piece.top = r.bottom - widths[2], piece.bottom = r.bottom - widths[2] + thick;
        if (side == 3) piece.left = r.left + widths[3] - thick, piece.right = r.left + widths[3];
        if (side == 1) piece.left = r.right - widths[1], piece.right = r.right - widths[1] + thick;
        const double alpha = alphas ? alphas[side] : 1;
        withAlpha(alpha, piece, [&] { borderSide(piece, side, thick, won); });
        if (!horizontal) continue;
        // The corners beside the first and last cells along the side, whole: the cell's dashes
        // run along the cell alone, as those of its own share of the edge do.
        RECT corner = piece;
        if (e.column == 0 && piece.left > r.left) {
          corner.left = r.left, corner.right = piece.left;
          withAlpha(alpha, corner, [&] { fill(corner, sideColor(won.style, won.color, side)); });
        }
        if (e.column + e.colSpan == columns && piece.right < r.right) {
          corner.left = piece.right, corner.right = r.right;
          withAlpha(alpha, corner, [&] { fill(corner, sideColor(won.style, won.color, side)); });
        }
      }
    }
    return true;
  }

  // The legend of a fieldset: its first box in flow, placed in it; null when it has none.
  static const LayoutBox* LegendOf(const LayoutBox* b) {
    Element* e = b->element();
    if (!e || !e->is(u"fieldset")) return nullptr;
    for (const auto& c : b->children) {
      if (c->isOutOfFlow() || c->isFloating()) continue;
      Element* ce = c->element();
      if (!ce || !ce->is(u"legend") || c->kind != BoxKind::Block || c->placedIn() != b) return nullptr;
      return c.get();
    }
    return nullptr;
  }

  // Where a box's background and borders are drawn: its border box, but below a table's
  // captions, and for a fieldset whose legend is taller than its top border, from where that
  // border runs through the middle of the legend, as browsers draw it (the box keeps its place).
  RECT framedRect(const RECT& r, const LayoutBox* b) {
    // A table's captions stand above its border and background.
    if (b->kind == BoxKind::Table && b->extraOrDefault().captionHeight > 0)
      return {r.left, std::min(r.bottom, r.top + b->extraOrDefault().captionHeight), r.right, r.bottom};
    const LayoutBox* legend = LegendOf(b);
    if (!legend) return r;
    const int top = m_view.clientPosition(legend).y - legend->margin().top;
    const int middle = top + (legend->height + legend->margin().vertical()) / 2;
    RECT framed = r;
    framed.top = std::clamp<LONG>(middle - b->border().top / 2, r.top, r.bottom);
    return framed;
  }

  // While it lives, a fieldset's top border is not drawn behind the legend that the
  // layout stood across it (its first box in flow, placed in the fieldset).
  class LegendGap {
   public:
    LegendGap(HDC dc, LayoutView& view, const RECT& r, const LayoutBox* b) : m_dc(dc) {
      const LayoutBox* legend = b->border().top > 0 ? LegendOf(b) : nullptr;
      if (!legend) return;
      POINT at = view.clientPosition(legend);
      m_saved = SaveDC(m_dc);
      ExcludeClipRect(m_dc, at.x, r.top, at.x + legend->width, r.top + b->border().top);
    }
    ~LegendGap() {
      if (m_saved) RestoreDC(m_dc, m_saved);
    }
    LegendGap(const LegendGap&) = delete;
    LegendGap& operator=(const LegendGap&) = delete;

   private:
    HDC m_dc;
    int m_saved = 0;
  };

  // Square borders; alphas (when given) holds each side's colour's alpha.
  void borders(const RECT& r, const int (&widths)[4], const BorderSide (&sides)[4], const double* alphas = nullptr) {
    for (int side = 0; side < 4; ++side) {
      int bw = widths[side];
      if (bw <= 0) continue;
      RECT e = r;
      if (side == 0) e.bottom = r.top + bw;
      if (side == 1) e.left = r.right - bw;
      if (side == 2) e.top = r.bottom - bw;
      if (side == 3) e.right = r.left + bw;
      const double alpha = alphas ? alphas[side] : 1;
      if (alpha < 1 && (side == 1 || side == 3)) {
        // A translucent side leaves the corners to the top and bottom, which would
        // otherwise show twice as dark where they overlap.
        e.top += std::max(0, widths[0]);
        e.bottom -= std::max(0, widths[2]);
      }
      withAlpha(alpha, e, [&] { borderSide(e, side, bw, sides[side]); });
    }
  }

  // One side's area of a square border filled in its style.
  void borderSide(const RECT& e, int side, int bw, const BorderSide& border) {
    BorderStyle st = border.style;
    COLORREF c = sideColor(st, border.color, side);
    if (st == BorderStyle::Double && bw >= 3) {
      int third = bw / 3;
      RECT outer = e, inner = e;
      if (side == 0) outer.bottom = e.top + third, inner.top = e.bottom - third;
      if (side == 2) outer.top = e.bottom - third, inner.bottom = e.top + third;
      if (side == 1) outer.left = e.right - third, inner.right = e.left + third;
      if (side == 3) outer.right = e.left + third, inner.left = e.right - third;
      fill(outer, c);
      fill(inner, c);
      return;
    }
    if ((st == BorderStyle::Groove || st == BorderStyle::Ridge) && bw >= 2) {
      // A groove is an inset outer half round an outset inner half; a ridge the other way.
      const BorderStyle outerStyle = st == BorderStyle::Groove ? BorderStyle::Inset : BorderStyle::Outset;
      const BorderStyle innerStyle = st == BorderStyle::Groove ? BorderStyle::Outset : BorderStyle::Inset;
      const int half = bw / 2;
      RECT outer = e, inner = e;
      if (side == 0) outer.bottom = inner.top = e.top + half;
      if (side == 2) outer.top = inner.bottom = e.bottom - half;
      if (side == 1) outer.left = inner.right = e.right - half;
      if (side == 3) outer.right = inner.left = e.left + half;
      fill(outer, sideColor(outerStyle, border.color, side));
      fill(inner, sideColor(innerStyle, border.color, side));
      return;
    }
    if (st == BorderStyle::Dashed || st == BorderStyle::Dotted)
      // A share of a collapsed edge is dashed as the whole edge is, so that the shares of the
      // boxes on either side of it meet dash to dash.
      return PaintBorderDashes(m_dc, e, side == 0 || side == 2, std::max(bw, border.width), st, c, m_update);
    fill(e, c);
  }

  // The rules between a multi-column box's columns, over its background and under
  // its content, each drawn as a left border of its style.
  void columnRules(const LayoutBox* b, const RECT& r) {
    const PaintEffects* fx = effects(*b);
    if (!fx || fx->columnRule.width <= 0) return;
    const ColumnRule& rule = fx->columnRule;
    const int widths[4] = {0, 0, 0, rule.width};
    const BorderSide side{rule.width, rule.style, rule.color};
    const BorderSide sides[4] = {side, side, side, side};
    const double alphas[4] = {rule.alpha, rule.alpha, rule.alpha, rule.alpha};
    for (const RECT& at : ColumnRuleRects(*b, rule.width))
      borders({r.left + at.left, r.top + at.top, r.left + at.right, r.top + at.bottom}, widths, sides, alphas);
  }

  void background(const RECT& r, const LayoutBox* b) {
    // The canvas painted the background of the box it took it from.
    if (b == m_canvasSource || !b->parent) return;
    const BoxStyle& s = *b->style;
    const PaintEffects* fx = effects(*b);
    if (s.hasBackground) fill(r, s.backgroundColor, BackgroundAlpha(fx));
    if (!fx || !fx->hasPictureLayers()) backgroundImage(s, r, r);
  }

  // The style's background picture placed in the positioning area and tiled over the
  // painting area as its repeats ask.
  void backgroundImage(const BoxStyle& s, const RECT& positioning, const RECT& painting) {
    if (s.backgroundImage.empty() || painting.right <= painting.left || painting.bottom <= painting.top) return;
    const LayoutView::Image* img = m_view.image(s.backgroundImage);
    if (!img || img->width <= 0 || img->height <= 0) return;
    int w = positioning.right - positioning.left, h = positioning.bottom - positioning.top;
    int x0 = positioning.left + s.backgroundPosition[0].resolve(w - img->width);
    int y0 = positioning.top + s.backgroundPosition[1].resolve(h - img->height);
    tileImage(*img, x0, y0, img->width, img->height, s.repeatX, s.repeatY, painting);
  }

  // The picture drawn w x h with one copy's top left at (x0, y0), repeated along the
  // axes asked over the painting area and cut to it.
  void tileImage(const LayoutView::Image& img, int x0, int y0, int w, int h, bool repeatX, bool repeatY,
                 const RECT& painting) {
    if (w <= 0 || h <= 0 || painting.right <= painting.left || painting.bottom <= painting.top) return;
    int saved = SaveDC(m_dc);
    IntersectClipRect(m_dc, painting.left, painting.top, painting.right, painting.bottom);
    int startX = x0, startY = y0;
    if (repeatX && startX > painting.left) startX -= (startX - painting.left + w - 1) / w * w;
    if (repeatY && startY > painting.top) startY -= (startY - painting.top + h - 1) / h * h;
    if (repeatX && startX + w <= painting.left) startX += (painting.left - startX) / w * w;
    if (repeatY && startY + h <= painting.top) startY += (painting.top - startY) / h * h;
    int drawn = 0;
    for (int y = startY; y < painting.bottom && drawn < 10000; y += h) {
      for (int x = startX; x < painting.right && drawn < 10000; x += w) {
        drawImage(img, {x, y, x + w, y + h});
        ++drawn;
        if (!repeatX) break;
      }
      if (!repeatY) break;
    }
    RestoreDC(m_dc, saved);
  }

  // Draws the picture over what is painted already, stretched to dest; its
  // transparent parts let that show through.
  void drawImage(const LayoutView::Image& img, const RECT& dest) {
    if (img.pixels.empty()) return;  // a large picture still being decoded: its place stays empty
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = img.pixelWidth;
    info.bmiHeader.biHeight = -img.pixelHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp || !bits) return;
    // Blending takes the colours premultiplied by their alpha.
    auto* out = static_cast<uint32_t*>(bits);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
      uint32_t p = img.pixels[i];
      uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      if (a != 255) {
        r = r * a / 255;
        g = g * a / 255;
        bl = bl * a / 255;
      }
      out[i] = (a << 24) | (r << 16) | (g << 8) | bl;
    }
    HDC mem = CreateCompatibleDC(m_dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    SetStretchBltMode(m_dc, HALFTONE);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(m_dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, mem, 0, 0, img.pixelWidth, img.pixelHeight, blend);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
  }

  // A picture in its content box as object-fit sizes it and object-position places it; what
  // runs over the box is cut off.
  void drawFitted(const LayoutView::Image& img, const RECT& box, const BoxStyle& s) {
    const PaintEffects* fx = s.effects.get();
    if (!fx || img.width <= 0 || img.height <= 0 ||
        (fx->objectFit == ObjectFit::Fill && fx->objectPosition[0] == Length::Percent(50) &&
         fx->objectPosition[1] == Length::Percent(50)))
      return drawImage(img, box);
    const double boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    double w = img.width, h = img.height;
    const double across = boxWidth / w, down = boxHeight / h;
    switch (fx->objectFit) {
      case ObjectFit::Fill: w = boxWidth, h = boxHeight; break;
      case ObjectFit::Contain: w *= std::min(across, down), h *= std::min(across, down); break;
      case ObjectFit::Cover: w *= std::max(across, down), h *= std::max(across, down); break;
      case ObjectFit::None: break;
      case ObjectFit::ScaleDown: {
        const double scale = std::min({1.0, across, down});
        w *= scale, h *= scale;
        break;
      }
    }
    const double x = box.left + fx->objectPosition[0].resolveExact(boxWidth - w);
    const double y = box.top + fx->objectPosition[1].resolveExact(boxHeight - h);
    const RECT dest{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y)),
                    static_cast<LONG>(std::lround(x + w)), static_cast<LONG>(std::lround(y + h))};
    const int saved = SaveDC(m_dc);
    IntersectClipRect(m_dc, box.left, box.top, box.right, box.bottom);
    drawImage(img, dest);
    RestoreDC(m_dc, saved);
  }

  // The longest head of text in the style's font no wider than room (whole characters).
  std::u16string FittingHead(const std::u16string& text, const BoxStyle& style, int room) {
    size_t low = 0, high = text.size();
    while (low < high) {
      const size_t mid = (low + high + 1) / 2;
      if (m_view.measurer().width(style.font, std::u16string_view(text).substr(0, mid)) <= room) low = mid;
      else high = mid - 1;
    }
    if (low > 0 && low < text.size() && text[low] >= 0xDC00 && text[low] <= 0xDFFF) --low;
    return text.substr(0, low);
  }

  void paintReplaced(LayoutBox* b, const RECT& r) {
    Element* e = b->element();
    if (!e) return;
    RECT content{r.left + b->border().left + b->padding().left, r.top + b->border().top + b->padding().top,
                 r.right - b->border().right - b->padding().right, r.bottom - b->border().bottom - b->padding().bottom};
    const BoxStyle& s = *b->style;
    if (IsPicture(e)) {
      if (const LayoutView::Image* img = m_view.image(e->attribute(u"src")))
        drawFitted(*img, content, s);
      else
        if (m_view.showsAltText(b)) altText(content, PictureAltText(e), s);
        else if (m_view.keepsOwnSize(b) && e->is(u"input")) altTextInBox(content, PictureAltText(e), s);
        else if (m_view.keepsOwnSize(b)) brokenImage(content, PictureAltText(e), s);
        else iconAlone(content);
      return;
    }
    // An inline picture is transparent where its shapes leave the viewport open.
    if (e->elementNamespace() == ElementNamespace::Svg) return PaintSvg(m_dc, e, content, m_update, s, m_view.measurer());
    RECT inner{r.left + b->border().left, r.top + b->border().top, r.right - b->border().right, r.bottom - b->border().bottom};
    if (m_state.formControlPainter && m_state.formControlPainter(m_dc, m_view.document(), e, r, inner, content)) return;
    // Other replaced elements (canvas, frames, objects) show as a plain area.
    if (!s.hasBackground) fill(inner, RGB(255, 255, 255));
  }

  // A picture of no size of its own shows the broken-picture icon alone, without a frame.
  void iconAlone(const RECT& content) {
    if (content.right <= content.left || content.bottom <= content.top) return;
    const int saved = SaveDC(m_dc);
    IntersectClipRect(m_dc, content.left, content.top, content.right, content.bottom);
    brokenImageIcon(content.left, content.top);
    RestoreDC(m_dc, saved);
  }

  // A picture of a size of its own that cannot be shown, as browsers show one: a thin grey
  // frame, the broken-picture icon in its top left corner and the alternative text beside
  // it, all cut to the picture's box; nothing at all in a box too small for the icon within
  // the frame.
  void brokenImage(const RECT& content, const std::u16string& alt, const BoxStyle& s) {
    if (content.right - content.left < kBrokenIconSize + 2 || content.bottom - content.top < kBrokenIconSize + 2) return;
    int saved = SaveDC(m_dc);
    IntersectClipRect(m_dc, content.left, content.top, content.right, content.bottom);
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    FrameRect(m_dc, &content, grey);
    DeleteObject(grey);
    int x = content.left + 2, y = content.top + 2;
    brokenImageIcon(x, y);
    FontMetrics fm = m_view.measurer().metrics(s.font);
    int textTop = y + std::max(0, (kBrokenIconSize - fm.ascent - fm.descent) / 2);
    text(x + kBrokenIconSize + 3, textTop, alt, s, s.color, TextAlpha(s));
    RestoreDC(m_dc, saved);
  }

  // The alternative text a picture that cannot be shown stands for: the broken-picture
  // icon, then the text as a line of its font.
  void altText(const RECT& content, const std::u16string& alt, const BoxStyle& s) {
    if (alt.empty() || content.right <= content.left || content.bottom <= content.top) return;
    const FontMetrics fm = m_view.measurer().metrics(s.font);
    const int lineHeight = s.lineHeight >= 0 ? s.lineHeight : fm.lineSpacing();
    const int top = content.top + (lineHeight - fm.height()) / 2;
    brokenImageIcon(content.left, content.top + std::max(0, fm.ascent - kBrokenIconSize + (lineHeight - fm.height()) / 2));
    text(content.left + kBrokenIconSize, top, alt, s, s.color, TextAlpha(s));
  }

  // An image button of a size of its own that cannot show its picture: its alternative text
  // in its top left corner, without a frame, cut to its box.
  void altTextInBox(const RECT& content, const std::u16string& alt, const BoxStyle& s) {
    const int saved = SaveDC(m_dc);
    IntersectClipRect(m_dc, content.left, content.top, content.right, content.bottom);
    altText(content, alt, s);
    RestoreDC(m_dc, saved);
  }

  static constexpr int kBrokenIconSize = 16;

  // A sheet of paper with its top right corner folded down, holding a landscape (sky, a
  // cloud, a green hill), torn across from the foot of the sheet up to its right edge.
  void brokenImageIcon(int x, int y) {
    const COLORREF edge = RGB(150, 150, 150), sky = RGB(120, 180, 230), hill = RGB(90, 170, 70);
    fill({x + 2, y + 1, x + 10, y + 15}, sky);
    fill({x + 10, y + 5, x + 14, y + 15}, sky);
    fill({x + 6, y + 3, x + 10, y + 5}, RGB(255, 255, 255));  // the cloud
    fill({x + 7, y + 2, x + 9, y + 3}, RGB(255, 255, 255));
    fill({x + 5, y + 10, x + 9, y + 11}, hill);
    fill({x + 3, y + 11, x + 11, y + 12}, hill);
    fill({x + 2, y + 12, x + 14, y + 15}, hill);
    fill({x + 1, y, x + 11, y + 1}, edge);        // the top up to the fold
    fill({x + 1, y, x + 2, y + 16}, edge);        // the left side
    fill({x + 1, y + 15, x + 15, y + 16}, edge);  // the foot
    fill({x + 14, y + 4, x + 15, y + 16}, edge);  // the right side below the fold
    fill({x + 10, y + 1, x + 11, y + 5}, edge);   // the folded corner
    fill({x + 10, y + 4, x + 14, y + 5}, edge);
    for (int i = 1; i <= 3; ++i) fill({x + 10 + i, y + i, x + 11 + i, y + i + 1}, edge);
    POINT tear[] = {{x + 7, y + 15}, {x + 14, y + 8}};
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(m_dc, pen);
    Polyline(m_dc, tear, 2);
    SelectObject(m_dc, old);
    DeleteObject(pen);
  }

  // Calls visit for each inline box below box (not through boxes of other kinds), parents
  // before their children, with a stack of our own: the page decides how deep inline
  // elements nest.
  template <class Visit>
  static void EachInlineBelow(LayoutBox* box, Visit visit) {
    std::vector<std::pair<LayoutBox*, size_t>> stack{{box, 0}};
    while (!stack.empty()) {
      auto& [parent, next] = stack.back();
      if (next >= parent->children.size()) {
        stack.pop_back();
        continue;
      }
      LayoutBox* c = parent->children[next++].get();
      if (c->kind != BoxKind::Inline) continue;
      visit(c);
      stack.emplace_back(c, 0);
    }
  }

  void paintInlineDecorations(LayoutBox* box) {
    EachInlineBelow(box, [&](LayoutBox* c) {
      const BoxStyle& s = *c->style;
      Element* e = c->element();
      unsigned z = e && !m_state.behaviors.empty() ? m_state.behaviors.zOrdersOf(e) : 0;
      bool bordered = c->border().top || c->border().right || c->border().bottom || c->border().left;
      bool replaced = z & (1u << HTMLPAINT_ZORDER_REPLACE_BACKGROUND);
      // Each line's piece of an inline element takes the whole decoration, as with
      // box-decoration-break: clone (CSS Fragmentation 3, section 5.4).
      const PaintEffects* fx = effects(*c);
      bool decorated = fx && (fx->rounded() || !fx->boxShadows.empty() || !fx->gradients.empty());
      if ((s.hasBackground || bordered || decorated) && (e || c->generated) && s.visible) {
        for (const RECT& r : e ? m_view.clientRects(e) : m_view.boxClientRects(c)) {
          if (decorated) {
            decoratedBox(r, c, *fx, !replaced);
            continue;
          }
          if (s.hasBackground && !replaced) fill(r, s.backgroundColor, BackgroundAlpha(fx));
          if (bordered) borders(r, c);
        }
      }
      for (LONG below : {HTMLPAINT_ZORDER_REPLACE_BACKGROUND, HTMLPAINT_ZORDER_BELOW_CONTENT, HTMLPAINT_ZORDER_BELOW_FLOW})
        painters(e, z, below);
    });
  }

  // The painters of inline elements that go over their text; an inline element's
  // text lies in its block's lines, so those replacing it draw over it instead.
  void paintInlinePainters(LayoutBox* box) {
    EachInlineBelow(box, [&](LayoutBox* c) {
      if (!c->element()) return;
      unsigned z = m_state.behaviors.zOrdersOf(c->element());
      for (LONG above : {HTMLPAINT_ZORDER_REPLACE_ALL, HTMLPAINT_ZORDER_REPLACE_CONTENT, HTMLPAINT_ZORDER_ABOVE_FLOW})
        painters(c->element(), z, above);
    });
  }

  // Draws the element's painters of one z-order when it has any.
  bool painters(Element* e, unsigned zOrders, LONG z) {
    if (!(zOrders & (1u << z))) return false;
    m_state.behaviors.draw(e, z, m_dc, m_update);
    SetBkMode(m_dc, TRANSPARENT);
    return true;
  }

  // One box being painted: what its end needs once its descendants are painted.
  struct BoxFrame {
    LayoutBox* box = nullptr;
    const PaintEffects* fx = nullptr;
    POINT p{};
    RECT r{};
    unsigned z = 0;
    bool ownEnd = false;  // its content's end is due (paintBoxOwnEnd)
    int saved = 0;        // the DC's state before the box clipped its content
    std::unique_ptr<PixelLayer> layer;  // where the box and its descendants go, when anywhere else
    size_t layerBytes = 0;
    HDC page = nullptr;  // with a layer: the DC and area to go back to
    RECT update{};
    std::vector<LayoutBox*> children;
    size_t next = 0;
  };

  // A box with its descendants; with opacity or a transform they are painted into
  // a layer first and blended as one picture (CSS Color 3, section 3.2; CSS Transforms 1,
  // section 6), the outline last (CSS Basic User Interface 3, section 5). The walk keeps its
  // own stack: the page decides how deep boxes nest.
  void paintBox(LayoutBox* root) {
    std::vector<BoxFrame> stack;
    auto enter = [&](LayoutBox* b, const POINT* at) {
      BoxFrame f;
      if (paintBoxBegin(b, f, at)) stack.push_back(std::move(f));
    };
    enter(root, nullptr);
    while (!stack.empty()) {
      BoxFrame& f = stack.back();
      if (f.next < f.children.size()) {
        // A child placed in this box stands where this box's position says, without a walk
        // up through every box above (which made deep pages quadratic to paint).
        LayoutBox* child = f.children[f.next++];
        POINT at{};
        const bool known = child->placedIn() == f.box;
        if (known) {
          const int sx = f.box->clipsContent() ? f.box->scrollX() : 0, sy = f.box->clipsContent() ? f.box->scrollY() : 0;
          at = {f.p.x - sx + child->x + child->relX(), f.p.y - sy + child->y + child->relY()};
        }
        enter(child, known ? &at : nullptr);  // f is not used past this point: the push may move the stack
        continue;
      }
      BoxFrame done = std::move(stack.back());
      stack.pop_back();
      paintBoxEnd(done);
    }
  }

  // Where a box whose border box stands at client p can paint, itself and what it paints in its
  // layer: where it and its descendants can be hit, widened by how far their shadows and
  // outlines reach and by room for glyphs that overhang their lines, as children are chosen
  // for an area (ChildrenForUpdate). False when that is not known: no index, a descendant
  // placed elsewhere or transformed, or a behaviour painting there (it may draw past its
  // element).
  bool paintedExtent(const LayoutBox* b, POINT p, RECT& extent) const {
    const HitIndex* index = b->stateOrDefault().hitIndex.get();
    if (!index || !index->bounded || m_keep.count(b)) return false;
    const long long reach = static_cast<long long>(index->paintReach) + kGlyphRoom;
    auto clamped = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); };
    extent = {clamped(p.x + std::min(0LL, static_cast<long long>(index->left)) - reach),
              clamped(p.y + std::min(0LL, static_cast<long long>(index->top)) - reach),
              clamped(p.x + std::max(static_cast<long long>(b->width), static_cast<long long>(index->right)) + reach),
              clamped(p.y + std::max(static_cast<long long>(b->height), static_cast<long long>(index->bottom)) + reach)};
    return true;
  }

  // The same for a box that keeps no hit index once hit testing knows the page: it paints no
  // child of its own and nothing past its border box and the pieces of its lines (KnowHits),
  // but for a list item's marker, which stands outside.
  bool unindexedExtent(const LayoutBox* b, POINT p, RECT& extent) const {
    if (b->stateOrDefault().hitIndex || m_keep.count(b) || b->style->display == Display::ListItem ||
        !b->paintedChildren().empty())
      return false;
    long long left = 0, top = 0, right = b->width, bottom = b->height;
    for (const LineBox& line : b->lines())
      for (const Fragment& piece : line.fragments) {
        left = std::min<long long>(left, piece.x), top = std::min<long long>(top, line.y);
        right = std::max<long long>(right, static_cast<long long>(piece.x) + piece.width);
        bottom = std::max<long long>(bottom, static_cast<long long>(line.y) + line.height);
      }
    auto clamped = [](long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2)); };
    extent = {clamped(p.x + left - kGlyphRoom), clamped(p.y + top - kGlyphRoom), clamped(p.x + right + kGlyphRoom),
              clamped(p.y + bottom + kGlyphRoom)};
    return true;
  }

  // What comes before the box's descendants (at: its client position, when known); false when
  // nothing of the box is left to do.
  bool paintBoxBegin(LayoutBox* b, BoxFrame& f, const POINT* at) {
    if (b != m_layerRoot && m_view.isLayer(b)) return false;
    f.box = b;
    f.fx = b->kind != BoxKind::Inline ? effects(*b) : nullptr;
    f.p = at ? *at : m_view.clientPosition(b);
    f.r = {f.p.x, f.p.y, f.p.x + b->width, f.p.y + b->height};
    const PaintEffects* fx = f.fx;
    if (fx && fx->opacity <= 0) return false;  // nothing of it shows
    if (fx && (fx->opacity < 1 || !fx->transform.empty())) {
      const RECT& r = f.r;
      // The layer covers what is visible and the box itself, which a transform may bring into view.
      RECT area = m_update;
      // Where the box and its descendants can paint, when that is known: a faded paragraph
      // takes a layer of its own size rather than the whole view's, which every paint would
      // clear and blend (and a turned one sample pixel by pixel). Nothing of a box painting
      // wholly outside the area shows, unless a transform brings it into view.
      RECT extent;
      const bool bounded = paintedExtent(b, f.p, extent) || unindexedExtent(b, f.p, extent);
      if (fx->transform.empty() && bounded) {
        if (!Touches(extent, m_update)) return false;
        area = Intersect(extent, m_update);
      }
      int reach = 0;
      for (const auto& sh : fx->boxShadows)
        reach = std::max(reach, static_cast<int>(std::min(std::abs(sh.x) + std::abs(sh.y) + sh.blur + sh.spread, 1e4)) + 2);
      reach = std::max(reach, fx->outline.width + std::abs(fx->outline.offset));
      RECT decorated{r.left - reach, r.top - reach, r.right + reach, r.bottom + reach};
      if (!fx->transform.empty()) {
        if (bounded) area = extent;
        area = {std::min(area.left, decorated.left), std::min(area.top, decorated.top),
                std::max(area.right, decorated.right), std::max(area.bottom, decorated.bottom)};
      }
      // A page taller than a layer may be (a whole page drawn at once): the box with its
      // decoration, where it is visible when only its opacity changes, at most a layer's size.
      if (area.right - area.left > PixelLayer::kMaxSide || area.bottom - area.top > PixelLayer::kMaxSide) {
        area = fx->transform.empty() ? Intersect(decorated, m_update) : decorated;
        area.right = std::min<LONG>(area.right, area.left + PixelLayer::kMaxSide);
        area.bottom = std::min<LONG>(area.bottom, area.top + PixelLayer::kMaxSide);
      }
      // Layers inside layers are all held at once; past the budget a box paints straight
      // onto what is below it, without its opacity and transform, rather than exhaust memory.
      const size_t bytes = area.right > area.left && area.bottom > area.top
                               ? static_cast<size_t>(area.right - area.left) * static_cast<size_t>(area.bottom - area.top) * 4
                               : 0;
      if (bytes && m_layerBytes + bytes <= kLayerBudget) {
        auto layer = std::make_unique<PixelLayer>(m_dc, area);
        if (layer->ok()) {
          f.page = m_dc;
          f.update = m_update;
          f.layerBytes = bytes;
          m_layerBytes += bytes;
          m_dc = layer->dc();
          m_update = area;
          f.layer = std::move(layer);
        }
      }
    }
    f.ownEnd = paintBoxOwnBegin(f);
    return true;
  }

  void paintBoxEnd(BoxFrame& f) {
    if (f.ownEnd) paintBoxOwnEnd(f);
    if (f.fx && f.box->style->visible) outline(f.r, f.fx->outline);
    if (!f.layer) return;
    m_dc = f.page;
    m_update = f.update;
    m_layerBytes -= f.layerBytes;
    if (f.fx->transform.empty()) f.layer->composite(m_dc, f.fx->opacity);
    else f.layer->compositeTransformed(m_dc, TransformMatrix(*f.fx, f.r), m_update, f.fx->opacity);
  }

  // The box's own background, borders and painters below its content; false when its
  // content is not painted (replaced, or taken over by a painter).
  bool paintBoxOwnBegin(BoxFrame& f) {
    LayoutBox* b = f.box;
    const BoxStyle& s = *b->style;
    const RECT& r = f.r;
    const PaintEffects* fx = f.fx;
    Element* e = b->element();
    unsigned z = e && !m_state.behaviors.empty() ? m_state.behaviors.zOrdersOf(e) : 0;
    f.z = z;
    if (painters(e, z, HTMLPAINT_ZORDER_REPLACE_ALL)) return false;
    if (b->kind != BoxKind::Inline && s.visible) {
      bool ownBackground = !painters(e, z, HTMLPAINT_ZORDER_REPLACE_BACKGROUND);
      const RECT framed = framedRect(r, b);
      if (fx && (fx->rounded() || !fx->boxShadows.empty() || !fx->gradients.empty())) {
        decoratedBox(framed, b, *fx, ownBackground);
      } else if (Touches(r, m_update)) {
        // A plain background and borders stay inside the box: out of the area, nothing to do.
        if (ownBackground) background(framed, b);
        borders(framed, b);
      }
      if (s.isMultiColumn() && Touches(r, m_update)) columnRules(b, r);
    }
    painters(e, z, HTMLPAINT_ZORDER_BELOW_CONTENT);
    painters(e, z, HTMLPAINT_ZORDER_BELOW_FLOW);
    if (painters(e, z, HTMLPAINT_ZORDER_REPLACE_CONTENT)) return false;
    if (b->kind == BoxKind::Replaced) {
      if (s.visible) paintReplaced(b, r);
      painters(e, z, HTMLPAINT_ZORDER_ABOVE_FLOW);
      return false;
    }
    if (b->clipsContent()) {
      f.saved = SaveDC(m_dc);
      IntersectClipRect(m_dc, r.left + b->border().left, r.top + b->border().top, r.left + b->border().left + b->clientWidth(),
                        r.top + b->border().top + b->clientHeight());
    }
    ChildrenForUpdate(f);
    return true;
  }

  // The children to paint: those that can paint in the area being painted, found through
  // the box's hit index (where each child and what it paints can be hit, widened by how far
  // shadows and outlines reach and by room for glyphs that overhang their lines), so that
  // only the children near the area are looked at. A child placed in another box or
  // transformed may paint anywhere and stays; so does one holding an element a behaviour
  // paints over. A caret that blinks then repaints the few boxes around it, whatever the
  // page's size. Without an index, every painted child.
  void ChildrenForUpdate(BoxFrame& f) {
    LayoutBox* b = f.box;
    const HitIndex* index = b->stateOrDefault().hitIndex.get();
    if (!index) {
      f.children = b->paintedChildren();
      return;
    }
    const auto& children = index->children;
    const int sx = b->clipsContent() ? b->scrollX() : 0, sy = b->clipsContent() ? b->scrollY() : 0;
    const int ox = f.p.x - sx, oy = f.p.y - sy;
    const long long widest = static_cast<long long>(index->paintReach) + kGlyphRoom;
    const long long top = static_cast<long long>(m_update.top) - oy - widest;
    const long long bottom = static_cast<long long>(m_update.bottom) - oy + widest;
    // Children before `first` end above the area, those from `last` on start below it.
    const size_t first = static_cast<size_t>(
        std::upper_bound(children.begin(), children.end(), top,
                         [](long long y, const HitIndex::Child& c) { return y < c.prefixMaxBottom; }) -
        children.begin());
    const size_t last = static_cast<size_t>(
        std::lower_bound(children.begin(), children.end(), bottom,
                         [](const HitIndex::Child& c, long long y) { return c.suffixMinTop < y; }) -
        children.begin());
    std::vector<size_t> chosen;
    for (size_t i = first; i < last && i < children.size(); ++i) {
      const HitIndex::Child& c = children[i];
      if (!c.placedElsewhere && c.left > -(INT_MAX / 4)) {
        const int reach =
            (c.box->stateOrDefault().hitIndex ? c.box->stateOrDefault().hitIndex->paintReach : 0) + kGlyphRoom;
        const RECT bounds{ox + c.left - reach, oy + c.top - reach, ox + c.right + reach, oy + c.bottom + reach};
        if (!Touches(bounds, m_update) && !m_keep.count(c.box)) continue;
      }
      chosen.push_back(i);
    }
    if (const auto kept = m_keptChildren.find(b); kept != m_keptChildren.end())
      for (const LayoutBox* child : kept->second)
        for (size_t i = 0; i < children.size(); ++i)
          if (children[i].box == child) chosen.push_back(i);
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    f.children.clear();
    f.children.reserve(chosen.size());
    for (size_t i : chosen) f.children.push_back(children[i].box);
  }

  // The box's lines, marker and painters over its content, after its child boxes.
  void paintBoxOwnEnd(BoxFrame& f) {
    LayoutBox* b = f.box;
    const BoxStyle& s = *b->style;
    const POINT p = f.p;
    const RECT& r = f.r;
    if (!b->lines().empty()) {
      paintInlineDecorations(b);
      int ox = p.x - (b->clipsContent() ? b->scrollX() : 0);
      int oy = p.y - (b->clipsContent() ? b->scrollY() : 0);
      // text-overflow: ellipsis cuts a line that runs past the content box where an ellipsis
      // in the box's font still fits before the edge.
      const int edge = ox + b->contentLeft() + b->contentWidth();
      const bool ellipsis = s.textOverflowEllipsis && b->clipsContent();
      for (const auto& line : b->lines()) {
        if (!LineMayShow(line, oy)) continue;
        const bool cut = ellipsis && !line.fragments.empty() &&
                         ox + line.fragments.back().x + line.fragments.back().width > edge;
        const int room = cut ? edge - m_view.measurer().width(s.font, kEllipsis) : INT_MAX;
        for (const auto& frag : line.fragments) {
          if (frag.kind != Fragment::Kind::Text || !frag.box->style->visible) continue;
          if (!FragmentMayShow(frag, ox + frag.x)) continue;
          const BoxStyle& ts = *frag.box->style;
          FontMetrics fm = m_view.measurer().metrics(ts.font);
          int top = oy + line.y + line.baseline + frag.baselineShift - fm.ascent;
          std::u16string shown(frag.text());
          const bool last = ox + frag.x + frag.width > room;
          if (last) shown = FittingHead(shown, ts, room - (ox + frag.x));
          text(ox + frag.x, top, shown, ts, ts.color, TextAlpha(ts), inheritedTextShadows(frag.box));
          if (!m_state.highlights.empty()) highlight(frag, ox + frag.x, oy + line.y, line.height, top, ts);
          if (last) {
            const int at = ox + frag.x + m_view.measurer().width(ts.font, shown);
            const int ellipsisTop = oy + line.y + line.baseline - m_view.measurer().metrics(s.font).ascent;
            text(at, ellipsisTop, std::u16string(kEllipsis), s, s.color, TextAlpha(s));
            break;
          }
        }
      }
      if (!m_state.behaviors.empty()) paintInlinePainters(b);
    }
    SIZE pictureSize{};
    const LayoutView::Image* picture = s.visible ? m_view.listMarkerImage(b, pictureSize) : nullptr;
    if ((!b->marker().empty() || picture) && s.visible) {
      const LineBox* first = nullptr;
      const LayoutBox* owner = b;
      for (const LayoutBox* q = b; q && !first;) {
        if (!q->lines().empty()) first = &q->lines().front(), owner = q;
        else if (!q->children.empty() && q->children.front()->kind == BoxKind::Block) q = q->children.front().get();
        else break;
      }
      POINT op = m_view.clientPosition(owner);
      FontMetrics fm = m_view.measurer().metrics(s.font);
      int baseline = first ? op.y + first->y + first->baseline : r.top + b->contentTop() + fm.ascent;
      int ownBaseline = 0, ownHeight = 0;
      if (!first && m_view.markerLine(b, ownBaseline, ownHeight)) baseline = r.top + b->contentTop() + ownBaseline;
      // A marker inside the item stands in the room its first line leaves for it.
      const int inside = owner == b ? m_view.insideMarkerWidth(b) : 0;
      const COLORREF markerColor = b->markerColor() >= 0 ? static_cast<COLORREF>(b->markerColor()) : s.color;
      const int start = r.left + b->contentLeft() + (inside > 0 ? inside + s.textIndent : 0);
      if (picture) {
        // A picture stands on the baseline, seven pixels before the item's text.
        const int right = r.left + b->contentLeft() - kListPictureGap;
        drawImage(*picture, {right - pictureSize.cx, baseline - pictureSize.cy, right, baseline});
      } else if (IsListBullet(s.listStyle)) {
        RECT square = ListBulletRect(r.left + b->contentLeft(), baseline, fm.ascent);
        // Inside, the bullet stands at the start of the room its line leaves for it.
        const int shift = inside > 0 ? r.left + b->contentLeft() + s.textIndent - square.left : 0;
        square.left += shift, square.right += shift;
        PaintListBullet(m_dc, s.listStyle, square, markerColor, TextAlpha(s), m_update);
      } else {
        // A number stands outside its item as browsers place it, with a space after it
        // against the item's text.
        const int before = m_view.measurer().width(s.font, b->marker() + u" ");
        text(start - before, baseline - fm.ascent, b->marker(), s, markerColor, TextAlpha(s));
      }
    }
    if (f.saved) RestoreDC(m_dc, f.saved);
    painters(b->element(), f.z, HTMLPAINT_ZORDER_ABOVE_FLOW);
  }

  // Whether anything of the line can land in the area being painted: a line wholly above or
  // below it (by more than its own height, for glyphs that reach out of their line) is not
  // drawn, unless a text shadow, which may fall anywhere, goes with it. A long page repaints
  // only the lines in view, and a small change only the lines it touched.
  bool LineMayShow(const LineBox& line, int oy) const {
    const int top = oy + line.y, bottom = top + line.height;
    const int reach = std::max(line.height, 16);
    if (bottom + reach > m_update.top && top - reach < m_update.bottom) return true;
    for (const auto& frag : line.fragments)
      if (frag.kind == Fragment::Kind::Text && inheritedTextShadows(frag.box)) return true;
    return false;
  }

  // Whether a text fragment at x, on a line that shows, can land in the area being painted: a
  // line of a hundred thousand fragments (one long word of inline elements) draws only those
  // in view. A glyph may reach past its advance (italics, wide faces), and a text shadow
  // anywhere.
  bool FragmentMayShow(const Fragment& frag, int x) const {
    const int reach = 2 * static_cast<int>(frag.box->style->font.sizePx) + 16;
    if (x + frag.width + reach > m_update.left && x - reach < m_update.right) return true;
    return inheritedTextShadows(frag.box) != nullptr;
  }

  // The highlight segments over a text fragment: their background across the line,
  // the covered text again in their colour.
  void highlight(const Fragment& f, int x, int lineTop, int lineHeight, int textTop, const BoxStyle& ts) {
    if (f.box->generated) return;  // no place of the page: no selection or highlight reaches it
    const std::u16string shown(f.text());
    for (const auto& span : m_state.highlights.spansIn(f.box->node, f.start(), f.end())) {
      size_t first = 0, last = 0;
      for (size_t i = 0; i < shown.size(); ++i) {
        uint32_t at = f.sourceOffset(i);
        if (at < span.start) first = i + 1;
        if (at < span.end) last = i + 1;
      }
      if (first >= last) continue;
      int left = x + m_view.measurer().width(ts.font, shown.substr(0, first));
      int right = x + m_view.measurer().width(ts.font, shown.substr(0, last));
      if (span.hasBackground) fill({left, lineTop, right, lineTop + lineHeight}, span.background);
      int saved = SaveDC(m_dc);
      IntersectClipRect(m_dc, left, lineTop, right, lineTop + lineHeight);
      text(x, textTop, shown.substr(0, last), ts, span.hasText ? span.text : ts.color, span.hasText ? 1 : TextAlpha(ts));
      RestoreDC(m_dc, saved);
    }
  }

  static bool Touches(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }

  static RECT Intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  }

  // How far past its line a glyph may draw (italics, wide faces, accents), and with it what
  // else of a line reaches past where it can be hit.
  static constexpr int kGlyphRoom = 64;

  LayoutView& m_view;
  PaintState& m_state;
  HDC m_dc;
  RECT m_update{};
  LayoutBox* m_layerRoot = nullptr;
  // The bytes of the layers held now, and how many they may take together.
  size_t m_layerBytes = 0;
  static constexpr size_t kLayerBudget = size_t{512} << 20;
  const LayoutBox* m_canvasSource = nullptr;  // the box whose background the canvas took
  std::unordered_set<const LayoutBox*> m_keep;  // painted whatever the area (see paint())
  std::unordered_map<const LayoutBox*, std::vector<const LayoutBox*>> m_keptChildren;  // of m_keep, by parent
  PaintFonts::Pass m_fonts;
};

}  // namespace

void PaintPage(Document* document, HDC dc) {
  if (!document || !dc) return;
  Painter(document->layout(), document->paintState(), dc).paint();
  PaintState& state = document->paintState();
  if (state.openListPainter) state.openListPainter(dc, document);
  state.frames.painted(state.window());
}

bool RenderHtmlFileToPng(const std::string& htmlPath, int width, int height, const std::string& pngPath) {
  if (width <= 0 || width > 16384 || height < 0 || height > 65536) return false;
  CComPtr<Document> doc = Document::Create();
  if (FAILED(doc->loadFromFile(htmlPath))) return false;
  LayoutView& view = doc->layout();
  view.setViewportSize(width, height > 0 ? height : 600);
  if (height == 0) {
    Element* root = doc->documentElement();
    int full = root ? view.scrollSize(root).cy : 600;
    height = std::clamp(full, 1, 65536);
    view.setViewportSize(width, height);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, width, height});
  PaintPage(doc, dc);
  GdiReleaseSurfaceDC(dc);
  cairo_surface_flush(surface);
  bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace engine
