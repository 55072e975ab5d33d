// Inline SVG pictures are replaced boxes of their own size, with the fixed-metric
// text measurer: each case is a page and the offset rectangles (left, top, width,
// height) its pictures and what follows them get.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

const enginetest::LayoutCase kCases[] = {
    {"width and height attributes size the picture, which sits on the line's baseline",
     u"<p style='margin:0'>ab<svg id=s width=24 height=24><circle cx=12 cy=12 r=10 /></svg><span id=t>c</span></p>",
     {{u"s", "16,0,24,24"}, {u"t", "40,11,8,16"}}},
    {"a viewBox gives the proportions for the size the style sets",
     u"<div><svg id=s viewBox='0 0 10 5' style='width:200px'><rect width=10 height=5 /></svg></div>",
     {{u"s", "0,0,200,100"}}},
    {"a viewBox and one attribute give the other",
     u"<div><svg id=s height=30 viewBox='0,0,20,10'></svg></div>",
     {{u"s", "0,0,60,30"}}},
    {"without sizes it is 300 by 150; nested pictures and shapes take no room of their own",
     u"<div id=d><svg id=s><svg width=1000 height=1000></svg><text>words</text></svg></div>",
     {{u"s", "0,0,300,150"}}},
    {"unreadable sizes are none",
     u"<div><svg id=s width=-5 height=abc viewBox='0 0 0 1'></svg></div>",
     {{u"s", "0,0,300,150"}}},
    {"as a block it stands on its own line",
     u"<div>a<svg id=s width=50 height=10 style='display:block'></svg><span id=t>b</span></div>",
     {{u"s", "0,16,50,10"}, {u"t", "0,26,8,16"}}},
};

// The proportions work both ways: 200 wide with a 10 by 5 viewBox gives 100 high, and 30 high with
// 20 by 10 gives 60 wide.
TEST(LayoutSvg, PicturesAreReplacedBoxesOfTheirOwnSize) {
  for (const enginetest::LayoutCase& c : kCases) enginetest::ExpectPlaces(c);
}

TEST(LayoutSvg, ShapesInsideHaveNoBoxes) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(u"<svg id=s width=20 height=20><rect id=r width=5 height=5 /></svg>");
  LayoutView& view = doc->layout();
  // The picture is checked first, so that a null for the shape means it has no box rather than
  // that nothing was laid out.
  EXPECT_NE(view.boxOf(doc->elementById(u"s")), nullptr);
  EXPECT_EQ(view.boxOf(doc->elementById(u"r")), nullptr);
}

}  // namespace
