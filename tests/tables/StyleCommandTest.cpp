// Contents, attributes, styles, borders and cell spacing of the cell and table commands.
#include <gtest/gtest.h>

#include "TableTestUtil.h"
#include "tables/TableBehave.h"

using namespace tabletest;

namespace {

// Load parses a one-table document and gives the table to `behave`, Select picks cells by their
// text, and the test then runs one command and compares inline style, attributes or outer HTML.
// Cells are found by text, so each cell a test refers to needs a text of its own.
class StyleCommandTest : public ::testing::Test {
 protected:
  // The rows may leave out the closing tags of cells and rows, since the HTML parser supplies
  // them.
  void Load(const std::string& rows, const std::string& tableAttributes = "") {
    doc = LoadHtml("<table id=t " + tableAttributes + ">" + rows + "</table>");
    table = ById(doc, u"t");
    behave.SetTable(table);
  }
  // Replaces the selection instead of adding to it. A text that matches no cell is passed over
  // silently, so a misspelt one selects nothing.
  void Select(std::initializer_list<const char*> texts) {
    CElementPtrA cells;
    for (const char* text : texts)
      for (const CLocElem& cell : AllCells(table))
        if (TextOf(cell.elem) == text) cells.Add(cell.elem);
    behave.m_selection.ClearAll();
    behave.m_selection.SelectCells(cells);
  }
  std::string Style(const char* text) {
    for (const CLocElem& cell : AllCells(table))
      if (TextOf(cell.elem) == text) {
        CString style;
        cell.elem.GetStyleText(style);
        return U8(style);
      }
    // Keeps a missing cell apart from a cell without inline style, which gives an empty string.
    return "?";
  }
  // The index counts the cells of the row, not grid columns: after a first cell with colspan 2,
  // index 1 is the very next cell.
  CElementPtr Cell(int row, int index) { return CTableElementPtr(table).GetCellAt({row, index}); }

  CComPtr<engine::Document> doc;
  CElementPtr table;
  CTableBehave behave;
};

// The spanning cell covers two of the three columns, so losing its colspan along with the text
// would shift "c" to the left.
TEST_F(StyleCommandTest, ClearContentsKeepsSpans) {
  Load("<tr><td colspan=2 class=k>ab<td>c");
  Select({"ab"});
  behave.ClearCellContents(2);
  EXPECT_EQ(Cell(0, 0).GetColSpan(), 2);
  EXPECT_EQ(U8(Cell(0, 0).GetAttributeNodeValue(u"class")), "k");
  EXPECT_EQ(TextOf(Cell(0, 0)), "_");
}

// "a" covers two rows and two columns, and "c" stands in the third column only because of it.
// Hence the spans must survive while every other attribute goes, and the table's picture is
// compared before and after both commands.
TEST_F(StyleCommandTest, ClearStyleRemovesAttributesButKeepsTheTableShape) {
  Load("<tr><td colspan=2 rowspan=2 id=x class=k style=\"color: red\" width=40>a<td bgcolor=red>b<tr><td>c<tr><td>d<td>e<td>f");
  const std::string picture = PictureOf(table);
  Select({"a"});
  behave.ClearCellStyle();
  // Nothing is left of them, not even an empty value that the page would be saved with.
  CString html;
  Cell(0, 0).GetOuterHtml(html);
  EXPECT_EQ(U8(html), "<td rowspan=\"2\" colspan=\"2\">a</td>");
  // Asks whether the attribute is present at all, because an empty value left behind would read
  // the same as none.
  for (const char16_t* name : {u"id", u"class", u"width", u"style"})
    EXPECT_EQ(Cell(0, 0).GetSpecifiedAttribute(name), 0) << U8(CString(name));
  EXPECT_EQ(Style("a"), "");
  EXPECT_EQ(PictureOf(table), picture);
  behave.ClearTableStyle();
  EXPECT_EQ(PictureOf(table), picture);
  EXPECT_EQ(GridFault(table), "");
  Cell(0, 1).GetOuterHtml(html);
  EXPECT_EQ(U8(html), "<td>b</td>");
}

// Nothing is selected here: the command works on the whole table, whereas ClearCellStyle works on
// the selection.
TEST_F(StyleCommandTest, ClearTableStyleReachesEveryCellButNotTheTable) {
  Load("<tr><td class=a>a<td class=b>b<tr><td class=c>c", "class=outer");
  behave.ClearTableStyle();
  for (const CLocElem& cell : AllCells(table)) EXPECT_EQ(U8(cell.elem.GetAttributeNodeValue(u"class")), "");
  EXPECT_EQ(U8(table.GetAttributeNodeValue(u"class")), "outer");
}

// An empty argument means "leave this property alone", not "remove it", so the font size stays and
// the colour is added.
TEST_F(StyleCommandTest, TextStyleSkipsEmptyValues) {
  Load("<tr><td style=\"font-size: 9px\">a<td>b");
  Select({"a"});
  behave.SetCellTextStyle(u"red", u"", u"", u"", u"", u"");
  EXPECT_EQ(Style("a"), "font-size: 9px; color: red");
  EXPECT_EQ(Style("b"), "");
}

// The selection is the middle 2 by 2 block of a 4 by 4 table. An outer left border goes only to
// the block's leftmost cells, f and j. An inner border is written on both sides of the shared
// line, as the right border of f and the left border of g.
TEST_F(StyleCommandTest, OuterAndInnerBordersOfABlock) {
  Load("<tr><td>a<td>b<td>c<td>d<tr><td>e<td>f<td>g<td>h<tr><td>i<td>j<td>k<td>l<tr><td>m<td>n<td>o<td>p");
  Select({"f", "g", "j", "k"});
  // Built once for both calls, since borders do not change which cell lies where.
  CGrid grid;
  grid.Build(table);
  behave.SetCellBorderLeft(u"2px", u"", u"", grid);
  EXPECT_EQ(Style("f"), "border-left-width: 2px");
  EXPECT_EQ(Style("j"), "border-left-width: 2px");
  EXPECT_EQ(Style("g"), "");
  EXPECT_EQ(Style("e"), "");
  behave.SetInnerBordersLeftRight(u"", u"", u"dotted", grid);
  EXPECT_EQ(Style("g"), "border-left-style: dotted");
  EXPECT_EQ(Style("k"), "border-left-style: dotted");
  EXPECT_EQ(Style("f"), "border-left-width: 2px; border-right-style: dotted");
}

// The selected row has nothing above it. The values are passed as width, colour, style but appear
// in the style text as style, colour, width.
TEST_F(StyleCommandTest, TopBorderAtTheTableEdge) {
  Load("<tr><td>a<td>b<tr><td>c<td>d");
  Select({"a", "b"});
  CGrid grid;
  grid.Build(table);
  behave.SetCellBorderTop(u"1px", u"blue", u"solid", grid);
  EXPECT_EQ(Style("a"), "border-top-style: solid; border-top-color: blue; border-top-width: 1px");
  EXPECT_EQ(Style("c"), "");
}

// A collapsed table counts as spacing 0 whatever its attribute says: 5 with collapse and a step of
// 2 gives 2, not 7. A step that would go below zero, such as 2 - 3, removes the attribute and
// collapses the borders. On a table already collapsed a downward step leaves the old 5 in place.
TEST_F(StyleCommandTest, CellSpacingSteps) {
  struct Case {
    const char* attributes;
    int step;
    const char* spacing;  // the cellspacing attribute afterwards; "-" when absent
    const char* collapse;
  };
  const Case cases[] = {
      {"cellspacing=5 style=\"border-collapse: collapse\"", 2, "2", "separate"},
      {"cellspacing=5 style=\"border-collapse: collapse\"", -1, "5", "collapse"},
      {"cellspacing=2", -3, "-", "collapse"},
      {"cellspacing=4", -1, "3", "separate"},
      {"cellspacing=4", 3, "7", "separate"},
      {"", 3, "3", "separate"},
      {"", -1, "-", "collapse"},
  };
  for (const Case& c : cases) {
    // A new behaviour for each case, because one that already has a table keeps it and ignores the
    // next.
    CTableBehave fresh;
    Load("<tr><td>a", c.attributes);
    fresh.SetTable(table);
    fresh.StepCellSpacing(c.step);
    CString spacing;
    const bool has = table.GetSpecifiedAttribute(u"cellspacing", &spacing) != 0;
    EXPECT_EQ(has ? U8(spacing) : "-", c.spacing) << c.attributes << " step " << c.step;
    CString collapse;
    table.GetInlineStyleValue(u"border-collapse", collapse);
    EXPECT_EQ(U8(collapse), c.collapse) << c.attributes << " step " << c.step;
  }
}

TEST_F(StyleCommandTest, ClearSizesOnCellAndRow) {
  // The sizes leave no empty attribute behind, on a cell and row that had them and on ones
  // that had none; the other cell keeps its width.
  struct Case {
    const char* rows;
    const char* row;
    const char* cell;
  };
  // The first case has sizes in three places: the row's attributes, the cell's attribute and the
  // cell's inline style. From the style only the width goes; the colour stays.
  const Case cases[] = {
      {"<tr width=10 height=20><td width=30 style=\"width: 5px; color: red\">a<td width=7>b",
       "<tr><td style=\"color: red\">a</td><td width=\"7\">b</td></tr>", "<td style=\"color: red\">a</td>"},
      {"<tr><td id=x>a<td width=7>b", "<tr><td id=\"x\">a</td><td width=\"7\">b</td></tr>", "<td id=\"x\">a</td>"},
  };
  for (const Case& c : cases) {
    Load(c.rows);
    Select({"a"});
    behave.ClearCellSizeAttributes();
    CString row, cell;
    CTableElementPtr(table).GetTableRow(0).GetOuterHtml(row);
    Cell(0, 0).GetOuterHtml(cell);
    EXPECT_EQ(U8(row), c.row) << c.rows;
    EXPECT_EQ(U8(cell), c.cell) << c.rows;
  }
}

}  // namespace

namespace {

TEST(TableBehaveTest, TableIsTakenOnceAndReleasedWithItsSelection) {
  auto doc = LoadHtml("<table id=t><tr><td>a</table><table id=u><tr><td>b</table>");
  CTableBehave behave;
  behave.SetTable(ById(doc, u"t"));
  // The second table is ignored, and the log goes on naming the first as well.
  behave.SetTable(ById(doc, u"u"));
  EXPECT_TRUE(behave.IsOnTable(ById(doc, u"t")));
  EXPECT_TRUE(behave.m_log.table.IsSameObject(ById(doc, u"t").m_element));
  CElementPtrA cells;
  cells.Add(CTableElementPtr(ById(doc, u"t")).GetCellAt({0, 0}));
  behave.m_selection.SelectCells(cells);
  EXPECT_TRUE(behave.HasSelection());
  // Set by hand to stand for a selection drag still under way when the table is released.
  behave.m_selecting = 1;
  behave.ReleaseTable();
  EXPECT_FALSE(behave.HasSelection());
  EXPECT_EQ(behave.m_selecting, 0);
  EXPECT_TRUE(behave.m_table.IsEmpty());
}

}  // namespace
