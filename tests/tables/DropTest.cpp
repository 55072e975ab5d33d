// Dropping a dragged cell block onto a cell of a laid-out table.
#include <gtest/gtest.h>

#include "TableTestUtil.h"
#include "tables/TableBehave.h"

using namespace tabletest;

namespace {

// Drops a two by two block at a point and checks the table's picture and the undo log. Each test
// loads a table 300 pixels wide, takes the point from a laid-out rectangle and calls DropCells
// with a block whose reference is the cell it was dragged by. The class answers the split question
// from a field and counts it, so a test can cancel a drop or let it go on.
class DropQuietBehave : public CTableBehave {
 public:
  bool AskSplitMergedCells() override {
    ++questions;
    return answer;
  }
  int questions = 0;
  bool answer = true;
};

POINT CentreOf(const CElementPtr& element) {
  RECT r;
  element.GetRect(r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

CTableCellBlock TwoByTwoBlock(CRowCol reference) {
  CTableCellBlock block;
  for (const char* text : {"<td>a</td>", "<td>b</td>", "<td>c</td>", "<td>d</td>"})
    block.texts.Add(CString(Utf8ToUtf16(text).c_str()));
  // Positions, spans and texts are parallel lists: a falls on (0,0), b on (0,1), c on (1,0) and d
  // on (1,1).
  for (CRowCol p : {CRowCol(0, 0), CRowCol(0, 1), CRowCol(1, 0), CRowCol(1, 1)}) {
    block.positions.Add(p);
    block.spans.Add(CRowCol(1, 1));
  }
  block.reference = reference;
  block.count = 4;
  return block;
}

const char kDropPage[] =
    "<table id=t style=\"width: 300px\"><tr><td>1<td>2<td>3<tr><td>4<td>5<td>6<tr><td>7<td>8<td>9</table>";

TEST(DropTest, BlockLandsByTheCellItWasDraggedBy) {
  auto doc = LoadHtml(kDropPage);
  CElementPtr table = ById(doc, u"t");
  DropQuietBehave behave;
  behave.SetTable(table);
  const POINT nine = CentreOf(CTableElementPtr(table).GetCellAt({2, 2}));
  ASSERT_GT(nine.x, 0) << "the table is laid out";
  // Dragged by its bottom-right cell, dropped on cell (2,2): the block's top-left lands on (1,1).
  behave.DropCells(nine, TwoByTwoBlock({1, 1}));
  EXPECT_EQ(PictureOf(table), "1 2 3 | 4 a b | 7 c d");
  // The whole drop is one snapshot although it replaces four cells, so a single Undo brings them
  // all back.
  EXPECT_EQ(behave.m_log.snapshots.GetSize(), 1);
  behave.Undo();
  EXPECT_EQ(PictureOf(table), "1 2 3 | 4 5 6 | 7 8 9");
}

TEST(DropTest, DropBesideEveryCellChangesNothingAndRecordsNothing) {
  auto doc = LoadHtml(kDropPage);
  CElementPtr table = ById(doc, u"t");
  DropQuietBehave behave;
  behave.SetTable(table);
  RECT r;
  table.GetRect(r);
  behave.DropCells({r.right + 50, r.bottom + 50}, TwoByTwoBlock({0, 0}));
  EXPECT_EQ(behave.m_log.snapshots.GetSize(), 0);
  EXPECT_EQ(PictureOf(table), "1 2 3 | 4 5 6 | 7 8 9");
}

TEST(DropTest, CancelledSplitRecordsNothing) {
  auto doc = LoadHtml(
      "<table id=t style=\"width: 300px\"><tr><td>1<td colspan=2>2<tr><td>4<td>5<td>6</table>");
  CElementPtr table = ById(doc, u"t");
  DropQuietBehave behave;
  behave.SetTable(table);
  behave.answer = false;
  behave.DropCells(CentreOf(CTableElementPtr(table).GetCellAt({0, 0})), TwoByTwoBlock({0, 0}));
  // The block covers columns 0 and 1, but cell 2 spans columns 1 and 2 and would be cut in half,
  // hence the question.
  EXPECT_EQ(behave.questions, 1);
  EXPECT_EQ(behave.m_log.snapshots.GetSize(), 0);
  EXPECT_EQ(PictureOf(table), "1 2 2 | 4 5 6");
  behave.answer = true;
  behave.DropCells(CentreOf(CTableElementPtr(table).GetCellAt({0, 0})), TwoByTwoBlock({0, 0}));
  // Splitting cell 2 leaves an empty cell at (0,2), shown as "_", while b takes (0,1).
  EXPECT_EQ(PictureOf(table), "a b _ | c d 6");
  EXPECT_EQ(GridFault(table), "");
}

}  // namespace
