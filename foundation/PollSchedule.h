#pragma once
// CPollSchedule: when a wait that tests a condition (the page is complete) polls. Its first poll
// comes after the shortest timer delay, and a timer tick comes only once the thread has handled
// what was posted and painted, so a condition that already holds, or comes true with the work
// already queued (the steps of a small page's load), is answered at once rather than a whole
// interval later. The polls after it come when they would have come without the early one
// (the interval after the start, then every interval), so no poll is ever later than before.
//
// Threads: the thread of the timer it schedules.
#include "platform/win/WinTypes.h"

class CPollSchedule {
 public:
  // The wait starts: the delay to arm its timer with.
  UINT Begin(UINT interval);
  // A tick found the condition false: the delay to arm the timer with again, or 0 when the
  // timer already ticks at the interval.
  UINT AfterMiss();
  // The condition may have come true: the delay to arm the timer with for a poll as soon as
  // the thread is idle; a miss then goes on where the regular polls would be.
  UINT Hurry();

 private:
  enum class Phase { kRegular, kEarly, kCatchUp };
  Phase m_phase = Phase::kRegular;
  UINT m_interval = 0;
  DWORD m_start = 0;
};
