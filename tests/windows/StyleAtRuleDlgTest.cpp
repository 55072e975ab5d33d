// The at-rule dialog: the arguments each keyword offers, what "↓" inserts at the caret, and OK
// writing the text into every selected row of its list as one undo step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "resources/Resources.h"
#include "tests/widgets/DialogTestUtil.h"
#include "text/StrArray.h"
#include "windows/SpecRule.h"

namespace {

// A rule list of five rows, rows 1, 2 and 4 selected, that records what the dialog does.
class FakeRows : public IAtRuleRows {
 public:
  std::vector<int> selected{1, 2, 4};
  std::vector<std::string> log;
  // Walks the list as "first entry greater than row": from -1 it gives 1, then 2, then 4, then -1
  // to end the walk. It relies on the selected rows standing in ascending order.
  int GetNextSelectedRow(int row) const override {
    for (int s : selected)
      if (s > row) return s;
    return -1;
  }
  // Writes and group marks go into the same log, so the test can check their order against each
  // other and not only their number.
  void SetAtRuleText(int row, const CString& text) override {
    log.push_back("set " + std::to_string(row) + " " + text.ToUtf8());
  }
  void MarkGroupEnd() override { log.push_back("group"); }
};

std::vector<std::string> ComboEntries(CWnd* combo) {
  std::vector<std::string> entries;
  const int count = static_cast<int>(combo->SendMessage(CB_GETCOUNT));
  for (int i = 0; i < count; ++i) {
    // CB_GETLBTEXTLEN leaves out the terminating null, which CB_GETLBTEXT does write, hence the
    // one extra character. The CString made below stops at that null.
    std::u16string text(static_cast<size_t>(combo->SendMessage(CB_GETLBTEXTLEN, i)) + 1, u'\0');
    combo->SendMessage(CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    entries.push_back(CString(text.c_str()).ToUtf8());
  }
  return entries;
}

class StyleAtRuleDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
  }
  // CB_SETCURSEL changes the selection without notifying the parent, so CBN_SELCHANGE is sent by
  // hand. Without it the dialog would not learn of the new keyword and list 1013 would not be
  // refilled.
  void Choose(CSpecRule& d, int index) {
    d.GetDlgItem(1012)->SendMessage(CB_SETCURSEL, index);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1012, CBN_SELCHANGE), reinterpret_cast<LPARAM>(d.GetDlgItem(1012)->GetSafeHwnd()));
  }
  // The click is sent and thus handled before the call returns. The pump then deals with whatever
  // the handler left in the queue.
  void Press(CWnd& d, int id) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(id)->GetSafeHwnd()));
    dialogtest::PumpPending();
  }
  CWinApp m_app{u"Quorvane"};
};

}  // namespace

TEST(StyleAtRuleText, KeywordsOfferTheirArgumentsAndInsertWithBlanks) {
  CStrArray arguments;
  ASSERT_TRUE(CSpecRule::GetArguments(u"@media", arguments));
  EXPECT_EQ(arguments.GetSize(), 4);
  ASSERT_TRUE(CSpecRule::GetArguments(u"@page", arguments));
  EXPECT_EQ(arguments.GetSize(), 3);
  ASSERT_TRUE(CSpecRule::GetArguments(u"@font-face", arguments));
  EXPECT_EQ(arguments.GetSize(), 0);
  // Keywords are matched case-sensitively, and an unknown one is reported by false, whereas
  // "@font-face" above succeeds with an empty list.
  EXPECT_FALSE(CSpecRule::GetArguments(u"@MEDIA", arguments));
  EXPECT_EQ(CSpecRule::InsertionText(u"@media", u"print"), CString(u"@media print "));
  EXPECT_EQ(CSpecRule::InsertionText(u"@charset", u"shift_jis"), CString(u"@charset shift_jis ;"));
  // The blank between keyword and argument stays even when the keyword is empty, so the result
  // starts with one.
  EXPECT_EQ(CSpecRule::InsertionText(u"", u"x"), CString(u" x "));
}

TEST_F(StyleAtRuleDlgTest, InsertAtTheCaretAndOkWritesEverySelectedRowAsOneStep) {
  FakeRows rows;
  CSpecRule dialog;
  ASSERT_TRUE(dialog.Create(CSpecRule::kTemplateId, nullptr));
  // The dialog writes through this pointer when OK is pressed, so the rows are declared first and
  // outlive the dialog.
  dialog.SetListView(&rows);
  dialog.m_strText = u"@media screen";
  dialog.ShowWithText();
  dialogtest::PumpPending();
  EXPECT_EQ(ComboEntries(dialog.GetDlgItem(1012)), (std::vector<std::string>{"@media", "@font-face", "@charset", "@page"}));
  Choose(dialog, 0);
  EXPECT_EQ(ComboEntries(dialog.GetDlgItem(1013)), (std::vector<std::string>{"all", "handheld", "print", "screen"}));
  // Index 3 is "@page" in the list checked above. Its arguments must replace those of "@media"
  // rather than join them.
  Choose(dialog, 3);
  EXPECT_EQ(ComboEntries(dialog.GetDlgItem(1013)), (std::vector<std::string>{":first", ":left", ":right"}));
  dialog.GetDlgItem(1013)->SetWindowText(u":first");
  // The caret after "@media ": the keyword goes in there, the rest follows it.
  dialog.GetDlgItem(1016)->SendMessage(EM_SETSEL, 7, 7);
  // Offset 7 lies just behind the blank of "@media screen", so "@page :first " with its own
  // trailing blank lands directly before "screen".
  Press(dialog, 1004);
  CString text;
  dialog.GetDlgItemText(1016, text);
  EXPECT_EQ(text, CString(u"@media @page :first screen"));
  EXPECT_TRUE(CaptureWindowToPng(dialog.GetSafeHwnd(), (std::string(QV_WINDOWS_PICTURES) + "/at_rule.png").c_str()));
  Press(dialog, IDOK);
  // One mark before the first write and one after the last make the three writes a single undo
  // step. Rows 0 and 3 are not selected and must not appear.
  EXPECT_EQ(rows.log, (std::vector<std::string>{"group", "set 1 @media @page :first screen",
                                                "set 2 @media @page :first screen", "set 4 @media @page :first screen",
                                                "group"}));
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(dialog.m_strRule, CString(u"@media @page :first screen"));
  dialog.DestroyWindow();
}
