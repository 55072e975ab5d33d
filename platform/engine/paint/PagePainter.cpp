#include "platform/engine/paint/PagePainter.h"

#include <cairo.h>

#include <algorithm>
#include <climits>

#include "platform/engine/layout/ControlLabel.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/FormControlPainter.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace engine {

namespace {

COLORREF Shade(COLORREF c, double f) {
  auto ch = [&](int v) { return std::clamp(static_cast<int>(v * f), 0, 255); };
  return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

COLORREF Lighten(COLORREF c) {
  auto ch = [&](int v) { return std::clamp(v + (255 - v) / 2, 0, 255); };
  return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

class Painter {
 public:
  Painter(LayoutView& view, PaintState& state, HDC dc) : m_view(view), m_state(state), m_dc(dc) {}

  void paint() {
    LayoutBox* root = m_view.root();
    if (!root) return;
    // The canvas takes the root's background, else BODY's.
    COLORREF canvas = RGB(255, 255, 255);
    const BoxStyle* bgStyle = root->style->hasBackground ? root->style.get() : nullptr;
    if (!bgStyle)
      for (auto& c : root->children)
        if (c->element() && c->element()->is(u"body") && c->style->hasBackground) bgStyle = c->style.get();
    if (bgStyle) canvas = bgStyle->backgroundColor;
    SIZE vp = m_view.viewportSize();
    m_update = {0, 0, vp.cx, vp.cy};
    RECT clipBox;
    if (GetClipBox(m_dc, &clipBox) != ERROR) m_update = Intersect(m_update, clipBox);
    fill({0, 0, vp.cx, vp.cy}, canvas);
    SetBkMode(m_dc, TRANSPARENT);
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
    for (HFONT f : m_fonts) DeleteObject(f);
    m_fonts.clear();
  }

 private:
  void fill(const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(m_dc, &r, brush);
    DeleteObject(brush);
  }

  HFONT font(const FontSpec& face, bool underline, bool strike) {
    LOGFONTW log{};
    FillLogFont(face, log);
    log.lfUnderline = underline ? 1 : 0;
    log.lfStrikeOut = strike ? 1 : 0;
    HFONT f = CreateFontIndirectW(&log);
    m_fonts.push_back(f);
    return f;
  }

  void text(int x, int top, const std::u16string& s, const BoxStyle& style, COLORREF color) {
    if (s.empty()) return;
    HGDIOBJ old = SelectObject(m_dc, font(style.font, style.underline, style.lineThrough));
    SetTextColor(m_dc, color);
    TextOutW(m_dc, x, top, s.data(), static_cast<int>(std::min<size_t>(s.size(), 1 << 20)));
    SelectObject(m_dc, old);
  }

  void borders(const RECT& r, const LayoutBox* b) {
    const BoxStyle& s = *b->style;
    const Edges& w = b->border;
    int widths[4] = {w.top, w.right, w.bottom, w.left};
    for (int side = 0; side < 4; ++side) {
      int bw = widths[side];
      if (bw <= 0) continue;
      BorderStyle st = s.border[side].style;
      COLORREF c = s.border[side].color;
      bool darkSide = side == 0 || side == 3;
      if (st == BorderStyle::Inset || st == BorderStyle::Groove) c = darkSide ? Shade(c, 0.6) : Lighten(c);
      if (st == BorderStyle::Outset || st == BorderStyle::Ridge) c = darkSide ? Lighten(c) : Shade(c, 0.6);
      RECT e = r;
      if (side == 0) e.bottom = r.top + bw;
      if (side == 1) e.left = r.right - bw;
      if (side == 2) e.top = r.bottom - bw;
      if (side == 3) e.right = r.left + bw;
      if (st == BorderStyle::Double && bw >= 3) {
        int third = bw / 3;
        RECT outer = e, inner = e;
        if (side == 0) outer.bottom = e.top + third, inner.top = e.bottom - third;
        if (side == 2) outer.top = e.bottom - third, inner.bottom = e.top + third;
        if (side == 1) outer.left = e.right - third, inner.right = e.left + third;
        if (side == 3) outer.right = e.left + third, inner.left = e.right - third;
        fill(outer, c);
        fill(inner, c);
        continue;
      }
      if (st == BorderStyle::Dashed || st == BorderStyle::Dotted) {
        bool horizontal = side == 0 || side == 2;
        int len = horizontal ? e.right - e.left : e.bottom - e.top;
        int dash = st == BorderStyle::Dotted ? bw : bw * 3;
        for (int pos = 0; pos < len && pos < 100000; pos += dash * 2) {
          RECT piece = e;
          if (horizontal) piece.left = e.left + pos, piece.right = std::min<LONG>(e.right, e.left + pos + dash);
          else piece.top = e.top + pos, piece.bottom = std::min<LONG>(e.bottom, e.top + pos + dash);
          fill(piece, c);
        }
        continue;
      }
      fill(e, c);
    }
  }

  void background(const RECT& r, const LayoutBox* b) {
    const BoxStyle& s = *b->style;
    bool canvasRoot = !b->parent || (b->element() && b->element()->is(u"body") && !b->parent->style->hasBackground);
    if (s.hasBackground && !canvasRoot) fill(r, s.backgroundColor);
    if (!s.backgroundImage.empty()) {
      const LayoutView::Image* img = m_view.image(s.backgroundImage);
      if (!img) return;
      RECT area = canvasRoot && !b->parent ? r : r;
      int w = r.right - r.left, h = r.bottom - r.top;
      int x0 = r.left + s.backgroundPosition[0].resolve(w - img->width);
      int y0 = r.top + s.backgroundPosition[1].resolve(h - img->height);
      int saved = SaveDC(m_dc);
      IntersectClipRect(m_dc, area.left, area.top, area.right, area.bottom);
      int startX = x0, startY = y0;
      if (s.repeatX) while (startX > r.left) startX -= img->width;
      if (s.repeatY) while (startY > r.top) startY -= img->height;
      int drawn = 0;
      for (int y = startY; y < r.bottom && drawn < 10000; y += img->height) {
        for (int x = startX; x < r.right && drawn < 10000; x += img->width) {
          drawImage(*img, {x, y, x + img->width, y + img->height});
          ++drawn;
          if (!s.repeatX) break;
        }
        if (!s.repeatY) break;
      }
      RestoreDC(m_dc, saved);
    }
  }

  // Draws the picture over what is painted already, stretched to dest; its
  // transparent parts let that show through.
  void drawImage(const LayoutView::Image& img, const RECT& dest) {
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

  void paintReplaced(LayoutBox* b, const RECT& r) {
    Element* e = b->element();
    if (!e) return;
    RECT content{r.left + b->border.left + b->padding.left, r.top + b->border.top + b->padding.top,
                 r.right - b->border.right - b->padding.right, r.bottom - b->border.bottom - b->padding.bottom};
    const BoxStyle& s = *b->style;
    std::u16string type = LowerType(e);
    if (e->is(u"img") || (e->is(u"input") && type == u"image")) {
      if (const LayoutView::Image* img = m_view.image(e->attribute(u"src")))
        drawImage(*img, content);
      else {
        // a picture that cannot be shown: a frame with its alternative text
        HBRUSH grey = CreateSolidBrush(RGB(160, 160, 160));
        FrameRect(m_dc, &content, grey);
        DeleteObject(grey);
        int saved = SaveDC(m_dc);
        IntersectClipRect(m_dc, content.left, content.top, content.right, content.bottom);
        text(content.left + 2, content.top + 2, e->attribute(u"alt"), s, s.color);
        RestoreDC(m_dc, saved);
      }
      return;
    }
    RECT inner{r.left + b->border.left, r.top + b->border.top, r.right - b->border.right, r.bottom - b->border.bottom};
    if (PaintFormControl(m_dc, m_view.document(), e, r, inner, content)) return;
    // Other replaced elements (canvas, frames, objects) show as a plain area.
    if (!s.hasBackground) fill(inner, RGB(255, 255, 255));
  }

  void paintInlineDecorations(LayoutBox* box) {
    for (auto& c : box->children) {
      if (c->kind != BoxKind::Inline) continue;
      const BoxStyle& s = *c->style;
      Element* e = c->element();
      unsigned z = e && !m_state.behaviors.empty() ? m_state.behaviors.zOrdersOf(e) : 0;
      bool bordered = c->border.top || c->border.right || c->border.bottom || c->border.left;
      bool replaced = z & (1u << HTMLPAINT_ZORDER_REPLACE_BACKGROUND);
      if ((s.hasBackground || bordered) && e && s.visible) {
        for (const RECT& r : m_view.clientRects(e)) {
          if (s.hasBackground && !replaced) fill(r, s.backgroundColor);
          if (bordered) borders(r, c.get());
        }
      }
      for (LONG below : {HTMLPAINT_ZORDER_REPLACE_BACKGROUND, HTMLPAINT_ZORDER_BELOW_CONTENT, HTMLPAINT_ZORDER_BELOW_FLOW})
        painters(e, z, below);
      paintInlineDecorations(c.get());
    }
  }

  // The painters of inline elements that go over their text; an inline element's
  // text lies in its block's lines, so those replacing it draw over it instead.
  void paintInlinePainters(LayoutBox* box) {
    for (auto& c : box->children) {
      if (c->kind != BoxKind::Inline) continue;
      if (c->element()) {
        unsigned z = m_state.behaviors.zOrdersOf(c->element());
        for (LONG above : {HTMLPAINT_ZORDER_REPLACE_ALL, HTMLPAINT_ZORDER_REPLACE_CONTENT, HTMLPAINT_ZORDER_ABOVE_FLOW})
          painters(c->element(), z, above);
      }
      paintInlinePainters(c.get());
    }
  }

  // Draws the element's painters of one z-order when it has any.
  bool painters(Element* e, unsigned zOrders, LONG z) {
    if (!(zOrders & (1u << z))) return false;
    m_state.behaviors.draw(e, z, m_dc, m_update);
    SetBkMode(m_dc, TRANSPARENT);
    return true;
  }

  void paintBox(LayoutBox* b) {
    if (b != m_layerRoot && m_view.isLayer(b)) return;
    const BoxStyle& s = *b->style;
    POINT p = m_view.clientPosition(b);
    RECT r{p.x, p.y, p.x + b->width, p.y + b->height};
    Element* e = b->element();
    unsigned z = e && !m_state.behaviors.empty() ? m_state.behaviors.zOrdersOf(e) : 0;
    if (painters(e, z, HTMLPAINT_ZORDER_REPLACE_ALL)) return;
    if (b->kind != BoxKind::Inline && s.visible) {
      if (!painters(e, z, HTMLPAINT_ZORDER_REPLACE_BACKGROUND)) background(r, b);
      borders(r, b);
    }
    painters(e, z, HTMLPAINT_ZORDER_BELOW_CONTENT);
    painters(e, z, HTMLPAINT_ZORDER_BELOW_FLOW);
    if (painters(e, z, HTMLPAINT_ZORDER_REPLACE_CONTENT)) return;
    if (b->kind == BoxKind::Replaced) {
      if (s.visible) paintReplaced(b, r);
      painters(e, z, HTMLPAINT_ZORDER_ABOVE_FLOW);
      return;
    }
    int saved = 0;
    if (b->clipsContent()) {
      saved = SaveDC(m_dc);
      IntersectClipRect(m_dc, r.left + b->border.left, r.top + b->border.top, r.left + b->border.left + b->clientWidth(),
                        r.top + b->border.top + b->clientHeight());
    }
    for (LayoutBox* c : b->paintedChildren()) paintBox(c);
    if (!b->lines.empty()) {
      paintInlineDecorations(b);
      int ox = p.x - (b->clipsContent() ? b->scrollX : 0);
      int oy = p.y - (b->clipsContent() ? b->scrollY : 0);
      for (const auto& line : b->lines) {
        for (const auto& f : line.fragments) {
          if (f.kind != Fragment::Kind::Text || !f.box->style->visible) continue;
          const BoxStyle& ts = *f.box->style;
          FontMetrics fm = m_view.measurer().metrics(ts.font);
          int top = oy + line.y + line.baseline + f.baselineShift - fm.ascent;
          text(ox + f.x, top, f.text, ts, ts.color);
          if (!m_state.highlights.empty()) highlight(f, ox + f.x, oy + line.y, line.height, top, ts);
        }
      }
      if (!m_state.behaviors.empty()) paintInlinePainters(b);
    }
    if (!b->marker.empty() && s.visible) {
      const LineBox* first = nullptr;
      const LayoutBox* owner = b;
      for (const LayoutBox* q = b; q && !first;) {
        if (!q->lines.empty()) first = &q->lines.front(), owner = q;
        else if (!q->children.empty() && q->children.front()->kind == BoxKind::Block) q = q->children.front().get();
        else break;
      }
      POINT op = m_view.clientPosition(owner);
      FontMetrics fm = m_view.measurer().metrics(s.font);
      int baseline = first ? op.y + first->y + first->baseline : r.top + b->contentTop() + fm.ascent;
      int w = m_view.measurer().width(s.font, b->marker);
      text(r.left + b->contentLeft() - w - s.font.sizePx / 2, baseline - fm.ascent, b->marker, s, s.color);
    }
    if (saved) RestoreDC(m_dc, saved);
    painters(e, z, HTMLPAINT_ZORDER_ABOVE_FLOW);
  }

  // The highlight segments over a text fragment: their background across the line,
  // the covered text again in their colour.
  void highlight(const Fragment& f, int x, int lineTop, int lineHeight, int textTop, const BoxStyle& ts) {
    for (const auto& span : m_state.highlights.spansIn(f.box->node, f.start, f.end)) {
      size_t first = 0, last = 0;
      for (size_t i = 0; i < f.text.size(); ++i) {
        uint32_t at = f.sourceOffset(i);
        if (at < span.start) first = i + 1;
        if (at < span.end) last = i + 1;
      }
      if (first >= last) continue;
      int left = x + m_view.measurer().width(ts.font, f.text.substr(0, first));
      int right = x + m_view.measurer().width(ts.font, f.text.substr(0, last));
      if (span.hasBackground) fill({left, lineTop, right, lineTop + lineHeight}, span.background);
      int saved = SaveDC(m_dc);
      IntersectClipRect(m_dc, left, lineTop, right, lineTop + lineHeight);
      text(x, textTop, f.text.substr(0, last), ts, span.hasText ? span.text : ts.color);
      RestoreDC(m_dc, saved);
    }
  }

  static RECT Intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  }

  LayoutView& m_view;
  PaintState& m_state;
  HDC m_dc;
  RECT m_update{};
  LayoutBox* m_layerRoot = nullptr;
  std::vector<HFONT> m_fonts;
};

}  // namespace

void PaintPage(Document* document, HDC dc) {
  if (!document || !dc) return;
  Painter(document->layout(), document->paintState(), dc).paint();
  PaintOpenList(dc, document);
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
