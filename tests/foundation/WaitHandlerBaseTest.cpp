// The timer objects' base: the target's window and page readiness, and the handlers that act
// once on the first tick that finds the page complete.
#include "tests/app/DesignPageFixture.h"
#include "foundation/WaitHandlerBase.h"
#include "platform/com/ComPtr.h"

namespace {

// A handler that acts once when the page is ready, counting its actions.
class CWaitOnceProbe : public CWaitHandlerBase {
 public:
  // TickOnce decides whether this tick may run the action. Its result is kept in last so that a
  // test can tell an acting tick from an idle one.
  HRESULT OnTimer() override {
    last = TickOnce([this] { ++actions; });
    return last;
  }
  int actions = 0;
  HRESULT last = S_OK;
};

using WaitHandlerBase = DesignPageTest;

TEST_F(WaitHandlerBase, TheTargetWindowIsPassedOutAndOnlyALiveWindowCounts) {
  CComPtr<CWaitOnceProbe> probe(new CWaitOnceProbe);
  // Starts as a non-null value so that the null checked below proves the call wrote to it even
  // when it returned S_FALSE.
  HWND hwnd = reinterpret_cast<HWND>(1);
  EXPECT_EQ(probe->GetTargetHwnd(&hwnd), S_FALSE);
  EXPECT_EQ(hwnd, nullptr) << "no target";

  probe->SetTarget(view);
  EXPECT_EQ(probe->GetTargetHwnd(&hwnd), S_OK);
  EXPECT_EQ(hwnd, view->GetSafeHwnd());

  // A CWnd object without a window behaves like no target at all: S_FALSE and a null handle.
  CWnd windowless;
  probe->SetTarget(&windowless);
  EXPECT_EQ(probe->GetTargetHwnd(&hwnd), S_FALSE);
  EXPECT_EQ(hwnd, nullptr);
}

TEST_F(WaitHandlerBase, ThePageIsReadyOnlyOnceTheBodyReportsComplete) {
  CComPtr<CWaitOnceProbe> probe(new CWaitOnceProbe);
  // Starts as TRUE so that a call leaving the output untouched would be noticed.
  BOOL ready = TRUE;
  EXPECT_EQ(probe->IsPageReady(&ready), S_FALSE);
  EXPECT_FALSE(ready) << "no target";

  probe->SetTarget(view);
  EXPECT_EQ(probe->IsPageReady(&ready), S_FALSE);
  EXPECT_FALSE(ready) << "nothing loaded yet";

  LoadBlank();
  Pump();
  EXPECT_EQ(probe->IsPageReady(&ready), S_OK);
  EXPECT_TRUE(ready);
}

TEST_F(WaitHandlerBase, AHandlerPollsUntilReadyActsOnceAndLeavesTheTable) {
  CComPtr<CWaitOnceProbe> probe(new CWaitOnceProbe);
  probe->SetTarget(view);
  ASSERT_EQ(probe->Start(), S_OK);
  Advance(900);
  EXPECT_EQ(probe->actions, 0) << "the page never started loading";
  EXPECT_EQ(app->GetAppTimerCount(), 1);

  LoadBlank();
  Pump();
  // Ticks come every 300 ms: 290 is just too early, and the next 10 complete the interval.
  Advance(290);
  EXPECT_EQ(probe->actions, 0) << "an already complete page still waits for the next tick";
  Advance(10);
  EXPECT_EQ(probe->actions, 1);
  // The ticks that found no finished page are not counted, and acting takes the handler out of the
  // timer table.
  EXPECT_EQ(probe->GetFireCount(), 1);
  EXPECT_EQ(app->GetAppTimerCount(), 0);
  EXPECT_FALSE(probe->IsRunning());

  // Started again, the next ready tick does nothing.
  ASSERT_EQ(probe->Start(), S_OK);
  // Having acted is remembered across Start, so this tick returns S_FALSE, leaves the count at 1
  // and removes the timer again.
  Advance(300);
  EXPECT_EQ(probe->actions, 1);
  EXPECT_EQ(probe->last, S_FALSE);
  EXPECT_EQ(app->GetAppTimerCount(), 0);
}

TEST_F(WaitHandlerBase, AHandlerWhoseTargetLostItsWindowKeepsPolling) {
  CComPtr<CWaitOnceProbe> probe(new CWaitOnceProbe);
  CWnd windowless;
  probe->SetTarget(&windowless);
  ASSERT_EQ(probe->Start(), S_OK);
  Advance(900);
  EXPECT_EQ(probe->actions, 0);
  EXPECT_TRUE(probe->IsRunning());
  // Nothing else ends this wait, and its target is a local that is destroyed before the probe, so
  // the timer is stopped first.
  probe->Stop();
}

TEST_F(WaitHandlerBase, AWaitThatOutlivesItsTargetWindowNeverTouchesTheGoneObject) {
  CComPtr<CWaitOnceProbe> probe(new CWaitOnceProbe);
  probe->SetTarget(static_cast<CWnd*>(view));
  ASSERT_EQ(probe->Start(), S_OK);
  view->DestroyWindow();  // the view deletes itself with its window
  // The object is gone after the call above, so the fixture's pointer must not be used again.
  view = nullptr;
  Advance(900);
  HWND hwnd = nullptr;
  // The probe was given the deleted object as its target, yet it has to answer as it does for a
  // missing window.
  EXPECT_EQ(probe->GetTargetHwnd(&hwnd), S_FALSE);
  EXPECT_EQ(probe->actions, 0);
  EXPECT_TRUE(probe->IsRunning()) << "a target without a window keeps the wait polling";
  probe->Stop();
}

}  // namespace
