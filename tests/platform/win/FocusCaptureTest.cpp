/*
 * Checks where focus, activation, mouse input, the cursor and the caret go as windows are shown,
 * disabled, captured and destroyed. The tests make their windows through TestWindows, clear its
 * log just before the step of interest and then compare the messages received or ask for the
 * current state. Messages from calls such as SetFocus and SetCapture are read from the log
 * straight away, while injected mouse input is read after Pump has delivered it.
 */
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/win/Input.h"
#include "platform/win/InputInjection.h"

namespace {

TEST(Focus, SetFocusSendsKillThenSetAndActivatesTheTopLevel) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND a = windows.Child(top, 1, 0, 0, 50, 50);
  HWND b = windows.Child(top, 2, 60, 0, 50, 50);
  EXPECT_EQ(GetActiveWindow(), top);
  // The focus goes to a before the log is cleared, so what remains in the log is the move from a
  // to b.
  SetFocus(a);
  windows.Clear();
  EXPECT_EQ(SetFocus(b), a);
  // Other messages are left out; the order of these two is the point, with the loser told before
  // the winner.
  std::vector<std::pair<HWND, UINT>> seen;
  for (const Received& r : windows.Log())
    if (r.message == WM_KILLFOCUS || r.message == WM_SETFOCUS) seen.emplace_back(r.hwnd, r.message);
  EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
  EXPECT_EQ(GetFocus(), b);
}

TEST(Focus, HidingDisablingOrDestroyingTheFocusMovesItAway) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND a = windows.Child(top, 1, 0, 0, 50, 50);
  // The focus sits two levels below the top window, so hiding or destroying a has to move it
  // although a itself does not hold it.
  HWND inner = windows.Child(a, 2, 0, 0, 10, 10);
  SetFocus(inner);
  ShowWindow(a, SW_HIDE);
  EXPECT_EQ(GetFocus(), top);  // to the hidden window's parent
  ShowWindow(a, SW_SHOW);
  SetFocus(inner);
  EnableWindow(inner, FALSE);
  // Disabling leaves no focus at all, unlike hiding, which passes it to a parent.
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(inner), nullptr);  // a disabled window cannot take it
  EnableWindow(inner, TRUE);
  SetFocus(inner);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), top);  // a destroyed child hands the focus to its parent
}

TEST(Focus, ActivationMovesBetweenTopLevelWindows) {
  TestWindows windows;
  HWND first = windows.Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND second = windows.Top(200, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  // The window created last is the active one.
  EXPECT_EQ(GetActiveWindow(), second);
  windows.Clear();
  SetActiveWindow(first);
  std::vector<std::pair<HWND, WPARAM>> activations;
  // The low word of wParam holds the activation state; the high word tells whether the window is
  // minimized and is left out.
  for (const Received& r : windows.Log())
    if (r.message == WM_ACTIVATE) activations.emplace_back(r.hwnd, LOWORD(r.wParam));
  EXPECT_EQ(activations,
            (std::vector<std::pair<HWND, WPARAM>>{{second, WA_INACTIVE}, {first, WA_ACTIVE}}));
  EXPECT_EQ(GetFocus(), first);  // the default activation handling gives it the focus
  DestroyWindow(first);
  EXPECT_EQ(GetActiveWindow(), second);  // the next window takes over
}

TEST(Capture, CapturedWindowGetsAllMouseInputInClientCoordinates) {
  TestWindows windows;
  HWND top = windows.Top(100, 100, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND child = windows.Child(top, 1, 10, 10, 50, 50);
  windows.Pump();
  InjectMouseMove(POINT{115, 115});
  // The move is still queued at this point, so clearing here drops the earlier messages and keeps
  // this one for the next Pump.
  windows.Clear();
  windows.Pump();
  auto moves = windows.Log();
  bool sawChild = false;
  for (const Received& r : moves)
    if (r.message == WM_MOUSEMOVE) {
      // The child's client area starts at 100 + 10 = 110 on the screen in both directions, so 115
      // becomes 5.
      EXPECT_EQ(r.hwnd, child);
      EXPECT_EQ(r.lParam, MAKELPARAM(5, 5));
      sawChild = true;
    }
  EXPECT_TRUE(sawChild);

  EXPECT_EQ(SetCapture(child), nullptr);
  windows.Clear();
  // The point lies inside top, which covers 100 to 399, so without the capture top would get this
  // input. In the child's coordinates it is (240, 270), well beyond its size of 50.
  InjectMouseMove(POINT{350, 380});  // far outside the child, still its input
  InjectMouseButton(MouseButton::Left, false, POINT{350, 380});
  windows.Pump();
  std::vector<Received> got;
  for (const Received& r : windows.Log())
    if (r.message == WM_MOUSEMOVE || r.message == WM_LBUTTONUP) got.push_back(r);
  ASSERT_EQ(got.size(), 2u);
  for (const Received& r : got) {
    EXPECT_EQ(r.hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(r.lParam), 350 - 110);
    EXPECT_EQ(GET_Y_LPARAM(r.lParam), 380 - 110);
  }
  windows.Clear();
  // Takes the capture straight from the child without a release in between, and the child has to
  // be told all the same.
  SetCapture(top);
  ReleaseCapture();
  std::vector<std::pair<HWND, UINT>> changed;
  for (const Received& r : windows.Log())
    if (r.message == WM_CAPTURECHANGED) changed.emplace_back(r.hwnd, r.message);
  EXPECT_EQ(changed.size(), 2u);  // the child lost it to top, then top lost it
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST(Input, TrackMouseEventGivesOneLeave) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND a = windows.Child(top, 1, 0, 0, 100, 100);
  windows.Pump();
  InjectMouseMove(POINT{10, 10});
  windows.Pump();
  // One request is good for one leave. The pointer goes out at 200, comes back at 10 and goes out
  // again at 210, and the second exit gives nothing because tracking was not asked for again.
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, a, 0};
  EXPECT_TRUE(TrackMouseEvent(&track));
  windows.Clear();
  InjectMouseMove(POINT{20, 20});  // still inside: nothing
  InjectMouseMove(POINT{200, 200});
  InjectMouseMove(POINT{10, 10});
  InjectMouseMove(POINT{210, 210});
  windows.Pump();
  EXPECT_EQ(windows.Only({WM_MOUSELEAVE}, a).size(), 1u);
  TRACKMOUSEEVENT hover{sizeof hover, TME_HOVER, a, 100};
  // Hover tracking is refused, not silently accepted.
  EXPECT_FALSE(TrackMouseEvent(&hover));
}

TEST(Input, TheWheelTurnsWhatThePointerIsOverElseTheFocus) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND focused = windows.Child(top, 1, 0, 0, 100, 100);
  HWND other = windows.Child(top, 2, 150, 0, 100, 100);
  windows.Pump();
  SetFocus(focused);
  struct Case {
    const char* where;
    POINT pointer;
    bool otherEnabled;
    HWND expected;
    HWND spared;
  };
  // The point (160, 10) falls in the other window, which covers 150 to 249 across; (1000, 1000)
  // falls outside them all, so the focus decides.
  const Case cases[] = {
      {"over the other window", {160, 10}, true, other, focused},
      {"over the focused window", {10, 10}, true, focused, other},
      {"over no window of the program", {1000, 1000}, true, focused, other},
      // A child that takes no input leaves the point to the window that holds it.
      {"over a window that takes no input", {160, 10}, false, top, focused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Set for every row, since the state would otherwise carry over from the row before.
    EnableWindow(other, c.otherEnabled);
    windows.Pump();
    windows.Clear();
    InjectMouseWheel(-WHEEL_DELTA, c.pointer);
    windows.Pump();
    // An unhandled turn goes on up to the parent: the window turned first and not the spared one.
    EXPECT_EQ(windows.Only({WM_MOUSEWHEEL}, c.expected).size(), 1u);
    EXPECT_TRUE(windows.Only({WM_MOUSEWHEEL}, c.spared).empty());
  }
}

TEST(Input, DoubleClicksNeedTheClassStyleAndTheClock) {
  // Time moves only through Advance, so the gaps between the clicks are exact and do not depend on
  // the speed of the machine.
  ManualClock clock;
  TestWindows windows;
  HWND top = windows.Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  windows.Pump();
  auto click = [&] {
    InjectMouseButton(MouseButton::Left, true, POINT{10, 10});
    InjectMouseButton(MouseButton::Left, false, POINT{10, 10});
  };
  // The clicks come 0, 100 and 2100 ms into the test. The second is near enough to the first to
  // arrive as a double click in place of a button-down; the third is too late and starts afresh.
  windows.Clear();
  click();
  clock.Advance(100);
  click();
  clock.Advance(2000);
  click();
  windows.Pump();
  EXPECT_EQ(windows.Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}, top),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST(Input, CursorComesFromTheClassUnlessAParentSetsIt) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(GetStandardCursorId(hand), 32649);
  // An identifier that names no standard cursor gives null, not some default.
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(270)), nullptr);
  // The result TRUE ends the handling of WM_SETCURSOR, so the class cursor does not replace the
  // hand again.
  windows.On(WM_SETCURSOR, [hand](HWND, UINT, WPARAM, LPARAM, LRESULT& r) {
    SetCursor(hand);
    r = TRUE;
    return true;
  });
  windows.Pump();
  InjectMouseMove(POINT{50, 50});
  windows.Pump();
  EXPECT_EQ(GetCursor(), hand);
  (void)top;
}

TEST(Caret, OneCaretOwnedByAWindowStartsHidden) {
  TestWindows windows;
  HWND hwnd = windows.Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  EXPECT_FALSE(SetCaretPos(1, 1));  // no caret yet
  EXPECT_TRUE(CreateCaret(hwnd, nullptr, 1, 16));
  EXPECT_TRUE(SetCaretPos(12, 30));
  POINT p{};
  EXPECT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 12);
  EXPECT_EQ(p.y, 30);
  EXPECT_TRUE(ShowCaret(hwnd));
  EXPECT_TRUE(HideCaret(hwnd));
  EXPECT_TRUE(DestroyCaret());
  EXPECT_FALSE(GetCaretPos(&p));
  // A new caret is made so that the end of the window, not DestroyCaret, is what removes it.
  EXPECT_TRUE(CreateCaret(hwnd, nullptr, 1, 16));
  DestroyWindow(hwnd);  // the caret goes with its window
  // Null stands for whichever window owns the caret, so this fails only because there is no caret
  // any more.
  EXPECT_FALSE(ShowCaret(nullptr));
}

}  // namespace
