// The application's timer table on the manual clock: thread timers tick their objects through
// the pre-translation, entries hold their objects alive until Stop, and unknown ids do nothing.
#include <functional>

#include "tests/app/AppTestSupport.h"
#include "foundation/WaitHandlerBase.h"
#include "platform/com/ComPtr.h"

namespace {

// A timer object that counts its ticks and can run something on a tick.
class CCountingTimer : public CWaitHandlerBase {
 public:
  explicit CCountingTimer(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  HRESULT OnTimer() override {
    ++ticks;
    if (onTick) onTick(this);
    return S_OK;
  }
  int ticks = 0;
  std::function<void(CCountingTimer*)> onTick;

 protected:
  ~CCountingTimer() override {
    if (m_destroyed) *m_destroyed = true;
  }

 private:
  bool* m_destroyed;
};

// Made as a creator makes one: started, then the creator's own reference dropped.
CCountingTimer* StartDetached(bool* destroyed, UINT interval = 300) {
  CComPtr<CCountingTimer> timer(new CCountingTimer(destroyed));
  timer->SetInterval(interval);
  EXPECT_EQ(timer->Start(), S_OK);
  return timer;  // alive through the table's reference only
}

using AppTimerTable = AppTest;

TEST_F(AppTimerTable, AStartedObjectTicksEveryIntervalAndLivesUntilItStops) {
  bool destroyed = false;
  CCountingTimer* timer = StartDetached(&destroyed);
  ASSERT_FALSE(destroyed) << "the table holds the running object";
  EXPECT_EQ(app->GetAppTimerCount(), 1);
  EXPECT_NE(timer->GetTimerId(), 0u);
  EXPECT_TRUE(timer->IsRunning());

  Advance(290);
  EXPECT_EQ(timer->ticks, 0);
  Advance(10);
  EXPECT_EQ(timer->ticks, 1);
  Advance(600);
  EXPECT_EQ(timer->ticks, 3);

  timer->Stop();
  EXPECT_TRUE(destroyed) << "Stop removes the entry and with it the last reference";
  EXPECT_EQ(app->GetAppTimerCount(), 0);
  Advance(600);  // the thread timer is gone: nothing left to tick
}

TEST_F(AppTimerTable, AnObjectThatStopsItselfInItsTickSurvivesTheTick) {
  bool destroyed = false;
  CCountingTimer* timer = StartDetached(&destroyed);
  bool aliveAfterStop = false;
  timer->onTick = [&](CCountingTimer* self) {
    self->Stop();
    aliveAfterStop = !destroyed;  // the dispatch's own reference still holds it
  };
  Advance(300);
  EXPECT_TRUE(aliveAfterStop);
  EXPECT_TRUE(destroyed) << "released once the tick is over";
  EXPECT_EQ(app->GetAppTimerCount(), 0);
}

TEST_F(AppTimerTable, UnknownIdsAreIgnoredEverywhere) {
  bool destroyed = false;
  CCountingTimer* timer = StartDetached(&destroyed);
  const UINT unknown = timer->GetTimerId() + 1000;
  app->KillAppTimer(unknown);
  app->DispatchAppTimer(unknown);
  // A thread timer that the table does not know reaches the loop as WM_TIMER without a window.
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, unknown, 0);
  Pump();
  EXPECT_EQ(timer->ticks, 0);
  EXPECT_EQ(app->GetAppTimerCount(), 1);
  timer->Stop();
  EXPECT_TRUE(destroyed);
}

TEST_F(AppTimerTable, RearmMakesTheNextTickWaitAWholeInterval) {
  bool destroyed = false;
  CCountingTimer* timer = StartDetached(&destroyed);
  Advance(200);
  timer->Rearm();
  Advance(200);
  EXPECT_EQ(timer->ticks, 0) << "the tick due at 300 ms moved to 500 ms";
  Advance(100);
  EXPECT_EQ(timer->ticks, 1);
  timer->Stop();
}

TEST_F(AppTimerTable, StartingTwiceKeepsOneEntryAndAStoppedObjectCannotBeRearmed) {
  bool destroyed = false;
  CCountingTimer* timer = StartDetached(&destroyed);
  EXPECT_EQ(timer->Start(), S_OK);
  EXPECT_EQ(app->GetAppTimerCount(), 1);
  CComPtr<CCountingTimer> keep(timer);
  timer->Stop();
  EXPECT_EQ(timer->Rearm(), S_FALSE);
  s_now += 900;
  MSG msg{};
  EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
      << "no thread timer was left behind";
}

TEST_F(AppTimerTable, TwoObjectsKeepTheirOwnIntervalsAndStoppingOneLeavesTheOther) {
  bool firstGone = false, secondGone = false;
  CCountingTimer* fast = StartDetached(&firstGone, 100);
  CCountingTimer* slow = StartDetached(&secondGone, 300);
  EXPECT_NE(fast->GetTimerId(), slow->GetTimerId());
  Advance(300);
  EXPECT_EQ(fast->ticks, 3);
  EXPECT_EQ(slow->ticks, 1);
  fast->Stop();
  Advance(300);
  EXPECT_EQ(slow->ticks, 2);
  EXPECT_TRUE(firstGone);
  EXPECT_FALSE(secondGone);
  slow->Stop();
}

TEST_F(AppTimerTable, TheApplicationReleasesWhatStillRunsWhenItEnds) {
  bool destroyed = false;
  StartDetached(&destroyed);
  app->m_pMainWnd = nullptr;
  app.reset();
  EXPECT_TRUE(destroyed);
}

TEST_F(AppTimerTable, StartWithoutAnApplicationFailsAndNothingPolls) {
  app->m_pMainWnd = nullptr;
  app.reset();
  CComPtr<CCountingTimer> timer(new CCountingTimer);
  EXPECT_EQ(timer->Start(), S_FALSE);
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_EQ(timer->GetTimerId(), 0u);
}

}  // namespace
