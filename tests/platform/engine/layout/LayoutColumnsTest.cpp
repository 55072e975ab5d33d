// Multi-column layout with the fixed-metric text measurer (8 px a character, 16 px a
// line): each case is a page and the offset rectangles (left, top, width, height) its
// elements get.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

namespace {

const enginetest::LayoutCase kLayoutColumnsCases[] = {
    {"a count shares the width; blocks are dealt out at the least height that holds them",
     u"<div id=m style='column-count:3;column-gap:30px;width:630px'>"
     u"<div id=a style='height:64px'></div><div id=b style='height:64px'></div>"
     u"<div id=c style='height:32px'></div><div id=d style='height:16px'></div></div><p id=after style='margin:0'>x</p>",
     {{u"m", "0,0,630,64"}, {u"a", "0,0,190,64"}, {u"b", "220,0,190,64"}, {u"c", "440,0,190,32"},
      {u"d", "440,32,190,16"}, {u"after", "0,64,800,16"}}},
    {"a width gives as many columns as fit, widened to fill; normal gap is 1em",
     u"<div style='column-width:200px;width:700px'><div id=a style='height:10px'></div>"
     u"<div id=b style='height:10px'></div><div id=c style='height:10px'></div></div>",
     {{u"a", "0,0,222,10"}, {u"b", "238,0,222,10"}, {u"c", "476,0,222,10"}}},
    {"a margin at the end of a column is cut off there, but counts in the balanced height",
     u"<div id=m style='column-count:2;column-gap:0;width:200px'><p id=a style='margin:0 0 20px;height:30px'></p>"
     u"<p id=b style='margin:0;height:30px'></p></div>",
     // 80 px of flow in two columns: 40 each, the second piece not moving into the first
     {{u"m", "0,0,200,40"}, {u"a", "0,0,100,30"}, {u"b", "100,0,100,30"}}},
    {"a margin ending a column does not make its piece taller than the share",
     u"<div id=m style='column-count:2;column-gap:0;width:200px'><p id=a style='margin:0 0 60px;height:30px'></p>"
     u"<p id=b style='margin:0;height:30px'></p></div>",
     // a piece of 30 with 60 of margin: the share (60) is the height, not 90
     {{u"m", "0,0,200,60"}, {u"a", "0,0,100,30"}, {u"b", "100,0,100,30"}}},
    {"one column, a zero count or an unreadable width is no multi-column layout",
     u"<div style='column-count:0;column-width:banana;width:100px'><div id=a style='height:10px'></div>"
     u"<div id=b style='height:10px'></div></div>",
     {{u"a", "0,0,100,10"}, {u"b", "0,10,100,10"}}},
};

TEST(LayoutColumns, ContentIsDealtOutOverTheColumns) {
  for (const enginetest::LayoutCase& c : kLayoutColumnsCases) enginetest::ExpectPlaces(c);
}

TEST(LayoutColumns, LinesOfTextMoveToTheirColumn) {
  CComPtr<engine::Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><div style='columns:2 50px;column-gap:10px;width:210px'>"
      u"aaaa bbbb cccc <b id=d>dddd</b></div></body>");
  // 100 px columns: two words a line, the two lines balanced one to a column.
  EXPECT_EQ(enginetest::RectText(doc->layout().boundingClientRect(doc->elementById(u"d"))), "150,0,182,16");
}

}  // namespace
