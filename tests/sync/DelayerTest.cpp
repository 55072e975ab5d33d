// The adaptive delayer on the manual clock and the application's timer table: run now while
// quick, defer by the last slow duration, combine a burst into one run after its end.
#include <deque>
#include <memory>

#include "sync/Delayer.h"
#include "tests/app/AppTestSupport.h"

namespace {

// A step whose every run takes the next of the given durations on the manual clock.
class TimedDelayer : public CDelayer {
 public:
  std::deque<DWORD> costs;
  int runs = 0;
  DWORD* now = nullptr;

 protected:
  void Action() override {
    ++runs;
    DWORD cost = 0;
    if (!costs.empty()) {
      cost = costs.front();
      costs.pop_front();
    }
    *now += cost;
  }
};

class DelayerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    delayer.now = &s_now;
  }
  TimedDelayer delayer;
};

TEST_F(DelayerTest, QuickRunsStayImmediateAndASlowOneDefersByItsDuration) {
  struct Case {
    DWORD cost;
    bool delayedAfter;
  } cases[] = {{0, false}, {9, false}, {10, false}, {11, true}, {25, true}};
  int expectedRuns = 0;
  for (const Case& c : cases) {
    TimedDelayer d;
    d.now = &s_now;
    d.costs = {c.cost};
    d.Request();  // the first request always runs at once
    ++expectedRuns;
    EXPECT_EQ(d.runs, 1) << c.cost;
    EXPECT_EQ(d.IsDelayed() != FALSE, c.delayedAfter) << c.cost;
    EXPECT_DOUBLE_EQ(d.GetLastDuration(), c.cost / 1000.0);
  }

  // After a run of 25 ms the next request waits 25 ms.
  delayer.costs = {25, 3};
  delayer.Request();
  ASSERT_TRUE(delayer.IsDelayed());
  EXPECT_DOUBLE_EQ(delayer.GetDelay(), 0.025);
  delayer.Request();
  EXPECT_EQ(delayer.runs, 1);
  EXPECT_TRUE(delayer.IsPending());
  Advance(24, 1);
  EXPECT_EQ(delayer.runs, 1);
  Advance(1, 1);
  EXPECT_EQ(delayer.runs, 2);
  EXPECT_FALSE(delayer.IsPending());
  EXPECT_EQ(app->GetAppTimerCount(), 0);
  // That run took 3 ms: immediate again.
  EXPECT_FALSE(delayer.IsDelayed());
  delayer.Request();
  EXPECT_EQ(delayer.runs, 3);
}

TEST_F(DelayerTest, ABurstOfRequestsBecomesOneRunAfterItsLastRequest) {
  delayer.costs = {200, 300, 5};
  delayer.Request();
  ASSERT_DOUBLE_EQ(delayer.GetDelay(), 0.2);
  for (int i = 0; i < 10; ++i) {
    delayer.Request();
    Advance(50);
  }
  EXPECT_EQ(delayer.runs, 1) << "every request re-arms the pending timer";
  Advance(140);  // 190 ms after the last request
  EXPECT_EQ(delayer.runs, 1);
  Advance(10);
  EXPECT_EQ(delayer.runs, 2);

  // That run took 300 ms: still delayed, now by 300 ms.
  EXPECT_TRUE(delayer.IsDelayed());
  EXPECT_DOUBLE_EQ(delayer.GetDelay(), 0.3);
  delayer.Request();
  Advance(290);
  EXPECT_EQ(delayer.runs, 2);
  Advance(10);
  EXPECT_EQ(delayer.runs, 3);
  // A fast run returns to immediate mode.
  EXPECT_FALSE(delayer.IsDelayed());
  delayer.Request();
  EXPECT_EQ(delayer.runs, 4);
}

TEST_F(DelayerTest, ARunAcrossTheClocksWrapMeasuresWhatItTook) {
  s_now = 0xFFFFFFF0u;
  delayer.costs = {40};
  delayer.Request();
  EXPECT_DOUBLE_EQ(delayer.GetLastDuration(), 0.04);
  EXPECT_TRUE(delayer.IsDelayed());
  delayer.Request();
  Advance(40);
  EXPECT_EQ(delayer.runs, 2);
}

TEST_F(DelayerTest, ADelayerDestroyedWhileWaitingStopsItsTimer) {
  auto waiting = std::make_unique<TimedDelayer>();
  waiting->now = &s_now;
  waiting->costs = {50};
  waiting->Request();
  waiting->Request();
  EXPECT_EQ(app->GetAppTimerCount(), 1);
  waiting.reset();
  EXPECT_EQ(app->GetAppTimerCount(), 0);
  Advance(100);  // nothing left to tick
}

TEST_F(DelayerTest, TheOwnersCallbackIsTheStepEvenWhenDeferred) {
  int runs = 0;
  CDelayer delayer([&] {
    ++runs;
    s_now += 30;  // a slow step: the next request waits 30 ms
  });
  delayer.Request();
  EXPECT_EQ(runs, 1);
  delayer.Request();
  EXPECT_EQ(runs, 1);
  Advance(30, 1);
  EXPECT_EQ(runs, 2);
  CDelayer empty;  // no step: requests run nothing and measure nothing slow
  empty.Request();
  EXPECT_FALSE(empty.IsDelayed());
}

// A caller that already holds what the step would read (the caret a typed key left) runs its
// own stand-in instead, measured as the step: a slow stand-in makes the next requests wait,
// and while they wait the stand-in is not run, the own step is, once, after the delay.
TEST_F(DelayerTest, AStandInRunsOnlyWhileRunsAreQuickAndIsMeasuredAsTheStep) {
  int standIns = 0;
  const auto quick = [&] { ++standIns; };
  const auto slow = [&] {
    ++standIns;
    s_now += 40;
  };
  delayer.costs = {5};
  delayer.RequestInstead(quick);
  EXPECT_EQ(standIns, 1);
  EXPECT_EQ(delayer.runs, 0);
  EXPECT_FALSE(delayer.IsDelayed());

  delayer.RequestInstead(slow);
  EXPECT_EQ(standIns, 2);
  EXPECT_TRUE(delayer.IsDelayed());
  EXPECT_DOUBLE_EQ(delayer.GetDelay(), 0.04);

  // Delayed: a burst of requests is one run of the own step after the last of them.
  for (int i = 0; i < 3; ++i) {
    delayer.RequestInstead(quick);
    Advance(10, 1);
  }
  EXPECT_EQ(standIns, 2);
  EXPECT_EQ(delayer.runs, 0);
  Advance(30, 1);
  EXPECT_EQ(delayer.runs, 1);
  // That run took 5 ms: the stand-in runs at once again.
  EXPECT_FALSE(delayer.IsDelayed());
  delayer.RequestInstead(quick);
  EXPECT_EQ(standIns, 3);
  EXPECT_EQ(delayer.runs, 1);
}

}  // namespace
