// Painting only part of a page: whatever the area repainted (a caret's few pixels, a tile, the
// view), its pixels are those of the whole page painted at once, however far shadows,
// outlines, overflowing or moved boxes reach past where they stand; and a change to an
// element outside the page lays nothing out again. (A text shadow far from its text is not
// among them: it is drawn only where its text is being repainted too, whatever is culled.)
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

constexpr int kPartialPaintWidth = 320, kPartialPaintHeight = 260;

// The page painted into a new picture, clipped to `clip`.
cairo_surface_t* Paint(Document* doc, const RECT& clip) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPartialPaintWidth, kPartialPaintHeight);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, clip);
  PaintPage(doc, dc);
  GdiReleaseSurfaceDC(dc);
  cairo_surface_flush(surface);
  return surface;
}

uint32_t At(cairo_surface_t* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x];
}

struct PageCase {
  const char* what;
  const char16_t* html;
  int scrollX = 0;
};

const PageCase kPages[] = {
    {"text and blocks, scrolled down", u"<body style='margin:4px'>"
                                       u"<p>first paragraph of several words that wrap around the narrow view</p>"
                                       u"<p style='font-style:italic;font-size:30px;line-height:8px'>Tall italic fffj</p>"
                                       u"<ul><li>one</li><li>two</li></ul>"
                                       u"<div style='height:600px;background:#ddeeff'>tall</div><p>after</p></body>"},
    {"shadows and outlines reaching far",
     u"<body style='margin:0'>"
     u"<div style='margin:120px 0 0 40px;width:30px;height:20px;box-shadow:150px -100px 4px 10px #f00'></div>"
     u"<div style='margin:10px 0 0 200px;width:20px;height:10px;outline:6px solid #00f;outline-offset:40px'></div>"
     u"<p style='margin:30px 0 0 10px;font-size:20px'>no shadow</p></body>"},
    {"boxes moved or overflowing",
     u"<body style='margin:0'>"
     u"<div style='height:60px'><div style='margin-top:-50px;height:30px;background:#080'></div></div>"
     u"<div style='position:relative;top:-40px;left:150px;width:40px;height:40px;background:#808'></div>"
     u"<div style='height:10px'><div style='height:200px;width:50px;background:#880'>overflow</div></div>"
     u"<div style='float:right;width:60px;height:90px;background:#088'></div>"
     u"<span style='display:inline-block;transform:rotate(30deg);width:60px;height:20px;background:#f80'></span>"
     u"<div style='position:absolute;left:250px;top:5px;width:30px;height:200px;background:#00f;z-index:-1'></div>"
     u"<div style='overflow:hidden;height:40px;width:100px'><div style='height:300px;background:#f0f'></div></div>"
     u"</body>"},
    // One line far wider than the view, of many inline elements: only the fragments in view
    // are drawn, and a glyph leaning out of its neighbour's advance must still be.
    {"one long line of inline elements, scrolled sideways",
     u"<body style='margin:0;white-space:nowrap;font-size:22px'>"
     u"<span>Wf</span><i>fj</i><span style='letter-spacing:9px'>AV</span><i>W</i><b>ff</b><span>Wf</span><i>fj</i>"
     u"<span style='letter-spacing:9px'>AV</span><i>W</i><b>ff</b><span>Wf</span><i>fj</i><span>AV</span><i>W</i>"
     u"<b>ff</b><span>Wf</span><i>fj</i><span>AV</span><i>W</i><b>ff</b><span>Wf</span><i>fj</i><span>AV</span>"
     u"<i>W</i><b>ff</b><span>Wf</span><i>fj</i><span>AV</span><i>W</i><b>ff</b><span>Wf</span><i>fj</i><span>AV</span>"
     u"<u>under</u><s>through</s><i>fff</i></body>",
     130},
};

TEST(PartialPaint, EveryAreaRepaintedAloneShowsWhatTheWholePageShows) {
  for (const PageCase& page : kPages) {
    SCOPED_TRACE(page.what);
    CComPtr<Document> doc = enginetest::Load(page.html);
    doc->layout().setViewportSize(kPartialPaintWidth, kPartialPaintHeight);
    if (std::string(page.what).find("scrolled down") != std::string::npos) doc->layout().scrollDocumentTo(0, 40);
    if (page.scrollX) doc->layout().scrollDocumentTo(page.scrollX, 0);
    cairo_surface_t* whole = Paint(doc, RECT{0, 0, kPartialPaintWidth, kPartialPaintHeight});
    int differing = 0;
    // Tiles of odd sizes, and a caret's sliver.
    for (const SIZE tile : {SIZE{37, 29}, SIZE{3, 18}}) {
      for (int top = 0; top < kPartialPaintHeight; top += tile.cy)
        for (int left = 0; left < kPartialPaintWidth; left += tile.cx) {
          const RECT area{left, top, std::min(kPartialPaintWidth, left + static_cast<int>(tile.cx)),
                          std::min(kPartialPaintHeight, top + static_cast<int>(tile.cy))};
          cairo_surface_t* part = Paint(doc, area);
          for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
              if (At(part, x, y) != At(whole, x, y) && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " of the area " << area.left << "," << area.top;
          cairo_surface_destroy(part);
        }
    }
    EXPECT_EQ(differing, 0);
    cairo_surface_destroy(whole);
  }
}

TEST(PartialPaint, AChangeOutsideThePageLaysNothingOutAgain) {
  CComPtr<Document> doc = enginetest::Load(u"<body><p>text</p></body>");
  LayoutView& layout = doc->layout();
  layout.setViewportSize(200, 100);
  layout.update();
  const uint64_t before = layout.layoutCount();
  // The page's own way to escape a text: an element of the page, never inserted.
  CComPtr<Element> loose = doc->createElement(u"div");
  loose->setInnerText(u"<b>&</b>");
  loose->setAttribute(u"title", u"x");
  layout.update();
  EXPECT_EQ(layout.layoutCount(), before);
  // Inserted, it is laid out.
  Document::InsertNode(doc->body(), loose, nullptr);
  layout.update();
  EXPECT_GT(layout.layoutCount(), before);
}

}  // namespace
