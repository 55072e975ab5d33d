// Heights given as percentages resolve against the containing block's height when that height
// is given (a length, or a percentage of a given height up to the view), on the first layout
// as on later ones; a page whose HTML and BODY are height:100% centres its content in the
// window as browsers do. The places are those the browser gives the same pages.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

struct PercentCase {
  const char* name;
  const char16_t* html;  // a standards-mode page in an 800 x 600 view
  std::vector<std::pair<const char16_t*, const char*>> expected;  // id, "left,top,width,height"
};

const PercentCase kCases[] = {
    {"a block's percentage of a parent of given length, nested",
     u"<body style='margin:0'><div style='height:300px'><div id=a style='height:50%'></div></div>"
     u"<div style='height:300px;padding:10px'><div id=b style='height:50%'><div id=c style='height:50%'></div></div></div>",
     {{u"a", "0,0,800,150"}, {u"b", "10,310,780,150"}, {u"c", "10,310,780,75"}}},
    {"html and body of height 100% reach the window's height",
     u"<html style='height:100%'><body id=body style='height:100%;margin:0'><div id=a style='height:50%'></div></body></html>",
     {{u"body", "0,0,800,600"}, {u"a", "0,0,800,300"}}},
    {"an auto height leaves a percentage to the content",
     u"<body style='margin:0'><div><div id=a style='height:50%'>x</div></div></body>", {{u"a", "0,0,800,16"}}},
    {"a flex body of the window's height centres its item by auto margins",
     u"<html style='height:100%'><body style='height:100%;margin:0;display:flex;align-items:center;padding:40px 0;"
     u"box-sizing:border-box'><main id=m style='max-width:330px;width:100%;margin:auto;padding:15px'>"
     u"<div style='height:50px'></div></main></body></html>",
     {{u"m", "220,260,360,80"}}},
    {"a column of the window's height pushes its footer down by an auto margin",
     u"<html style='height:100%'><body style='height:100%;margin:0;display:flex'><div style='display:flex;"
     u"flex-direction:column;width:100%;height:100%'><header style='margin-bottom:auto;height:30px'></header>"
     u"<main id=m style='height:100px'></main><footer id=f style='margin-top:auto;height:20px'></footer></div></body></html>",
     {{u"m", "0,255,800,100"}, {u"f", "0,580,800,20"}}},
};

}  // namespace

TEST(LayoutPercentHeight, PercentagesOfGivenHeightsResolveOnTheFirstLayout) {
  for (const PercentCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CComPtr<Document> doc = enginetest::LoadFixedMetric(std::u16string(u"<!DOCTYPE html>") + c.html);
    LayoutView& view = doc->layout();
    for (const auto& [id, rect] : c.expected) {
      Element* e = doc->elementById(id);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(enginetest::OffsetRectText(view, e), rect);
    }
  }
}
