// A page shown in the engine's view repaints its window when a highlight segment is added or
// removed, and when the page is scrolled through its root or body, without anything else
// invalidating it.
#include <gtest/gtest.h>

#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/HighlightInterfaces.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;

// Both tests judge a repaint by pixels read from the shown page. Green is the marker colour: its
// presence is first asserted in the starting state, then one change is made through the engine's
// interfaces, and the picture is read again with no repaint requested by the test in between. The
// change is then undone and the picture read once more, so a window that repaints just the first
// time fails too.
TEST(HostPaintWindow, HighlightSegmentsRepaintTheWindowThePageIsShownIn) {
  ShownPage page;
  engine::Document* doc = page.Open(
      FileUrl(WritePage("host_paint_window.html", "<body style='margin:0'><p style='margin:0'>MMMMMMMMMM</p></body>")));
  ASSERT_NE(doc, nullptr);
  // Takes a fresh picture at each call and counts the green pixels in its top left 200 by 16 area,
  // where the zero margins put the line of text.
  auto greenCells = [&] {
    cairo_surface_t* s = page.Picture();
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 200; ++x) {
        auto px = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                     y * cairo_image_surface_get_stride(s) + x * 4);
        // The mask drops the top byte of the 32-bit pixel, so alpha or an unused byte cannot spoil
        // the comparison with CSS green.
        n += (px & 0xFFFFFF) == 0x008000;
      }
    return n;
  };
  ASSERT_EQ(greenCells(), 0);

  CComPtr<IDisplayServices> display;
  doc->QueryInterface(IID_IDisplayServices, reinterpret_cast<void**>(&display));
  CComPtr<IDisplayPointer> start, end;
  display->CreateDisplayPointer(&start);
  display->CreateDisplayPointer(&end);
  start->MoveToMarkupPointer(enginetest::PointerAt(doc, u"MMMMMMMMMM", 2), nullptr);
  // Offsets 2 and 6 leave a non-empty range inside the ten letters for the segment to colour.
  end->MoveToMarkupPointer(enginetest::PointerAt(doc, u"MMMMMMMMMM", 6), nullptr);
  CComPtr<IHTMLDocument4> doc4;
  doc->QueryInterface(IID_IHTMLDocument4, reinterpret_cast<void**>(&doc4));
  CComPtr<IHTMLRenderStyle> style;
  doc4->createRenderStyle(nullptr, &style);
  style->put_textBackgroundColor(CComVariant(u"green"));
  CComPtr<IHighlightRenderingServices> highlights;
  doc->QueryInterface(IID_IHighlightRenderingServices, reinterpret_cast<void**>(&highlights));
  CComPtr<IHighlightSegment> segment;
  ASSERT_EQ(highlights->AddSegment(start, end, style, &segment), S_OK);
  EXPECT_GT(greenCells(), 0) << "the window was repainted with the segment";
  ASSERT_EQ(highlights->RemoveSegment(segment), S_OK);
  EXPECT_EQ(greenCells(), 0) << "and again without it";
}

TEST(HostPaintWindow, AScrollSetThroughThePageRepaintsTheWindow) {
  // A green band at the top of a tall page: once the page is scrolled past it, no green shows.
  struct Case {
    const char* name;
    const char16_t* element;  // the element whose scrollTop is set
    const char* doctype;
  } const cases[] = {
      {"the root, standards", u"HTML", "<!DOCTYPE html>"},
      {"the body, standards", u"BODY", "<!DOCTYPE html>"},
      {"the root, quirks", u"HTML", ""},
      {"the body, quirks", u"BODY", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownPage page;
    engine::Document* doc = page.Open(FileUrl(WritePage(
        "host_paint_scroll.html", std::string(c.doctype) +
                                      "<body style='margin:0'><div style='height:40px;background:green'></div>"
                                      "<div style='height:2000px'></div></body>")));
    ASSERT_NE(doc, nullptr);
    // At scroll 0 the point (10,10) lies in the 40px band. At scroll 100 the same window point
    // shows page y 110, well inside the 2000px block, which also gives the page room to scroll.
    auto greenAtTop = [&] { return page.Pixel(10, 10) == RGB(0, 128, 0); };
    ASSERT_TRUE(greenAtTop());
    engine::Element* target = c.element[0] == u'H' ? doc->documentElement() : doc->body();
    ASSERT_EQ(target->put_scrollTop(100), S_OK);
    // Checked apart from the pixel, so a failure tells a scroll that was not set from one that was
    // not painted.
    EXPECT_EQ(doc->layout().documentScroll().y, 100);
    EXPECT_FALSE(greenAtTop()) << "the window was painted again at the new scroll";
    target->put_scrollTop(0);
    EXPECT_TRUE(greenAtTop()) << "and again back at the top";
  }
}
