// The Edit and View menus on the running editor: text copied in the design view and pasted
// elsewhere shows twice in the page and, after the full update, in the source; a cut takes it
// away; the source view cuts and pastes through the same commands; undo and redo step through
// the source's snapshots; and every item of the main menu either works or is shown disabled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/Reg.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/Clipboard.h"
#include "platform/mfc/ControlBar.h"
#include "platform/win/MessageBox.h"
#include "source/RichSView.h"
#include "tests/app/ClipboardHeldElsewhere.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kCopy = 57634, kEditCommandsCut = 57635, kPaste = 57637, kEditCommandsUndo = 32926, kRedo = 32927;

const char kEditCommandsPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>編集の見本</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん</p>\n<p id=\"b\">ばなな</p>\n</body>\n</html>\n";

size_t Count(const std::u16string& text, const std::u16string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class EndToEndEditCommands : public EndToEndSharedPageTest {
 protected:
  void SetUp() override { OpenPage("qv-editcmds-e2e", kEditCommandsPage); }

  std::u16string Body() const {
    CComPtr<IHTMLElement> body;
    static_cast<IHTMLDocument2*>(Page())->get_body(&body);
    CComBSTR html;
    if (body) body->get_innerHTML(&html);
    return std::u16string(html ? html : u"", SysStringLen(html));
  }
  std::u16string TextOf(const char16_t* id) const {
    CComBSTR text;
    static_cast<IHTMLElement*>(Page()->elementById(id))->get_innerText(&text);
    return std::u16string(text ? text : u"", SysStringLen(text));
  }
  void SelectInSource(const std::u16string& part) {
    Frame()->ActivateSourcePane();
    const size_t at = Source().find(part);
    ASSERT_NE(at, std::u16string::npos) << Utf16ToUtf8(part);
    driver->SourceEdit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at + part.size()));
  }
  // Whether the item's update handling leaves it enabled, as the menu asks before showing it.
  BOOL Enabled(UINT id) {
    CTestCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), TRUE);
    return ui.m_bEnabled;
  }
};

TEST_F(EndToEndEditCommands, TextCopiedInTheDesignViewIsPastedElsewhereAndReachesTheSource) {
  SelectInDesign(u"a", 4, 7);  // "みかん"
  EXPECT_TRUE(Enabled(kCopy));
  EXPECT_TRUE(Enabled(kEditCommandsCut));
  driver->Command(kCopy);
  // Copying changes nothing.
  EXPECT_EQ(TextOf(u"a"), u"りんごとみかん");
  EXPECT_EQ(Frame()->IsModified(), 0);

  SelectInDesign(u"b", 3, 3);  // the caret after "ばなな"
  EXPECT_FALSE(Enabled(kCopy)) << "nothing is selected";
  EXPECT_FALSE(Enabled(kEditCommandsCut));
  EXPECT_TRUE(Enabled(kPaste));
  driver->Command(kPaste);
  EXPECT_EQ(TextOf(u"b"), u"ばななみかん");
  EXPECT_EQ(Count(Body(), u"みかん"), 2u);
  EXPECT_EQ(Frame()->IsModified(), 1);

  driver->Command(32798);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(Count(Source(), u"みかん"), 2u) << Utf16ToUtf8(Source());
  EXPECT_NE(Source().find(u"ばななみかん"), std::u16string::npos) << Utf16ToUtf8(Source());
}

TEST_F(EndToEndEditCommands, CutInTheDesignViewRemovesTheTextAndLeavesItOnTheClipboard) {
  SelectInDesign(u"a", 0, 3);  // "りんご"
  driver->Command(kEditCommandsCut);
  EXPECT_EQ(TextOf(u"a"), u"とみかん");
  EXPECT_EQ(Frame()->IsModified(), 1);
  SelectInDesign(u"b", 0, 0);
  driver->Command(kPaste);
  EXPECT_EQ(TextOf(u"b"), u"りんごばなな");
  driver->Command(32798);
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(Count(Source(), u"りんご"), 1u);
  EXPECT_NE(Source().find(u"とみかん"), std::u16string::npos) << Utf16ToUtf8(Source());
}

TEST_F(EndToEndEditCommands, CutOfASelectedElementSelectsItsNeighbourAndPastesOnlyHtmlIntoAnElement) {
  Frame()->ActivateDesignPane();
  auto* b = static_cast<IHTMLElement*>(Page()->elementById(u"b"));
  View()->SelectElement(b);
  EXPECT_TRUE(Enabled(kEditCommandsCut));
  EXPECT_TRUE(Enabled(32918));
  driver->Command(kEditCommandsCut);
  EXPECT_EQ(Page()->elementById(u"b"), nullptr);
  CComPtr<IHTMLElement> selected;
  ASSERT_EQ(Frame()->GetDesignSelectedElement(&selected), 1);
  CComBSTR id;
  selected->get_id(&id);
  EXPECT_EQ(std::u16string(id ? id : u""), u"a") << "the neighbour takes the selection";
  // The parent's source was regenerated: the paragraph is gone from the source too.
  EXPECT_EQ(Source().find(u"ばなな"), std::u16string::npos) << Utf16ToUtf8(Source());

  // The clipboard holds HTML: pasting into the selected element puts the paragraph before it.
  EXPECT_TRUE(Enabled(kPaste));
  driver->Command(kPaste);
  ASSERT_NE(Page()->elementById(u"b"), nullptr);
  EXPECT_EQ(TextOf(u"b"), u"ばなな");

  // The page's BODY is copied by a cut, never removed.
  View()->SelectElement(static_cast<IHTMLElement*>(Page()->body()));
  driver->Command(kEditCommandsCut);
  ASSERT_NE(Page()->body(), nullptr);
  EXPECT_EQ(TextOf(u"a"), u"りんごとみかん");

  // Plain text from the source does not go into an element.
  SelectInSource(u"みかん");
  driver->Command(kCopy);
  Frame()->ActivateDesignPane();
  View()->SelectElement(static_cast<IHTMLElement*>(Page()->elementById(u"a")));
  EXPECT_FALSE(Enabled(kPaste));
  // Clearing the red frame leaves nothing selected, and the item disabled.
  driver->Command(32918);
  CComPtr<IHTMLElement> none;
  EXPECT_EQ(Frame()->GetDesignSelectedElement(&none), 0);
  EXPECT_FALSE(Enabled(32918));
  EXPECT_TRUE(Enabled(kPaste)) << "text goes in at the own selection";
}

TEST_F(EndToEndEditCommands, TheSourceViewCutsAndPastesThroughTheSameCommands) {
  SelectInSource(u"とみかん");
  EXPECT_TRUE(Enabled(kEditCommandsCut));
  driver->Command(kEditCommandsCut);
  EXPECT_EQ(Source().find(u"とみかん"), std::u16string::npos);
  EXPECT_EQ(Frame()->IsModified(), 1);
  EXPECT_TRUE(Enabled(kPaste));
  SelectInSource(u"ばなな");
  driver->SourceEdit()->SetSel(static_cast<LONG>(Source().find(u"ばなな") + 3),
                               static_cast<LONG>(Source().find(u"ばなな") + 3));
  EXPECT_FALSE(Enabled(kCopy));
  driver->Command(kPaste);
  EXPECT_NE(Source().find(u"ばななとみかん"), std::u16string::npos) << Utf16ToUtf8(Source());
  // The design view follows the queued places a moment later, and the full update agrees.
  driver->Advance(1500);
  EXPECT_EQ(TextOf(u"a"), u"りんご");
  EXPECT_EQ(TextOf(u"b"), u"ばななとみかん");
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady()) << driver->SyncState();
  EXPECT_EQ(TextOf(u"a"), u"りんご");
  EXPECT_EQ(TextOf(u"b"), u"ばななとみかん");
}

TEST_F(EndToEndEditCommands, ASourceCutWhoseTextTheClipboardRefusesDeletesNothing) {
  ClipboardHeldElsewhere other;
  SelectInSource(u"とみかん");
  driver->Command(kEditCommandsCut);
  other.Release();
  EXPECT_NE(Source().find(u"りんごとみかん"), std::u16string::npos);
  EXPECT_EQ(Frame()->IsModified(), 0);
}

TEST_F(EndToEndEditCommands, DesignCutsWhoseCopyTheClipboardRefusesDeleteNothing) {
  const std::u16string body = Body();
  // Another program holds the clipboard open while the user cuts text, then an element.
  ClipboardHeldElsewhere other;
  SelectInDesign(u"a", 4, 7);
  driver->Command(kEditCommandsCut);
  EXPECT_EQ(TextOf(u"a"), u"りんごとみかん");
  View()->SelectElement(static_cast<IHTMLElement*>(Page()->elementById(u"b")));
  driver->Command(kEditCommandsCut);
  other.Release();
  EXPECT_EQ(Body(), body);
  EXPECT_EQ(Frame()->IsModified(), 0);
}

TEST_F(EndToEndEditCommands, UndoAndRedoInTheSourceViewStepThroughItsSnapshots) {
  // The opened page as the user finds it, with the compatibility META its opening writes.
  ASSERT_TRUE(driver->WaitReady());
  const std::u16string before = Source();
  ASSERT_NE(before.find(u"x-ua-compatible"), std::u16string::npos);
  // A design edit reaches the source a second later and is kept as a snapshot.
  SelectInDesign(u"b", 3, 3);
  driver->TypeText(View()->GetSafeHwnd(), u"xy");
  driver->Advance(1500);
  const std::u16string edited = Source();
  ASSERT_NE(edited.find(u"ばななxy"), std::u16string::npos) << Utf16ToUtf8(edited);

  // Every snapshot back leads to the text before the edit, every one forward to the edit.
  Frame()->ActivateSourcePane();
  ASSERT_TRUE(Enabled(kEditCommandsUndo));
  for (int i = 0; i < 10 && Enabled(kEditCommandsUndo); ++i) driver->Command(kEditCommandsUndo);
  EXPECT_FALSE(Enabled(kEditCommandsUndo));
  EXPECT_EQ(Source(), before);
  EXPECT_EQ(driver->SyncState(), 3);
  ASSERT_TRUE(Enabled(kRedo));
  for (int i = 0; i < 10 && Enabled(kRedo); ++i) driver->Command(kRedo);
  EXPECT_EQ(Source(), edited);
  EXPECT_EQ(driver->SyncState(), 3);
}

TEST_F(EndToEndEditCommands, BackAndForwardStepThroughTheSourceCaretHistory) {
  Frame()->ActivateSourcePane();
  CRichSView* edit = driver->SourceEdit();
  CSLog* history = Frame()->GetCaretHistory();
  ASSERT_NE(history, nullptr);
  EXPECT_FALSE(Enabled(57643));
  EXPECT_FALSE(Enabled(57644));
  // Two clicks record where the caret was; then it moves on without a record.
  for (LONG at : {10, 40}) {
    edit->SetSel(at, at);
    history->RecordNow();
  }
  edit->SetSel(60, 60);
  auto caret = [edit] {
    LONG start = 0, end = 0;
    edit->GetSel(start, end);
    return start;
  };
  ASSERT_TRUE(Enabled(57643));
  driver->Command(57643);
  EXPECT_EQ(caret(), 40);
  driver->Command(57643);
  EXPECT_EQ(caret(), 10);
  EXPECT_FALSE(Enabled(57643));
  ASSERT_TRUE(Enabled(57644));
  driver->Command(57644);
  EXPECT_GT(caret(), 10);
  // The design view steps through a history of its own, which no source step touched.
  Frame()->ActivateDesignPane();
  EXPECT_FALSE(Enabled(57644));
}

TEST_F(EndToEndEditCommands, EveryItemOfTheMainMenuRunsOrIsDisabled) {
  // Enabled: items with a working command (checked below or in the other tests).
  const std::map<UINT, bool> items = {
      // File
      {57600, true}, {57601, true}, {57603, true}, {57604, true}, {33442, true}, {57607, true},
      {57665, true}, {32932, true}, {32942, true}, {32943, true}, {32947, true}, {33438, true},
      // Edit (Cut, Copy and Paste depend on the selection and the clipboard: see the other tests)
      {32935, true}, {32937, true}, {32860, true}, {32856, true},
      {32905, true}, {32904, true}, {32909, true}, {32908, true}, {32950, true}, {32953, true},
      {32990, true}, {33221, true}, {33222, true},
      // Wizards
      {33240, true}, {33241, true}, {33246, true}, {33243, true}, {33245, true}, {33247, true},
      // View
      {59392, true}, {59393, true}, {33227, true}, {32879, true}, {32918, false}, {33440, true},
      // Tools and help
      {33326, true}, {33410, true}, {57664, true}, {33406, true},
  };
  for (const auto& [id, enabled] : items) EXPECT_EQ(Enabled(id) != FALSE, enabled) << id;
  // Undo needs a snapshot behind the current text, redo an undone step.
  EXPECT_FALSE(Enabled(kRedo));
}

// The class paste item is enabled once a maker of the class dialogs is registered (the program's
// start-up registers the real one); its dialog is made once and shown each time.
TEST_F(EndToEndEditCommands, ClassPasteShowsTheRegisteredDialog) {
  // The suite's later cases find the start-up's maker again.
  const CMainFrame::ClassDialogMaker startUps = g_classDialogMaker.Get();
  EXPECT_TRUE(Enabled(32909));
  CMainFrame::SetClassDialogMaker(nullptr);
  EXPECT_FALSE(Enabled(32909));
  CMainFrame::SetClassDialogMaker([](UINT id, const FrameRoles&) -> CDialog* { return id == 165 ? new CDialog : nullptr; });
  EXPECT_TRUE(Enabled(32909));
  driver->Command(32909);
  CDialog* dialog = Frame()->GetClassDialog(165);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog->GetSafeHwnd()));
  dialog->ShowWindow(SW_HIDE);
  driver->Command(32909);
  EXPECT_EQ(Frame()->GetClassDialog(165), dialog);
  EXPECT_TRUE(IsWindowVisible(dialog->GetSafeHwnd()));
  EXPECT_EQ(Frame()->GetClassDialog(200), nullptr);
  CMainFrame::SetClassDialogMaker(startUps);
}

TEST_F(EndToEndEditCommands, TheStatusBarItemShowsAndHidesTheBar) {
  CControlBar* bar = Frame()->GetControlBar(ID_VIEW_STATUS_BAR);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsVisible());
  driver->Command(ID_VIEW_STATUS_BAR);
  EXPECT_FALSE(bar->IsVisible());
  CTestCmdUI ui;
  ui.m_nID = ID_VIEW_STATUS_BAR;
  ui.DoUpdate(Frame(), TRUE);
  EXPECT_EQ(ui.m_nCheck, 0);
  driver->Command(ID_VIEW_STATUS_BAR);
  EXPECT_TRUE(bar->IsVisible());
}

TEST_F(EndToEndEditCommands, ThePageBecomesTheNewDocumentTemplateOnlyWhenTheUserAgrees) {
  CReg().WriteString(u"DefaultHTML", u"");
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDCANCEL; });
  driver->Display()->ClearModalRecord();
  driver->Command(33438);
  ASSERT_EQ(driver->Display()->ModalRecord().size(), 1u);
  EXPECT_EQ(driver->Display()->ModalRecord()[0].text, u"現在の文章を初期画面にしますか？");
  EXPECT_TRUE(CReg().ReadString(u"DefaultHTML").IsEmpty());

  driver->Display()->SetModalHook([](const ModalRequest&) { return IDOK; });
  driver->Command(33438);
  const std::u16string stored = CReg().ReadString(u"DefaultHTML").GetString();
  EXPECT_NE(stored.find(u"りんごとみかん"), std::u16string::npos) << Utf16ToUtf8(stored);
  EXPECT_NE(stored.find(u"utf-8"), std::u16string::npos) << Utf16ToUtf8(stored);
  CReg().WriteString(u"DefaultHTML", u"");
}

}  // namespace
