// The document type dialog: the stored list read and written back (percent-encoded pairs,
// saved on OK and on Cancel), adding, updating and deleting rows, resizing, choice mode, and
// in the running editor the "Doctype挿入" command replacing what precedes the root element.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "foundation/DoctypeChoice.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "document/StartUp.h"
#include "insert/DoctypeDlg.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Timer.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "source/RichSView.h"
#include "tests/dialogs/SharedEditorTest.h"
#include "tests/dialogs/WhenModal.h"
#include "tests/widgets/DialogTestUtil.h"
#include "text/StrArray.h"

namespace {

using dialogtest::ClickAt;
using dialogtest::ClickControl;
using ShownDoctype = dialogtest::Shown<CDoctypeDlg>;

std::string DoctypeDlgU8(const CString& text) { return Utf16ToUtf8(text.str()); }

// Reads the settings' list as it is kept: one flat array with description and declaration in turn,
// still percent-encoded. Going round the dialog's decoding lets a test see the stored form itself,
// such as "new%20doctype".
std::vector<std::string> Stored() {
  CStrArray pairs;
  GetSettings().GetDoctypeList(pairs);
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < pairs.GetSize(); ++i) out.push_back(DoctypeDlgU8(pairs[i]));
  return out;
}

// Passes the texts to the settings without encoding them, so a caller writes the escapes itself
// and keeps the order description, declaration. An odd count is accepted here, which lets a test
// leave the last text without its partner.
void Store(std::vector<const char16_t*> texts) {
  CStrArray pairs;
  for (const char16_t* text : texts) pairs.Add(text);
  GetSettings().SetDoctypes(pairs);
}

// Static helpers rather than fixture members, because the runner functions further down are plain
// functions with no fixture and call them by qualified name.
struct DoctypeDlgTestAccess {
  // One string per row, the two columns joined by " | ". A row with an empty declaration therefore
  // ends in a blank: "A | ".
  static std::vector<std::string> Rows(CDoctypeDlg& dialog) {
    std::vector<std::string> rows;
    for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
      rows.push_back(DoctypeDlgU8(dialog.m_list.GetItemText(row, 0)) + " | " + DoctypeDlgU8(dialog.m_list.GetItemText(row, 1)));
    return rows;
  }
  // Clicks 20 pixels in from the row's left edge, halfway down: a row from 40 to 58 is hit at 49.
  // The ASSERT needs a void function and leaves only this one, so after a missing row the caller
  // still runs on.
  static void ClickRow(CDoctypeDlg& dialog, int row) {
    RECT r{};
    ASSERT_TRUE(dialog.m_list.GetItemRect(row, &r, LVIR_BOUNDS));
    ClickAt(dialog.m_list.GetSafeHwnd(), POINT{r.left + 20, (r.top + r.bottom) / 2});
  }
  // Replaces the whole text of the edit box at once; nothing of the earlier text stays.
  static void Type(CDoctypeDlg& dialog, const char16_t* text) { dialog.SetDlgItemText(CDoctypeDlg::kEdit, text); }
  static std::string EditText(CDoctypeDlg& dialog) {
    CString text;
    dialog.GetDlgItemText(CDoctypeDlg::kEdit, text);
    return DoctypeDlgU8(text);
  }
};

class DoctypeDlgTest : public ::testing::Test, protected DoctypeDlgTestAccess {
 protected:
  void SetUp() override {
    StartUp();
    m_display = InstallHeadlessDisplay();
    InitCommonControls();
    RegisterResources();
    // The settings outlive a single test, so the list is reset here and again in TearDown; a test
    // that stores its own pairs then leaves nothing to the next one.
    GetSettings().InitDoctypes();
    // Each message box is recorded and answered at once, so no test waits for a person. The answer
    // is read when the box comes up, which lets a test change m_answer between two clicks.
    m_display->SetModalHook([this](const ModalRequest& request) {
      m_questions.push_back(DoctypeDlgU8(CString(request.text.c_str())));
      return m_answer;
    });
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, which is gone after the test, so it has to be
    // taken off the display first.
    m_display->SetModalHook(nullptr);
    GetSettings().InitDoctypes();
  }

  CWinApp m_app{u"Quorvane"};
  CHeadlessDisplay* m_display = nullptr;
  std::vector<std::string> m_questions;
  int m_answer = IDYES;
};

TEST_F(DoctypeDlgTest, StoredTextsEscapeTheSeparatorsAndComeBackUnchanged) {
  // The text read back is a column of its own because the round trip is not exact for every
  // character: U+00A0 is stored as %20, just as a blank is.
  struct Case {
    const char16_t* text;
    const char* stored;
    const char* readBack;
  } cases[] = {
      {u"<!doctype html>", "<!doctype%20html>", "<!doctype html>"},
      {u"100% a/b", "100%25%20a%2Fb", "100% a/b"},
      {u"%41 stays", "%2541%20stays", "%41 stays"},
      {u"no\u00A0break", "no%20break", "no break"},  // a no-break space comes back as a blank
      {u"", "", ""},
  };
  for (const Case& c : cases) {
    // The percent sign is escaped too. "%41 stays" becomes "%2541%20stays", and decoding once
    // gives "%41 stays" again; had the sign been left alone, it would have come back as "A stays".
    const CString stored = CDoctypeDlg::EncodeStored(c.text);
    EXPECT_EQ(DoctypeDlgU8(stored), c.stored);
    EXPECT_EQ(DoctypeDlgU8(CDoctypeDlg::DecodeStored(stored)), c.readBack);
  }
}

TEST_F(DoctypeDlgTest, TheListShowsTheStoredPairsDecodedSkippingEmptyPairsAndAnOddLastText) {
  // Seven texts make three pairs and one left over. The second pair is empty on both sides and
  // gives no row; the third has a description only and still gets one; "orphan" has no partner and
  // is dropped. Two rows remain.
  Store({u"HTML5", u"<!doctype%20html>", u"", u"", u"only%20a%20description", u"", u"orphan"});
  CDoctypeDlg dialog;
  ASSERT_TRUE(dialog.Create(CDoctypeDlg::kTemplateId));
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"HTML5 | <!doctype html>", "only a description | "}));
  // Only these two bits are compared, so further extended styles on the list do not disturb the
  // test.
  const DWORD wanted = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT;
  EXPECT_EQ(dialog.m_list.GetExtendedStyle() & wanted, wanted);
  EXPECT_EQ(EditText(dialog), "");
  dialog.DestroyWindow();
}

TEST_F(DoctypeDlgTest, BuiltInListHasTheSevenDeclarations) {
  CDoctypeDlg dialog;
  ASSERT_TRUE(dialog.Create(CDoctypeDlg::kTemplateId));
  const auto rows = Rows(dialog);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].substr(0, 8), "HTML2 | ");
  EXPECT_EQ(rows[3], "HTML4 Loose | <!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                     "\"http://www.w3.org/TR/html4/loose.dtd\">");
  EXPECT_EQ(rows[6], "HTML5 | <!doctype html>");
  dialog.DestroyWindow();
}

TEST_F(DoctypeDlgTest, AddUpdateAndDeleteRowsAndCancelStillSavesThem) {
  Store({u"A", u"<!a>", u"B", u"<!b>"});
  ShownDoctype dialog;
  // Runs while DoModal is in its loop, so it must end by posting a closing command, or DoModal
  // would not return. Posting instead of sending lets this function finish before the dialog
  // closes.
  dialog.onShown = [this](ShownDoctype& d) {
    // Before any click, updating does nothing.
    Type(d, u"ignored");
    ClickControl(d.GetSafeHwnd(), CDoctypeDlg::kUpdateItem);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"A | <!a>", "B | <!b>"}));
    // Adding: trimmed, line breaks and tabs taken out, described as new.
    Type(d, u"  <!DOCTYPE\r\n\thtml>  ");
    // Breaks and tabs are removed, not turned into blanks, so "<!DOCTYPE\r\n\thtml>" closes up to
    // "<!DOCTYPEhtml>".
    ClickControl(d.GetSafeHwnd(), CDoctypeDlg::kAddItem);
    Type(d, u"   ");
    ClickControl(d.GetSafeHwnd(), CDoctypeDlg::kAddItem);  // blank: nothing added
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"A | <!a>", "B | <!b>", "new doctype | <!DOCTYPEhtml>"}));
    // A click puts the row's declaration into the edit box; updating replaces it.
    ClickRow(d, 1);
    EXPECT_EQ(EditText(d), "<!b>");
    Type(d, u"<!b2>");
    ClickControl(d.GetSafeHwnd(), CDoctypeDlg::kUpdateItem);
    // Emptied and answered No: the row stays with an empty declaration.
    ClickRow(d, 0);
    Type(d, u"");
    m_answer = IDNO;
    ClickControl(d.GetSafeHwnd(), CDoctypeDlg::kUpdateItem);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"A | ", "B | <!b2>", "new doctype | <!DOCTYPEhtml>"}));
    // Answered Yes: the row goes.
    m_answer = IDYES;
    // The edit box is still empty and row 0 still the one worked on, so the same button asks a
    // second time without another click on the row.
    ClickControl(d.GetSafeHwnd(), CDoctypeDlg::kUpdateItem);
    EXPECT_EQ(Rows(d), (std::vector<std::string>{"B | <!b2>", "new doctype | <!DOCTYPEhtml>"}));
    d.PostMessage(WM_COMMAND, IDCANCEL);
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Only the two updates with an empty text ask; replacing "<!b>" by "<!b2>" did not. The second
  // question quotes an empty declaration because answering No had already cleared it.
  ASSERT_EQ(m_questions.size(), 2u);
  EXPECT_EQ(m_questions[0], "アイテム：\"A\" \"<!a>\" を削除しますか？");
  EXPECT_EQ(m_questions[1], "アイテム：\"A\" \"\" を削除しますか？");
  // The edits reach the settings although the dialog ended with IDCANCEL: A is gone, B is changed,
  // and the added row's description is encoded.
  EXPECT_EQ(Stored(), (std::vector<std::string>{"B", "<!b2>", "new%20doctype", "<!DOCTYPEhtml>"}));
}

// Unlike adding a row, which strips line breaks and tabs, the text handed back keeps its CR LF and
// the indent after it.
TEST_F(DoctypeDlgTest, ChoiceModeHandsBackTheEditTextWithItsLineBreaks) {
  ShownDoctype dialog;
  dialog.m_mode = CDoctypeDlg::kChoiceMode;
  dialog.onShown = [](ShownDoctype& d) {
    Type(d, u"<!DOCTYPE html\r\n  SYSTEM \"x\">");
    d.PostMessage(WM_COMMAND, IDOK);
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(DoctypeDlgU8(dialog.m_chosenText), "<!DOCTYPE html\r\n  SYSTEM \"x\">");
}

TEST_F(DoctypeDlgTest, TheListFollowsTheSizeAndTheDialogKeepsItsOpeningSize) {
  CDoctypeDlg dialog;
  ASSERT_TRUE(dialog.Create(CDoctypeDlg::kTemplateId));
  RECT window{}, listBefore{};
  dialog.GetWindowRect(&window);
  dialog.m_list.GetWindowRect(&listBefore);
  // Both list rectangles are taken relative to the dialog's client area, so they can be compared
  // whatever happens to the window's place on the screen.
  dialog.ScreenToClient(&listBefore);
  dialog.MoveWindow(window.left, window.top, window.right - window.left + 120, window.bottom - window.top + 80);
  RECT listAfter{};
  dialog.m_list.GetWindowRect(&listAfter);
  dialog.ScreenToClient(&listAfter);
  EXPECT_EQ(listAfter.left, listBefore.left);
  EXPECT_EQ(listAfter.top, listBefore.top);
  // The list's left and top edges stay put while the right and bottom edges move by just what the
  // window gained, so the margins keep their width.
  EXPECT_EQ(listAfter.right - listBefore.right, 120);
  EXPECT_EQ(listAfter.bottom - listBefore.bottom, 80);
  MINMAXINFO info{};
  dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The smallest size is the opening size plus one: a dialog opened 400 wide reports 401. The
  // rectangle was measured before the window was enlarged, so the limit does not follow the
  // current size.
  EXPECT_EQ(info.ptMinTrackSize.x, window.right - window.left + 1);
  EXPECT_EQ(info.ptMinTrackSize.y, window.bottom - window.top + 1);
  dialog.DestroyWindow();
}

// ---- In the running editor ---------------------------------------------------------------------

class DoctypeCommandTest : public SharedEditorTest {};

// The dialog the program registers, driven once its loop is idle: the row clicked, then OK.
int g_rowToChoose = 0;
// The service slot takes a plain function pointer, which can't carry captured values, so the row
// comes in through g_rowToChoose. The caller's text is written only after OK.
INT_PTR RunChoosingARow(CWnd* parent, int mode, CString& chosen) {
  ShownDoctype dialog(parent);
  dialog.m_mode = mode;
  dialog.onShown = [](ShownDoctype& d) {
    DoctypeDlgTestAccess::ClickRow(d, g_rowToChoose);
    d.PostMessage(WM_COMMAND, IDOK);
  };
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) chosen = dialog.m_chosenText;
  return result;
}

TEST_F(DoctypeCommandTest, TheChosenDeclarationReplacesEverythingBeforeTheRootAndTheDesignFollows) {
  OpenPage("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<!-- kept? -->\n"
           "<html><head><title>t</title></head><body><p>本文</p></body></html>\n");
  // Asks for the command's state as a menu would, with the frame as the target; TRUE disables the
  // item when nothing handles it.
  auto enabled = [this] {
    CTestCmdUI ui;
    ui.m_nID = 32950;
    ui.DoUpdate(driver->Frame(), TRUE);
    return ui.m_bEnabled;
  };
  EXPECT_TRUE(enabled()) << "the program's start-up registers the dialog";
  {
    ScopedServiceOverride<DoctypeDialogRunner> none(g_doctypeDialog, nullptr);
    EXPECT_FALSE(enabled()) << "without the dialog the command is unavailable";
  }
  ScopedServiceOverride<DoctypeDialogRunner> registered(g_doctypeDialog, &RunChoosingARow);
  EXPECT_TRUE(enabled());
  const std::string before = DoctypeDlgU8(driver->SourceText());
  const size_t root = before.find("<html");
  ASSERT_NE(root, std::string::npos);
  g_rowToChoose = 6;  // HTML5
  driver->Command(32950);
  const std::string source = DoctypeDlgU8(driver->SourceText());
  // The old declaration, the comment and the line breaks around them are all gone, and nothing is
  // put between the new declaration and the root element.
  EXPECT_EQ(source, "<!doctype html>" + before.substr(root));
  EXPECT_TRUE(driver->Frame()->IsModified());
  // The design page is rebuilt from the changed source and the views end in step.
  ASSERT_TRUE(driver->WaitReady());
  EXPECT_EQ(driver->SyncState(), 0);
  EXPECT_EQ(DoctypeDlgU8(driver->SourceText()).substr(0, 15), "<!doctype html>");
}

// The dialog the program registers with a text typed into its edit box, then OK ("挿入").
const char16_t* g_typedDeclaration = u"";
// No row is clicked here, so the typed text is all that OK can hand back.
INT_PTR RunTypingThenOk(CWnd* parent, int mode, CString& chosen) {
  ShownDoctype dialog(parent);
  dialog.m_mode = mode;
  dialog.onShown = [](ShownDoctype& d) {
    DoctypeDlgTestAccess::Type(d, g_typedDeclaration);
    d.PostMessage(WM_COMMAND, IDOK);
  };
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) chosen = dialog.m_chosenText;
  return result;
}

TEST_F(DoctypeCommandTest, InsertingWithNothingChosenKeepsThePagesDeclaration) {
  OpenPage("<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>本文</p></body></html>\n");
  ScopedServiceOverride<DoctypeDialogRunner> registered(g_doctypeDialog, &RunTypingThenOk);
  const std::string before = DoctypeDlgU8(driver->SourceText());
  // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
  ASSERT_EQ(before.rfind("<!DOCTYPE html>", 0), 0u) << before;
  // Compared with the flag as it was before the command, not with false, so the test does not
  // depend on how opening the page left it.
  const bool modifiedBefore = driver->Frame()->IsModified() != 0;
  for (const char16_t* typed : {u"", u"  \r\n\t "}) {
    SCOPED_TRACE(DoctypeDlgU8(typed));
    g_typedDeclaration = typed;
    driver->Command(32950);
    EXPECT_EQ(DoctypeDlgU8(driver->SourceText()), before);
    EXPECT_EQ(driver->Frame()->IsModified() != 0, modifiedBefore);
  }
  // A declaration typed in goes in as it was typed.
  g_typedDeclaration = u"<!DOCTYPE html SYSTEM \"about:legacy-compat\">";
  driver->Command(32950);
  // The line break that stood between the old declaration and the root is replaced along with it,
  // so "<html>" follows directly.
  EXPECT_EQ(DoctypeDlgU8(driver->SourceText()).rfind("<!DOCTYPE html SYSTEM \"about:legacy-compat\"><html>", 0), 0u)
      << DoctypeDlgU8(driver->SourceText());
}

// The settings dialog's "参照..." beside DefaultDoctype opens the dialog in choice mode and
// puts the chosen text into the field; a cancelled choice leaves the field alone.
int g_choiceMode = 0;
INT_PTR RunChoosing(CWnd*, int mode, CString& chosen) {
  g_choiceMode = mode;
  chosen = u"<!DOCTYPE html SYSTEM \"about:legacy-compat\">";
  return IDOK;
}
// Fills in a text despite cancelling: a settings dialog that overlooked the result would show
// "never" in its field instead of "typed".
INT_PTR RunCancelling(CWnd*, int mode, CString& chosen) {
  g_choiceMode = mode;
  chosen = u"never";
  return IDCANCEL;
}

TEST_F(DoctypeCommandTest, TheSettingsDialogTakesTheChosenDeclarationIntoItsField) {
  OpenNewDocument();
  for (DoctypeDialogRunner runner : {&RunCancelling, &RunChoosing}) {
    ScopedServiceOverride<DoctypeDialogRunner> registered(g_doctypeDialog, runner);
    // Cleared in each round, so the second does not see the mode the first one recorded.
    g_choiceMode = 0;
    CString field;
    // Set up before the command, because the command stays in the dialog's modal loop until this
    // step closes it. It returns false until the settings dialog is active and its form filled,
    // and reads the field before posting the cancel, while the dialog still exists.
    modalstep::WhenModalLoop([&] {
      auto* dialog = dynamic_cast<CAppSettings*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
      if (!dialog || !dialog->IsFormFilled()) return false;
      dialog->SetFieldValue(u"DefaultDoctype", u"typed");
      dialog->OnDefaultDoctypeRef(nullptr);
      dialog->GetFieldValue(u"DefaultDoctype", field);
      dialog->PostMessage(WM_COMMAND, IDCANCEL);
      return true;
    });
    driver->Command(32932);
    EXPECT_EQ(g_choiceMode, CDoctypeDlg::kChoiceMode);
    EXPECT_EQ(DoctypeDlgU8(field), runner == &RunChoosing ? "<!DOCTYPE html SYSTEM \"about:legacy-compat\">" : "typed");
  }
}

}  // namespace
