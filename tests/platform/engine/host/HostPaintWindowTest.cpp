// A page shown in the engine's view repaints its window when a highlight segment is added or
// removed, without anything else invalidating it.
#include <gtest/gtest.h>

#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/paint/HighlightInterfaces.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;

TEST(HostPaintWindow, HighlightSegmentsRepaintTheWindowThePageIsShownIn) {
  ShownPage page;
  engine::Document* doc = page.Open(
      FileUrl(WritePage("host_paint_window.html", "<body style='margin:0'><p style='margin:0'>MMMMMMMMMM</p></body>")));
  ASSERT_NE(doc, nullptr);
  auto greenCells = [&] {
    cairo_surface_t* s = page.Picture();
    int n = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 200; ++x) {
        auto px = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                     y * cairo_image_surface_get_stride(s) + x * 4);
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
