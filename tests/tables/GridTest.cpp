// The cell grid of tables with spans, sections and nested tables, against expected pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TableTestUtil.h"

using namespace tabletest;

namespace {

// Builds a CGrid from loaded tables and compares it with pictures in which every position shows
// the text of the cell covering it, "." marks a hole and "|" separates rows. The later tests ask a
// built grid for origins, neighbours, spans and insertion points, and read a fixture page. Two
// kinds of coordinates occur: the index of a cell among its row's own cells, and its column in the
// grid. They differ wherever a span from above or a wide cell stands to the left.
struct GridCase {
  const char* name;
  const char* html;  // the table with id t
  const char* picture;
};

// Rows may differ in length: "a a a a | b c" is not padded, since nothing stands to the right of
// c. Holes appear when a span from above lies further right: d holds column 3, e takes column 0,
// and columns 1 and 2 stay empty. A rowspan of 5 with two rows left covers those two.
const GridCase kGridCases[] = {
    {"plain", "<table id=t><tr><td>a<td>b<tr><td>c<td>d</table>", "a b | c d"},
    {"row and column span",
     "<table id=t><tr><td rowspan=2 colspan=2>a<td>b<tr><td>c<tr><td>d<td>e<td>f</table>",
     "a a b | a a c | d e f"},
    {"second row without cells", "<table id=t><tr><td rowspan=2 colspan=2>a</td></tr><tr></tr></table>",
     "a a | a a"},
    {"rowspan past the last row", "<table id=t><tr><td>a<td>b<tr><td rowspan=5>c<td>d<tr><td>e</table>",
     "a b | c d | c e"},
    {"colspan wider than the table", "<table id=t><tr><td colspan=4>a<tr><td>b<td>c</table>", "a a a a | b c"},
    {"span from above pads a short row with holes",
     "<table id=t><tr><td>a<td>b<td>c<td rowspan=2>d<tr><td>e</table>", "a b c d | e . . d"},
    {"sections in order, footer written first",
     "<table id=t><caption>x</caption><colgroup><col></colgroup><thead><tr><th>h</thead>"
     "<tfoot><tr><td>f</tfoot><tbody><tr><td>b</tbody></table>",
     "h | f | b"},
    {"two spans claim one position",
     "<table id=t><tr><td rowspan=2>a<td>b<td>c<tr><td colspan=2>d<td>e</table>", "a b c | a d d e"},
    {"nested table is a cell of its own",
     "<table id=t><tr><td>a<td><table><tr><td>x<td>y</table><tr><td colspan=2>b</table>", "a x\ty | b b"},
    {"rowspan 0 covers its own row only", "<table id=t><tr><td rowspan=0>a<td>b<tr><td>c<td>d</table>",
     "a b | c d"},
};

class GridBuildTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridBuildTest, GridMatchesExpectedPositions) {
  auto doc = LoadHtml(GetParam().html);
  CElementPtr table = ById(doc, u"t");
  ASSERT_FALSE(table.IsEmpty());
  EXPECT_EQ(PictureOf(table), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Tables, GridBuildTest, ::testing::ValuesIn(kGridCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Everything but letters and digits is replaced, as GoogleTest accepts
                           // no blanks or commas in a name.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(GridTest, CoveredEntriesNameTheirOrigin) {
  auto doc = LoadHtml("<table id=t><tr><td rowspan=2 colspan=2>a</td></tr><tr></tr></table>");
  CGrid grid;
  grid.Build(ById(doc, u"t"));
  ASSERT_EQ(grid.GetRowCount(), 2);
  // Kind 1 is the position where a cell starts, and kind 2 one that a span covers.
  EXPECT_EQ(grid.rows[0][0].kind, 1);
  for (auto [r, c] : {std::pair{0, 1}, {1, 0}, {1, 1}}) {
    EXPECT_EQ(grid.rows[r][c].kind, 2);
    // A covered entry points back to the start of its cell, so each of the three leads to (0,0).
    EXPECT_EQ(grid.rows[r][c].originRow, 0);
    EXPECT_EQ(grid.rows[r][c].originCol, 0);
  }
  int column = -1;
  // Row 1 has no cell of its own, so there is no first cell to find a column for, although the
  // grid has two positions there.
  EXPECT_FALSE(grid.GetColumnOfCell({1, 0}, column));
}

TEST(GridTest, BuildFromACellFindsItsTable) {
  auto doc = LoadHtml("<table id=t><tr><td>a<td><table id=n><tr><td id=x>x<td>y</table></table>");
  CGrid grid;
  grid.Build(ById(doc, u"x"));
  // The nearest table around the cell is taken: x belongs to the inner table n and not to t.
  EXPECT_TRUE(grid.table.IsSameObject(ById(doc, u"n").m_element));
  EXPECT_EQ(Picture(grid), "x y");
  CGrid none;
  none.Build(ByTag(doc, u"body"));
  // The body stands in no table, which leaves the grid without rows.
  EXPECT_EQ(none.GetRowCount(), 0);
}

TEST(GridTest, QueriesAndNeighbours) {
  // a a b
  // a a c
  // d e f
  auto doc = LoadHtml("<table id=t><tr><td rowspan=2 colspan=2>a<td>b<tr><td>c<tr><td>d<td>e<td>f</table>");
  CGrid grid;
  grid.Build(ById(doc, u"t"));
  int column = -1;
  // The cell is the first in its row's markup but stands in column 2, because a covers columns 0
  // and 1.
  ASSERT_TRUE(grid.GetColumnOfCell({1, 0}, column));  // c
  EXPECT_EQ(column, 2);
  CRowCol n;
  ASSERT_TRUE(grid.GetLeftNeighbour({1, 0}, n));  // c's left is the covering a
  EXPECT_EQ(n, CRowCol(0, 0));
  EXPECT_FALSE(grid.GetUpperNeighbour({0, 0}, n));
  ASSERT_TRUE(grid.GetRightNeighbour({0, 0}, n));
  // The neighbour comes as a cell index: b is the second cell of row 0, though its grid column is
  // 2.
  EXPECT_EQ(n, CRowCol(0, 1));
  ASSERT_TRUE(grid.GetLowerNeighbour({0, 0}, n));  // below a's two rows: d
  EXPECT_EQ(n, CRowCol(2, 0));
  EXPECT_FALSE(grid.GetLowerNeighbour({2, 1}, n));
  EXPECT_FALSE(grid.GetRightNeighbour({2, 2}, n));
  EXPECT_EQ(grid.GetClippedRowSpan(0, 0), 2);
  EXPECT_EQ(grid.GetClippedColSpan(0, 0), 2);
  // A row that does not exist has a span of 0.
  EXPECT_EQ(grid.GetClippedRowSpan(9, 0), 0);
  int failed = 0;
  // The optional second argument reports failure: 0 for a cell of this table, 1 for an element
  // that is not one.
  EXPECT_EQ(grid.GetGridPosition(CTableElementPtr(ById(doc, u"t")).GetCellAt({2, 1}), &failed), CRowCol(2, 1));
  EXPECT_EQ(failed, 0);
  grid.GetGridPosition(ByTag(doc, u"body"), &failed);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(grid.GetInsertIndex(1, 1), 0);  // before c in row 1
  EXPECT_EQ(grid.GetInsertIndex(1, 2), 0);
  // The index counts the row's own cells that start left of the given grid column; d and e do so
  // here.
  EXPECT_EQ(grid.GetInsertIndex(2, 2), 2);
  // The position is covered by a, and a covered position yields no element.
  EXPECT_TRUE(grid.GetElementAt(1, 1).IsEmpty());
}

TEST(GridTest, LeftCellOfSameHeight) {
  auto doc = LoadHtml("<table id=t><tr><td rowspan=2>a<td rowspan=2>b<td>c<tr><td>d</table>");
  CElementPtr table = ById(doc, u"t");
  CGrid grid;
  grid.Build(table);
  CTableElementPtr walk(table);
  CLocElem b(0, 1, walk.GetCellAt({0, 1}));
  CLocElem c(0, 2, walk.GetCellAt({0, 2}));
  // Both a and b start in row 0 and are two rows high, so a qualifies.
  EXPECT_TRUE(grid.GetLeftCellOfSameHeight(b).IsSameObject(walk.GetCellAt({0, 0}).m_element));
  EXPECT_TRUE(grid.GetLeftCellOfSameHeight(c).IsEmpty());  // b is two rows high
}

TEST(GridTest, HugeColumnSpanStaysBounded) {
  auto doc = LoadHtml("<table id=t><tr><td colspan=999999999>a<td>b</table>");
  CGrid grid;
  grid.Build(ById(doc, u"t"));
  // The span is cut to kMaxColSpan, and the one position more is b.
  EXPECT_EQ(grid.GetMaxRowLength(), CGrid::kMaxColSpan + 1);
}

}  // namespace

namespace {

std::string ReadFixture(const char* name) {
  // Binary mode passes the bytes on unchanged, line ends included. A file that cannot be opened
  // gives an empty text here, and the failure shows in the test that uses it.
  std::ifstream in(std::string(QV_FIXTURES) + "/tables/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(GridFixtureTest, EveryTableOfThePageHasItsExpectedGrid) {
  auto doc = LoadHtml(ReadFixture("sections-and-nesting.html"));
  struct Expect {
    const char16_t* id;
    const char* picture;
  };
  const Expect expected[] = {
      // The footer is written before the body, so its row comes before the body's rows.
      {u"report", "Region Sales Sales | Region Q1 Q2 | Total 99 99 | North 10 20 | South 30 20"},
      {u"inner", "x x x | y z z | w z z"},
      {u"ragged", "a b c d | e . . d | f f . d"},
  };
  for (const Expect& e : expected) EXPECT_EQ(PictureOf(ById(doc, e.id)), e.picture) << U8(CString(e.id));
  // The outer table sees the inner one as the content of one cell.
  CGrid outer;
  outer.Build(ById(doc, u"outer"));
  // An assertion, because rows 1 and 2 are indexed below.
  ASSERT_EQ(outer.GetRowCount(), 3);
  EXPECT_EQ(outer.GetRowLength(0), 2);
  EXPECT_EQ(TextOf(outer.rows[1][1].elem), "M");
  // Nothing starts at this position; it belongs to a span from another one.
  EXPECT_TRUE(outer.rows[2][0].IsCovered());
  EXPECT_EQ(GridFault(ById(doc, u"report")), "");
  EXPECT_EQ(GridFault(ById(doc, u"inner")), "");
  // This table has holes, so GridFault has to report something. That gives the empty results above
  // their meaning, as a check that found nothing anywhere would fail here.
  EXPECT_NE(GridFault(ById(doc, u"ragged")), "");
}

}  // namespace
