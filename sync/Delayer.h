#pragma once
// CDelayer: the adaptive delay of one synchronisation step (carrying the selection from
// one view to the other). While the step runs quickly every request runs it at once; once
// a run took longer than the threshold, requests wait on a timer object as long as that
// run took and a burst of them is combined into one run after its last request. A quick
// run switches back to running at once.
//
// The step is a callback given by the owner (the synchronisation unit).
//
// Threads: UI thread only. Requests come from command handlers and the timer object is
// dispatched by the application's message loop.
#include <functional>

#include "platform/base/Types.h"

struct IMyTimer;

class CDelayer {
 public:
  CDelayer() = default;
  explicit CDelayer(std::function<void()> action) : m_action(std::move(action)) {}
  // Stops a pending timer, so that no tick reaches a destroyed delayer.
  virtual ~CDelayer();
  CDelayer(const CDelayer&) = delete;
  CDelayer& operator=(const CDelayer&) = delete;

  // The one entry point: runs the step now, or defers it (combining pending requests).
  void Request();
  // As Request, but a run now is `step`, which the caller has made of what it already holds
  // (the step's own run would read it again), measured as a run of the step.
  void RequestInstead(const std::function<void()>& step);
  // The pending timer object fired: forget it and run the step.
  virtual void OnTimer();

  BOOL IsDelayed() const { return m_delayed; }
  BOOL IsPending() const { return m_timer != nullptr ? TRUE : FALSE; }
  // Seconds.
  double GetDelay() const { return m_delay; }
  double GetLastDuration() const { return m_lastDuration; }

 protected:
  // The synchronisation step (the callback, when given); it catches its own exceptions.
  virtual void Action() {
    if (m_action) m_action();
  }

 private:
  // Runs the step (or what stands for it) and measures it.
  void RunNow();
  void RunNow(const std::function<void()>& step);

  std::function<void()> m_action;
  // Seconds a run may take and still count as quick.
  double m_threshold = 0.01;
  // Seconds of the last slow run: the wait while delayed.
  double m_delay = 0.0;
  BOOL m_delayed = FALSE;
  double m_lastDuration = 0.0;
  // The clock (milliseconds) when the last run started; durations are taken modulo the
  // clock's 32 bits, so a run across its wrap-around measures what it took.
  DWORD m_startTime = 0;
  // The pending timer object (a CWaitHForDelayer), null when none; the application's timer
  // table holds it.
  IMyTimer* m_timer = nullptr;
};
