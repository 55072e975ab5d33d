// Undo, redo, select all and copy by their keys in the running editor, with the colouring and
// re-sync threads working between the keys as they do while a person edits: a key that only
// names a command (select all, copy, undo, redo) is no edit, so it neither marks the views out
// of step nor adds an undo step that would drop what redo brings back; an edit made after an
// undo ends the redo of what was undone, and is itself undone and redone.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/MessageBox.h"
#include "source/FindDlg.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

constexpr UINT kUndoKeysRedo = 32927, kUndoKeysFind = 32860;

// The compatibility META is there already, so that opening the page adds no step of its own.
const char kUndoKeysPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"x-ua-compatible\" content=\"IE=edge\">\n<title>取り消しの見本</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん</p>\n<p id=\"b\">ばなな</p>\n</body>\n</html>\n";

class EndToEndEditUndo : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-edit-undo-e2e", kUndoKeysPage);
    Frame()->ActivateSourcePane();
    // What opening the page started (its colours, the confirming stages) is over.
    Run(3000);
  }

  CRichSView* Edit() const { return driver->SourceEdit(); }
  int Snapshots() const { return driver->UndoStore().CountSnapshots(); }
  LONG At(const std::u16string& part) const {
    const size_t at = Source().find(part);
    EXPECT_NE(at, std::u16string::npos) << Utf16ToUtf8(part);
    return static_cast<LONG>(at);
  }
  // Runs the editor's clock for `ms`, the colouring thread working meanwhile: longer than the
  // second after which an edit is re-synchronised and coloured.
  void Run(int ms) {
    for (int ran = 0; ran < ms; ran += 50) {
      driver->Advance(50, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  BOOL Enabled(UINT id) {
    CTestCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), TRUE);
    return ui.m_bEnabled;
  }
  LONG Caret() const {
    LONG a = 0, b = 0;
    Edit()->GetSel(a, b);
    return a;
  }
};

TEST_F(EndToEndEditUndo, UndoAndRedoByTheirKeysWalkBackAndForthWhileTheColoursCome) {
  const std::u16string original = Source();
  ::SetFocus(driver->SourceWindow());
  const LONG at = At(u"ばなな");
  Edit()->SetSel(at, at + 3);
  CtrlKey('C');
  Edit()->SetSel(at + 3, at + 3);
  const int before = Snapshots();
  CtrlKey('V');
  const std::u16string pasted = Source();
  ASSERT_NE(pasted.find(u"ばななばなな"), std::u16string::npos) << Utf16ToUtf8(pasted);
  ASSERT_TRUE(RunUntil([&] { return Snapshots() != before; })) << "the paste's colours never came";
  Run(2000);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CtrlKey('Z');
    ASSERT_EQ(Source(), original);
    // The caret stays where the user was, not at the top of the page.
    EXPECT_EQ(Caret(), at + 6 > static_cast<LONG>(original.size()) ? static_cast<LONG>(original.size()) : at + 6);
    Run(2000);
    EXPECT_EQ(Source(), original);
    EXPECT_TRUE(Enabled(kUndoKeysRedo)) << "what came after the undo key dropped the redo";
    CtrlKey('R');
    ASSERT_EQ(Source(), pasted);
    Run(2000);
    EXPECT_EQ(Source(), pasted);
  }
}

TEST_F(EndToEndEditUndo, ACopyByItsKeyLeavesThePageItsStepsAndItsStateAlone) {
  const std::u16string original = Source();
  const int before = Snapshots();
  // A selection from one element into the next, copied in the source view.
  ::SetFocus(driver->SourceWindow());
  Edit()->SetSel(At(u"みかん"), At(u"ばなな") + 2);
  CtrlKey('C');
  Run(2500);
  EXPECT_EQ(Source(), original);
  EXPECT_EQ(driver->SyncState(), 0) << "a copy put the views out of step";
  EXPECT_EQ(Snapshots(), before) << "a copy became a step of undo";
  EXPECT_EQ(Frame()->IsModified(), 0);
}

TEST_F(EndToEndEditUndo, SelectAllByItsKeyTakesTheWholeTextForTheNextCopy) {
  const std::u16string original = Source();
  ::SetFocus(driver->SourceWindow());
  Edit()->SetSel(At(u"ばなな"), At(u"ばなな"));
  CtrlKey('A');
  LONG a = -1, b = -1;
  Edit()->GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, static_cast<LONG>(original.size()));
  CtrlKey('C');
  Run(2500);
  EXPECT_EQ(Source(), original);
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_EQ(Frame()->IsModified(), 0);
  // What the copy took is the whole text, to be pasted whole.
  Edit()->SetSel(static_cast<LONG>(original.size()), static_cast<LONG>(original.size()));
  CtrlKey('V');
  EXPECT_EQ(Source(), original + original);
}

TEST_F(EndToEndEditUndo, AReplacementAfterAnUndoEndsItsRedoAndIsItselfUndoneAndRedone) {
  const std::u16string original = Source();
  ::SetFocus(driver->SourceWindow());
  const LONG at = At(u"ばなな");
  Edit()->SetSel(at + 3, at + 3);
  InjectKey('Q', true);
  InjectKey('Q', false);
  driver->Pump();
  const int before = Snapshots();
  ASSERT_TRUE(RunUntil([&] { return Snapshots() != before; })) << "the key's colours never came";
  Run(2000);
  ASSERT_NE(Source(), original);
  CtrlKey('Z');
  ASSERT_EQ(Source(), original);

  // Replace all in the find dialog: no colouring follows it to make it a step of its own.
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDOK; });
  driver->Command(kUndoKeysFind);
  CFindDlg* dialog = Frame()->GetFindDlg();
  ASSERT_NE(dialog, nullptr);
  dialog->SetDlgItemText(CFindDlg::kSearchText, u"みかん");
  dialog->SetDlgItemText(CFindDlg::kReplaceText, u"すいか");
  dialog->GetDlgItem(CFindDlg::kScope)->SendMessage(CB_SETCURSEL, 0);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CFindDlg::kReplaceAll, BN_CLICKED),
                      reinterpret_cast<LPARAM>(dialog->GetDlgItem(CFindDlg::kReplaceAll)->GetSafeHwnd()));
  const std::u16string replaced = Source();
  ASSERT_NE(replaced.find(u"りんごとすいか"), std::u16string::npos) << Utf16ToUtf8(replaced);

  // Redo would bring back the undone key over the replacement and throw the replacement away.
  EXPECT_FALSE(Enabled(kUndoKeysRedo));
  ::SetFocus(driver->SourceWindow());
  CtrlKey('R');
  EXPECT_EQ(Source(), replaced);
  // Undo takes the replacement back, and redo brings it again.
  CtrlKey('Z');
  EXPECT_EQ(Source(), original);
  ASSERT_TRUE(Enabled(kUndoKeysRedo));
  CtrlKey('R');
  EXPECT_EQ(Source(), replaced);
}

// Undo pressed before the colours of what was typed came: the colouring asked for afterwards
// finds the text undo brought back, adds no step of its own, and redo still brings the typing.
TEST_F(EndToEndEditUndo, AnUndoBeforeTheColoursCameKeepsTheRedoOfWhatWasTyped) {
  const std::u16string original = Source();
  ::SetFocus(driver->SourceWindow());
  const LONG at = At(u"ばなな");
  Edit()->SetSel(at, at);
  driver->TypeText(driver->SourceWindow(), u"青い");
  const std::u16string typed = Source();
  ASSERT_NE(typed.find(u"青いばなな"), std::u16string::npos);
  // At once, well inside the second before the typing is coloured.
  CtrlKey('Z');
  ASSERT_EQ(Source(), original);
  Run(3000);
  EXPECT_EQ(Source(), original);
  EXPECT_TRUE(Enabled(kUndoKeysRedo)) << "the colours that came after the undo dropped the redo";
  CtrlKey('R');
  EXPECT_EQ(Source(), typed);
}

}  // namespace
