// The markup of the insert panels for their choices: the defaults, each alternative, a heading
// level typed instead of chosen (never a level HTML does not know), and an inline-frame
// reference whose apostrophe or angle bracket cannot end the attribute or the tag.
#include <gtest/gtest.h>

#include "panels/TB_HR.h"
#include "panels/TB_InsBText.h"
#include "panels/TB_InsButton.h"
#include "panels/TB_InsForm.h"
#include "panels/TB_InsHTag.h"
#include "panels/TB_InsInlineframe.h"
#include "panels/TB_InsTable.h"
#include "panels/TB_List.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

// Each test gets a fresh fixture, creates its panel as a local object without a parent window,
// sets its controls directly, compares the markup or value the panel returns, and destroys the
// window at the end.
class InsertPanelsTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the display, the resources and the control classes are in place
  // when Make creates a panel from its dialog id.
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
  }
  // The panel comes in by reference because ASSERT_TRUE can only be used in a function returning
  // void. The type has to supply its own dialog id as IDD.
  template <class Panel>
  void Make(Panel& panel) {
    ASSERT_TRUE(panel.Create(Panel::IDD, nullptr));
  }
  // CheckDlgButton changes only the button it names, so the previous radio button has to be
  // cleared by hand. `off` must be the one checked now, or two of the group stay checked.
  static void Choose(CTB_Base& panel, int off, int on) {
    panel.CheckDlgButton(off, BST_UNCHECKED);
    panel.CheckDlgButton(on, BST_CHECKED);
  }
  // As a member it is built before SetUp runs and outlives the panels, which are locals of the
  // test bodies.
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
  // Tracks the radio button that is on, so each pass clears the right one: div gives way to p, p
  // to address, address to blockquote.
  int checked = CTB_InsBText::IDC_DIV;
  for (const auto& [id, name] : blocks) {
    Choose(block, checked, id);
    checked = id;
    EXPECT_EQ(block.GetParameter(tag), CString(name));
  }
  // The loop ended on blockquote, so clearing that one leaves the whole group unchecked.
  block.CheckDlgButton(checked, BST_UNCHECKED);
  EXPECT_EQ(block.GetParameter(tag), CString()) << "nothing checked, nothing to insert";

  CTB_HR rule;
  Make(rule);
  CString markup;
  EXPECT_EQ(rule.GetParameter(markup), CString(u"<hr style='display:block;width:100%'>"));
  Choose(rule, CTB_HR::IDC_CENTRE, CTB_HR::IDC_LEFT);
  EXPECT_EQ(rule.GetParameter(markup), CString(u"<hr style='display:block; float:left;width:100%'>"));
  // Alignment and width are separate groups, so each is switched by its own call and the two
  // results combine in one style.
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
  // Combo entries count from zero, so entry 5 is the sixth level.
  EXPECT_EQ(heading.BuildHeading(), CString(u"<h6>ここを編集</h6>"));
  struct Typed {
    const char16_t* text;
    int level;
  };
  // Either case of the letter, surrounding spaces and a bare digit are accepted. Levels outside 1
  // to 6, text without a level and an empty field fall back to 1.
  const Typed typed[] = {{u"h4", 4}, {u" H2 ", 2}, {u"5", 5}, {u"H0", 1}, {u"H7", 1}, {u"見出し", 1}, {u"", 1}};
  for (const Typed& t : typed) {
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The text goes in after the selection is removed, because removing it also clears the edit
    // field.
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
  // The attribute is delimited by apostrophes, so an apostrophe becomes &#39; and angle brackets
  // become &lt; and &gt;. The ampersand of a query string passes unchanged.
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

TEST_F(InsertPanelsTest, ListCountAndMarkerMakeTheList) {
  CTB_List list;
  Make(list);
  EXPECT_EQ(list.BuildList(), CString(u"<ul style=\"list-style-type:disc\" >") +
                                  u"<li>ここを編集します</li><li>ここを編集します</li><li>ここを編集します</li></ul>");
  struct Case {
    int marker;
    const char16_t* tag;
    const char16_t* type;
  };
  // The marker is the zero-based combo entry. Entry 3, without a marker, still makes a ul, while
  // 4, 6 and 8 make an ol.
  const Case cases[] = {{1, u"ul", u"circle"},      {3, u"ul", u"none"},        {4, u"ol", u"decimal"},
                        {6, u"ol", u"upper-roman"}, {8, u"ol", u"upper-alpha"}};
  const HWND markers = ::GetDlgItem(list.GetSafeHwnd(), CTB_List::IDC_MARKER);
  for (const Case& c : cases) {
    ::SendMessageW(markers, CB_SETCURSEL, c.marker, 0);
    EXPECT_EQ(list.GetListTag(), CString(c.tag)) << c.marker;
    EXPECT_EQ(list.GetListStyleType(), CString(c.type)) << c.marker;
  }
  const HWND counts = ::GetDlgItem(list.GetSafeHwnd(), CTB_List::IDC_COUNT);
  ::SendMessageW(counts, CB_SETCURSEL, 9, 0);
  EXPECT_EQ(list.GetItemCount(), 10);
  // A typed count that selects no entry gives a list without items.
  ::SendMessageW(counts, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  list.SetDlgItemText(CTB_List::IDC_COUNT, u"12");
  // The ol and upper-alpha come from entry 8, left selected by the last case above, so reordering
  // that table changes this string.
  EXPECT_EQ(list.BuildList(), CString(u"<ol style=\"list-style-type:upper-alpha\" ></ol>"));
  list.DestroyWindow();
}

TEST_F(InsertPanelsTest, MailFormPartsToggleWithTheirBoxes) {
  CTB_InsForm form;
  Make(form);
  const CString open = u"<form action=\"mailto:＜＜送信先メールアドレスを入れる＞＞\" method=\"post\" >";
  const CString close = u"<input type=\"submit\" value=\"メール送信\"></form>";
  const CString text = u"依頼者：<input name=\"mail_sender\">様&nbsp;&nbsp;";
  // Position 0 means the form starts with these parts; the options of the select that follow are
  // not compared.
  EXPECT_EQ(form.BuildForm().Find(open + text + u"依頼品：<SELECT NAME=\"request_food\">"), 0);
  // A click toggles the box, as the panel's own handler does it.
  form.SendMessage(WM_COMMAND, MAKEWPARAM(CTB_InsForm::IDC_SELECT, BN_CLICKED), 0);
  EXPECT_EQ(form.BuildForm(), open + text + close);
  form.SendMessage(WM_COMMAND, MAKEWPARAM(CTB_InsForm::IDC_TEXT_INPUT, BN_CLICKED), 0);
  // The toggles add up: the select is still off from the step before, so only the frame of the
  // form is left.
  EXPECT_EQ(form.BuildForm(), open + close);
  form.DestroyWindow();
}

TEST_F(InsertPanelsTest, TableSizeIsKeptWithinItsRange) {
  CTB_InsTable table;
  Make(table);
  EXPECT_EQ(table.BuildTable(), CString(u"<table><tbody><tr><td> (0,0) </td></tr></tbody></table>"));
  table.SetDlgItemText(CTB_InsTable::IDC_ROWS, u"2");
  table.SetDlgItemText(CTB_InsTable::IDC_COLUMNS, u"2");
  table.SendMessage(WM_COMMAND, MAKEWPARAM(CTB_InsTable::IDC_HEADER, BN_CLICKED), 0);
  table.SendMessage(WM_COMMAND, MAKEWPARAM(CTB_InsTable::IDC_FOOTER, BN_CLICKED), 0);
  // Body cells are numbered row, column from zero. Header and footer get one th per column and do
  // not count towards the two rows.
  EXPECT_EQ(table.BuildTable(),
            CString(u"<table><thead><tr><th> -cell- </th><th> -cell- </th></tr></thead><tbody>") +
                u"<tr><td> (0,0) </td><td> (0,1) </td></tr><tr><td> (1,0) </td><td> (1,1) </td></tr></tbody>" +
                u"<tfoot><tr><th> -cell- </th><th> -cell- </th></tr></tfoot></table>");
  struct Case {
    const char16_t* typed;
    int count;
  };
  // Counts are held between 1 and 1000: 1001 gives 1000, and so does a number too large for an
  // int. Zero, negatives, empty and non-numeric text give 1.
  const Case cases[] = {{u"7", 7},    {u" 12 ", 12}, {u"1000", 1000}, {u"1001", 1000}, {u"99999999999999", 1000},
                        {u"0", 1},    {u"-3", 1},    {u"", 1},         {u"abc", 1},     {u"+4", 4}};
  for (const Case& c : cases) {
    table.SetDlgItemText(CTB_InsTable::IDC_ROWS, c.typed);
    // Asks for the count alone, so the large cases build no table of a thousand rows.
    EXPECT_EQ(table.GetCount(CTB_InsTable::IDC_ROWS), c.count) << CString(c.typed).ToUtf8();
  }
  table.DestroyWindow();
}

}  // namespace
