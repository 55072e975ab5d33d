// The re-sync queues' timers when the views change under them: a timer armed on one window is
// stopped on that window, whatever view the unit shows when the queue stops it. Killed on the
// view of the moment instead, it would stay armed on the old window and keep firing.
#include <gtest/gtest.h>

#include <functional>

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/win/Timer.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"
#include "sync/UpdateLocA.h"
#include "sync/UpdateLocA2.h"
#include "sync/ViewSync.h"
#include "tests/dialogs/SharedEditorTest.h"

namespace {

class UpdateLocATimers : public SharedEditorTest {
 protected:
  void SetUp() override {
    SharedEditorTest::SetUp();
    OpenPage("<html><body><p>a</p></body></html>");
  }

  // A unit of its own over the editor's views, as the case hands them.
  CViewSync MakeUnit() { return CViewSync(CViewSyncLinks{m_tree, [] {}, [] {}, {}}); }

  // Whether the queue's timer of the id was still armed on the window (it is killed here).
  static bool Armed(HWND window, UINT_PTR id) { return KillTimer(window, id) != FALSE; }

  CETreeImpl m_tree;
};

TEST_F(UpdateLocATimers, TheSourceQueueStopsItsTimersOnTheWindowTheyWereArmedOn) {
  struct Case {
    const char* name;
    std::function<void(CUpdateLocA2&)> stop;
    bool syncStays;    // the stop is not meant for the re-render timer
    bool colourStays;  // nor for the colour timer
  } cases[] = {
      {"the re-render runs", [](CUpdateLocA2& q) { q.Flush(); }, false, true},
      {"the colours run", [](CUpdateLocA2& q) { q.FlushColour(); }, true, false},
      {"undo throws the queue away", [](CUpdateLocA2& q) { q.Discard(); }, false, false},
  };
  CRichSView* edit = Frame()->GetSourceEdit();
  ASSERT_NE(edit, nullptr);
  const HWND window = edit->GetSafeHwnd();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CViewSync unit = MakeUnit();
    unit.SetViews(nullptr, edit);
    CUpdateLocA2& queue = unit.GetSourceUpdateQueue();
    const UINT_PTR syncId = reinterpret_cast<UINT_PTR>(&queue);
    ASSERT_EQ(queue.StartSyncTimer(), 1);
    ASSERT_EQ(queue.StartColourTimer(), 1);
    // The splitter let the source edit go before the timers stopped.
    unit.SetViews(nullptr, nullptr);
    c.stop(queue);
    EXPECT_EQ(Armed(window, syncId), c.syncStays);
    EXPECT_EQ(Armed(window, syncId + 1), c.colourStays);
  }
}

TEST_F(UpdateLocATimers, TheDesignQueueStopsItsTimerOnTheViewItWasArmedOn) {
  CDesignView* view = Frame()->GetDesignView();
  ASSERT_NE(view, nullptr);
  CViewSync unit = MakeUnit();
  unit.SetViews(view, nullptr);
  CUpdateLocA& queue = unit.GetDesignUpdateQueue();
  queue.StartTimer();
  // The design view went before the flush ran.
  unit.SetViews(nullptr, nullptr);
  queue.OnTimerFired();
  EXPECT_FALSE(Armed(view->GetSafeHwnd(), reinterpret_cast<UINT_PTR>(&queue)));
}

// The design view hands every timer message of its window to the unit before it is dispatched:
// only the queue's own flush may be taken there, any other timer must still reach its own
// procedure.
TEST_F(UpdateLocATimers, TheDesignViewHandsOnlyTheQueuesOwnFlushToTheUnit) {
  CDesignView* view = Frame()->GetDesignView();
  ASSERT_NE(view, nullptr);
  const HWND window = view->GetSafeHwnd();
  const LPARAM flush = reinterpret_cast<LPARAM>(&CUpdateLocA::OnTimer);
  const struct {
    const char* name;
    UINT message;
    bool ownWindow;
    UINT_PTR idOffset;  // added to the queue's id
    bool withProcedure;
    bool taken;
  } cases[] = {
      {"the flush", WM_TIMER, true, 0, true, true},
      {"another timer of the window", WM_TIMER, true, 1, true, false},
      {"the queue's id on another window", WM_TIMER, false, 0, true, false},
      {"a timer the window handles itself", WM_TIMER, true, 0, false, false},
      {"another message", WM_PAINT, true, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CViewSync unit = MakeUnit();
    unit.SetViews(view, nullptr);
    CUpdateLocA& queue = unit.GetDesignUpdateQueue();
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(&queue);
    queue.StartTimer();
    MSG msg{};
    msg.hwnd = c.ownWindow ? window : Frame()->GetSafeHwnd();
    msg.message = c.message;
    msg.wParam = id + c.idOffset;
    msg.lParam = c.withProcedure ? flush : 0;
    EXPECT_EQ(unit.OnDesignTimer(&msg, nullptr, nullptr), c.taken);
    // The flush stops its timer; any other message leaves it armed.
    EXPECT_EQ(Armed(window, id), !c.taken);
  }
}

}  // namespace
