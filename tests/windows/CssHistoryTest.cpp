// The rule lists' own undo and redo: every insertion, deletion and cell change is recorded as
// it reaches the list, one operation is one step, and a new edit after an undo drops the
// undone steps.
#include <gtest/gtest.h>

#include "CssTestSupport.h"
#include "windows/HisListView.h"

namespace {

using csstest::ListHost;
using CssHistoryRows = std::vector<std::vector<std::u16string>>;

// The edits go straight to the list control and the view records them as they arrive. A CHisGroup
// around several edits makes them one step. The tests then compare the whole list, or one column,
// before the edit, after it, and after Undo and Redo.
class CssHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Fill({{u"a", u"1", u"h", u"1", u"1", u"/*a*/", u""},
               {u"b", u"2", u"h", u"2", u"2", u"", u"@media print"},
               {u"c", u"3", u"", u"3", u"1", u"", u""},
               {u"d", u"4", u"", u"4", u"2", u"", u""}});
    view().ClearHistory();
    view().StartRecording();
  }
  CHisListView& view() { return *host.view; }
  // Copies every cell's text, so a snapshot stays valid for comparison after the list has changed.
  std::vector<std::vector<std::u16string>> All() {
    std::vector<std::vector<std::u16string>> out;
    for (int r = 0; r < host.List().GetItemCount(); ++r) {
      out.emplace_back();
      for (int c = 0; c < kCssColumns; ++c) out.back().push_back(host.Cell(r, c));
    }
    return out;
  }
  ListHost<CHisListView> host;
};

// The fresh view never calls StartRecording, so its filling leaves nothing to undo. Undo on an
// empty history must change nothing.
TEST_F(CssHistoryTest, NothingIsRecordedBeforeRecordingStartsOrForSelections) {
  ListHost<CHisListView> fresh;
  fresh.Fill({{u"x", u"y"}});
  EXPECT_FALSE(fresh.view->CanUndo());
  host.Select({0, 2});
  EXPECT_FALSE(view().CanUndo());
  view().Undo();
  EXPECT_EQ(host.Column(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
}

TEST_F(CssHistoryTest, EachOperationUndoesAndRedoesAsOneStepWithEveryCell) {
  const auto before = All();
  // The three single deletions run from the highest index down, so each index still means the row
  // it meant at the start; only "c" is left.
  struct Case {
    const char* name;
    void (*edit)(CListCtrl&);
  } cases[] = {
      {"delete three rows", [](CListCtrl& l) { l.DeleteItem(3); l.DeleteItem(1); l.DeleteItem(0); }},
      {"delete all", [](CListCtrl& l) { l.DeleteAllItems(); }},
      {"insert a full row", [](CListCtrl& l) {
         // A new row arrives as one insertion and six cell changes, and Redo must bring back all
         // seven cells.
         l.InsertItem(1, u"new");
         for (int c = 1; c < kCssColumns; ++c) l.SetItemText(1, c, u"v");
       }},
      {"change cells", [](CListCtrl& l) { l.SetItemText(0, 1, u"x"); l.SetItemText(2, 5, u"/*c*/"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner scope closes the group before the Undo below, so the whole edit counts as one
      // step.
      CHisGroup group(view());
      c.edit(host.List());
    }
    const auto after = All();
    // An edit that changed nothing would let the undo checks below pass without proving anything.
    ASSERT_NE(after, before);
    ASSERT_TRUE(view().CanUndo());
    view().Undo();
    EXPECT_EQ(All(), before);
    EXPECT_FALSE(view().CanUndo());
    view().Redo();
    EXPECT_EQ(All(), after);
    view().Undo();
    EXPECT_EQ(All(), before);
    // The undone step could still be redone; clearing it gives the next case an empty history.
    view().ClearHistory();
  }
}

TEST_F(CssHistoryTest, EditsWithoutAMarkBetweenThemUndoTogether) {
  host.List().SetItemText(0, 1, u"x");
  host.List().SetItemText(1, 1, u"y");
  view().Undo();
  EXPECT_EQ(host.Cell(0, 1), u"1");
  EXPECT_EQ(host.Cell(1, 1), u"2");
}

TEST_F(CssHistoryTest, ANewEditAfterAnUndoDropsTheUndoneSteps) {
  {
    CHisGroup group(view());
    host.List().DeleteItem(0);
  }
  view().Undo();
  ASSERT_TRUE(view().CanRedo());
  {
    CHisGroup group(view());
    host.List().SetItemText(3, 0, u"D");
  }
  // Replaying the old deletion now would take away a row the user did not delete.
  EXPECT_FALSE(view().CanRedo());
  // With nothing to redo the call must leave the list alone, so row "a" is still there.
  view().Redo();
  EXPECT_EQ(host.Column(), (std::vector<std::u16string>{u"a", u"b", u"c", u"D"}));
  view().Undo();
  EXPECT_EQ(host.Column(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
}

TEST_F(CssHistoryTest, AnInsertionBeyondTheEndIsUndoneWhereTheRowWent) {
  {
    CHisGroup group(view());
    // Index 99 lies past the four rows, so the control appends the row at index 4. Undo has to
    // remove that row, not look for row 99.
    host.List().InsertItem(99, u"tail");
  }
  ASSERT_EQ(host.List().GetItemCount(), 5);
  view().Undo();
  EXPECT_EQ(host.Column(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
}

}  // namespace
