// The 2-D Edit window on elements of a page, without the editor around it: the keyword lists
// read and write their properties, a check box decides what may be written (a unit chosen for
// an unchecked property and a border side switched off write nothing), the position group
// measures an absolute element against a percentage margin along the width, and the update
// button writes only the checked sizes, in place, trimmed. The hook of a drag shows where the
// proposed rectangle puts the element, whether or not the window follows the selection.
#include <gtest/gtest.h>

#include <string>

#include "panels/2DEdit.h"
#include "panels/InstalledFontFamilies.h"
#include "platform/base/Utf.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/element/ToolkitTestUtil.h"
#include "tests/panels/PanelTestSupport.h"
#include "text/StrArray.h"

namespace {

using toolkittest::ById;
using toolkittest::LoadHtml;

class TwoDEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
    m_doc = LoadHtml(
        u"<html><body style=\"margin:0\">"
        u"<div id=frame style=\"position:relative;width:400px;height:100px\">"
        u"<div id=kw style=\"font-weight:bold;float:left;display:none;text-align:middle\">a</div>"
        u"<div id=plain style=\"margin-left:12px\">b</div>"
        u"<div id=dashed style=\"border-left-style:dashed\">c</div>"
        u"<div id=abs style=\"position:absolute;left:50px;top:5px;margin-left:10%;width:80px;height:20px\">d</div>"
        u"<div id=fixed style=\"position:fixed;left:3px\">e</div>"
        u"<div id=sized style=\"color:red;width:10px;height:10px;padding:1px\">f</div>"
        u"<div id=rel style=\"position:relative;left:10px;top:5px;width:30px;height:10px\">g</div>"
        u"</div></body></html>");
    ASSERT_TRUE(m_window.Create(C2DEdit::IDD, nullptr));
    m_window.SetTracking(1);
  }
  void TearDown() override { m_window.DestroyWindow(); }

  std::string Inline(const char16_t* id, const char16_t* property) {
    CString value;
    ById(m_doc, id).GetStyleValue0(property, value);
    return value.ToUtf8();
  }
  std::string Text(int id) {
    CString text;
    m_window.GetDlgItemText(id, text);
    return text.ToUtf8();
  }
  void SetText(int id, const char16_t* text) { ::SetWindowTextW(::GetDlgItem(m_window.GetSafeHwnd(), id), text); }
  void Show(const char16_t* id) { m_window.UpdateFromElement(ById(m_doc, id).m_element); }
  void Click(int id) { ::SendMessageW(::GetDlgItem(m_window.GetSafeHwnd(), id), BM_CLICK, 0, 0); }
  // A choice in a list as the user makes it: the selection, then its notification.
  void Choose(int id, const char16_t* entry) {
    HWND list = ::GetDlgItem(m_window.GetSafeHwnd(), id);
    const LRESULT index =
        ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
    ASSERT_NE(index, CB_ERR);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    m_window.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  int Selection(int id) {
    return static_cast<int>(::SendDlgItemMessageW(m_window.GetSafeHwnd(), id, CB_GETCURSEL, 0, 0));
  }

  CWinApp m_app{u"Quorvane"};
  CComPtr<engine::Document> m_doc;
  C2DEdit m_window;
};

TEST_F(TwoDEditTest, KeywordListsReadTheInlineValuesAndWriteTheChoice) {
  Show(u"kw");
  EXPECT_EQ(Text(1075), "bold");
  EXPECT_EQ(Text(1099), "left");
  EXPECT_EQ(Text(1104), "none");
  EXPECT_EQ(Selection(1100), CB_ERR) << "a value the list does not offer selects nothing";
  EXPECT_EQ(Selection(1062), CB_ERR) << "an absent value selects nothing";

  Choose(1099, u"right");
  EXPECT_EQ(Inline(u"kw", u"float"), "right");
  Choose(1075, u"消去");
  EXPECT_EQ(Inline(u"kw", u"font-weight"), "");
  EXPECT_EQ(Inline(u"kw", u"display"), "none") << "the other properties stay";

  // The families come from the run's one list, then the entry that clears.
  CStrArray families;
  GetInstalledFontFamilies(families);
  EXPECT_EQ(::SendDlgItemMessageW(m_window.GetSafeHwnd(), 1071, CB_GETCOUNT, 0, 0), families.GetSize() + 1);
}

TEST_F(TwoDEditTest, OnlyACheckedPropertyIsWrittenWhenItsUnitChanges) {
  Show(u"plain");
  EXPECT_EQ(Text(1021), "12");
  // Unchecked: the number is shown in the new unit, the page keeps its margin.
  Choose(1014, u"mm");
  EXPECT_EQ(Inline(u"plain", u"margin-left"), "12px");
  EXPECT_EQ(Text(1021), "3.175");
  // Checked: the same choice writes number and unit.
  Click(1061);
  Choose(1014, u"px");
  EXPECT_EQ(Inline(u"plain", u"margin-left"), "12.000px");
  Choose(1014, u"pt");
  EXPECT_EQ(Inline(u"plain", u"margin-left"), "9.000pt");

  // "消去" removes the margin and the list goes back to its last unit: a number typed
  // afterwards is written in that unit, never with "消去".
  Choose(1014, u"消去");
  EXPECT_EQ(Inline(u"plain", u"margin-left"), "");
  HWND edit = ::GetDlgItem(m_window.GetSafeHwnd(), 1021);
  ::SetFocus(edit);
  ::SetWindowTextW(edit, u"7");
  EXPECT_EQ(Inline(u"plain", u"margin-left"), "7pt");
  EXPECT_EQ(Text(1014), "pt");
}

TEST_F(TwoDEditTest, ABorderSideSwitchedOnGetsASolidStyleOnlyWhenItHasNone) {
  struct Case {
    const char16_t* id;
    const char* afterOn;
  };
  const Case cases[] = {{u"plain", "solid"}, {u"dashed", "dashed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.afterOn));
    Show(c.id);
    Click(1112);
    EXPECT_EQ(Inline(c.id, u"border-left-style"), c.afterOn);
    // Switching the side off never writes, not even with its style list empty.
    ::SendDlgItemMessageW(m_window.GetSafeHwnd(), 1058, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ById(m_doc, c.id).RemoveInlineStyleProperty(u"borderLeftStyle");
    Click(1112);
    EXPECT_EQ(Inline(c.id, u"border-left-style"), "");
    EXPECT_EQ(Selection(1058), CB_ERR);
  }
}

TEST_F(TwoDEditTest, AnAbsoluteElementsPercentMarginIsTakenAlongTheWidth) {
  Show(u"abs");
  CString caption;
  m_window.GetWindowText(caption);
  EXPECT_EQ(caption.ToUtf8(), "div #abs");
  EXPECT_EQ(Text(C2DEdit::IDC_SCHEME), "absolute");
  // 10% of the 400px wide parent is 40px: left 50px puts the border edge at 90.
  EXPECT_EQ(Text(C2DEdit::IDC_X), "50.000");
  EXPECT_EQ(Text(C2DEdit::IDC_Y), "5.000");
  EXPECT_EQ(Text(C2DEdit::IDC_WIDTH), "80.000");
  EXPECT_EQ(Text(C2DEdit::IDC_PARENT_GEOMETRY), "l:0,t:0,w:400,h:100");
  // In percent of the parent's width the width shows as 20.
  Choose(C2DEdit::IDC_WIDTH_UNIT, u"%");
  EXPECT_EQ(Text(C2DEdit::IDC_WIDTH), "20.000");
}

TEST_F(TwoDEditTest, TheUpdateButtonWritesOnlyTheCheckedSizesInPlaceAndTrimmed) {
  Show(u"sized");
  Click(C2DEdit::IDC_WIDTH_BOX);
  SetText(C2DEdit::IDC_WIDTH, u"12.500");
  SetText(C2DEdit::IDC_HEIGHT, u"30.000");
  Click(C2DEdit::IDC_UPDATE);
  CString text;
  ById(m_doc, u"sized").GetStyleText(text);
  EXPECT_EQ(Inline(u"sized", u"width"), "12.5px");
  EXPECT_EQ(Inline(u"sized", u"height"), "10px") << "an unchecked height is not written";
  // The width kept its place between colour and height.
  EXPECT_LT(text.Find(u"color"), text.Find(u"width"));
  EXPECT_LT(text.Find(u"width"), text.Find(u"height"));

  // "position:" checked with the scheme static leaves no position at all.
  Show(u"abs");
  Click(C2DEdit::IDC_POSITION);
  Choose(C2DEdit::IDC_SCHEME, u"static");
  Click(C2DEdit::IDC_UPDATE);
  EXPECT_EQ(Inline(u"abs", u"position"), "");
  EXPECT_EQ(Inline(u"abs", u"left"), "");
  EXPECT_EQ(Inline(u"abs", u"top"), "");
}

TEST_F(TwoDEditTest, ASliderMoveWritesItsPropertyAndThePositionGroupFollows) {
  Show(u"abs");
  Click(C2DEdit::IDC_WIDTH_BOX);
  HWND trackbar = ::GetDlgItem(m_window.GetSafeHwnd(), 1028);
  // The trackbar's middle is the width now (80): three fifths of the way is 80 + 0.1 × 8 × 160.
  ::SendMessageW(trackbar, TBM_SETPOS, TRUE, 60);
  m_window.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 60), reinterpret_cast<LPARAM>(trackbar));
  EXPECT_EQ(Inline(u"abs", u"width"), "208px");
  EXPECT_EQ(Text(C2DEdit::IDC_WIDTH), "208.000") << "measured again from the page";
  // Released, the trackbar's middle is the new width.
  m_window.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 60), reinterpret_cast<LPARAM>(trackbar));
  EXPECT_EQ(::SendMessageW(trackbar, TBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(Inline(u"abs", u"width"), "208px");
}

TEST_F(TwoDEditTest, AnOtherSchemeKeepsTheListAndCannotBeMadeAbsolute) {
  Show(u"abs");
  Show(u"fixed");
  EXPECT_EQ(Text(C2DEdit::IDC_SCHEME), "absolute") << "fixed is not offered: the list keeps its choice";
  Click(C2DEdit::IDC_POSITION);
  Choose(C2DEdit::IDC_SCHEME, u"absolute");
  EXPECT_EQ(Inline(u"fixed", u"position"), "fixed");
  EXPECT_EQ(Inline(u"fixed", u"left"), "3px");

  // With dragging off the window does not follow the selection.
  m_window.SetTracking(0);
  Show(u"plain");
  EXPECT_EQ(m_window.GetElement(), ById(m_doc, u"fixed").m_element.p);
}

TEST_F(TwoDEditTest, TheDragHookShowsWhereTheRectanglePutsTheElement) {
  struct Case {
    const char* what;
    const char16_t* id;
    const char16_t* xUnit;
    POINT by;           // how far the proposed rectangle stands from the element's border box
    const char* x;      // the X and Y fields afterwards
    const char* y;
  };
  const Case cases[] = {
      // Left 50 and a 10% margin (40px): the border box at 90 moved by 30 puts left at 80.
      {"absolute, margin in percent", u"abs", u"px", {30, 7}, "80.000", "12.000"},
      {"absolute, X in millimetres", u"abs", u"mm", {-50, -5}, "0.000", "0.000"},
      // Left 10 and top 5 from its place in the flow: the rectangle comes back in those terms.
      {"relative", u"rel", u"px", {7, 3}, "17.000", "8.000"},
  };
  // The hook acts with the window not following the selection, too.
  m_window.SetTracking(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Choose(C2DEdit::IDC_X_UNIT, c.xUnit);
    CElementPtr element = ById(m_doc, c.id);
    LONG left = 0, top = 0, width = 0, height = 0;
    element->get_offsetLeft(&left);
    element->get_offsetTop(&top);
    element->get_offsetWidth(&width);
    element->get_offsetHeight(&height);
    RECT rect{left + c.by.x, top + c.by.y, left + c.by.x + width, top + c.by.y + height};
    m_window.AdjustDragRect(element.m_element, rect);
    EXPECT_EQ(m_window.GetElement(), element.m_element.p);
    EXPECT_EQ(Text(C2DEdit::IDC_X), c.x);
    EXPECT_EQ(Text(C2DEdit::IDC_Y), c.y);
    EXPECT_EQ(Text(C2DEdit::IDC_WIDTH), std::to_string(width) + ".000");
    CString caption;
    m_window.GetWindowText(caption);
    EXPECT_EQ(caption.ToUtf8(), "div #" + Utf16ToUtf8(c.id));
    EXPECT_EQ(Text(C2DEdit::IDC_PARENT_LABEL), "div #frame");
    const bool relative = Inline(c.id, u"position") == "relative";
    // A relative element's rectangle is turned into left and top; any other stays.
    const LONG expectLeft = relative ? 10 + c.by.x : left + c.by.x;
    const LONG expectTop = relative ? 5 + c.by.y : top + c.by.y;
    EXPECT_EQ(rect.left, expectLeft);
    EXPECT_EQ(rect.top, expectTop);
    EXPECT_EQ(rect.right - rect.left, width);
    EXPECT_EQ(rect.bottom - rect.top, height);
    // The page is only measured, never written.
    EXPECT_EQ(Inline(c.id, u"left"), relative ? "10px" : "50px");
  }
}

}  // namespace
