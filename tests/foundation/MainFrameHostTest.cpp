// What the shell's foundation asks of the main frame goes through the frame's roles: the
// application's pre-translation closes the frame's completion pop-up on a press elsewhere and
// hands the bars' panels every press and move (the frame the application adopted), and a
// pull-down menu borrows the button pictures of the bars it is handed. Without
// a frame nothing is asked.
#include <vector>

#include "foundation/AppNotify.h"
#include "foundation/ContextMenu.h"
#include "foundation/PulldownMenu.h"
#include "resources/Resources.h"
#include "tests/app/AppTestSupport.h"
#include "tests/foundation/FakeMainFrameHost.h"

namespace {

class MainFrameHost : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(popup.CreateTop(10, 10, 100, 100));
    ASSERT_TRUE(other.CreateTop(300, 10, 100, 100));
    fake.popup = &popup;
  }
  void TearDown() override {
    popup.DestroyWindow();
    other.DestroyWindow();
    AppTest::TearDown();
  }
  // The close requests the pop-up received.
  size_t Closes() const {
    size_t count = 0;
    for (const CRecordingWnd::Entry& e : popup.Of(WM_APP_NOTIFY))
      if (AppNotifyCode(e.wParam) == APN_KEY_CLOSE) ++count;
    return count;
  }

  CFakeMainFrameHost fake;
  CRecordingWnd popup;
  CRecordingWnd other;
};

TEST_F(MainFrameHost, APressOutsideTheCompletionPopupClosesItAndAPressOnItDoesNot) {
  app->AdoptFrame(&main, &fake);
  struct Case {
    HWND target;
    UINT message;
    size_t closes;
  } cases[] = {
      {popup.GetSafeHwnd(), WM_LBUTTONDOWN, 0},
      {other.GetSafeHwnd(), WM_KEYDOWN, 0},
      {other.GetSafeHwnd(), WM_MOUSEMOVE, 0},
      {other.GetSafeHwnd(), WM_LBUTTONDOWN, 1},
      {other.GetSafeHwnd(), WM_NCRBUTTONDOWN, 1},
  };
  for (const Case& c : cases) {
    popup.log.clear();
    ::PostMessageW(c.target, c.message, 0, 0);
    Pump();
    EXPECT_EQ(Closes(), c.closes) << c.message;
  }
}

TEST_F(MainFrameHost, TheBarsPanelsHearEveryPressAndEveryMoveButNoKey) {
  app->AdoptFrame(&main, &fake);
  for (UINT m : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_KEYDOWN, WM_NCMOUSEMOVE, WM_RBUTTONDOWN, WM_KEYUP})
    ::PostMessageW(other.GetSafeHwnd(), m, 0, 0);
  Pump();
  EXPECT_EQ(fake.clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN}));
  // The application asks for a WM_MOUSELEAVE of the main window; whether one came depends on
  // the display, so only the moves posted here are counted.
  std::vector<UINT> moves;
  for (UINT m : fake.moves)
    if (m != WM_MOUSELEAVE) moves.push_back(m);
  EXPECT_EQ(moves, (std::vector<UINT>{WM_MOUSEMOVE, WM_NCMOUSEMOVE}));
}

TEST_F(MainFrameHost, WithoutAFrameNothingIsAskedAndThePopupStays) {
  ::PostMessageW(other.GetSafeHwnd(), WM_LBUTTONDOWN, 0, 0);
  Pump();
  EXPECT_EQ(Closes(), 0u);
  EXPECT_TRUE(fake.clicks.empty());
  CPulldownMenu menus;
  ASSERT_TRUE(menus.LoadWithImages(IDR_CONTEXT_MENUS, nullptr));
  EXPECT_TRUE(fake.lent.empty());
}

TEST_F(MainFrameHost, APullDownMenuBorrowsTheFramesButtonPictures) {
  CPulldownMenu menus;
  ASSERT_TRUE(menus.LoadWithImages(IDR_CONTEXT_MENUS, &fake));
  EXPECT_EQ(fake.lent, (std::vector<HMENU>{menus.m_hMenu}));
}

}  // namespace
