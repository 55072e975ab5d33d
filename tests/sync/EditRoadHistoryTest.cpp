// The road's history of the source text. Whether the text changed since the newest step is
// told by the source view's text revision, which every step taken, undone or redone resets:
// a changed text is kept as a step before undo leaves it, and redo is refused once the text
// changed after the step it would continue.
#include <gtest/gtest.h>

#include <string>

#include "app/MainFrame.h"
#include "source/RichSView.h"
#include "sync/EditRoad.h"
#include "sync/ViewSync.h"
#include "tests/dialogs/SharedEditorTest.h"

namespace {

const char kPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>履歴</title>\n</head>\n"
    "<body>\n<p id=\"a\">one</p>\n</body>\n</html>\n";

class EditRoadHistory : public SharedEditorTest {
 protected:
  CEditRoad& Road() const { return Frame()->GetViewSync().GetEditRoad(); }
  // Writes into the source text without a commit, as an edit no colouring followed yet.
  void Write(int at, const char16_t* text) {
    CRichSView* edit = driver->SourceEdit();
    edit->SetSel(at, at);
    edit->ReplaceSel(text);
  }
  void Step() { Road().Commit(CEditCommit{false, CEditCommit::Follow::HistoryMark, nullptr, u"文字の編集"}); }
};

TEST_F(EditRoadHistory, StepsUndoAndRedoTheWholeTextAndSeeItsChangesSinceTheNewest) {
  OpenPage(kPage);
  Road().ResetHistory();
  EXPECT_FALSE(Road().CanUndo()) << "no step yet";
  const std::u16string one = Source();
  const int at = static_cast<int>(one.find(u"one</p>")) + 3;
  Step();
  Write(at, u"two");
  const std::u16string two = Source();
  EXPECT_TRUE(Road().CanUndo()) << "a text changed since the newest step is one to leave";
  EXPECT_FALSE(Road().CanRedo());

  // Undo keeps the changed text as a step, and its first read brings that newest step back.
  EXPECT_TRUE(Road().Undo());
  EXPECT_EQ(Source(), two);
  EXPECT_TRUE(Road().Undo());
  EXPECT_EQ(Source(), one);
  EXPECT_TRUE(Road().CanRedo());
  for (int i = 0; i < 2 && Source() != two; ++i) EXPECT_TRUE(Road().Redo());
  EXPECT_EQ(Source(), two);

  // Back at the first step, a change made there leaves nothing to redo.
  while (Source() != one && Road().Undo()) {
  }
  ASSERT_EQ(Source(), one);
  ASSERT_TRUE(Road().CanRedo());
  Write(at, u"x");
  const std::u16string changed = Source();
  EXPECT_FALSE(Road().CanRedo());
  EXPECT_FALSE(Road().Redo());
  EXPECT_EQ(Source(), changed);

  Road().ResetHistory();
  EXPECT_FALSE(Road().CanUndo());
  EXPECT_FALSE(Road().CanRedo());
}

}  // namespace
