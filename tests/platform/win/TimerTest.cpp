/*
 * Checks timers on a clock the test moves by hand, so that due times are exact and no test waits.
 * RunFor advances the clock and empties the queue of timer messages after each step, which keeps
 * the firing order visible. Each test puts its clock in place before any timer is set.
 */
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/win/Timer.h"

namespace {

// A timer procedure is a plain function with no context to carry, so its calls land in a global
// that a test must clear first.
std::vector<std::pair<HWND, UINT_PTR>> g_procCalls;
void RecordingTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) { g_procCalls.emplace_back(hwnd, id); }

// Advances the manual clock step by step and collects the WM_TIMER ids retrieved.
std::vector<UINT_PTR> RunFor(ManualClock& clock, DWORD total, DWORD step, HWND filter = nullptr) {
  std::vector<UINT_PTR> fired;
  // A total that is not a multiple of the step is overrun: 1000 in steps of 300 advances 1200.
  for (DWORD t = 0; t < total; t += step) {
    clock.Advance(step);
    MSG msg;
    // Only WM_TIMER is taken; other messages stay queued.
    while (PeekMessageW(&msg, filter, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      fired.push_back(msg.wParam);
      DispatchMessageW(&msg);
    }
  }
  return fired;
}

TEST(Timers, WindowTimersFireInOrderOfDueTimeOnAManualClock) {
  ManualClock clock;
  TestWindows windows;
  HWND hwnd = windows.Top();
  windows.Pump();
  SetTimer(hwnd, 1, 500, nullptr);   // blinks
  SetTimer(hwnd, 2, 1000, nullptr);  // one-second update
  SetTimer(hwnd, 3, 300, nullptr);   // poll
  auto fired = RunFor(clock, 1000, 100);
  // 300: 3; 500: 1; 600: 3; 900: 3; 1000: 1 and 2 (1 was set first).
  EXPECT_EQ(fired, (std::vector<UINT_PTR>{3, 1, 3, 3, 1, 2}));
  KillTimer(hwnd, 1);
  KillTimer(hwnd, 2);
  KillTimer(hwnd, 3);
  EXPECT_TRUE(RunFor(clock, 2000, 100).empty());
}

TEST(Timers, SettingAnExistingTimerRestartsItsFullInterval) {
  ManualClock clock;
  TestWindows windows;
  HWND hwnd = windows.Top();
  windows.Pump();
  EXPECT_EQ(SetTimer(hwnd, 200, 1000, nullptr), 200u);
  clock.Advance(900);
  EXPECT_EQ(SetTimer(hwnd, 200, 1000, nullptr), 200u);  // re-armed: due at 1900, not 1000
  // This reaches 900 + 900 = 1800, just short of the new due time.
  EXPECT_TRUE(RunFor(clock, 900, 100).empty());
  EXPECT_EQ(RunFor(clock, 100, 100), std::vector<UINT_PTR>{200});
  KillTimer(hwnd, 200);
}

TEST(Timers, MissedTicksAreNotQueuedUp) {
  ManualClock clock;
  TestWindows windows;
  HWND hwnd = windows.Top();
  windows.Pump();
  SetTimer(hwnd, 7, 100, nullptr);
  clock.Advance(1000);  // ten intervals pass while the thread is busy
  MSG msg;
  int count = 0;
  while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ++count;
  EXPECT_EQ(count, 1);
  KillTimer(hwnd, 7);
}

TEST(Timers, ThreadTimersGetSystemIdsAndANullWindow) {
  ManualClock clock;
  UINT_PTR a = SetTimer(nullptr, 0, 500, nullptr);
  // With a null window and id 0 the system picks the ids, so two such calls must not collide.
  UINT_PTR b = SetTimer(nullptr, 0, 500, nullptr);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  // Re-arming by the issued id keeps the id.
  EXPECT_EQ(SetTimer(nullptr, a, 300, nullptr), a);
  // Only the re-armed timer is due at 300; the other still waits for 500.
  clock.Advance(300);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.wParam, a);
  EXPECT_TRUE(KillTimer(nullptr, a));
  EXPECT_TRUE(KillTimer(nullptr, b));
  // The second kill fails because the timer no longer exists.
  EXPECT_FALSE(KillTimer(nullptr, b));
}

TEST(Timers, TimerProceduresAreCalledByDispatchInsteadOfTheWindow) {
  ManualClock clock;
  TestWindows windows;
  HWND hwnd = windows.Top();
  windows.Pump();
  windows.Clear();
  g_procCalls.clear();
  SetTimer(hwnd, 201, 1000, RecordingTimerProc);
  RunFor(clock, 1000, 1000);
  ASSERT_EQ(g_procCalls.size(), 1u);
  EXPECT_EQ(g_procCalls[0].first, hwnd);
  EXPECT_EQ(g_procCalls[0].second, 201u);
  // The window procedure logs what it receives, so an empty result shows that dispatch called the
  // timer procedure instead.
  EXPECT_TRUE(windows.Only({WM_TIMER}).empty());
  // A forged WM_TIMER naming a procedure that is no timer's is not called.
  g_procCalls.clear();
  // Killed first, as otherwise the message built below would match a live timer.
  KillTimer(hwnd, 201);
  MSG forged{hwnd, WM_TIMER, 201, reinterpret_cast<LPARAM>(&RecordingTimerProc), 0, {0, 0}};
  DispatchMessageW(&forged);
  EXPECT_TRUE(g_procCalls.empty());
}

TEST(Timers, DestroyingAWindowKillsItsTimers) {
  ManualClock clock;
  TestWindows windows;
  HWND hwnd = windows.Top();
  SetTimer(hwnd, 1, 100, nullptr);
  DestroyWindow(hwnd);
  EXPECT_TRUE(RunFor(clock, 500, 100).empty());
  // A destroyed window can't be given a timer, and 0 reports the failure.
  EXPECT_EQ(SetTimer(hwnd, 1, 100, nullptr), 0u);
}

}  // namespace
