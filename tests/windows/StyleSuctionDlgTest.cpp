// The style suction dialog: the style text it hands back as one line of declarations, the class
// names it refuses or warns about, and a run with the names in use offered in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "resources/Resources.h"
#include "tests/widgets/DialogTestUtil.h"
#include "text/StrArray.h"
#include "windows/StyleSuctionDlg.h"

namespace {

using StyleSuctionDlgDialog = dialogtest::Shown<CStyleSuctionDlg>;

// The record of message boxes is cleared before each test, so counts and indexes into it start at
// that test's first box.
class StyleSuctionDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_display = InstallHeadlessDisplay();
    RegisterResources();
    m_display->ClearModalRecord();
  }
  // The hook may hold references to a test's local variables, so it must not outlive the test.
  void TearDown() override { m_display->SetModalHook(nullptr); }
  // SendMessage returns after the command is handled, message boxes included, so a test can look
  // at the dialog's state straight after a press.
  void Press(CWnd& dialog, int id) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd()));
  }
  CHeadlessDisplay* m_display = nullptr;
  CWinApp m_app{u"Quorvane"};
};

}  // namespace

TEST(StyleSuctionText, LineBreaksEndDeclarations) {
  struct Case {
    const char16_t* text;
    const char16_t* joined;
  };
  // A line that already ends in ";" gets no second one, blank lines add nothing, and a closing ";"
  // stays. Blanks at the ends are trimmed but those around a colon are kept; a tab inside a value
  // is dropped.
  const Case cases[] = {
      {u"color:red\r\nwidth:1px", u"color:red;width:1px"},
      {u"color:red;\r\nwidth:1px", u"color:red;width:1px"},
      {u"color:red;\r\n\r\n  \r\nwidth:1px;", u"color:red;width:1px;"},
      {u"  color : red  ", u"color : red"},
      {u"a:b\tc", u"a:bc"},
      {u"", u""},
  };
  // The loop variable is a reference into the table, so its distance from the start is the index
  // of the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(CStyleSuctionDlg::JoinStyleLines(c.text), CString(c.joined)) << static_cast<int>(&c - cases);
}

// CheckClassName gives an empty string for a usable name and a message otherwise. A digit is
// refused at the start and also after a leading hyphen, and the full-width blank U+3000 counts as
// a blank.
TEST(StyleSuctionText, NamesThatCannotBeAClassAreRefused) {
  for (const char16_t* good : {u"box1", u"_x", u"-a", u"見出し", u"my-class"})
    EXPECT_TRUE(CStyleSuctionDlg::CheckClassName(good).IsEmpty()) << CString(good).ToUtf8();
  for (const char16_t* bad : {u"", u"two words", u"a.b", u"x{", u"1st", u"-2", u"tab\there", u"全角\u3000空白"})
    EXPECT_FALSE(CStyleSuctionDlg::CheckClassName(bad).IsEmpty()) << CString(bad).ToUtf8();
}

// OK is pressed three times: with an empty name, with a used name answered no, and with the same
// name answered yes. Only the last may close the dialog.
TEST_F(StyleSuctionDlgTest, OkGivesTheTextsAndRefusesAnEmptyNameAndWarnsOfANameInUse) {
  CStrArray inUse;
  for (const char16_t* name : {u"zeta", u"alpha", u"mid"}) inUse.AddStr(name);
  StyleSuctionDlgDialog dialog;
  dialog.SetClassNames(inUse);
  dialog.SetClassName(u"suck1");
  dialog.SetStyleText(u"color:red;width:1px");
  std::vector<std::u16string> listed;
  CString proposed, style;
  bool openAfterEmpty = false, openAfterWarning = false;
  int answer = IDNO;
  // The hook reads `answer` by reference, so setting it to IDYES before the last press changes the
  // reply to that press's box.
  m_display->SetModalHook([&](const ModalRequest&) { return answer; });
  dialog.onShown = [&](StyleSuctionDlgDialog& d) {
    CWnd* combo = d.GetDlgItem(1012);
    const int count = static_cast<int>(combo->SendMessage(CB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
      // One more character than the reported length, for the terminator. Taking the text through
      // c_str() drops it again: "zeta" needs 5 characters here and is listed with 4.
      std::u16string text(static_cast<size_t>(combo->SendMessage(CB_GETLBTEXTLEN, i)) + 1, u'\0');
      combo->SendMessage(CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      listed.push_back(text.c_str());
    }
    combo->GetWindowText(proposed);
    d.GetDlgItemText(1016, style);
    EXPECT_TRUE(CaptureWindowToPng(d.GetSafeHwnd(), (std::string(QV_WINDOWS_PICTURES) + "/style_suction.png").c_str()));
    combo->SetWindowText(u"");
    Press(d, IDOK);
    openAfterEmpty = d.IsWindowVisible() != FALSE;
    combo->SetWindowText(u"alpha");
    Press(d, IDOK);  // answered "いいえ"
    openAfterWarning = d.IsWindowVisible() != FALSE;
    // The line break must come back as ";", giving "margin:0;padding:2px" from GetStyleText.
    d.SetDlgItemText(1016, u"margin:0\r\npadding:2px");
    answer = IDYES;
    Press(d, IDOK);
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // Inserted at their places, the names keep the caller's order.
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"zeta", u"alpha", u"mid"}));
  EXPECT_EQ(proposed, CString(u"suck1"));
  EXPECT_EQ(style, CString(u"color:red;width:1px"));
  EXPECT_TRUE(openAfterEmpty);
  EXPECT_TRUE(openAfterWarning);
  const auto asked = m_display->ModalRecord();
  // The name is still alpha at the third press, so the question is asked once more.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].text, u"付与するクラス名を入力してください。");
  EXPECT_NE(asked[1].text.find(u"「alpha」はもう使われています"), std::u16string::npos);
  CString name, text;
  dialog.GetClassName(name);
  dialog.GetStyleText(text);
  EXPECT_EQ(name, CString(u"alpha"));
  EXPECT_EQ(text, CString(u"margin:0;padding:2px"));
}

// The name is edited before the cancel, so the fields keep their old texts only if the dialog does
// not write its controls back.
TEST_F(StyleSuctionDlgTest, CancelLeavesBothTexts) {
  StyleSuctionDlgDialog dialog;
  dialog.SetClassName(u"keep");
  dialog.SetStyleText(u"a:b");
  dialog.onShown = [&](StyleSuctionDlgDialog& d) {
    d.GetDlgItem(1012)->SetWindowText(u"other");
    Press(d, IDCANCEL);
  };
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_strClassName, CString(u"keep"));
  EXPECT_EQ(dialog.m_strStyle, CString(u"a:b"));
}
