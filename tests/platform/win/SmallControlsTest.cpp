// Tab controls, track bars, up-down buttons and progress bars: their messages and what the
// mouse and keys make them tell the parent.
#include <gtest/gtest.h>

#include <string>

#include "CommonHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"

namespace {

// Drives the four controls with window messages and simulated mouse and key input, then compares
// the state they answer with what their parent was told. Notifications are read from the host's
// notes, and scroll requests are picked out of the message log by SmallControlsRequests. A test
// steers the controls by setting the host's answer, which stands in for the parent's reply. Steps
// within a test build on one another, so the expected values hold only in the order written.
// TextOf reads at most 63 characters, the last place being kept for the terminator.
std::u16string TextOf(HWND hwnd) {
  char16_t buffer[64] = {};
  GetWindowTextW(hwnd, buffer, 64);
  return buffer;
}

// The scroll requests (code, position) the host received from `from`.
std::vector<std::pair<WORD, int>> SmallControlsRequests(const ControlHost& host, HWND from, UINT message) {
  std::vector<std::pair<WORD, int>> out;
  // Each control passes its own handle in lParam, so requests from other controls are left out.
  // The high word is read as a signed 16-bit number, which turns 0xFFFF into -1 rather than 65535.
  for (const Received& r : host.windows.Log())
    if (r.hwnd == host.top && r.message == message && reinterpret_cast<HWND>(r.lParam) == from)
      out.emplace_back(LOWORD(r.wParam), static_cast<short>(HIWORD(r.wParam)));
  return out;
}

TEST(Tab, ClicksAndArrowsChangeTheTabAskingFirstAndSetCurSelIsQuiet) {
  CommonHost host;
  HWND tab = host.Make(WC_TABCONTROLW, WS_TABSTOP, 90, RECT{10, 10, 390, 200});
  for (const char16_t* t : {u"一般", u"表示", u"詳細"}) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(t);
    // The present count serves as the insert index, so the tabs are appended as 0, 1 and 2. The
    // first one inserted becomes the selection without being asked for.
    SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)), reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
  RECT second{};
  SendMessageW(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  host.Click(tab, second.left + 5, second.top + 5);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
  // The order counts as well as the set: the parent is asked with TCN_SELCHANGING while it can
  // still refuse, and told with TCN_SELCHANGE afterwards.
  EXPECT_EQ(host.Only({NM_CLICK, TCN_SELCHANGING, TCN_SELCHANGE}), (std::vector<UINT>{NM_CLICK, TCN_SELCHANGING, TCN_SELCHANGE}));
  host.Key(VK_RIGHT);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2);
  // A nonzero answer to TCN_SELCHANGING refuses the change, so the Left key below leaves the
  // selection at 2 instead of moving it to 1.
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == TCN_SELCHANGING; };
  host.Key(VK_LEFT);
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 2);
  host.answer = nullptr;
  // Emptied here so that the check after TCM_SETCURSEL sees only what that message itself caused.
  host.notes.clear();
  // The answer is the tab selected before, 2. An index past the last of the three tabs is answered
  // with -1.
  EXPECT_EQ(SendMessageW(tab, TCM_SETCURSEL, 0, 0), 2);
  EXPECT_TRUE(host.notes.empty());
  EXPECT_EQ(SendMessageW(tab, TCM_SETCURSEL, 7, 0), -1);

  // The display area sits below the tabs and converts back to the window.
  RECT area{0, 0, 380, 190};
  // FALSE turns a window rectangle into the display area and TRUE does the reverse, so the two
  // calls together must give back the top of 0 and the right of 380.
  SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  EXPECT_GT(area.top, second.bottom - 1);
  SendMessageW(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 380);
}

TEST(TrackBar, KeysAndDragsMoveTheThumbAndReportEachMove) {
  CommonHost host;
  HWND bar = host.Make(TRACKBAR_CLASSW, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 91, RECT{10, 10, 218, 40});
  SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendMessageW(bar, TBM_SETPAGESIZE, 0, 4);
  // Setting the line size answers the previous one, which is 1 by default.
  EXPECT_EQ(SendMessageW(bar, TBM_SETLINESIZE, 0, 2), 1);
  SendMessageW(bar, TBM_SETPOS, TRUE, 5);
  SetFocus(bar);
  struct Case {
    UINT key;
    int pos;
    WORD code;
  } cases[] = {
      {VK_RIGHT, 7, TB_LINEDOWN}, {VK_LEFT, 5, TB_LINEUP}, {VK_NEXT, 9, TB_PAGEDOWN},
      {VK_NEXT, 10, TB_PAGEDOWN}, {VK_HOME, 0, TB_TOP},    {VK_END, 10, TB_BOTTOM},
  };
  // Each case starts where the last one ended: 5, 7, 5, 9, then 9 + 4 = 13 held at 10, then 0 and
  // 10. Reordering the table changes the expected positions.
  for (const Case& c : cases) {
    // Without this the count of two requests below would include those of the earlier keys.
    host.Clear();
    host.Key(c.key);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), c.pos) << c.key;
    auto requests = SmallControlsRequests(host, bar, WM_HSCROLL);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].first, c.code);
    EXPECT_EQ(requests[1].first, TB_ENDTRACK);
  }
  SendMessageW(bar, TBM_SETPOS, TRUE, 99);  // clamped
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 10);

  // Dragging the thumb to the left end.
  RECT thumb{}, channel{};
  // The thumb is at the right end now, as the position has just been held at 10. Its rectangle has
  // to be read after that, or the press would miss it.
  SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  host.Clear();
  int y = (thumb.top + thumb.bottom) / 2;
  // Pressing on the thumb's middle grabs it; a press elsewhere on the channel would page instead.
  host.Press(bar, (thumb.left + thumb.right) / 2, y);
  // The channel's middle stands for 5 in the range 0 to 10, which is the first TB_THUMBTRACK
  // expected below.
  host.Move(bar, (channel.left + channel.right) / 2, y);
  // Beyond the channel's end the position is held at 0, and the bar goes on following the mouse.
  host.Move(bar, channel.left - 30, y);
  host.Release(bar, channel.left - 30, y);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 0);
  auto requests = SmallControlsRequests(host, bar, WM_HSCROLL);
  // Track 5, track 0, the final thumb position and the end of tracking make four. It is an
  // assertion because the lines below index from both ends.
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(requests[0], (std::pair<WORD, int>{TB_THUMBTRACK, 5}));
  EXPECT_EQ(requests[requests.size() - 2], (std::pair<WORD, int>{TB_THUMBPOSITION, 0}));
  EXPECT_EQ(requests.back().first, TB_ENDTRACK);
}

TEST(UpDown, ArrowsStepTheBuddyWithinARangeThatMayRunEitherWay) {
  CommonHost host;
  // The edit must be made before the up-down: UDS_AUTOBUDDY takes the window just before it in the
  // z-order as its buddy.
  HWND edit = host.Make(u"Edit", WS_BORDER, 92, RECT{10, 10, 110, 34});
  HWND spin = host.Make(UPDOWN_CLASSW, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 93, RECT{0, 0, 16, 24});
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
  RECT e, s;
  GetWindowRect(edit, &e);
  GetWindowRect(spin, &s);
  EXPECT_EQ(e.right, s.left);  // sits on the edit's right edge
  RECT client;
  GetClientRect(spin, &client);

  struct Case {
    int lower, upper, start;
    bool upArrow;
    int expected;
  } cases[] = {
      {0, 10, 5, true, 6},
      {0, 10, 10, true, 10},     // held at the end
      {-1, -100, -1, true, -2},  // an inverted range: up goes towards -100
      {-1, -100, -100, false, -99},
  };
  for (const Case& c : cases) {
    // Lower goes in wParam and upper in lParam, and lower may be the greater one. With -1 and
    // -100, up from -1 gives -2 and down from -100 gives -99.
    SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(c.lower), c.upper);
    SendMessageW(spin, UDM_SETPOS32, 0, c.start);
    // Two pixels from the top hits the up arrow, two from the bottom the down arrow.
    host.Click(spin, client.right / 2, c.upArrow ? 2 : client.bottom - 2);
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), c.expected) << c.start;
    // The digits are plain ASCII, so copying them one by one widens them correctly. These values
    // are too small for a thousands separator.
    std::string digits = std::to_string(c.expected);
    EXPECT_EQ(TextOf(edit), std::u16string(digits.begin(), digits.end()));
  }
  SendMessageW(spin, UDM_SETRANGE32, 0, 5000);
  SendMessageW(spin, UDM_SETPOS32, 0, 1234);
  EXPECT_EQ(TextOf(edit), u"1,234");

  // The buddy's arrow keys step too, and the parent may change or refuse the step.
  SetFocus(edit);
  host.Key(VK_UP);
  EXPECT_EQ(TextOf(edit), u"1,235");
  // The parent edits the step in place before it is applied: Down brings -1, which becomes -10, so
  // 1,235 goes to 1,225. Returning 0 lets the step happen.
  host.answer = [](NMHDR* h) -> LRESULT {
    if (h->code == UDN_DELTAPOS) reinterpret_cast<NMUPDOWN*>(h)->iDelta *= 10;
    return 0;
  };
  host.Key(VK_DOWN);
  EXPECT_EQ(TextOf(edit), u"1,225");
  host.answer = [](NMHDR* h) -> LRESULT { return h->code == UDN_DELTAPOS; };
  host.Key(VK_DOWN);
  EXPECT_EQ(TextOf(edit), u"1,225");

  // What the user typed is the position; a text that is no number is reported as an error.
  SetWindowTextW(edit, u"42");
  // The position is read back from the buddy's text, since no message has set it to 42.
  EXPECT_EQ(LOWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 42);
  SetWindowTextW(edit, u"x1");
  BOOL failed = FALSE;
  // An unreadable text leaves the last good position, 42, as the answer, with the failure told
  // separately: through the flag here, and in the high word for UDM_GETPOS.
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)), 42);
  EXPECT_TRUE(failed);
  EXPECT_NE(HIWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 0);
}

TEST(UpDown, WithoutSetBuddyIntTheBuddyKeepsItsText) {
  CommonHost host;
  HWND edit = host.Make(u"Edit", WS_BORDER, 94, RECT{10, 10, 110, 34}, u"keep");
  HWND spin = host.Make(UPDOWN_CLASSW, UDS_AUTOBUDDY, 95, RECT{120, 10, 136, 34});
  SendMessageW(spin, UDM_SETRANGE32, 0, 9);
  host.Click(spin, 8, 2);
  // The position moves from 0 to 1 by itself; the buddy's text takes no part in it.
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 1);
  EXPECT_EQ(TextOf(edit), u"keep");
  auto requests = SmallControlsRequests(host, spin, WM_VSCROLL);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front(), (std::pair<WORD, int>{SB_THUMBPOSITION, 1}));
}

TEST(UpDown, HoldingAnArrowRepeatsFasterAsTheAccelerationsSay) {
  // Declared before the host, so it is destroyed after it and the windows live entirely on the
  // manual clock.
  ManualClock clock;
  CommonHost host;
  HWND spin = host.Make(UPDOWN_CLASSW, 0, 96, RECT{10, 10, 26, 40});
  SendMessageW(spin, UDM_SETRANGE32, 0, 1000);
  UDACCEL steps[] = {{0, 1}, {1, 10}};  // after a second, tens
  ASSERT_TRUE(SendMessageW(spin, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(steps)));
  host.Press(spin, 8, 2);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 1);  // the press itself
  auto advance = [&](DWORD ms) {
    // Advancing in small steps with a pump after each matters: a timer that is overdue several
    // times delivers one tick, so a single jump of 500 would count as one repeat.
    for (DWORD t = 0; t < ms; t += 50) {
      clock.Advance(50);
      host.windows.Pump();
    }
  };
  advance(400);  // the first repeat after a pause
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 2);
  // Five repeats of one each: 2 + 5 = 7.
  advance(500);  // then every tenth of a second
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 7);
  advance(300);  // held over a second: by tens
  int pos = static_cast<int>(SendMessageW(spin, UDM_GETPOS32, 0, 0));
  // Of the three repeats in this stretch at least two add ten, giving 7 + 20 = 27. The one at the
  // one-second mark may add either amount, hence the lower bound.
  EXPECT_GE(pos, 27);
  host.Release(spin, 8, 2);
  advance(500);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), pos);  // stops with the button
  auto requests = SmallControlsRequests(host, spin, WM_VSCROLL);
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back().first, SB_ENDSCROLL);
}

TEST(Progress, PositionStaysInRangeAndStepWrapsAround) {
  CommonHost host;
  HWND bar = host.Make(PROGRESS_CLASSW, 0, 96, RECT{10, 10, 210, 30});
  // The answer is the previous range, low limit in the low word and high limit in the high word; 0
  // to 100 is the default.
  EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 0, 50), MAKELONG(0, 100));
  struct Case {
    UINT message;
    WPARAM wParam;
    LRESULT answer;
    int pos;
  } cases[] = {
      {PBM_SETPOS, 20, 0, 20},  {PBM_DELTAPOS, 15, 20, 35}, {PBM_SETPOS, 80, 35, 50},
      {PBM_SETSTEP, 20, 10, 50}, {PBM_STEPIT, 0, 50, 20},   {PBM_STEPIT, 0, 20, 40},
  };
  // Cases run on from each other, and each message answers the value it replaces. PBM_SETSTEP
  // answers the old step, 10, and leaves the position alone. From 50 a step of 20 passes the end
  // and wraps to 20.
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageW(bar, c.message, c.wParam, 0), c.answer) << c.message;
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), c.pos) << c.message;
  }
  PBRANGE range{};
  // TRUE asks for the low limit as the answer; both limits are written to the structure.
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iHigh, 50);
  // The bar is filled to the position: 40 of 50 of the inside.
  UpdateWindow(bar);
  HDC dc = GetDC(bar);
  // In a bar 200 pixels wide the fill ends near 160, so 20 and 190 are well inside each part, and
  // 155 and 165 close in on the edge with room for the border.
  COLORREF filled = GetPixel(dc, 20, 10), empty = GetPixel(dc, 190, 10);
  EXPECT_NE(filled, empty);
  EXPECT_EQ(GetPixel(dc, 155, 10), filled);
  EXPECT_EQ(GetPixel(dc, 165, 10), empty);
  ReleaseDC(bar, dc);
}

}  // namespace
