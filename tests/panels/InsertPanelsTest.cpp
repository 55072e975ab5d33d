// The markup of the insert panels for their choices: the defaults, each alternative, a heading
// level typed instead of chosen (never a level HTML does not know), and an inline-frame
// reference whose apostrophe or angle bracket cannot end the attribute or the tag.
#include <gtest/gtest.h>

#include "panels/TB_HR.h"
#include "panels/TB_InsBText.h"
#include "panels/TB_InsButton.h"
#include "panels/TB_InsHTag.h"
#include "panels/TB_InsInlineframe.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

class InsertPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
  }
  template <class Panel>
  void Make(Panel& panel) {
    ASSERT_TRUE(panel.Create(Panel::IDD, nullptr));
  }
  static void Choose(CTB_Base& panel, int off, int on) {
    panel.CheckDlgButton(off, BST_UNCHECKED);
    panel.CheckDlgButton(on, BST_CHECKED);
  }
  CWinApp m_app{u"Quorvane"};
};

TEST_F(InsertPanelsTest, TextBlockAndRuleFollowTheirRadioButtons) {
  CTB_InsBText block;
  Make(block);
  CString tag;
  EXPECT_EQ(block.GetParameter(tag), CString(u"div"));
  const std::pair<int, const char16_t*> blocks[] = {{CTB_InsBText::IDC_P, u"p"},
                                                     {CTB_InsBText::IDC_ADDRESS, u"address"},
                                                     {CTB_InsBText::IDC_BLOCKQUOTE, u"blockquote"}};
  int checked = CTB_InsBText::IDC_DIV;
  for (const auto& [id, name] : blocks) {
    Choose(block, checked, id);
    checked = id;
    EXPECT_EQ(block.GetParameter(tag), CString(name));
  }
  block.CheckDlgButton(checked, BST_UNCHECKED);
  EXPECT_EQ(block.GetParameter(tag), CString()) << "nothing checked, nothing to insert";

  CTB_HR rule;
  Make(rule);
  CString markup;
  EXPECT_EQ(rule.GetParameter(markup), CString(u"<hr style='display:block;width:100%'>"));
  Choose(rule, CTB_HR::IDC_CENTRE, CTB_HR::IDC_LEFT);
  EXPECT_EQ(rule.GetParameter(markup), CString(u"<hr style='display:block; float:left;width:100%'>"));
  Choose(rule, CTB_HR::IDC_LEFT, CTB_HR::IDC_RIGHT);
  Choose(rule, CTB_HR::IDC_FULL, CTB_HR::IDC_HALF);
  EXPECT_EQ(rule.GetParameter(markup), CString(u"<hr style='display:block; float:right;width:50%'>"));
  block.DestroyWindow();
  rule.DestroyWindow();
}

TEST_F(InsertPanelsTest, ButtonKindsAndHeadingLevels) {
  CTB_InsButton button;
  Make(button);
  EXPECT_EQ(button.BuildButton(), CString(u"<button>ここを編集</button>"));
  Choose(button, CTB_InsButton::IDC_PUSH, CTB_InsButton::IDC_RADIO);
  EXPECT_EQ(button.BuildButton(), CString(u"<input type=\"radio\">"));
  Choose(button, CTB_InsButton::IDC_RADIO, CTB_InsButton::IDC_CHECK);
  EXPECT_EQ(button.BuildButton(), CString(u"<input type=\"checkbox\">"));

  CTB_InsHTag heading;
  Make(heading);
  EXPECT_EQ(heading.BuildHeading(), CString(u"<h1>ここを編集</h1>"));
  const HWND combo = ::GetDlgItem(heading.GetSafeHwnd(), CTB_InsHTag::IDC_LEVEL);
  ::SendMessageW(combo, CB_SETCURSEL, 5, 0);
  EXPECT_EQ(heading.BuildHeading(), CString(u"<h6>ここを編集</h6>"));
  struct Typed {
    const char16_t* text;
    int level;
  };
  const Typed typed[] = {{u"h4", 4}, {u" H2 ", 2}, {u"5", 5}, {u"H0", 1}, {u"H7", 1}, {u"見出し", 1}, {u"", 1}};
  for (const Typed& t : typed) {
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    heading.SetDlgItemText(CTB_InsHTag::IDC_LEVEL, t.text);
    EXPECT_EQ(heading.GetLevel(), t.level) << CString(t.text).ToUtf8();
  }
  button.DestroyWindow();
  heading.DestroyWindow();
}

TEST_F(InsertPanelsTest, InlineFrameReferenceIsWrittenSafely) {
  CTB_InsInlineframe frame;
  Make(frame);
  struct Case {
    const char16_t* typed;
    const char16_t* markup;
  };
  const Case cases[] = {
      {u"", u"<iframe src=''></iframe>"},
      {u"sub/page.html?a=1&b=2", u"<iframe src='sub/page.html?a=1&b=2'></iframe>"},
      {u"it's.html", u"<iframe src='it&#39;s.html'></iframe>"},
      {u"x'><script>alert(1)</script>", u"<iframe src='x&#39;&gt;&lt;script&gt;alert(1)&lt;/script&gt;'></iframe>"},
  };
  for (const Case& c : cases) {
    frame.SetDlgItemText(CTB_InsInlineframe::IDC_REFERENCE, c.typed);
    CString markup;
    EXPECT_EQ(frame.GetParameter(markup), CString(c.markup)) << CString(c.typed).ToUtf8();
  }
  frame.DestroyWindow();
}

}  // namespace
