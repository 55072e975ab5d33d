// Scroll-bar controls: range, page and position, and the requests the arrows, the track, the
// thumb, the keys and the wheel send to the parent.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "platform/win/Keys.h"

namespace {

// The requests (code, position) the parent received from the bar.
std::vector<std::pair<WORD, int>> ScrollBarRequests(const ControlHost& host, HWND bar, UINT message) {
  std::vector<std::pair<WORD, int>> out;
  for (const Received& r : host.windows.Log())
    if (r.hwnd == host.top && r.message == message && reinterpret_cast<HWND>(r.lParam) == bar)
      out.emplace_back(LOWORD(r.wParam), static_cast<short>(HIWORD(r.wParam)));
  return out;
}

TEST(ScrollBar, InfoKeepsThePositionWithinTheLastPage) {
  ControlHost host;
  HWND bar = host.Make(u"ScrollBar", SBS_VERT, 50, RECT{10, 10, 27, 210});
  struct Case {
    UINT mask;
    int min, max;
    UINT page;
    int pos;
    int expected;
  } cases[] = {
      {SIF_ALL, 0, 99, 10, 50, 50},
      {SIF_ALL, 0, 99, 10, 95, 90},   // the last page starts at max - page + 1
      {SIF_ALL, 0, 99, 0, 150, 99},   // without a page, max itself
      {SIF_ALL, 10, 20, 5, 0, 10},
      {SIF_POS, 0, 0, 0, 17, 16},     // the range and page of the case before stay
      {SIF_ALL, 0, 9, 50, 3, 0},      // a page wider than the range: nothing to scroll
  };
  for (const Case& c : cases) {
    SCROLLINFO in{sizeof in, c.mask, c.min, c.max, c.page, c.pos, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &in, TRUE), c.expected) << c.pos;
    SCROLLINFO out{sizeof out, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &out));
    EXPECT_EQ(out.nPos, c.expected);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expected);
  }
  // A control's SB_VERT is its frame bar, never asked for here.
  SCROLLINFO in{sizeof in, SIF_POS, 0, 0, 0, 3, 0};
  EXPECT_FALSE(GetScrollInfo(bar, SB_VERT, &in));
}

TEST(ScrollBar, ArrowsTrackAndThumbAskTheParent) {
  ControlHost host;
  // Moves the bar's position as asked, as a parent does.
  host.windows.On(WM_VSCROLL, [](HWND, UINT, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    auto bar = reinterpret_cast<HWND>(lParam);
    int pos = GetScrollPos(bar, SB_CTL);
    switch (LOWORD(wParam)) {
      case SB_LINEDOWN: pos += 1; break;
      case SB_LINEUP: pos -= 1; break;
      case SB_PAGEDOWN: pos += 10; break;
      case SB_PAGEUP: pos -= 10; break;
      case SB_THUMBPOSITION: pos = static_cast<short>(HIWORD(wParam)); break;
      case SB_TOP: pos = 0; break;
      default: break;
    }
    SetScrollPos(bar, SB_CTL, pos, TRUE);
    result = 0;
    return true;
  });
  HWND bar = host.Make(u"ScrollBar", SBS_VERT | WS_TABSTOP, 51, RECT{10, 10, 27, 210});
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 109, 10, 0, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  // Arrows are as long as the bar is wide (17); the thumb 166 * 10 / 110 = 15 long.
  host.Clear();
  host.Click(bar, 8, 195);  // the down arrow
  EXPECT_EQ(ScrollBarRequests(host, bar, WM_VSCROLL), (std::vector<std::pair<WORD, int>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
  host.Click(bar, 8, 150);  // the track below the thumb
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 11);
  host.Click(bar, 8, 5);  // the up arrow
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);

  // Dragging the thumb: its track position on the way, the position at the end.
  host.Clear();
  int thumbTop = 17 + (166 - 15) * 10 / 100;
  host.Press(bar, 8, thumbTop + 2);
  host.Move(bar, 8, thumbTop + 2 + 151 / 2);
  SCROLLINFO track{sizeof track, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
  GetScrollInfo(bar, SB_CTL, &track);
  EXPECT_EQ(track.nTrackPos, 60);
  EXPECT_EQ(track.nPos, 10);  // only the parent moves the position
  host.Move(bar, 8, 400);     // far below: the end
  host.Release(bar, 8, 400);
  auto requests = ScrollBarRequests(host, bar, WM_VSCROLL);
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0], std::make_pair(SB_THUMBTRACK, 60));
  EXPECT_EQ(requests[1], std::make_pair(SB_THUMBTRACK, 100));
  EXPECT_EQ(requests[2], std::make_pair(SB_THUMBPOSITION, 100));
  EXPECT_EQ(requests[3].first, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 100);

  // The keys of a focused bar and the wheel.
  EXPECT_EQ(GetFocus(), bar);
  host.Key(VK_HOME);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  host.Wheel(bar, 8, 100, -2 * WHEEL_DELTA);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 2);
}

TEST(ScrollBar, HorizontalBarAsksWithHorizontalRequests) {
  ControlHost host;
  HWND bar = host.Make(u"ScrollBar", SBS_HORZ, 52, RECT{10, 10, 210, 27});
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 50, 5, 20, 0};
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  host.Clear();
  host.Click(bar, 195, 8);  // the right arrow
  host.Click(bar, 20, 8);   // the track left of the thumb
  EXPECT_EQ(ScrollBarRequests(host, bar, WM_HSCROLL),
            (std::vector<std::pair<WORD, int>>{{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}, {SB_PAGELEFT, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_TRUE(ScrollBarRequests(host, bar, WM_VSCROLL).empty());
}

}  // namespace
