// The source panes: the splitter's view creating the source edit control once and passing
// on its notifications, the analysis window's read-only copy, and the BSTR adaptor.
#include <gtest/gtest.h>

#include "RichSViewFixture.h"
#include "foundation/AppNotify.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Window.h"
#include "source/BstrOut.h"
#include "source/SView.h"
#include "source/SView2.h"

namespace {

// Gives each test a live pane: a popup parent with the view created as its only child at 300 by
// 200. The source control does not exist yet, so a test that needs it calls OnInitialUpdate first.
class SViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr));
    // The splitter makes its panes from the run-time class.
    view = static_cast<CSView*>(RUNTIME_CLASS(CSView)->CreateObject());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1));
  }
  void TearDown() override {
    // Destroying the parent takes the view's window with it, and the view then deletes itself, so
    // a delete here would be a second one. TearDown also runs after a failed assertion in SetUp,
    // when there may be no parent window.
    if (parent.GetSafeHwnd()) parent.DestroyWindow();
  }
  int CountChildren() const {
    int n = 0;
    // Walks the direct children only; windows nested deeper are not counted.
    for (HWND child = GetWindow(view->GetSafeHwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++n;
    return n;
  }

  CWnd parent;
  CSView* view = nullptr;  // deletes itself with its window
};

}  // namespace

TEST_F(SViewTest, InitialUpdateCreatesTheSourceControlOnce) {
  view->OnInitialUpdate();
  view->OnInitialUpdate();
  EXPECT_EQ(CountChildren(), 1);
  CRichSView& control = view->GetRichSView();
  ASSERT_NE(control.GetSafeHwnd(), nullptr);
  char16_t name[64] = {};
  GetClassNameW(control.GetSafeHwnd(), name, 64);
  EXPECT_EQ(CString(name), CString(u"RICHEDIT50W"));
  // Made under its window name, which a rich-text control would show as its text: the pane
  // shows nothing until it is given a page.
  GetWindowTextW(control.GetSafeHwnd(), name, 64);
  EXPECT_EQ(CString(name), CString(u""));
  // The mask drops bits 12 to 15 from both sides; all other style bits must match exactly.
  EXPECT_EQ(control.GetStyle() & 0xFFFF0FFF, 0x50A00004u & 0xFFFF0FFF);
  EXPECT_EQ(control.GetParent(), view);
}

TEST_F(SViewTest, TheControlFillsThePaneAndTakesItsFocus) {
  view->OnInitialUpdate();
  // The control already exists here, so it reaches 250 by 150 only if the view passes its own
  // resizing on.
  view->MoveWindow(0, 0, 250, 150);
  CRect rect;
  view->GetRichSView().GetClientRect(&rect);
  CRect window;
  GetWindowRect(view->GetRichSView().GetSafeHwnd(), &window);
  EXPECT_EQ(window.Width(), 250);
  EXPECT_EQ(window.Height(), 150);
  view->SetFocus();
  EXPECT_EQ(GetFocus(), view->GetRichSView().GetSafeHwnd());
}

TEST_F(SViewTest, LinksAreNotFollowedAndOtherNoticesPassOn) {
  view->OnInitialUpdate();
  NMHDR link{view->GetRichSView().GetSafeHwnd(), 0, EN_LINK};
  LRESULT result = 0;
  EXPECT_TRUE(view->OnNotify(0, reinterpret_cast<LPARAM>(&link), &result));
  // A nonzero result for EN_LINK tells the rich-text control to leave the mouse message alone.
  EXPECT_EQ(result, TRUE);
  NMHDR done{view->GetRichSView().GetSafeHwnd(), 0, EN_DRAGDROPDONE};
  EXPECT_FALSE(view->OnNotify(0, reinterpret_cast<LPARAM>(&done), &result));
  EXPECT_EQ(view->SendMessage(WM_APP_NOTIFY, APN_SELECT_IN_DESIGN, 0), 0);
}

using RichSView2Test = RichSViewTest;

TEST_F(RichSView2Test, ACopyOfARangeKeepsItsFormatsAndTheSourceSelection) {
  CRichSView2 copy;
  ASSERT_TRUE(copy.CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", 0x50A00804, CRect(0, 0, 200, 100), &parent, 0));
  SetText(u"<p><b>日本</b></p>");
  view.ColourRange(3, 6, RGB(255, 0, 0), RGB(255, 255, 255));
  Select(1, 2);
  // The end is inclusive: the opening b tag starts at 3, the two characters are 6 and 7, and the
  // closing tag ends at 11, nine characters in all.
  ASSERT_TRUE(copy.ShowSourceRange(view, 3, 11));
  EXPECT_EQ(Sel().cpMin, 1);
  EXPECT_EQ(Sel().cpMax, 2);
  std::vector<char16_t> buffer(64, 0);
  // Asks for more than the nine characters present; the returned count gives the real length.
  TEXTRANGEW range{{0, 20}, buffer.data()};
  const LRESULT n = copy.SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(CString(buffer.data(), static_cast<int>(n)), CString(u"<b>日本</b>"));
  // Positions 0 to 3 of the copy are 3 to 6 of the source, the part coloured red.
  copy.SetSel(0, 3);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  copy.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  EXPECT_EQ(cf.crTextColor, RGB(255, 0, 0));
  copy.DestroyWindow();
}

TEST(BstrOutTest, TheReceivedTextLandsInTheTargetUpToItsFirstNul) {
  CString target(u"old");
  {
    // The target is checked after the inner scope closes, because the adaptor hands the text over
    // when it is destroyed.
    CBstrOut out(target);
    *out.Slot() = SysAllocStringLen(u"ab\0cd", 5);
  }
  EXPECT_EQ(target, CString(u"ab"));
  {
    // With the slot left unfilled, the target is emptied and does not keep "ab".
    CBstrOut out(target);
  }
  EXPECT_EQ(target, CString(u""));
}
