/*
 * Turns a wait into timer delays: an early poll, one catch-up delay to the regular grid, then the
 * plain interval.
 */
#include "foundation/PollSchedule.h"

#include "platform/base/Time.h"
#include "platform/win/Timer.h"

UINT CPollSchedule::Begin(UINT interval) {
  m_interval = interval;
  m_start = GetTickCount();
  if (interval <= USER_TIMER_MINIMUM) {
    m_phase = Phase::kRegular;
    return interval;
  }
  m_phase = Phase::kEarly;
  return USER_TIMER_MINIMUM;
}

UINT CPollSchedule::Hurry() {
  if (m_interval > USER_TIMER_MINIMUM) m_phase = Phase::kEarly;
  return USER_TIMER_MINIMUM;
}

UINT CPollSchedule::AfterMiss() {
  switch (m_phase) {
    case Phase::kRegular:
      return 0;
    case Phase::kEarly: {
      // The next poll where the regular one would have been.
      const DWORD intoInterval = (GetTickCount() - m_start) % m_interval;
      // With an interval of 100, a miss at 15 ms returns 85, so the next poll falls at 100. A miss
      // at 95 is too near the boundary and starts the regular interval.
      if (intoInterval + USER_TIMER_MINIMUM < m_interval) {
        m_phase = Phase::kCatchUp;
        return m_interval - intoInterval;
      }
      m_phase = Phase::kRegular;
      return m_interval;
    }
    case Phase::kCatchUp:
      m_phase = Phase::kRegular;
      return m_interval;
  }
  return 0;
}
