// The scroll bars a window draws in its frame: the room they take from the client area, their
// numbers, and the requests a press on them sends to the window.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Paint.h"

namespace {

RECT ClientOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

// A visible top-level window with a child that has both frame bars in its style.
struct BarHost {
  BarHost() {
    top = windows.Top(100, 100, 400, 300, WS_POPUP | WS_VISIBLE);
    SetActiveWindow(top);
    view = windows.Child(top, 7, 10, 10, 300, 200, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    windows.Pump();
  }
  // Screen point of a point in the child's window coordinates.
  POINT Screen(int x, int y) const {
    RECT r{};
    GetWindowRect(view, &r);
    return POINT{r.left + x, r.top + y};
  }
  // The window's requests (code, position) in order.
  std::vector<std::pair<WORD, int>> Requests(UINT message) const {
    std::vector<std::pair<WORD, int>> out;
    for (const Received& r : windows.Log())
      if (r.hwnd == view && r.message == message) out.emplace_back(LOWORD(r.wParam), static_cast<short>(HIWORD(r.wParam)));
    return out;
  }
  TestWindows windows;
  HWND top, view;
};

TEST(FrameScrollBar, ABarTakesItsRoomOnlyOnceTheWindowAsksForItAndReadsBack) {
  BarHost host;
  EXPECT_EQ(ClientOf(host.view).right, 300);  // the style alone draws nothing
  EXPECT_EQ(ClientOf(host.view).bottom, 200);
  SCROLLINFO in{sizeof in, SIF_ALL, 0, 999, 100, 950, 0};
  EXPECT_EQ(SetScrollInfo(host.view, SB_VERT, &in, TRUE), 900);  // within the last page
  int bar = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(ClientOf(host.view).right, 300 - bar);
  EXPECT_EQ(ClientOf(host.view).bottom, 200);
  SCROLLINFO out{sizeof out, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(host.view, SB_VERT, &out));
  EXPECT_EQ(out.nMax, 999);
  EXPECT_EQ(out.nPage, 100u);
  EXPECT_EQ(GetScrollPos(host.view, SB_VERT), 900);
  EXPECT_FALSE(GetScrollInfo(host.view, SB_HORZ, &out));  // never asked for
  EXPECT_EQ(SetScrollPos(host.view, SB_VERT, 10, TRUE), 900);
  EXPECT_EQ(GetScrollPos(host.view, SB_VERT), 10);

  ASSERT_TRUE(ShowScrollBar(host.view, SB_HORZ, TRUE));
  EXPECT_EQ(ClientOf(host.view).bottom, 200 - GetSystemMetrics(SM_CYHSCROLL));
  ASSERT_TRUE(ShowScrollBar(host.view, SB_BOTH, FALSE));
  EXPECT_EQ(ClientOf(host.view).right, 300);
  EXPECT_EQ(ClientOf(host.view).bottom, 200);
  EXPECT_FALSE(GetWindowLongW(host.view, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  // A window without the style keeps its numbers but shows nothing until shown.
  SetScrollInfo(host.view, SB_VERT, &in, TRUE);
  EXPECT_EQ(ClientOf(host.view).right, 300);
  ShowScrollBar(host.view, SB_VERT, TRUE);
  EXPECT_EQ(ClientOf(host.view).right, 300 - bar);
}

TEST(FrameScrollBar, PressesOnArrowsTrackAndThumbAskTheWindow) {
  BarHost host;
  // Moves the bar as asked, as a window does.
  host.windows.On(WM_VSCROLL, [](HWND hwnd, UINT, WPARAM wParam, LPARAM, LRESULT& result) {
    int pos = GetScrollPos(hwnd, SB_VERT);
    switch (LOWORD(wParam)) {
      case SB_LINEDOWN: pos += 1; break;
      case SB_PAGEDOWN: pos += 100; break;
      case SB_THUMBPOSITION: pos = static_cast<short>(HIWORD(wParam)); break;
      default: break;
    }
    SetScrollPos(hwnd, SB_VERT, pos, TRUE);
    result = 0;
    return true;
  });
  SCROLLINFO in{sizeof in, SIF_ALL, 0, 999, 100, 0, 0};
  SetScrollInfo(host.view, SB_VERT, &in, TRUE);
  const int x = 300 - GetSystemMetrics(SM_CXVSCROLL) / 2;  // the middle of the vertical bar
  auto pressAt = [&](int x, int y, int dragTo) {
    InjectMouseMove(host.Screen(x, y));
    InjectMouseButton(MouseButton::Left, true, host.Screen(x, y));
    if (dragTo != y) InjectMouseMove(host.Screen(x, dragTo));
    InjectMouseButton(MouseButton::Left, false, host.Screen(x, dragTo));
    host.windows.Pump();
  };
  auto press = [&](int y, int dragTo) { pressAt(x, y, dragTo); };
  host.windows.Clear();
  press(195, 195);  // the down arrow
  EXPECT_EQ(host.Requests(WM_VSCROLL), (std::vector<std::pair<WORD, int>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(GetScrollPos(host.view, SB_VERT), 1);
  host.windows.Clear();
  press(150, 150);  // the track below the thumb
  EXPECT_EQ(host.Requests(WM_VSCROLL).front().first, SB_PAGEDOWN);
  EXPECT_EQ(GetScrollPos(host.view, SB_VERT), 101);
  // The thumb follows the pointer: tracking positions, then the final one.
  SetScrollPos(host.view, SB_VERT, 0, TRUE);
  host.windows.Clear();
  press(25, 25 + 75);  // half the thumb's room (200 - 2 arrows - thumb 16) further down
  auto requests = host.Requests(WM_VSCROLL);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].first, SB_THUMBTRACK);
  EXPECT_EQ(requests[1].first, SB_THUMBPOSITION);
  EXPECT_NEAR(requests[1].second, 450, 10);
  EXPECT_EQ(requests[2].first, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(host.view, SB_VERT), requests[1].second);
  // A press inside the client area is the window's own.
  host.windows.Clear();
  pressAt(50, 50, 50);
  EXPECT_TRUE(host.Requests(WM_VSCROLL).empty());
}

TEST(FrameScrollBar, ControlsThatDrawTheirOwnBarAreNotGivenASecond) {
  TestWindows windows;
  AfxRegisterStandardControls();
  HWND top = windows.Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 150, 100, top,
                              nullptr, nullptr, nullptr);
  for (int i = 0; i < 40; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"item"));
  windows.Pump();
  EXPECT_EQ(ClientOf(list).right, 150);
}

}  // namespace
