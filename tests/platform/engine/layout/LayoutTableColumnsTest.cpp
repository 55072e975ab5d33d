// Table columns sized by <col> and <colgroup> and by the fixed table layout, with the
// fixed-metric text measurer (8 px a character, 16 px a line): each case is a page
// and the offset rectangles (left, top, width, height) its cells get.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

namespace {

// Cells have no padding here and the tables no spacing, so a cell is as wide as its column.
#define NO_PADDING u"<style>td{padding:0}</style>"
const enginetest::LayoutCase kLayoutTableColumnsCases[] = {
    {"the spaces around a cell's content (its source's line breaks and indents) widen no column",
     NO_PADDING u"<table style='border-spacing:0'><tr><td id=a>\n  <span>ab</span>\n</td><td id=b> cd <br> e </td>"
     u"<td id=c>\n <img style='width:24px;height:8px'> </td><td id=d>x</td></tr></table>",
     {{u"a", "0,0,16,32"}, {u"b", "16,0,16,32"}, {u"c", "32,0,24,32"}, {u"d", "56,0,8,32"}}},
    {"a column's width widens its cells beyond their content",
     NO_PADDING u"<table style='border-spacing:0'><colgroup><col style='width:200px'><col style='width:80px'></colgroup>"
     u"<tr><td id=a>ab</td><td id=b>cd</td><td id=c>ef</td></tr></table>",
     {{u"a", "0,0,200,16"}, {u"b", "200,0,80,16"}, {u"c", "280,0,16,16"}}},
    {"a cell's controls that keep to one line stay side by side however narrow the table",
     NO_PADDING u"<table style='border-spacing:0;width:1px'><tr><td id=a style='white-space:nowrap'>"
     u"<input style='width:60px'><button>Go</button></td></tr></table>"
     u"<table style='border-spacing:0;width:1px'><tr><td id=b>"
     u"<input style='width:60px'><button>Go</button></td></tr></table>",
     {{u"a", "0,0,90,20"}, {u"b", "0,0,60,40"}}},
    {"content wider than its column's width keeps the column from shrinking below it",
     NO_PADDING u"<table style='border-spacing:0'><col style='width:20px'><tr><td id=a>abcdef</td></tr></table>",
     {{u"a", "0,0,48,16"}}},
    {"a group without columns spans its own width over span columns; the width attribute counts",
     NO_PADDING u"<table style='border-spacing:0'><colgroup span=2 style='width:60px'></colgroup><col width=30>"
     u"<tr><td id=a>x</td><td id=b>y</td><td id=c>z</td><td id=d>w</td></tr></table>",
     {{u"a", "0,0,60,16"}, {u"b", "60,0,60,16"}, {u"c", "120,0,30,16"}, {u"d", "150,0,8,16"}}},
    {"room left over goes to the columns without a width",
     NO_PADDING u"<table style='border-spacing:0;width:500px'><col style='width:50px'><col style='width:150px'>"
     u"<tr><td id=a>x</td><td id=b>y</td><td id=c>z</td></tr></table>",
     {{u"a", "0,0,50,16"}, {u"b", "50,0,150,16"}, {u"c", "200,0,300,16"}}},
    {"fixed layout: columns and the first row decide, content does not; the rest share what is left",
     NO_PADDING u"<table style='border-spacing:0;width:600px;table-layout:fixed'><col style='width:100px'><col><col style='width:30%'>"
     u"<col><tr><td id=a>averyveryverylongword</td><td id=b>x</td><td id=c>y</td><td id=d style='width:20px'>z</td></tr>"
     u"<tr><td id=e style='width:300px'>q</td></tr></table>",
     {{u"a", "0,0,100,16"}, {u"b", "100,0,300,16"}, {u"c", "400,0,180,16"}, {u"d", "580,0,20,16"},
      {u"e", "0,16,100,16"}}},
    {"what a spanning cell needs beyond its columns goes to them in proportion to their widths",
     NO_PADDING u"<table style='border-spacing:0'><tr><td id=a>a</td><td id=b>abcdefgh</td></tr>"
     u"<tr><td colspan=2 id=s>abcdefghijklmnopqrst</td></tr></table>",
     // 88 px more than 8 + 64: 9 of them to the first column, 79 to the second
     {{u"a", "0,0,17,16"}, {u"b", "17,0,143,16"}, {u"s", "0,16,160,16"}}},
    {"narrower spans are shared out first, a wider one then in proportion to what they gave",
     NO_PADDING u"<table style='border-spacing:0'><tr><td colspan=3 id=w>abcdefghijklmnopqrstuvwxyzabcdef</td></tr>"
     u"<tr><td id=a>ab</td><td colspan=2 id=n>abcdefgh</td></tr><tr><td>ab</td><td id=b>a</td><td id=c>a</td></tr></table>",
     // the span of two makes its columns 32 and 32; the span of three then gives 16 + 32 + 32 another
     // 176 in proportion: 35, 70 and 71
     {{u"a", "0,16,51,16"}, {u"b", "51,32,102,16"}, {u"c", "153,32,103,16"}, {u"w", "0,0,256,16"}}},
    {"columns of a percentage whose contents need more than their shares grow alike by their percentages",
     NO_PADDING u"<table style='border-spacing:0;width:700px'><tr><td id=a style='width:33%'>abcdefghijklmnopqrstuvwxyzabcd</td>"
     u"<td id=b style='width:33%'>abcdefghijklmnopqrstuvwxyzabcdef</td></tr></table>",
     // 240 and 256 px of content over 231-px shares; the 204 px left go 102 and 102
     {{u"a", "0,0,342,16"}, {u"b", "342,0,358,16"}}},
    {"a cell's width does not squeeze the text it cannot break",
     NO_PADDING u"<div style='width:100px'><table style='border-spacing:0'><tr><td id=a nowrap width=40>abcd efgh ij</td>"
     u"<td id=b>x y z</td></tr></table></div>",
     {{u"a", "0,0,96,48"}, {u"b", "96,0,8,48"}}},
    {"nor the least width of a table inside it",
     NO_PADDING u"<div style='width:100px'><table style='border-spacing:0'><tr><td id=o style='width:30px'>"
     u"<table style='border-spacing:0'><tr><td id=n style='white-space:nowrap'>abcd efgh</td></tr></table></td>"
     u"<td id=b>x y</td></tr></table></div>",
     {{u"o", "0,0,72,16"}, {u"n", "0,0,72,16"}, {u"b", "72,0,24,16"}}},
    {"a cell's own height makes its row taller; vertical-align places the content within it",
     NO_PADDING u"<table style='border-spacing:0'><tr><td style='height:60px;vertical-align:bottom'><b id=a>x</b></td>"
     u"<td style='height:60px;vertical-align:middle'><b id=b>y</b></td><td style='vertical-align:top'><b id=c>z</b></td>"
     u"</tr></table>",
     // (places from each cell)
     {{u"a", "0,44,8,16"}, {u"b", "0,22,8,16"}, {u"c", "0,0,8,16"}}},
    {"fixed layout without a width of its own is the automatic layout",
     NO_PADDING u"<table style='border-spacing:0;table-layout:fixed'><col style='width:10px'><tr><td id=a>abcd</td></tr></table>",
     {{u"a", "0,0,32,16"}}},
};

#undef NO_PADDING

TEST(LayoutTableColumns, ColumnsGiveCellsTheirWidths) {
  for (const enginetest::LayoutCase& c : kLayoutTableColumnsCases) enginetest::ExpectPlaces(c);
}

}  // namespace

namespace {

// The collapsing border model: an edge between two cells is as wide as the wider
// border, shared half and half; the table keeps the outer halves.
const enginetest::LayoutCase kCollapsed[] = {
    {"a thick cell border widens the shared edge; cells take their halves",
     u"<table id=t style='border-collapse:collapse;border:1px solid'><tr>"
     u"<td id=a style='border:6px solid;padding:0'>ab</td><td id=b style='border:2px solid;padding:0'>cd</td></tr>"
     u"<tr><td id=c style='border:2px solid;padding:0'>ef</td><td id=d style='border:2px solid;padding:0'>gh</td></tr></table>",
     // Cells stand from the table's inner edge. a takes 3 of each 6-px edge; b 3 of
     // the edge it shares with a and 1 of each 2-px edge; the table 3 of its 6-px top
     // and left edges and 1 of its 2-px right and bottom edges.
     {{u"t", "0,0,46,46"}, {u"a", "0,0,22,22"}, {u"b", "22,0,20,22"}, {u"c", "0,22,22,20"}, {u"d", "22,22,20,20"}}},
    {"a table's thick border wins over thin cell borders, and its padding is dropped",
     u"<table id=t style='border-collapse:collapse;border:8px solid;padding:10px'><tr>"
     u"<td id=a style='border:2px solid;padding:0'>ab</td></tr></table>",
     {{u"t", "0,0,32,32"}, {u"a", "0,0,24,24"}}},
};

TEST(LayoutTableColumns, CollapsedBordersAreMergedAndShared) {
  for (const enginetest::LayoutCase& c : kCollapsed) enginetest::ExpectPlaces(c);
}

}  // namespace

namespace {

// Columns and column groups have no boxes but answer the rectangle of their columns'
// slots, from the first row's top to the last row's bottom: below a caption, inside
// the table's border and spacing, without the spacing after the last column.
TEST(LayoutTableColumns, ColumnsAndGroupsAnswerTheRectangleOfTheirSlots) {
  CComPtr<engine::Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><table style='border:1px solid;border-spacing:4px'><caption>cap</caption>"
      u"<colgroup id=g1 span=2 style='width:20px'></colgroup>"
      u"<colgroup id=g2><col id=c3 style='width:30px'><col id=c45 span=2 style='width:10px'></colgroup>"
      u"<col id=past>"
      u"<tr><td style='padding:0'>a</td><td style='padding:0'>b</td><td style='padding:0'>c</td>"
      u"<td style='padding:0'>d</td><td style='padding:0'>e</td></tr>"
      u"<tr><td style='padding:0'>f</td></tr></table></body>",
      800, 600);
  engine::LayoutView& view = doc->layout();
  // The caption's line takes 16 px; the rows start 4 px of spacing below it inside the 1-px border.
  struct Case {
    const char16_t* id;
    const char* rect;  // left,top,right,bottom
  } cases[] = {
      {u"g1", "5,21,49,57"},   // two columns of 20 and the spacing between them
      {u"c3", "53,21,83,57"},
      {u"c45", "87,21,111,57"},
      {u"g2", "53,21,111,57"},  // the union of its columns
  };
  for (const auto& c : cases)
    EXPECT_EQ(enginetest::RectText(view.boundingClientRect(doc->elementById(c.id))), c.rect)
        << std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id));
  // A column past the table's last one has nothing to answer.
  EXPECT_TRUE(view.clientRects(doc->elementById(u"past")).empty());
}

}  // namespace
