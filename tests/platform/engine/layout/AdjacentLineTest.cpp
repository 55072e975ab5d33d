// Up and Down from a caret's line: the line below or above under the caret's x, not merely the
// next in height on the page (the other cells of a table row stand level with the caret's).
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/TextNode.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/positions/Boundary.h"
#include "tests/platform/engine/EngineTestUtil.h"

namespace {

using namespace engine;

struct AdjacentCase {
  const char* what;
  const char16_t* html;
  const char16_t* from;  // the id whose first text holds the caret
  unsigned offset;
  bool next;
  const char16_t* to;  // the id whose first text the step lands in; null: no line there
};

const AdjacentCase kCases[] = {
    {"down in a table goes to the cell below, not the next cell of the row",
     u"<table><tr><td id=a>abc</td><td id=b>def</td></tr><tr><td id=c>ghi</td><td id=d>jkl</td></tr></table>",
     u"a", 1, true, u"c"},
    {"down from the row's last cell", u"<table><tr><td id=a>abc</td><td id=b>def</td></tr><tr><td id=c>ghi</td><td id=d>jkl</td></tr></table>",
     u"b", 1, true, u"d"},
    {"up in a table goes to the cell above", u"<table><tr><td id=a>abc</td><td id=b>def</td></tr><tr><td id=c>ghi</td><td id=d>jkl</td></tr></table>",
     u"d", 1, false, u"b"},
    {"a taller cell beside the caret's is passed over",
     u"<table><tr><td id=a>abc</td><td id=b>d<br>e<br>f</td></tr><tr><td id=c>ghi</td><td id=d>jkl</td></tr></table>",
     u"a", 1, true, u"c"},
    {"down in plain text goes to the next paragraph", u"<p id=p style='margin:0'>abc</p><p id=q style='margin:0'>def</p>",
     u"p", 1, true, u"q"},
    {"up from the first line finds none", u"<p id=p style='margin:0'>abc</p><p id=q style='margin:0'>def</p>",
     u"p", 1, false, nullptr},
    {"down beside a column of lines to the left goes to the line below under the x",
     u"<div id=l style='float:left;width:40px'>a<br>b<br>c</div><div id=r style='margin-left:50px'>xyz</div>"
     u"<div id=n style='clear:both;margin-left:50px'>uvw</div>",
     u"r", 1, true, u"n"},
};

TEST(AdjacentLine, AStepGoesToTheLineUnderTheCaret) {
  for (const AdjacentCase& c : kCases) {
    CComPtr<Document> doc = enginetest::LoadFixedMetric(std::u16string(u"<body style='margin:0'>") + c.html);
    LayoutView& view = enginetest::FixedMetricLayout(doc);
    Node* text = doc->elementById(c.from)->firstChild();
    CaretPlace place;
    ASSERT_TRUE(view.placeOf({text, c.offset}, place)) << c.what;
    Boundary at;
    const bool found = view.positionOnAdjacentLine(place, c.next, -1, at, nullptr);
    if (!c.to) {
      EXPECT_FALSE(found) << c.what;
      continue;
    }
    ASSERT_TRUE(found) << c.what;
    Node* want = doc->elementById(c.to)->firstChild();
    EXPECT_EQ(at.node, want) << c.what;
  }
}

}  // namespace
