// The rule list's cells that open a dialog of their own: the selector and both order cells
// open the selector dialog on the row's selector, the at-rule cell the list's at-rule dialog,
// each change one undo step; and the suction runner hands back the two texts only on OK.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CssTestSupport.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/dialogs/WhenModal.h"
#include "text/StrArray.h"
#include "windows/CssListView1.h"
#include "windows/SelectorDlg.h"
#include "windows/SpecRule.h"
#include "windows/StyleSuctionDlg.h"

namespace {

using csstest::ListHost;

void Press(CWnd& dialog, int id) {
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd()));
}

class CssCellDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterResources(); }
  void SetUp() override {
    host.Fill({{u"div.x", u"a:1", u"b.css", u"10", u"2", u"", u""},
               {u"div p", u"color:red", u"a.css", u"9", u"1", u"", u"@media print"},
               {u"a", u"x:y", u"", u"1", u"1", u"", u"@media screen"}});
    host.view->ClearHistory();
    host.view->StartRecording();
  }
  ListHost<CCssListView1> host;
};

TEST_F(CssCellDialogsTest, TheSelectorAndOrderCellsEditTheSelectorAsOneUndoStep) {
  struct Case {
    int column;
    const char16_t* typed;  // what the user leaves in the selector box; null: cancel
    const char16_t* cell;   // the selector cell afterwards
  } cases[] = {
      {kColSel, u"div p > a", u"div p > a"},
      {kColNum, u"p.lead", u"p.lead"},
      {kColEachNum, u"#top", u"#top"},
      {kColSel, nullptr, u"div p"},
      // A blank selector would make a rule no reader keeps: refused with a message.
      {kColEachNum, u"  \r\n", u"div p"},
  };
  CHeadlessDisplay* display = InstallHeadlessDisplay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    display->ClearModalRecord();
    const bool blank = c.typed && CString(c.typed).Trim().IsEmpty();
    CString shown;
    modalstep::WhenModal<CSelectorDlg>([&](CSelectorDlg& d) {
      d.GetDlgItemText(1016, shown);
      if (c.typed) d.SetDlgItemText(1016, c.typed);
      Press(d, c.typed ? IDOK : IDCANCEL);
      return true;
    });
    host.view->EditCell(1, c.column);
    EXPECT_EQ(shown, CString(u"div p"));
    EXPECT_EQ(host.Cell(1, kColSel), c.cell);
    // The rest of the row is as it was.
    EXPECT_EQ(host.Cell(1, kColRule), u"color:red");
    const auto asked = display->ModalRecord();
    EXPECT_EQ(asked.size(), blank ? 1u : 0u);
    if (blank && !asked.empty()) EXPECT_NE(asked[0].text.find(u"セレクタが空です"), std::u16string::npos);
    if (!c.typed || blank) {
      EXPECT_FALSE(host.view->CanUndo());
      continue;
    }
    host.view->Undo();
    EXPECT_EQ(host.Cell(1, kColSel), u"div p");
    EXPECT_FALSE(host.view->CanUndo());
  }
}

TEST_F(CssCellDialogsTest, TheAtRuleCellOpensTheListsDialogWhichWritesEverySelectedRowAsOneStep) {
  CSpecRule* dialog = host.view->GetAtRuleDlg();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->m_hWnd);
  EXPECT_FALSE(dialog->IsWindowVisible());
  host.Select({0, 2});
  host.view->EditCell(1, kColAt);
  EXPECT_TRUE(dialog->IsWindowVisible());
  CString shown;
  dialog->GetDlgItemText(1016, shown);
  EXPECT_EQ(shown, CString(u"@media print"));
  dialog->SetDlgItemText(1016, u"@media handheld ");
  Press(*dialog, IDOK);
  csstest::PumpPending();
  EXPECT_FALSE(dialog->IsWindowVisible());
  EXPECT_EQ(host.Column(kColAt), (std::vector<std::u16string>{u"@media handheld ", u"@media print", u"@media handheld "}));
  host.view->Undo();
  EXPECT_EQ(host.Column(kColAt), (std::vector<std::u16string>{u"", u"@media print", u"@media screen"}));
  host.view->Redo();
  EXPECT_EQ(host.Cell(2, kColAt), u"@media handheld ");
  // Shown again for another row, its text is that row's.
  host.view->EditCell(1, kColAt);
  dialog->GetDlgItemText(1016, shown);
  EXPECT_EQ(shown, CString(u"@media print"));
  Press(*dialog, IDCANCEL);
  csstest::PumpPending();
  EXPECT_EQ(host.Cell(0, kColAt), u"@media handheld ");
}

TEST(CssRuleEditorText, ARuleAsASheetWritesItGivesOneDeclarationALine) {
  struct Case {
    const char16_t* rule;
    const char16_t* lines;
  } cases[] = {
      {u"color:red;margin:0", u"color:red\r\nmargin:0"},
      {u"\n    min-width: 360px;\n    max-width: 800px;\n", u"min-width: 360px\r\nmax-width: 800px"},
      {u"\r\n\tcolor: red;\r\n\r\n\tmargin: 0\r\n", u"color: red\r\nmargin: 0"},
      // A declaration over two lines stays one; blanks within a line stay as written.
      {u"font-family: 'A  B',\n        serif;", u"font-family: 'A  B', serif"},
      {u" ; ;", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CCssListView1::RuleToEditorText(c.rule), CString(c.lines)) << CString(c.rule).ToUtf8();
}

TEST(StyleSuctionRunner, HandsBackTheTextsOnlyWhenConfirmedAndTakesItsOwnProposalWithoutAWarning) {
  CHeadlessDisplay* display = InstallHeadlessDisplay();
  RegisterResources();
  CWinApp app(u"Quorvane");
  CStyleSuctionRunner runner;
  // As the suction offers them: the names in use and the fresh proposal among them.
  CStrArray names;
  for (const char16_t* name : {u"lead", u"new_class1"}) names.AddStr(name);
  struct Case {
    int button;
    const char16_t* name;   // null: the proposal as it stands
    const char16_t* style;
    INT_PTR answer;
    const char16_t* className;
    size_t warnings;
  } cases[] = {
      {IDOK, u"heading", u"color:red\r\nmargin:0", IDOK, u"heading", 0},
      {IDOK, nullptr, u"color:red;margin:0", IDOK, u"new_class1", 0},
      {IDCANCEL, u"other", u"x:y", IDCANCEL, u"new_class1", 0},
      // A name another rule already uses is taken only after the warning is answered "はい".
      {IDOK, u"lead", u"color:red;margin:0", IDOK, u"lead", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    display->ClearModalRecord();
    display->SetModalHook([](const ModalRequest&) { return IDYES; });
    CString className = u"new_class1", styleText = u"color:red;margin:0";
    CString offered;
    modalstep::WhenModal<CStyleSuctionDlg>([&](CStyleSuctionDlg& d) {
      d.GetDlgItem(1012)->GetWindowText(offered);
      if (c.name) d.GetDlgItem(1012)->SetWindowText(c.name);
      d.SetDlgItemText(1016, c.style);
      Press(d, c.button);
      if (d.IsWindowVisible()) d.EndDialog(IDABORT);
      return true;
    });
    EXPECT_EQ(runner.Run(nullptr, names, className, styleText), c.answer);
    EXPECT_EQ(offered, CString(u"new_class1"));
    EXPECT_EQ(className, CString(c.className));
    EXPECT_EQ(styleText, CString(u"color:red;margin:0"));
    EXPECT_EQ(display->ModalRecord().size(), c.warnings);
  }
  display->SetModalHook(nullptr);
}

}  // namespace
