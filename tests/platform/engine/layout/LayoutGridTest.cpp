// Grid containers laid out from their track lists and their items' line numbers and
// spans, with the fixed-metric text measurer (8 px a character, 16 px a line): each
// case is a page and the offset rectangles (left, top, width, height) its items get.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

// The expected rectangles follow from sums over the tracks. In the fractions case the 100px track
// leaves 300 of the 400 px, so 1fr is 75 and 3fr is 225, and b starts at 100 + 75 = 175. An auto
// track takes the size of its content: abcd is 4 * 8 = 32 px wide, which leaves 368 px to the 1fr
// beside it. An item spanning a fixed and an auto track gives the auto one what the fixed one does
// not cover: 100 px across 20px and auto makes the auto column 80 px.
const enginetest::LayoutCase kLayoutGridCases[] = {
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
    {"the prefixed repetition: tracks in brackets, then the count, with or without a blank",
     u"<div style='display:-ms-grid;width:400px;-ms-grid-columns:(10px 1fr)[2];-ms-grid-rows:10px (5px) [2]'>"
     u"<div id=a style='-ms-grid-column:4'></div><div id=b style='-ms-grid-column:3;-ms-grid-row:3'></div></div>",
     {{u"a", "210,0,190,10"}, {u"b", "200,15,10,5"}}},
    {"unreadable repetitions are no list: no count, a count of none, line names, brackets left open",
     u"<div style='display:-ms-grid;width:300px;-ms-grid-columns:(50px)[x] 10px'><div id=a>ab</div></div>"
     u"<div style='display:-ms-grid;width:300px;-ms-grid-columns:(50px)[0]'><div id=b>ab</div></div>"
     u"<div style='display:-ms-grid;width:300px;-ms-grid-columns:[first] 50px'><div id=c>ab</div></div>"
     u"<div style='display:-ms-grid;width:300px;-ms-grid-columns:(50px 10px'><div id=d>ab</div></div>",
     {{u"a", "0,0,16,16"}, {u"b", "0,16,16,16"}, {u"c", "0,32,16,16"}, {u"d", "0,48,16,16"}}},
    {"the standard properties win over the prefixed ones, axis by axis",
     u"<div style='display:-ms-grid;width:400px;-ms-grid-columns:50px 50px;grid-template-columns:100px 100px;"
     u"-ms-grid-rows:10px;grid-template-rows:20px'>"
     u"<div id=a style='-ms-grid-column:1;grid-column:2'></div>"
     u"<div id=b style='-ms-grid-column:1;-ms-grid-row:1'></div>"
     u"<div id=c style='grid-row:2;-ms-grid-row:1;-ms-grid-column:2;height:5px'></div></div>",
     {{u"a", "100,0,100,20"}, {u"b", "0,0,100,20"}, {u"c", "100,20,100,5"}}},
};

// Items placed within their cells by align and justify (their -items, -self and the place-
// shorthands), and the tracks within the container by align-content and justify-content.
const enginetest::LayoutCase kGridAlignmentCases[] = {
    {"place-items: center puts an item of its own size in the middle of its cell",
     u"<div style='display:grid;place-items:center;width:300px;height:120px'>"
     u"<div id=a style='width:80px;height:40px'></div></div>",
     {{u"a", "110,40,80,40"}}},
    {"place-items with two values: the block axis first; an auto width fits its text",
     u"<div style='display:grid;grid-template-columns:1fr 1fr;place-items:end start;width:300px;height:100px'>"
     u"<div id=a style='height:20px'>ab</div><div id=b style='width:50px;height:20px'></div></div>",
     {{u"a", "0,80,16,20"}, {u"b", "150,80,50,20"}}},
    {"the longhands and the -self values stand before the shorthand",
     u"<div style='display:grid;grid-template-columns:100px 100px;place-items:center;justify-items:end;"
     u"width:200px;height:80px'><div id=a style='width:30px;height:30px'></div>"
     u"<div id=b style='place-self:start center;width:30px;height:30px'></div></div>",
     {{u"a", "70,25,30,30"}, {u"b", "135,0,30,30"}}},
    {"justify-content and align-content move the tracks, keeping their gaps",
     u"<div style='display:grid;grid-template-columns:repeat(3,100px);grid-template-rows:30px 30px;gap:5px;"
     u"place-content:end center;width:500px;height:200px'>"
     u"<div id=a></div><div></div><div></div><div id=b style='grid-column:2/4'></div></div>",
     {{u"a", "95,135,100,30"}, {u"b", "200,170,205,30"}}},
    {"space-between, -around and -evenly share the room among the tracks",
     u"<div style='display:grid;grid-template-columns:100px 100px;justify-content:space-between;width:400px'>"
     u"<div id=a style='height:5px'></div><div id=b></div></div>"
     u"<div style='display:grid;grid-template-columns:100px 100px;justify-content:space-around;width:400px'>"
     u"<div id=c style='height:5px'></div><div id=d></div></div>"
     u"<div style='display:grid;grid-template-columns:100px 100px;justify-content:space-evenly;width:400px'>"
     u"<div id=e style='height:5px'></div><div id=f></div></div>",
     {{u"a", "0,0,100,5"}, {u"b", "300,0,100,5"}, {u"c", "50,5,100,5"}, {u"d", "250,5,100,5"},
      {u"e", "67,10,100,5"}, {u"f", "233,10,100,5"}}},
    {"a grid without a height of its own keeps its rows at the top",
     u"<div style='display:grid;grid-template-columns:50px;align-content:end;width:100px'>"
     u"<div id=a style='height:10px'></div></div>",
     {{u"a", "0,0,50,10"}}},
};

}  // namespace

// Free room is the container's size less its tracks and gaps. For place-content:end center the
// columns take 3 * 100 + 2 * 5 = 310 of 500 px, so they start at 190 / 2 = 95; the rows take 65 of
// 200 px, so they start at 135. With two 100px columns in 400 px, 200 px are free: space-between
// puts it all between them (0 and 300), space-around gives each track 50 px on both sides (50 and
// 250), and space-evenly makes three parts of 66.67 px, which round to offsets 67 and 233.
TEST(LayoutGrid, ItemsAndTracksAlign) {
  for (const enginetest::LayoutCase& c : kGridAlignmentCases) enginetest::ExpectPlaces(c);
}

// Padding moves the tracks and a margin shrinks the item in its cell: two 1fr rows of a 100px
// height are 50 px each, so with 5px padding and a 2px margin a gets 7,7,196,46. The list (10px
// 1fr)[2] in 400 px becomes 10, 190, 10, 190, so column 4 starts at 210. Where a list is
// unreadable the whole of it is dropped, its readable tracks too, and the item falls into an
// implicit auto column that stays as wide as its text, 16 px for ab, where the display:grid cases
// below expect such a column to fill the width.
TEST(LayoutGrid, ItemsStandInTheirCells) {
  for (const enginetest::LayoutCase& c : kLayoutGridCases) enginetest::ExpectPlaces(c);
}

// The grid panel writes its grids in the prefixed properties: each item of such a grid
// must land, within its grid, where the same item of the same grid written in the
// standard properties lands (ids p… beside s…).
TEST(LayoutGrid, PrefixedGridLandsWhereTheStandardOneDoes) {
  // Binary mode hands the bytes to the UTF-8 conversion as they are in the file, without
  // translated line ends.
  std::ifstream in(std::string(QV_LAYOUT_FIXTURES) + "/prefixed-grid.html", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that cannot be opened raises no exception here, it just leaves the text empty; stopping
  // now gives a clearer failure than a missing element later on.
  ASSERT_FALSE(text.str().empty());
  CComPtr<Document> doc = enginetest::Load(Utf8ToUtf16(text.str()));
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  // An item's offset rectangle less its grid's corner, "left,top,width,height".
  auto inGrid = [&](Element* e) {
    // Taking off the grid's corner makes two grids comparable although they stand at different
    // places on the page. The cast is unchecked, so this works for an element whose parent is
    // itself an element, and the result means something when that parent is the grid, not a
    // wrapper inside it.
    RECT r = view.offsetRect(e), g = view.offsetRect(static_cast<Element*>(e->parent()));
    return std::to_string(r.left - g.left) + "," + std::to_string(r.top - g.top) + "," +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
  };
  // Counts the pairs, because the loop by itself would pass just as well if no id matched.
  int compared = 0;
  for (Element* e : enginetest::ElementsUnder(doc->body())) {
    std::u16string id = e->attribute(u"id");
    // Takes the ids that start with p and have a hyphen, such as p1-2-3. An id like p1 is too
    // short and is passed over, as are the s items, which are reached through their partners.
    if (id.size() < 3 || id[0] != u'p' || id.find(u'-') == std::u16string::npos) continue;
    // The partner's id differs in its first letter alone: p1-2-3 is compared with s1-2-3.
    Element* standard = doc->elementById(u"s" + id.substr(1));
    // This must end the test, since inGrid would go on to use the null pointer; a difference in
    // the rectangles below is merely recorded, so one run reports all the pairs that disagree.
    ASSERT_NE(standard, nullptr) << enginetest::Narrow(id);
    EXPECT_EQ(inGrid(e), inGrid(standard)) << enginetest::Narrow(id);
    ++compared;
  }
  // The number of pairs in the fixture page, to be changed together with it. The fixed rectangles
  // after it are needed as well: comparing pairs alone would not notice both notations going wrong
  // in the same way.
  EXPECT_EQ(compared, 14);
  // 20 px guide tracks, the 300 px and 130 px left shared by 10fr tracks.
  EXPECT_EQ(inGrid(doc->elementById(u"p1-2-3")), "220,85,100,65");
  // 300 px among three equal columns is 100 each and 130 px among two equal rows is 65 each. The
  // third column of the whole grid therefore starts at 20 + 100 = 120, and the item checked before
  // this one stands at 20 + 2 * 100 = 220 and 20 + 65 = 85.
  EXPECT_EQ(inGrid(doc->elementById(u"p1-g-c3")), "120,0,100,20");
  // (10px 1fr)[3] in 330 px: 10 px and 100 px in turn; rows 20 px then (30px) [2].
  EXPECT_EQ(inGrid(doc->elementById(u"p2-a")), "10,20,210,30");
  // The columns are 10, 100, 10, 100, 10, 100, so the sixth starts at 230, and an item from 10
  // with a width of 210 covers the second to the fourth (100 + 10 + 100). The height of 80 is all
  // three rows, 20 + 30 + 30.
  EXPECT_EQ(inGrid(doc->elementById(u"p2-b")), "230,0,100,80");
}

// A layout that made a track for each line named here would need about a hundred million of them
// in each direction. The test therefore checks first of all that the layout comes to an end, and
// then the few facts that hold wherever the limit on lines lies.
TEST(LayoutGrid, HugeLineNumbersAndSpansStayBounded) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><div style='display:-ms-grid;width:300px;-ms-grid-columns:10px'>"
      u"<div id=a style='-ms-grid-column:99999999;-ms-grid-row-span:99999999;height:10px'></div></div></body>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  RECT r = view.offsetRect(doc->elementById(u"a"));
  // The item's own height of 10px decides, however many rows it is left to span.
  EXPECT_EQ(r.bottom - r.top, 10);
  // The item must still stand after the 10px column. The exact offset is left open, so that the
  // limit can change without this test.
  EXPECT_GE(r.left, 10);
}

// The rectangle is read once before the change, so there is already a layout that the new
// placement has to replace. A test that changed the style before the first reading would not show
// this.
TEST(LayoutGrid, ChangingAPlacementMovesTheItem) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><div style='display:-ms-grid;width:300px;-ms-grid-columns:50px 70px;-ms-grid-rows:20px'>"
      u"<div id=a style='-ms-grid-column:1'></div></div></body>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"a")), "0,0,50,20");
  // The new value replaces the whole style attribute. No update is asked for in between: the next
  // reading of the rectangle has to take the change into account by itself, and then finds the
  // item in the second column, which starts after the first one's 50 px and is 70 px wide.
  doc->elementById(u"a")->setAttribute(u"style", u"-ms-grid-column:2");
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"a")), "50,0,70,20");
}

namespace {

// The standard properties: track lists with repeat() and minmax(), gaps, placement by
// lines, spans and named areas, and the automatic placement of the rest.
const enginetest::LayoutCase kStandardCases[] = {
    {"repeat() and gaps: four equal columns, the fifth item on the second row",
     u"<div style='display:grid;width:424px;grid-template-columns:repeat(4, 1fr);gap:10px 8px'>"
     u"<div id=a>a</div><div id=b>b</div><div id=c>c</div><div id=d>d</div><div id=e>e</div></div>",
     {{u"a", "0,0,100,16"}, {u"b", "108,0,100,16"}, {u"d", "324,0,100,16"}, {u"e", "0,26,100,16"}}},
    {"lines, spans and negative lines; auto items fill the cells left",
     u"<div style='display:grid;width:300px;grid-template-columns:100px 100px 100px;grid-template-rows:20px 20px 20px'>"
     u"<div id=w style='grid-column:2 / 4;grid-row:1'></div>"
     u"<div id=t style='grid-row:2 / span 2;grid-column:1'></div>"
     u"<div id=n style='grid-column:-2 / -1;grid-row:3'></div>"
     u"<div id=x></div><div id=y></div></div>",
     {{u"w", "100,0,200,20"}, {u"t", "0,20,100,40"}, {u"n", "200,40,100,20"}, {u"x", "0,0,100,20"},
      {u"y", "100,20,100,20"}}},
    {"named areas place items; grid-area with four lines",
     u"<div style='display:grid;width:400px;grid-template-columns:150px 1fr;grid-template-rows:20px 30px;"
     u"grid-template-areas:\"head head\" \"side main\"'>"
     u"<div id=h style='grid-area:head'></div><div id=s style='grid-area:side'></div>"
     u"<div id=m style='grid-area:2 / 2 / 3 / 3'></div></div>",
     {{u"h", "0,0,400,20"}, {u"s", "0,20,150,30"}, {u"m", "150,20,250,30"}}},
    {"minmax() grows to its greatest before fractions share the rest, and keeps its least",
     u"<div style='display:grid;width:600px;grid-template-columns:minmax(100px, 200px) minmax(300px, 1fr) 1fr;"
     u"grid-template-rows:10px'><div id=a></div><div id=b></div><div id=c></div></div>",
     {{u"a", "0,0,200,10"}, {u"b", "200,0,300,10"}, {u"c", "500,0,100,10"}}},
    {"without fractions auto columns share what is left evenly; one implicit column fills the width",
     u"<div style='display:grid;width:300px'><div id=a>a</div><div id=b>b</div></div>"
     u"<div style='display:grid;width:300px;grid-template-columns:auto 100px auto'><div id=c>c</div></div>",
     {{u"a", "0,0,300,16"}, {u"b", "0,16,300,16"}, {u"c", "0,32,104,16"}}},
    {"an item locked to a column moves the cursor down a row when it must",
     u"<div style='display:grid;width:200px;grid-template-columns:100px 100px;grid-auto-rows:10px'>"
     u"<div id=a style='grid-column:2;height:10px'></div><div id=b style='grid-column:1;height:10px'></div></div>",
     {{u"a", "100,0,100,10"}, {u"b", "0,10,100,10"}}},
    {"unreadable lists and lines are none: the items are placed automatically",
     u"<div style='display:grid;width:200px;grid-template-columns:repeat(0, 10px) banana'>"
     u"<div id=a style='grid-column:x / y / z;height:10px'></div><div id=b style='height:10px'></div></div>",
     {{u"a", "0,0,200,10"}, {u"b", "0,10,200,10"}}},
};

// Four 1fr columns in 424 px share 424 - 3 * 8 = 400 px, so they are 100 px wide and 108 px apart;
// the fifth item stands at 16 + 10 = 26. In the minmax() case the first column grows to 200 and
// leaves 400 px; an equal share of 200 is below the second's least of 300, so it keeps 300 and the
// third gets 100. For auto 100px auto in 300 px the text takes 8 px, and the remaining 192 px are
// halved: 8 + 96 = 104. Line -1 is the last line of the template, so -2 / -1 is the third of three
// columns.
TEST(LayoutGrid, StandardPropertiesPlaceAndSizeItems) {
  for (const enginetest::LayoutCase& c : kStandardCases) enginetest::ExpectPlaces(c);
}

// The standard notation reaches large numbers by more ways than the prefixed one: a repeat count,
// a line counted from the end, and a span that begins at a huge line. All of them meet in one
// item.
TEST(LayoutGrid, HugeRepeatsAndLinesStayBounded) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><div style='display:grid;width:300px;grid-template-columns:repeat(99999999, 1px)'>"
      u"<div id=a style='grid-row:99999999 / span 99999999;grid-column:-99999999;height:10px'></div></div></body>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  RECT r = view.offsetRect(doc->elementById(u"a"));
  // Only the height is checked, because the item's left and top depend on where the limits cut the
  // numbers off.
  EXPECT_EQ(r.bottom - r.top, 10);
}

// Implicit track sizes, repetitions as many as fit, and the automatic placement's
// flow and packing.
const enginetest::LayoutCase kAutoCases[] = {
    {"grid-auto-rows sizes the rows beyond the template, its sizes taken in turn",
     u"<div style='display:grid;width:400px;grid-template-columns:100px;grid-template-rows:5px;"
     u"grid-auto-rows:10px 20px'><div id=a></div><div id=b></div><div id=c></div><div id=d></div></div>",
     {{u"a", "0,0,100,5"}, {u"b", "0,5,100,10"}, {u"c", "0,15,100,20"}, {u"d", "0,35,100,10"}}},
    {"grid-auto-columns sizes the columns items are placed in beyond the template",
     u"<div style='display:grid;width:400px;grid-template-columns:50px;grid-auto-columns:20px 30px;"
     u"grid-auto-rows:10px'><div id=a style='grid-column:4;grid-row:1'></div>"
     u"<div id=b style='grid-column:3;grid-row:1'></div></div>",
     {{u"a", "100,0,20,10"}, {u"b", "70,0,30,10"}}},
    {"auto-fill repeats as often as fits with the gaps, the fourth item on the next row",
     u"<div style='display:grid;width:350px;grid-template-columns:repeat(auto-fill, 100px);gap:0 10px;"
     u"grid-auto-rows:10px'><div id=a></div><div id=b></div><div id=c></div><div id=d></div></div>",
     {{u"a", "0,0,100,10"}, {u"b", "110,0,100,10"}, {u"c", "220,0,100,10"}, {u"d", "0,10,100,10"}}},
    {"auto-fill keeps its empty tracks: fractions of minmax() share the width among three",
     u"<div style='display:grid;width:350px;grid-template-columns:repeat(auto-fill, minmax(100px, 1fr));"
     u"column-gap:10px;grid-auto-rows:10px'><div id=a></div><div id=b></div></div>",
     {{u"a", "0,0,110,10"}, {u"b", "120,0,110,10"}}},
    {"auto-fit collapses the empty track and its gap: the two items share the width",
     u"<div style='display:grid;width:350px;grid-template-columns:repeat(auto-fit, minmax(100px, 1fr));"
     u"column-gap:10px;grid-auto-rows:10px'><div id=a></div><div id=b></div></div>",
     {{u"a", "0,0,170,10"}, {u"b", "180,0,170,10"}}},
    {"repetitions between other tracks count them; negative lines end after the repetitions",
     u"<div style='display:grid;width:200px;grid-template-columns:50px repeat(auto-fill, 40px) 30px;"
     u"grid-auto-rows:10px'><div id=b style='grid-column:4'></div><div id=a style='grid-column:-2'></div></div>",
     {{u"a", "170,0,30,10"}, {u"b", "130,0,40,10"}}},
    {"auto-fill rows follow a fixed height; an implicit auto row takes what is left",
     u"<div style='display:grid;width:100px;height:35px;grid-template-rows:repeat(auto-fill, 10px)'>"
     u"<div id=a></div><div id=b></div><div id=c></div><div id=d></div></div>",
     {{u"a", "0,0,100,10"}, {u"c", "0,20,100,10"}, {u"d", "0,30,100,5"}}},
    {"column flow fills the rows of a column first, then new columns of grid-auto-columns",
     u"<div style='display:grid;width:400px;grid-auto-flow:column;grid-template-rows:10px 10px;"
     u"grid-auto-columns:50px'><div id=a></div><div id=b></div><div id=c></div></div>",
     {{u"a", "0,0,50,10"}, {u"b", "0,10,50,10"}, {u"c", "50,0,50,10"}}},
    {"sparse packing leaves the hole a wide item skipped; dense fills it",
     u"<div style='display:grid;width:300px;grid-template-columns:repeat(3, 100px);grid-auto-rows:10px'>"
     u"<div style='grid-column:span 2'></div><div style='grid-column:span 2'></div><div id=s></div></div>"
     u"<div style='display:grid;width:300px;grid-template-columns:repeat(3, 100px);grid-auto-rows:10px;"
     u"grid-auto-flow:row dense'>"
     u"<div style='grid-column:span 2'></div><div style='grid-column:span 2'></div><div id=d></div></div>",
     {{u"s", "200,10,100,10"}, {u"d", "200,20,100,10"}}},
    {"items locked to a row: sparse goes on past the earlier ones, dense looks from the start",
     u"<div style='display:grid;width:500px;grid-template-columns:repeat(5, 100px);grid-auto-rows:10px'>"
     u"<div style='grid-row:1;grid-column:2'></div><div id=w style='grid-row:1;grid-column:span 2'></div>"
     u"<div id=s style='grid-row:1'></div></div>"
     u"<div style='display:grid;width:500px;grid-template-columns:repeat(5, 100px);grid-auto-rows:10px;"
     u"grid-auto-flow:dense'>"
     u"<div style='grid-row:1;grid-column:2'></div><div style='grid-row:1;grid-column:span 2'></div>"
     u"<div id=d style='grid-row:1'></div></div>",
     {{u"w", "200,0,200,10"}, {u"s", "400,0,100,10"}, {u"d", "0,10,100,10"}}},
    {"grid-template gives rows / columns; grid in its template form the same",
     u"<div style='display:grid;width:300px;grid-template:10px 20px / 100px 1fr'>"
     u"<div id=a></div><div id=b></div><div id=c></div></div>"
     u"<div style='display:grid;width:300px;grid:5px / repeat(3, 1fr)'><div></div><div id=d></div></div>",
     {{u"a", "0,0,100,10"}, {u"b", "100,0,200,10"}, {u"c", "0,10,100,20"}, {u"d", "100,30,100,5"}}},
    {"grid-template with areas: each string a row, its size after it, the columns after the slash",
     u"<div style='display:grid;width:300px;grid-template:\"h h\" 10px [x] \"s m\" / 50px calc(100% / 2)'>"
     u"<div id=m style='grid-area:m'></div><div id=h style='grid-area:h'></div>"
     u"<div id=s style='grid-area:s;height:7px'></div></div>",
     {{u"h", "0,0,200,10"}, {u"s", "0,10,50,7"}, {u"m", "50,10,150,7"}}},
    {"unreadable: auto-fill of content-sized tracks, two auto repetitions, a wrong flow keyword",
     u"<div style='display:grid;width:300px;grid-template-columns:repeat(auto-fill, auto);"
     u"grid-auto-flow:sideways;grid-auto-rows:10px'><div id=a></div><div id=b></div></div>"
     u"<div style='display:grid;width:300px;grid-auto-rows:10px;"
     u"grid-template-columns:repeat(auto-fill, 10px) repeat(auto-fit, 10px)'><div id=c></div></div>",
     {{u"a", "0,0,300,10"}, {u"b", "0,10,300,10"}, {u"c", "0,20,300,10"}}},
};

TEST(LayoutGrid, ImplicitTracksRepetitionsAndFlow) {
  for (const enginetest::LayoutCase& c : kAutoCases) enginetest::ExpectPlaces(c);
}

// Tracks of 0px fit any number of times, so the count of repetitions cannot come from dividing the
// width by their size alone, and 1px rows would fit 100000 times. The second item starts at line
// -1 on both axes, which can be resolved only once the number of repetitions is settled.
TEST(LayoutGrid, AutoRepetitionsOfTinyTracksStayBounded) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><div style='display:grid;width:100000px;height:100000px;"
      u"grid-template-columns:repeat(auto-fill, 0px);grid-template-rows:repeat(auto-fit, 1px)'>"
      u"<div id=a style='height:10px'></div><div id=b style='grid-column:-1;grid-row:-1'></div></div></body>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  RECT r = view.offsetRect(doc->elementById(u"a"));
  // The first item's own height holds whatever number of repetitions is kept; the second item's
  // place would depend on that number and is not checked.
  EXPECT_EQ(r.bottom - r.top, 10);
}

}  // namespace
