// Grid containers laid out from their track lists and their items' line numbers and
// spans, with the fixed-metric text measurer (8 px a character, 16 px a line): each
// case is a page and the offset rectangles (left, top, width, height) its items get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

// Checks where a grid puts its items, given its track lists and the items' lines and spans.
// ItemsStandInTheirCells hands the table's rows one by one to ExpectPlaces, which loads a fresh
// document for each. The two other tests load their own pages: one checks a bound instead of an
// exact place, the other changes the page after a first layout. Expected numbers follow from the
// lists: 100px 1fr 3fr in 400 px leaves 300 px for four shares, so the second column is 75 wide
// from 100 and the third 225 wide from 175.
const enginetest::LayoutCase kCases[] = {
    {"pixel tracks, items by line number, one by default",
     u"<div id=g style='display:-ms-grid;width:400px;-ms-grid-columns:100px 50px;-ms-grid-rows:20px 30px'>"
     u"<div id=a></div><div id=b style='-ms-grid-column:2'></div>"
     u"<div id=c style='-ms-grid-row:2;-ms-grid-column:2'></div></div>",
     {{u"g", "0,0,400,50"}, {u"a", "0,0,100,20"}, {u"b", "100,0,50,20"}, {u"c", "100,20,50,30"}}},
    {"fractions share what the other tracks leave",
     u"<div style='display:-ms-grid;width:400px;-ms-grid-columns:100px 1fr 3fr;-ms-grid-rows:10px'>"
     u"<div id=a style='-ms-grid-column:2'></div><div id=b style='-ms-grid-column:3'></div></div>",
     {{u"a", "100,0,75,10"}, {u"b", "175,0,225,10"}}},
    {"auto tracks fit their items",
     u"<div id=g style='display:-ms-grid;width:400px;-ms-grid-columns:auto 1fr;-ms-grid-rows:auto auto'>"
     u"<div id=a>abcd</div><div id=b style='-ms-grid-column:2'>x</div>"
     u"<div id=c style='-ms-grid-row:2;height:40px'></div></div>",
     {{u"g", "0,0,400,56"}, {u"a", "0,0,32,16"}, {u"b", "32,0,368,16"}, {u"c", "0,16,32,40"}}},
    {"spans cover several tracks",
     u"<div style='display:-ms-grid;width:400px;-ms-grid-columns:50px 60px 70px;-ms-grid-rows:10px 20px'>"
     u"<div id=a style='-ms-grid-column-span:2;-ms-grid-row-span:2'></div>"
     u"<div id=b style='-ms-grid-column:2;-ms-grid-column-span:2;-ms-grid-row:2'></div></div>",
     {{u"a", "0,0,110,30"}, {u"b", "50,10,130,20"}}},
    {"a spanning item widens the last auto track it crosses",
     u"<div style='display:-ms-grid;width:400px;-ms-grid-columns:20px auto'>"
     u"<div id=a style='-ms-grid-column-span:2;width:100px;height:5px'></div>"
     u"<div id=b style='-ms-grid-column:2;-ms-grid-row:2'></div></div>",
     {{u"a", "0,0,100,5"}, {u"b", "20,5,80,0"}}},
    {"items beyond the lists get auto tracks",
     u"<div style='display:-ms-grid;width:400px;-ms-grid-columns:100px'>"
     u"<div id=a style='height:10px'></div><div id=b style='-ms-grid-column:2;-ms-grid-row:3'>xy</div></div>",
     {{u"a", "0,0,100,10"}, {u"b", "100,10,16,16"}}},
    {"fraction rows share a fixed height; margins and padding stand inside",
     u"<div style='display:-ms-grid;width:200px;height:100px;padding:5px;-ms-grid-columns:1fr;"
     u"-ms-grid-rows:1fr 1fr'><div id=a style='margin:2px'></div><div id=b style='-ms-grid-row:2'></div></div>",
     {{u"a", "7,7,196,46"}, {u"b", "5,55,200,50"}}},
    {"an unreadable track list is no list, and a wrong line number is the first",
     u"<div style='display:-ms-grid;width:300px;-ms-grid-columns:10px banana;-ms-grid-column:x'>"
     u"<div id=a style='-ms-grid-column:0;-ms-grid-row:-3;height:10px'>ab</div></div>",
     {{u"a", "0,0,16,10"}}},
    {"the standard display keyword takes the same properties",
     u"<div style='display:grid;width:300px;-ms-grid-columns:40px 40px'>"
     u"<span id=a style='-ms-grid-column:2'>a</span></div>",
     {{u"a", "40,0,40,16"}}},
    {"a calc() track with its blanks is one track, its percentage of the grid's width",
     u"<div style='display:-ms-grid;width:400px;-ms-grid-columns:calc(25% + 10px) 1fr;-ms-grid-rows:10px'>"
     u"<div id=a></div><div id=b style='-ms-grid-column:2'></div></div>",
     {{u"a", "0,0,110,10"}, {u"b", "110,0,290,10"}}},
};

}  // namespace

TEST(LayoutGrid, ItemsStandInTheirCells) {
  // A missing id leaves only the ExpectPlaces call it occurs in, so the cases after it still run,
  // and the traced name tells which row failed.
  for (const enginetest::LayoutCase& c : kCases) enginetest::ExpectPlaces(c);
}

TEST(LayoutGrid, HugeLineNumbersAndSpansStayBounded) {
  // One 10-px column is listed, while the item asks for column 99999999 and as many rows, so its
  // place depends on tracks beyond the list.
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><div style='display:-ms-grid;width:300px;-ms-grid-columns:10px'>"
      u"<div id=a style='-ms-grid-column:99999999;-ms-grid-row-span:99999999;height:10px'></div></div></body>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  RECT r = view.offsetRect(doc->elementById(u"a"));
  EXPECT_EQ(r.bottom - r.top, 10);
  // The listed column takes the first 10 px, so an item in a later column starts at 10 or beyond.
  // The exact place is left open, as it depends on how the line number is bounded.
  EXPECT_GE(r.left, 10);
}

TEST(LayoutGrid, ChangingAPlacementMovesTheItem) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><div style='display:-ms-grid;width:300px;-ms-grid-columns:50px 70px;-ms-grid-rows:20px'>"
      u"<div id=a style='-ms-grid-column:1'></div></div></body>");
  // The same view serves both measurements, so a rectangle kept over from the first would fail the
  // second.
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"a")), "0,0,50,20");
  // The new value replaces the whole style attribute. No layout call follows, so offsetRect has to
  // take account of the change by itself.
  doc->elementById(u"a")->setAttribute(u"style", u"-ms-grid-column:2");
  // Column 2 starts where the 50-px column ends and is 70 wide, and the row stays as it was.
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"a")), "50,0,70,20");
}
