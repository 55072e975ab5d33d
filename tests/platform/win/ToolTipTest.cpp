// Tool tips: tools by window and by rectangle, relayed mouse moves, the delays, texts asked
// for at the time of showing, and tracking tips placed by their owner.
#include <gtest/gtest.h>

#include <string>

#include "CommonHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Input.h"

namespace {

// Runs a tool tip control on a manual clock, so its delays pass only when a test says so. A test
// registers tools with AddRect, passes mouse messages to the tip with Relay, lets time go by with
// Wait and reads the visible text with Shown. The parent's side is host.answer, which replies to
// requests for text, and host.Only, which picks out the notifications received. Tracking tips are
// shown and placed by messages without any waiting, and a subclassed tool gets its mouse moves
// without Relay.
struct TipFixture {
  // Members are built in this order: the clock comes before any window, and host.top must exist
  // before the tip it owns.
  ManualClock clock;
  CommonHost host;
  HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, host.top, nullptr, nullptr, nullptr);
  // Runs before the members are destroyed, so the tip goes while its owner still exists.
  ~TipFixture() { DestroyWindow(tip); }

  // A tool is known by its window and id together, and rect is in that window's client
  // coordinates. A failed ASSERT_TRUE leaves only this helper; the calling test is marked failed
  // but goes on.
  void AddRect(UINT_PTR id, RECT rect, LPWSTR text, UINT flags = 0) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = flags;
    tool.hwnd = host.top;
    tool.uId = id;
    tool.rect = rect;
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  }
  // The message goes to the tip alone: host.top does not get it and the real pointer stays where
  // it is.
  void Relay(UINT message, int x, int y) {
    MSG msg{host.top, message, 0, MAKELPARAM(x, y), 0, {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  void Wait(DWORD ms) {
    clock.Advance(ms);
    // A timer arrives as a message, so advancing the clock has no visible effect until the queue
    // is pumped.
    host.windows.Pump();
  }
  // Gives an empty string for a hidden tip but "?" for a visible one without a current tool, so
  // the two cannot be confused in a test.
  std::u16string Shown() {
    if (!IsWindowVisible(tip)) return u"";
    char16_t buffer[80] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // This fills in which tool is current; the buffer is attached afterwards, for the request that
    // fetches the text.
    if (!SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) return u"?";
    tool.lpszText = buffer;
    SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return buffer;
  }
};

TEST(ToolTip, RelayedMovesShowTheToolsTipAfterTheDelayAndPressesHideIt) {
  TipFixture f;
  f.AddRect(1, RECT{0, 0, 50, 50}, const_cast<LPWSTR>(u"左"));
  f.AddRect(2, RECT{100, 0, 150, 50}, LPSTR_TEXTCALLBACKW);
  int asked = 0;
  f.host.answer = [&](NMHDR* h) -> LRESULT {
    if (h->code == TTN_GETDISPINFOW && h->idFrom == 2) {
      // The count becomes part of the text, "右 1" and then "右 2", so each answer differs from the
      // last.
      ++asked;
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(h);
      std::u16string text = u"右 " + std::u16string(1, static_cast<char16_t>(u'0' + asked));
      std::copy(text.begin(), text.end(), info->szText);
    }
    return 0;
  };
  EXPECT_EQ(SendMessageW(f.tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  f.Relay(WM_MOUSEMOVE, 10, 10);
  f.Wait(200);
  EXPECT_EQ(f.Shown(), u"");  // not yet
  // 200 + 400 makes 600 ms since the move, so the default delay must lie between 200 and 600.
  f.Wait(400);
  EXPECT_EQ(f.Shown(), u"左");
  EXPECT_EQ(f.host.Only({TTN_SHOW}).size(), 1u);  // told to the tool's window
  f.Relay(WM_LBUTTONDOWN, 10, 10);
  EXPECT_EQ(f.Shown(), u"");

  // The callback tool's text is asked for each time it shows.
  f.Relay(WM_MOUSEMOVE, 120, 10);
  f.Wait(600);
  EXPECT_TRUE(IsWindowVisible(f.tip));
  EXPECT_GE(asked, 1);
  // No Wait follows: leaving the tool hides the tip at once.
  f.Relay(WM_MOUSEMOVE, 300, 200);  // off every tool
  EXPECT_FALSE(IsWindowVisible(f.tip));

  // Inactive tips show nothing; the delays can be changed.
  SendMessageW(f.tip, TTM_SETDELAYTIME, TTDT_INITIAL, 50);
  SendMessageW(f.tip, TTM_ACTIVATE, FALSE, 0);
  f.Relay(WM_MOUSEMOVE, 10, 10);
  // Far beyond the 50 ms just set, so only the deactivation can be keeping the tip away.
  f.Wait(600);
  EXPECT_FALSE(IsWindowVisible(f.tip));
  SendMessageW(f.tip, TTM_ACTIVATE, TRUE, 0);
  // Leaving first makes the next move a fresh entry into the tool, which starts the delay anew.
  f.Relay(WM_MOUSEMOVE, 300, 200);
  f.Relay(WM_MOUSEMOVE, 10, 10);
  // Just past the new 50 ms delay but short of the default one, which had not run out after 200.
  f.Wait(60);
  EXPECT_EQ(f.Shown(), u"左");
  // It goes away by itself after the pop delay.
  f.Wait(SendMessageW(f.tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0) + 10);
  EXPECT_FALSE(IsWindowVisible(f.tip));
}

// A resting pointer's tip stands below the arrow; where that would hide a pop-up showing below
// the tool (its own panel), it stands just above the tool instead.
TEST(ToolTip, ARestingTipGoesBelowTheArrowOrAboveTheToolOverAPopup) {
  TipFixture f;
  f.AddRect(1, RECT{0, 100, 50, 130}, const_cast<LPWSTR>(u"ボタン"));
  POINT cursor{10, 110};
  ClientToScreen(f.host.top, &cursor);
  POINT toolTop{0, 100};
  ClientToScreen(f.host.top, &toolTop);
  // The tip is placed by the real pointer, so it is put where the relayed move will say it is.
  SetCursorPos(cursor.x, cursor.y);
  f.host.windows.Pump();

  f.Relay(WM_MOUSEMOVE, 10, 110);
  f.Wait(600);
  ASSERT_TRUE(IsWindowVisible(f.tip));
  RECT r{};
  GetWindowRect(f.tip, &r);
  // In client coordinates the pointer is at y 110, so the tip starts at 130, exactly where the
  // panel made below will begin.
  EXPECT_EQ(r.top, cursor.y + 20);
  EXPECT_EQ(r.left, cursor.x);
  // Hides the first tip, so the next move shows it again and its place is worked out with the
  // panel present.
  f.Relay(WM_MOUSEMOVE, 300, 200);

  // Covers client y 130 to 210, right under the tool. A tip at 130 would lie over it, so the tip
  // must end at 100, the tool's top.
  HWND panel = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, toolTop.x, toolTop.y + 30, 200, 80,
                               f.host.top, nullptr, nullptr, nullptr);
  f.Relay(WM_MOUSEMOVE, 10, 110);
  f.Wait(600);
  ASSERT_TRUE(IsWindowVisible(f.tip));
  GetWindowRect(f.tip, &r);
  EXPECT_EQ(r.bottom, toolTop.y);
  RECT p{};
  GetWindowRect(panel, &p);
  EXPECT_TRUE(r.bottom <= p.top);
  DestroyWindow(panel);
}

TEST(ToolTip, TrackingTipsShowWhereTheOwnerPutsThemAndTextsUpdate) {
  TipFixture f;
  // The rectangle is empty because the pointer plays no part: the owner decides when and where
  // this tip shows.
  f.AddRect(7, RECT{}, const_cast<LPWSTR>(u"追跡"), TTF_TRACK | TTF_ABSOLUTE);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = f.host.top;
  tool.uId = 7;
  // Set before activation so the tip opens in place. TTF_ABSOLUTE makes these the exact screen
  // coordinates of its corner.
  SendMessageW(f.tip, TTM_TRACKPOSITION, 0, MAKELPARAM(300, 250));
  SendMessageW(f.tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  ASSERT_TRUE(IsWindowVisible(f.tip));
  RECT r;
  GetWindowRect(f.tip, &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 250);
  SendMessageW(f.tip, TTM_TRACKPOSITION, 0, MAKELPARAM(320, 260));
  GetWindowRect(f.tip, &r);
  EXPECT_EQ(r.left, 320);
  tool.lpszText = const_cast<LPWSTR>(u"もっと長い説明の文");
  // r was read before the text changed, so this is the width for the old text.
  int before = r.right - r.left;
  SendMessageW(f.tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  GetWindowRect(f.tip, &r);
  EXPECT_GT(r.right - r.left, before);
  EXPECT_EQ(f.Shown(), u"もっと長い説明の文");
  // A relayed move does not hide a tracking tip; deactivating it does.
  f.Relay(WM_MOUSEMOVE, 5, 5);
  EXPECT_TRUE(IsWindowVisible(f.tip));
  SendMessageW(f.tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  EXPECT_FALSE(IsWindowVisible(f.tip));
  SendMessageW(f.tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(SendMessageW(f.tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST(ToolTip, ASubclassedToolWindowNeedsNoRelay) {
  TipFixture f;
  HWND button = f.host.Make(u"Button", BS_PUSHBUTTON, 97, RECT{200, 100, 280, 130}, u"OK");
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_IDISHWND says uId is a window handle, and the whole window is the tool. TTF_SUBCLASS lets
  // the tip watch that window's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = f.host.top;
  tool.uId = reinterpret_cast<UINT_PTR>(button);
  tool.lpszText = const_cast<LPWSTR>(u"決定");
  SendMessageW(f.tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  f.host.Move(button, 10, 10);
  f.Wait(600);
  EXPECT_EQ(f.Shown(), u"決定");
}

}  // namespace
