// The snapshot history: undo and redo of whole-table states, restored into the same element.
#include <gtest/gtest.h>

#include "TableTestUtil.h"
#include "tables/TableLog.h"

using namespace tabletest;

namespace {

// Drives the snapshot log through Record, Undo and Redo and reads the outcome mostly from the text
// of the table's first cell. Each test starts from a one-cell table holding "S0", which the
// fixture hands to the log. Record has to come before an edit, since it saves the state that a
// later Undo brings back. An Undo from an unsaved newest state first stores that state, so the
// list grows by one and Redo has something to return to.
void SetFirstCell(const CElementPtr& table, const char16_t* text) {
  CElementPtr cell = CTableElementPtr(table).GetCellAt({0, 0});
  CComBSTR value(text);
  cell->put_innerText(value);
}

std::string FirstCell(const CElementPtr& table) { return TextOf(CTableElementPtr(table).GetCellAt({0, 0})); }

class TableLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = LoadHtml("<table id=t border=1><tr><td>S0</td></tr></table>");
    table = ById(doc, u"t");
    log.SetTable(table);
  }
  CComPtr<engine::Document> doc;
  CElementPtr table;
  CTableLog log;
};

TEST_F(TableLogTest, NothingToUndoOrRedoAtFirst) {
  log.Undo();
  log.Redo();
  EXPECT_EQ(FirstCell(table), "S0");
  EXPECT_EQ(log.snapshots.GetSize(), 0);
}

TEST_F(TableLogTest, WorkedSequence) {
  log.Record();
  SetFirstCell(table, u"S1");
  log.Undo();  // keeps S1 for redo
  EXPECT_EQ(log.snapshots.GetSize(), 2);
  EXPECT_EQ(FirstCell(table), "S0");
  log.Undo();  // nothing more
  EXPECT_EQ(FirstCell(table), "S0");
  log.Redo();
  EXPECT_EQ(FirstCell(table), "S1");
  log.Redo();  // at the last snapshot
  EXPECT_EQ(FirstCell(table), "S1");
  log.Undo();
  log.Record();  // drops the redo tail
  EXPECT_EQ(log.snapshots.GetSize(), 1);
  SetFirstCell(table, u"S2");
  // The tail is gone, so there is nothing to redo and the unsaved S2 must stay in the table.
  log.Redo();
  EXPECT_EQ(FirstCell(table), "S2");
  log.Undo();
  EXPECT_EQ(FirstCell(table), "S0");
  EXPECT_EQ(log.snapshots.GetSize(), 2);
}

TEST_F(TableLogTest, RestoringKeepsTheTableElementAndItsAttributes) {
  CElementPtr before = ById(doc, u"t");
  log.Record();
  CTableElementPtr(table).GetTableRow(0).AppendNewChildren(u"TD", 2);
  table.SetAttribute(u"border", u"5");
  log.Undo();
  CElementPtr after = ById(doc, u"t");
  EXPECT_TRUE(after.IsSameObject(before.m_element));
  EXPECT_EQ(PictureOf(table), "S0");
  EXPECT_EQ(U8(table.GetAttributeNodeValue(u"border")), "1");
}

TEST_F(TableLogTest, TwoRecordsThenUndoStoresTheCurrentState) {
  log.Record();
  SetFirstCell(table, u"S1");
  log.Record();
  SetFirstCell(table, u"S2");
  // S0 and S1 both lie behind the current state. Undo then adds S2 as the third snapshot and goes
  // back one step, to S1.
  EXPECT_EQ(log.position, 2);
  log.Undo();
  EXPECT_EQ(log.snapshots.GetSize(), 3);
  EXPECT_EQ(FirstCell(table), "S1");
}

TEST_F(TableLogTest, HistoryIsCapped) {
  // Pass i saves the text of pass i - 1 before writing its own, so the newest snapshot ends one
  // text behind the table: kMaxSnapshots + 18 against kMaxSnapshots + 19.
  for (int i = 0; i < CTableLog::kMaxSnapshots + 20; ++i) {
    log.Record();
    SetFirstCell(table, (u"T" + std::u16string(Utf8ToUtf16(std::to_string(i)))).c_str());
  }
  EXPECT_EQ(log.snapshots.GetSize(), CTableLog::kMaxSnapshots);
  const std::string last = FirstCell(table);
  log.Undo();
  EXPECT_LE(log.snapshots.GetSize(), CTableLog::kMaxSnapshots);
  EXPECT_EQ(FirstCell(table), "T" + std::to_string(CTableLog::kMaxSnapshots + 18));
  log.Redo();
  EXPECT_EQ(FirstCell(table), last);
  int undone = 0;
  // The bound ends the loop even if position never reaches 0. Redo left the log on the last
  // snapshot of a full list, so kMaxSnapshots - 1 steps lead to the oldest one.
  for (; undone < 2 * CTableLog::kMaxSnapshots && log.position > 0; ++undone) log.Undo();
  EXPECT_EQ(undone, CTableLog::kMaxSnapshots - 1);
}

}  // namespace
