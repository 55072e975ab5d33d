// Hover tracking on an X server of the test's own: a window of ours shown under a resting
// pointer (a tip over the row it explains) takes no hover from the window below, so the tip
// stays; a pointer gone to the desktop still ends the hover. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <atomic>

#include "XvfbSession.h"
#include "tests/support/X11TestDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

std::atomic<int> g_leaves{0};
std::atomic<int> g_moves{0};

LRESULT HoverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSELEAVE) ++g_leaves;
  if (message == WM_MOUSEMOVE) ++g_moves;
  // A tip lets the mouse through to what it explains.
  if (message == WM_NCHITTEST && GetWindow(hwnd, GW_OWNER)) return HTTRANSPARENT;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class X11PointerLeave : public X11TestDisplay {
 protected:
  void SetUp() override {
    SetUpDisplay(true);
    if (!DisplayReady()) return;
    static const bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = HoverProc;
      wc.lpszClassName = u"QvX11PointerLeave";
      return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
  }
  void TearDown() override {
    for (HWND hwnd : {tip, list})
      if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
    TearDownDisplay();
  }
  HWND Shown(HWND owner, int x, int y, int width, int height) {
    HWND hwnd = CreateWindowExW(0, u"QvX11PointerLeave", u"", WS_POPUP, x, y, width, height, owner, nullptr, nullptr,
                                nullptr);
    EXPECT_NE(hwnd, nullptr);
    ShowWindow(hwnd, owner ? SW_SHOWNA : SW_SHOW);
    EXPECT_TRUE(PumpUntil([&] { return display->XWindowOf(hwnd) != 0; }));
    return hwnd;
  }

  HWND list = nullptr;
  HWND tip = nullptr;
};

TEST_F(X11PointerLeave, ATipShownUnderTheRestingPointerKeepsTheHoverOfTheWindowBelow) {
  list = Shown(nullptr, 40, 40, 400, 300);
  g_leaves = 0;
  g_moves = 0;
  driver->MoveTo(120, 100);
  ASSERT_TRUE(PumpUntil([] { return g_moves > 0; }));
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, list, 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  // The tip comes at the row's corner, under the pointer, as the list's tips do.
  tip = Shown(list, 110, 90, 200, 20);
  PumpUntil([] { return false; }, 500);
  EXPECT_EQ(g_leaves, 0) << "the list keeps its hover, so its tip stays";
  driver->MoveTo(600, 450);  // the bare desktop
  EXPECT_TRUE(PumpUntil([] { return g_leaves > 0; })) << "leaving for the desktop still ends it";
}

}  // namespace
