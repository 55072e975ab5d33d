// Text as shown (text-transform), DETAILS closed and open, and elements without a
// box of their own (BR, empty inlines) answering their place in the flow.
#include <gtest/gtest.h>

#include <string>

#include "EngineTestUtil.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/BoxTreeDump.h"
#include "platform/engine/layout/LayoutView.h"

using namespace engine;
using namespace enginetest;

// The tests load small pages with fixed metrics and compare either a dump of the box tree or the
// rectangles the layout view reports for an element. Transformed text is looked for in the dump,
// since the document keeps its own spelling. Where a test changes the document, it updates the
// view before asking for boxes again.
TEST(LayoutTextAndFlow, TextTransformChangesTheShownTextOnly) {
  struct Case {
    const char16_t* html;
    const char* shown;
  };
  const Case cases[] = {
      {u"<p style='text-transform:uppercase'>Hello wörld</p>", "\"HELLO WÖRLD\""},
      {u"<p style='text-transform:lowercase'>MiXeD</p>", "\"mixed\""},
      {u"<p style='text-transform:capitalize'>the quick-brown fox's tail</p>", "\"The Quick-Brown Fox's Tail\""},
      {u"<div style='text-transform:uppercase'><p style='text-transform:none'>keep</p></div>", "\"keep\""},
      {u"<div style='text-transform:uppercase'><span>inherited</span></div>", "\"INHERITED\""},
  };
  for (const auto& c : cases) {
    auto doc = LoadFixedMetric(std::u16string(u"<body>") + c.html + u"</body>");
    std::string dump = DumpBoxTree(FixedMetricLayout(doc));
    EXPECT_NE(dump.find(c.shown), std::string::npos) << c.shown << "\n" << dump;
  }
  // The page's text is unchanged.
  auto doc = LoadFixedMetric(u"<body><p id=p style='text-transform:uppercase'>abc</p></body>");
  // The layout runs before innerText is read, so a transform that wrote back into the document
  // would show here.
  FixedMetricLayout(doc);
  EXPECT_EQ(Narrow(doc->elementById(u"p")->innerText()), "abc");
}

TEST(LayoutTextAndFlow, ClosedDetailsShowOnlyTheirSummary) {
  auto doc = LoadFixedMetric(
      u"<body style='margin:0'><details id=d><summary id=s>More</summary><p id=p>hidden text</p>tail</details>"
      u"<div id=after>after</div></body>");
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_EQ(view.boxOf(doc->elementById(u"p")), nullptr);
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"s")), "0,0,800,16");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"after")), "0,16,800,16");
  doc->elementById(u"d")->setAttribute(u"open", u"");
  // Boxes for the opened content are asked for only after this update, which takes in the new
  // attribute.
  view.update();
  ASSERT_NE(view.boxOf(doc->elementById(u"p")), nullptr);
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"after")), "0,80,800,16");  // summary, p with margins, tail
}

TEST(LayoutTextAndFlow, LineBreaksAndEmptyInlinesAnswerTheirPlace) {
  auto doc = LoadFixedMetric(u"<body style='margin:0'>abc<br id=br>de<span id=empty></span>f</body>");
  LayoutView& view = FixedMetricLayout(doc);
  // RectText gives left, top, right and bottom, OffsetRectText left, top, width and height. The
  // break after three characters is at 24 with no width, so the third number is 24 here and 0
  // below.
  EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"br"))), "24,0,24,16");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"br")), "24,0,0,16");
  // The empty span follows de on the second line: two characters make 16, and the line runs from
  // 16 to 32.
  EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"empty"))), "16,16,16,32");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"empty")), "16,16,0,16");
}
