// The grid overlay's arithmetic without windows: where a handle puts an item or how far it
// makes it span, which cell a screen point is in and the rectangle of a cell, and when a press
// becomes a drag.
#include <gtest/gtest.h>

#include "tables/GridLeftTopBtn.h"
#include "tables/GridOverlay.h"
#include "tables/GridRightBottomBtn.h"
#include "tests/element/ToolkitTestUtil.h"

namespace {

using toolkittest::ById;
using toolkittest::LoadHtml;

// Calls the functions of the handles and the overlay directly with cell indexes and points, then
// reads back inline styles or rectangles. Style returns one property of an item's inline style as
// UTF-8, and an empty text means that it was not written. Indexes count from 0 while the written
// rows and columns count from 1, so index 2 is written as 3. An index of -1 means no cell, both as
// an argument and as the result of a hit test.
std::string Style(const CElementPtr& item, const char16_t* property) {
  CString value;
  item.GetInlineStyleValue(property, value);
  return value.ToUtf8();
}

TEST(GridOverlay, TheRightBottomHandleSpansFromTheStartCellToTheCellUnderTheMouse) {
  struct Case {
    int row, column, startRow, startColumn;
    const char* written;  // row, column, row span, column span; "" when nothing is written
  };
  // With the start at (1,1) and the mouse at (2,3), rows 1 to 2 and columns 1 to 3 are covered,
  // which is written as row 2, column 2, row span 2 and column span 3. When the mouse is before
  // the start, the smaller index becomes the new start, so the span is at least 1.
  const Case cases[] = {
      {2, 3, 1, 1, "2,2,2,3"},
      {0, 2, 1, 1, "1,2,2,2"},  // above and right of the start: the start moves up
      {0, 0, 1, 1, "1,1,2,2"},
      {1, 1, 1, 1, "2,2,1,1"},
      {-1, 2, 1, 1, ""},  // over no cell
      {2, -1, 1, 1, ""},
      {2, 2, -1, 0, ""},  // an item without placement
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    // Row 7 is a marker: it must survive the cases that write nothing.
    auto doc = LoadHtml(u"<div><div id=\"item\" style=\"-ms-grid-row: 7\">x</div></div>");
    const CElementPtr item(ById(doc, u"item"));
    CGridRightBottomBtn::SpanItem(c.row, c.column, c.startRow, c.startColumn, item);
    // The page sets a row but no span, so an empty row span is what tells that nothing was
    // written.
    const std::string got = Style(item, u"-ms-grid-row-span").empty()
                                ? std::string()
                                : Style(item, u"-ms-grid-row") + "," + Style(item, u"-ms-grid-column") + "," +
                                      Style(item, u"-ms-grid-row-span") + "," + Style(item, u"-ms-grid-column-span");
    EXPECT_EQ(got, c.written);
    if (!*c.written) EXPECT_EQ(Style(item, u"-ms-grid-row"), "7") << "nothing written";
  }
  // No item: nothing happens.
  CGridRightBottomBtn::SpanItem(1, 1, 0, 0, CElementPtr());
}

TEST(GridOverlay, TheLeftTopHandleMovesTheItemAndKeepsItsSpans) {
  auto doc = LoadHtml(u"<div><div id=\"item\" style=\"-ms-grid-row-span: 2\">x</div></div>");
  const CElementPtr item(ById(doc, u"item"));
  CGridLeftTopBtn::MoveItem(2, 0, item);
  EXPECT_EQ(Style(item, u"-ms-grid-row"), "3");
  EXPECT_EQ(Style(item, u"-ms-grid-column"), "1");
  EXPECT_EQ(Style(item, u"-ms-grid-row-span"), "2");
  // One missing coordinate is enough to call off the whole move; the valid one is not written
  // either.
  for (const auto& [row, column] : {std::pair{-1, 2}, std::pair{2, -1}}) {
    CGridLeftTopBtn::MoveItem(row, column, item);
    EXPECT_EQ(Style(item, u"-ms-grid-row"), "3");
    EXPECT_EQ(Style(item, u"-ms-grid-column"), "1");
  }
}

TEST(GridOverlay, CellsComeFromTheColumnAndRowGuidesAndTheGuideTrackIsNoCell) {
  CGridOverlay overlay;
  // Index 0 of both lists is the guide track, which has no guide of its own.
  overlay.m_columnGuides.Add(CMyRect(0, 0, 0, 0));
  // A column guide gives a cell its left and right, a row guide its top and bottom. The other two
  // sides of each guide just place the guide itself.
  overlay.m_columnGuides.Add(CMyRect(120, 10, 199, 29));
  overlay.m_columnGuides.Add(CMyRect(200, 10, 279, 29));
  overlay.m_rowGuides.Add(CMyRect(0, 0, 0, 0));
  overlay.m_rowGuides.Add(CMyRect(100, 30, 119, 79));
  overlay.m_rowGuides.Add(CMyRect(100, 80, 119, 129));

  struct Hit {
    int x, y, row, column;
  };
  // Both edges belong to a cell: x = 199 is still column 1, 200 is column 2, and 280 is past the
  // last one. Row and column are found apart from each other, so (280, 50) has a row but no
  // column.
  const Hit hits[] = {
      {150, 50, 1, 1}, {199, 79, 1, 1}, {200, 80, 2, 2}, {279, 129, 2, 2},
      {280, 50, 1, -1}, {150, 130, -1, 1}, {0, 0, -1, -1}, {110, 20, -1, -1},
  };
  for (const Hit& h : hits) {
    SCOPED_TRACE(std::to_string(h.x) + "," + std::to_string(h.y));
    // Neither 9 is an expected result, so a value left unwritten would show.
    int row = 9, column = 9;
    overlay.HitTestCell(h.x, h.y, row, column);
    EXPECT_EQ(row, h.row);
    EXPECT_EQ(column, h.column);
  }

  RECT cell{1, 2, 3, 4};
  // Row 2 supplies 80 to 129 and column 1 supplies 120 to 199.
  overlay.GetCellRect(2, 1, cell);
  EXPECT_EQ(cell.left, 120);
  EXPECT_EQ(cell.right, 199);
  EXPECT_EQ(cell.top, 80);
  EXPECT_EQ(cell.bottom, 129);
  RECT untouched{1, 2, 3, 4};
  // Each list has three entries, so index 3 is the first one past the end. A bad index on either
  // side leaves the rectangle as the caller passed it.
  for (const auto& [row, column] : {std::pair{-1, 1}, std::pair{1, -1}, std::pair{3, 1}, std::pair{1, 3}}) {
    overlay.GetCellRect(row, column, untouched);
    EXPECT_EQ(untouched.left, 1);
    EXPECT_EQ(untouched.bottom, 4);
  }
}

TEST(GridOverlay, APressBecomesADragOnlyOutsideTheBoxOfFivePixels) {
  CGridLeftTopBtn handle;
  handle.m_pressPoint = MyPoint(100, 100);
  struct Case {
    int x, y;
    bool outside;
  };
  // A distance of exactly five pixels is still inside: 105 stays a press and 106 becomes a drag.
  // Leaving the box along one axis is enough.
  const Case cases[] = {{100, 100, false}, {105, 95, false}, {95, 105, false}, {106, 100, true},
                        {100, 94, true},   {94, 106, true}};
  for (const Case& c : cases)
    EXPECT_EQ(handle.IsOutsideDragBox(POINT{c.x, c.y}) != FALSE, c.outside) << c.x << "," << c.y;
}

TEST(GridOverlay, GuideCellsAndGridItemsAreToldApartByTheGuideClass) {
  // The guide's class is one of two in its attribute, so the whole attribute text is not what
  // counts. The paragraph "lone" has a sibling whose class differs just in case, which must not
  // make "lone" a grid item.
  auto doc = LoadHtml(
      u"<div id=\"grid\"><div id=\"guide\" class=\"a Quorvane-Grid-Control\"></div><p id=\"item\">x</p></div>"
      u"<div><p id=\"lone\">y</p><p class=\"quorvane-grid-control\">z</p></div>");
  EXPECT_TRUE(CGridOverlay::IsGuideCell(CElementPtr(ById(doc, u"guide"))));
  EXPECT_FALSE(CGridOverlay::IsGridItem(CElementPtr(ById(doc, u"guide"))));
  EXPECT_TRUE(CGridOverlay::IsGridItem(CElementPtr(ById(doc, u"item"))));
  EXPECT_FALSE(CGridOverlay::IsGridItem(CElementPtr(ById(doc, u"lone")))) << "the class is told apart by case";
  // An empty pointer is neither a guide cell nor an item.
  EXPECT_FALSE(CGridOverlay::IsGuideCell(CElementPtr()));
  EXPECT_FALSE(CGridOverlay::IsGridItem(CElementPtr()));
}

}  // namespace
