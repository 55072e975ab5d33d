// The walks over a page table: rows of sections, cell positions, inserting and removing
// cells; and the cell location lists built on them.
#include <gtest/gtest.h>

#include "TableTestUtil.h"
#include "tables/CellSelect.h"

using namespace tabletest;

namespace {

// Loads small HTML tables and checks how rows and cells are located, inserted, deleted and pasted,
// then the sorted location lists and the cell selection that work with such positions. Most edits
// are judged by a text picture of the rebuilt grid, where "_" is an empty cell that still exists
// and "." is a hole. Two kinds of column matter throughout: a cell position counts the cells of
// its row, while a grid column also counts places covered by spans. The selection tests build
// blocks of cells first and then query them, the later ones against the laid-out rectangles.
TEST(TableWalkTest, RowsOfSectionsInDocumentOrder) {
  auto doc = LoadHtml(
      "<table id=t><caption>c</caption><colgroup><col></colgroup><tfoot><tr><td id=f>f</tfoot>"
      "<thead><tr><th id=h>h</thead><tbody><tr><td id=a>a<td id=b>b<tr><tr><td id=d>d</tbody></table>");
  CTableElementPtr walk(ById(doc, u"t"));
  EXPECT_EQ(walk.GetTableRowCount(), 5);
  struct Expect {
    const char16_t* id;
    CRowCol position;
  };
  // Positions follow the source and not the display order, so the footer row, written first, is
  // row 0. The empty row 3 still counts, which puts d in row 4.
  for (const Expect& e : {Expect{u"f", {0, 0}}, {u"h", {1, 0}}, {u"a", {2, 0}}, {u"b", {2, 1}}, {u"d", {4, 0}}}) {
    // Starts at 1 so that the check proves the call wrote 0 on success; the caption case below
    // starts at 0 for the same reason.
    int failed = 1;
    EXPECT_EQ(CTableElementPtr(ById(doc, e.id)).GetCellLocation(&failed), e.position) << U8(CString(e.id));
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(walk.GetCellAt(e.position).IsSameObject(ById(doc, e.id).m_element));
  }
  EXPECT_EQ(walk.GetRowCellCount(2), 2);
  EXPECT_EQ(walk.GetRowCellCount(3), -1);  // a row without cells
  EXPECT_TRUE(walk.GetCellAt({2, 2}).IsEmpty());
  EXPECT_TRUE(walk.GetCellAt({9, 0}).IsEmpty());
  int failed = 0;
  CTableElementPtr(ByTag(doc, u"caption")).GetCellLocation(&failed);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(CTableElementPtr(ById(doc, u"a")).GetCellBelow().IsEmpty());  // the next row has no cell
  EXPECT_TRUE(CTableElementPtr(ById(doc, u"d")).GetCellBelow().IsEmpty());
  // An element outside any table gives -1, which keeps it apart from a table with no rows.
  EXPECT_EQ(CTableElementPtr(ByTag(doc, u"body")).GetTableRowCount(), -1);
}

TEST(TableWalkTest, InsertCellAtCountsCellsNotWhiteSpace) {
  // The rows keep the white space between their cells as text nodes.
  auto doc = LoadHtml("<table id=t>\n<tr>\n  <td>a</td>\n  <td>b</td>\n  <td>c</td>\n</tr>\n</table>");
  CElementPtr table = ById(doc, u"t");
  CTableElementPtr walk(table);
  // The order matters, as each insertion shifts the next: index 2 gives "a b n c", index 0 gives
  // "n a b n c", and 9 lies past the end and appends. Had the white space been counted, index 2
  // would have landed between a and b.
  for (int index : {2, 0, 9}) {
    CElementPtr td;
    CComPtr<IHTMLDocument2> document;
    table.GetDocument(&document);
    td.CreateElementIn(u"td", document);
    CComBSTR text(u"n");
    td->put_innerText(text);
    CElementPtr inserted;
    walk.InsertCellAt(0, index, td.m_element, &inserted);
    // The element passed in goes into the row itself, not a copy of it.
    EXPECT_TRUE(inserted.IsSameObject(td.m_element));
  }
  EXPECT_EQ(PictureOf(table), "n a b n c n");
}

TEST(TableWalkTest, DeleteWithShiftLeftRefillsSpannedRows) {
  auto doc = LoadHtml("<table id=t><tr><td rowspan=2 colspan=3>a<td>b<tr><td>c<tr><th>d</table>");
  CElementPtr table = ById(doc, u"t");
  // The removed cell covered three columns in two rows, so each of those rows gets three empty
  // cells at its end. Row 2 lay outside the span and keeps its single cell.
  CTableElementPtr(CTableElementPtr(table).GetCellAt({0, 0})).DeleteCellShiftLeft();
  EXPECT_EQ(PictureOf(table), "b _ _ _ | c _ _ _ | d");
  // The row ends in a th, and the appended cell is a th as well.
  CTableElementPtr::AppendEmptyCells(CTableElementPtr(table).GetTableRow(2), 1);
  CString html;
  CTableElementPtr(table).GetTableRow(2).GetInnerHtml(html);
  EXPECT_EQ(U8(html), "<th>d</th><th></th>");
}

TEST(TableWalkTest, DeleteWithShiftUpMovesContents) {
  auto doc = LoadHtml("<table id=t><tr><td>a<td>x<tr><td class=k>b<td>y<tr><td>c</table>");
  CElementPtr table = ById(doc, u"t");
  // Only column 0 moves: b and its class go up to row 0, c goes to row 1, and the last cell stays
  // behind empty. The number of cells per row does not change.
  CTableElementPtr(CTableElementPtr(table).GetCellAt({0, 0})).DeleteCellShiftUp();
  EXPECT_EQ(PictureOf(table), "b x | c y | _");
  EXPECT_EQ(U8(CTableElementPtr(table).GetCellAt({0, 0}).GetAttributeNodeValue(u"class")), "k");
  CTableElementPtr(CTableElementPtr(table).GetCellAt({2, 0})).DeleteCellShiftUp();  // the last row: cleared
  EXPECT_EQ(PictureOf(table), "b x | c y | _");
  CLocElemA list;
  list.AddElementSorted(CTableElementPtr(table).GetCellAt({0, 0}));
  list.AddElementSorted(CTableElementPtr(table).GetCellAt({0, 1}));
  // Both columns move up by one. Column 1 has cells only in rows 0 and 1, so y rises and leaves
  // its own cell empty, while row 2 keeps just its one cell.
  list.DeleteCellsShiftUp();
  EXPECT_EQ(PictureOf(table), "c y | _ _ | _");
}

TEST(TableWalkTest, CopiesPastedAtAnOffset) {
  auto doc = LoadHtml("<table id=t><tr><td class=k>a<td>b<tr><td>c<td>d</table><table id=u><tr><td>p<td>q</table>");
  CElementPtr table = ById(doc, u"t");
  CCell cell;
  cell.elem = CTableElementPtr(table).GetCellAt({0, 0});
  cell.TakeCopy();
  // The source stands at (0,0), so this offset lands on d, whose content is replaced. The copy is
  // not used up and serves the later paste into the other table too.
  cell.PasteAtOffset({1, 1});
  cell.PasteAtOffset({5, 0});  // outside: nothing
  EXPECT_EQ(PictureOf(table), "a b | c a");
  cell.PasteIntoTable(ById(doc, u"u"), {0, 1});
  EXPECT_EQ(PictureOf(ById(doc, u"u")), "p a");
  EXPECT_EQ(U8(CTableElementPtr(ById(doc, u"u")).GetCellAt({0, 1}).GetAttributeNodeValue(u"class")), "k");
}

// A location without an element, enough for the tests that look only at the order of positions.
CLocElem At(int r, int c) { return CLocElem(r, c, CElementPtr()); }

std::string Positions(const CLocElemA& list) {
  std::string out;
  for (const CLocElem& l : list) out += "(" + std::to_string(l.row) + "," + std::to_string(l.col) + ")";
  return out;
}

TEST(LocElemATest, OrderedInsertions) {
  CLocElemA list;
  list.Add(At(1, 0));
  list.Add(At(2, 3));
  // Row-major order puts (2,1) between (1,0) and (2,3); the second, equal insertion is dropped.
  list.InsertSortedUnique(At(2, 1));
  list.InsertSortedUnique(At(2, 1));
  EXPECT_EQ(Positions(list), "(1,0)(2,1)(2,3)");
  CLocElemA columnWise;
  columnWise.Add(At(1, 0));
  columnWise.Add(At(0, 1));
  // Column-wise order compares the column first, so (5,0) comes before (0,1) in spite of its
  // larger row.
  columnWise.InsertColumnWise(At(5, 0));
  EXPECT_EQ(Positions(columnWise), "(1,0)(5,0)(0,1)");
  // Unlike the unique insertion, the merge keeps equal positions, so (1,0) appears twice.
  columnWise.MergeColumnWise(list);
  EXPECT_EQ(Positions(columnWise), "(1,0)(1,0)(5,0)(0,1)(2,1)(2,3)");
  // The sevens show whether the rectangle was written: an empty list leaves it alone. For a filled
  // list, left and right are the smallest and largest column, top and bottom the smallest and
  // largest row, with the last ones included.
  RECT bounds{7, 7, 7, 7};
  CLocElemA().GetBounds(bounds);
  EXPECT_EQ(bounds.left, 7);
  list.GetBounds(bounds);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 1);
  EXPECT_EQ(bounds.right, 3);
  EXPECT_EQ(bounds.bottom, 2);
}

TEST(LocElemATest, RowsColumnsAndTexts) {
  auto doc = LoadHtml(
      "<table id=t><tr><td>a<td>b<tr><td>c<td>d<tr><td>e<td>f<tr><td rowspan=2 colspan=2>g\n<b>h</b></td><tr><td>i"
      "<td>j<td>k</table>");
  CElementPtr table = ById(doc, u"t");
  CTableElementPtr walk(table);
  CLocElemA list;
  // Added in reverse to show the sorting. Both positions are cell positions, so i is (4,0)
  // although the span of g pushes it to grid column 2.
  list.AddElementSorted(walk.GetCellAt({4, 0}));
  list.AddElementSorted(walk.GetCellAt({3, 0}));
  EXPECT_EQ(Positions(list), "(3,0)(4,0)");
  CIntArray rows, columns;
  list.CollectRows(rows);
  ASSERT_EQ(rows.GetSize(), 2);
  EXPECT_EQ(rows[0], 3);
  EXPECT_EQ(rows[1], 4);
  list.CollectGridColumns(columns);
  ASSERT_EQ(columns.GetSize(), 3);  // g covers 0 and 1, i stands at 2
  EXPECT_EQ(columns[2], 2);
  CString html;
  list.GetOuterHtml(html);
  EXPECT_EQ(U8(html), "<td rowspan=\"2\" colspan=\"2\">g\n<b>h</b></td><td>i</td>");
  CGrid grid;
  grid.Build(table);
  CString text;
  // Each group holds the row, the grid column and the two spans, which is why i is written with
  // column 2 and not with its cell position 0.
  list.GetGridListText(text, grid);
  EXPECT_EQ(U8(text), "(3,0,2,2)(4,2,1,1)");
  // A cell that left the table: no list at all.
  walk.GetCellAt({4, 0}).RemoveFromParent();
  CLocElemA stale = list;
  // Row 9 lies beyond the five rows of the grid. The entry for g still fits, yet one bad entry
  // empties the whole text.
  stale[1].row = 9;
  text.Empty();
  stale.GetGridListText(text, grid);
  EXPECT_EQ(U8(text), "");
}

// Without a block each query needs a neutral answer: false, an empty element, a zero point or
// rectangle, or a null block.
TEST(CellSelectTest, EmptySelectionAnswersNothing) {
  CCellSelComb selection;
  POINT p{5, 5};
  EXPECT_FALSE(selection.HitCell(p));
  EXPECT_FALSE(selection.HitCellCorner(p));
  EXPECT_FALSE(selection.IsAnchorCell(CElementPtr(), p));
  EXPECT_FALSE(selection.HasCellInTable());
  EXPECT_TRUE(selection.GetAnchorCell(p).IsEmpty());
  EXPECT_TRUE(selection.GetTopLeftCell().IsEmpty());
  EXPECT_EQ(selection.GetAnchorPoint(p).x, 0);
  EXPECT_EQ(selection.GetLastBlockRect().right, 0);
  EXPECT_EQ(selection.GetLastBlock(), nullptr);
}

TEST(CellSelectTest, BlocksHoldEachCellOnce) {
  auto doc = LoadHtml("<table id=t><tr><td>a<td>b<tr><td>c</table>");
  CLocElemA all = AllCells(ById(doc, u"t"));
  CCellSelComb selection;
  CElementPtrA first;
  first.Add(all[0].elem);
  first.Add(all[1].elem);
  selection.SelectCells(first);
  selection.AddBlock();
  CElementPtrA second;
  second.Add(all[1].elem);  // held by the first block
  second.Add(all[2].elem);
  second.Add(all[2].elem);
  // Of the three entries only c is taken, and once: b belongs to the first block and the second c
  // is a repeat.
  selection.SetLastBlockCells(second);
  ASSERT_EQ(selection.GetSize(), 2);
  EXPECT_EQ(selection[1].GetSize(), 1);
  selection.SetLastBlockCells(second);  // the last block's own cell may be given again
  EXPECT_EQ(selection[1].GetSize(), 1);
  CLocElemA list;
  selection.GetCellLocations(list);
  EXPECT_EQ(Positions(list), "(0,0)(0,1)(1,0)");
  EXPECT_TRUE(selection.GetTopLeftCell().IsSameObject(all[0].elem.m_element));
  // Preset to a position outside the table, so that a call that writes nothing would fail the
  // check.
  CRowCol corner(7, 7);
  selection.GetTopLeftGridPos(corner);
  EXPECT_EQ(corner, CRowCol(0, 0));
  EXPECT_TRUE(selection.HasCellInTable());
  // Reaches the cells of both blocks. They lose their text but stay in the table.
  selection.ClearCells(2);
  EXPECT_EQ(PictureOf(ById(doc, u"t")), "_ _ | _");
}

TEST(CellSelectTest, CornerZone) {
  // The zone includes a distance of 10 from the left and top edges, and 11 is outside. In a cell
  // only 4 wide it ends at the right edge, so x = 4 is in and x = 5 is out.
  EXPECT_TRUE(CCellSelect::IsInCorner({0, 0, 40, 40}, {10, 10}));
  EXPECT_FALSE(CCellSelect::IsInCorner({0, 0, 40, 40}, {11, 3}));
  EXPECT_TRUE(CCellSelect::IsInCorner({0, 0, 4, 40}, {4, 3}));
  EXPECT_FALSE(CCellSelect::IsInCorner({0, 0, 4, 40}, {5, 3}));
}

}  // namespace

namespace {

TEST(CellSelectTest, AnchorFollowsTheTable) {
  auto doc = LoadHtml("<table id=t style=\"width: 200px\"><tr><td>a<td>b<tr><td>c<td>d</table>");
  CElementPtr table = ById(doc, u"t");
  CLocElemA all = AllCells(table);
  CCellSelComb selection;
  CElementPtrA cells;
  // d is given before a on purpose: the anchor is the first cell handed in, not the top left one.
  cells.Add(all[3].elem);
  cells.Add(all[0].elem);
  selection.SelectCells(cells);
  RECT t, d;
  table.GetRect(t);
  all[3].elem.GetRect(d);
  const POINT origin{t.left, t.top};
  // The later checks compare rectangles and would mean nothing if the cells had no size.
  ASSERT_GT(d.right, d.left) << "the table is laid out";
  EXPECT_TRUE(selection.IsAnchorCell(all[3].elem, origin));
  EXPECT_FALSE(selection.IsAnchorCell(all[0].elem, origin));
  EXPECT_TRUE(selection.GetAnchorCell(origin).IsSameObject(all[3].elem.m_element));
  // The table moved down by 30 pixels: the anchor moves with it.
  const POINT moved{t.left, t.top + 30};
  EXPECT_EQ(selection.GetAnchorPoint(moved).y, selection.GetAnchorPoint(origin).y + 30);
  // The rectangle spans the block's cells, from the left edge of a to the bottom edge of d.
  const RECT block = selection.GetLastBlockRect();
  RECT a;
  all[0].elem.GetRect(a);
  EXPECT_EQ(block.left, a.left);
  EXPECT_EQ(block.bottom, d.bottom);
  EXPECT_TRUE(selection.HitCell({(d.left + d.right) / 2, (d.top + d.bottom) / 2}));
  EXPECT_TRUE(selection.HitCellCorner({d.left + 2, d.top + 2}));
  EXPECT_FALSE(selection.HitCellCorner({d.right, d.bottom}));
}

// The paragraph is still stored in the block, but with no table to measure from the anchor stays
// at 0.
TEST(CellSelectTest, SelectingCellsOutsideATableLeavesTheAnchor) {
  auto doc = LoadHtml("<p id=p>x</p>");
  CCellSelComb selection;
  CElementPtrA cells;
  cells.Add(ById(doc, u"p"));
  selection.SelectCells(cells);
  EXPECT_EQ(selection[0].GetSize(), 1);
  EXPECT_EQ(selection[0].anchor.x, 0);
  EXPECT_FALSE(selection.HasCellInTable());
}

}  // namespace
