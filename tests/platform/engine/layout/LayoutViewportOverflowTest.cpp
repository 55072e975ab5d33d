// The scrolling overflow of the root or of BODY belongs to the viewport: the page scrolls over
// what runs past the window, both ways, instead of BODY clipping it; other boxes that hide or
// scroll their overflow keep doing so. Measured with the fixed-metric text measurer in an
// 800 × 600 view (no DOCTYPE: BODY is as tall as the view).
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;

namespace {

struct OverflowCase {
  const char* name;
  const char16_t* html;
  SIZE page;             // what the document scrolls over
  bool bodyScrolls;      // BODY keeps its own scrolling (its overflow is not the viewport's)
  SIZE bodyScrollSize;   // BODY's scroll size as the page answers it
};

}  // namespace

TEST(LayoutViewportOverflow, RootOrBodyOverflowScrollsThePageBothWays) {
  const OverflowCase cases[] = {
      {"body auto", u"<body style='overflow:auto;margin:0'><div style='width:2000px;height:900px'></div></body>",
       {2000, 900}, false, {2000, 900}},
      {"body scroll", u"<body style='overflow:scroll;margin:0'><div style='width:2000px;height:10px'></div></body>",
       {2000, 600}, false, {2000, 600}},
      // A page that hides its overflow there keeps it hidden by BODY, scroll bars and all.
      {"body hidden", u"<body style='overflow:hidden;margin:0'><div style='width:1500px;height:10px'></div></body>",
       {800, 600}, true, {1500, 600}},
      {"overflow-x only", u"<body style='overflow-x:auto;margin:0'><div style='width:1200px;height:10px'></div></body>",
       {1200, 600}, false, {1200, 600}},
      {"root auto, body visible",
       u"<html style='overflow:auto'><body style='margin:0'><div style='width:1600px;height:10px'></div></body></html>",
       {1600, 600}, false, {1600, 600}},
      // The root's own overflow goes to the viewport: BODY's stays BODY's and clips.
      {"root auto, body auto",
       u"<html style='overflow:auto'><body style='overflow:auto;margin:0'><div style='width:1600px;height:10px'></div>"
       u"</body></html>",
       {800, 600}, true, {1600, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<Document> doc = enginetest::LoadFixedMetric(c.html);
    LayoutView& view = doc->layout();
    const SIZE page = view.documentExtent();
    EXPECT_EQ(page.cx, c.page.cx);
    EXPECT_EQ(page.cy, c.page.cy);
    // The page scrolls as far as it reaches, and no farther.
    view.scrollDocumentTo(100000, 100000);
    const POINT at = view.scrollPosition(doc->documentElement());
    EXPECT_EQ(at.x, c.page.cx - 800);
    EXPECT_EQ(at.y, c.page.cy - 600);
    const SIZE body = view.scrollSize(doc->body());
    EXPECT_EQ(body.cx, c.bodyScrollSize.cx);
    EXPECT_EQ(body.cy, c.bodyScrollSize.cy);
    if (!c.bodyScrolls) {
      EXPECT_EQ(view.scrollPosition(doc->body()).x, 0);
    }
  }
}

// BODY's overflow changed after the page was laid out: the viewport takes it, or gives it
// back, as a fresh layout of the page would.
TEST(LayoutViewportOverflow, ChangingBodysOverflowMovesItToOrFromTheViewport) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><div style='width:2000px;height:10px'></div></body>");
  LayoutView& view = doc->layout();
  const struct {
    const char16_t* style;
    int pageWidth;
  } steps[] = {{u"margin:0;overflow:auto", 2000}, {u"margin:0;overflow:hidden", 800}, {u"margin:0;overflow:scroll", 2000},
               {u"margin:0", 2000}};
  for (const auto& step : steps) {
    SCOPED_TRACE(enginetest::Narrow(step.style));
    doc->body()->setAttribute(u"style", step.style);
    EXPECT_EQ(view.documentExtent().cx, step.pageWidth);
    EXPECT_EQ(view.scrollSize(doc->body()).cx, 2000);
  }
}

// A scrolling box inside the page still clips and scrolls its own content: the page does
// not grow by what it hides.
TEST(LayoutViewportOverflow, ScrollingBoxesInsideThePageStillClip) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='overflow:auto;margin:0'><div id=sc style='overflow:auto;width:100px;height:50px'>"
      u"<div style='width:3000px;height:10px'></div></div></body>");
  LayoutView& view = doc->layout();
  EXPECT_EQ(view.documentExtent().cx, 800);
  Element* sc = doc->elementById(u"sc");
  EXPECT_EQ(view.scrollSize(sc).cx, 3000);
  view.setScrollPosition(sc, 5000, 0, true, false);
  EXPECT_EQ(view.scrollPosition(sc).x, 3000 - 100);
}

// What runs past the window is painted where the page is scrolled to, not cut off at
// BODY's edge.
TEST(LayoutViewportOverflow, ContentPastTheWindowIsPaintedWhenScrolledTo) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='overflow:auto;margin:0'><div style='width:1000px;height:20px;background:#00ff00'></div></body>",
      200, 100);
  ASSERT_EQ(doc->layout().documentExtent().cx, 1000);
  doc->layout().scrollDocumentTo(700, 0);
  painttest::Picture picture(doc, 200, 100);
  EXPECT_EQ(picture.at(10, 10), 0x00ff00u);   // x 710 on the page
  EXPECT_EQ(picture.at(190, 10), 0x00ff00u);  // x 890
  EXPECT_EQ(picture.at(100, 50), 0xffffffu);  // below the green box
}

TEST(LayoutViewportOverflow, AHorizontalScrollBarStandsWithinAHeightTheBoxIsGiven) {
  // The 17-px scroll bar: within a height set or capped, below content that sets its own.
  const enginetest::LayoutCase cases[] = {
      {"a height set",
       u"<div id=a style='overflow:scroll;width:200px;height:100px;padding-top:10px'><div style='height:300px'></div></div>",
       {{u"a", "0,0,200,110"}}},
      {"a height capped",
       u"<div id=a style='overflow-x:scroll;width:200px;max-height:40px'><div style='height:300px'></div></div>",
       {{u"a", "0,0,200,40"}}},
      {"the content's height",
       u"<div id=a style='overflow:scroll;width:200px'><div style='height:30px'></div></div>",
       {{u"a", "0,0,200,47"}}},
  };
  for (const auto& c : cases) enginetest::ExpectPlaces(c);
}

TEST(LayoutViewportOverflow, HiddenScrollBarsLeaveScrollingBoxesTheirWholeWidth) {
  // A box that always scrolls, and one whose content runs over its height.
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><div style='overflow:scroll;width:200px;height:50px'><div id=a>x</div></div>"
      u"<div style='overflow:auto;width:200px;height:20px'><div id=b style='height:40px'></div></div></body>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"a")), "0,0,183,16");
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"b")), "0,50,183,40");
  view.setScrollbarsHidden(true);
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"a")), "0,0,200,16");
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"b")), "0,50,200,40");
  view.setScrollbarsHidden(false);
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"a")), "0,0,183,16");
}
