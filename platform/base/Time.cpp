/*
 * Asks the registered time source on every call and falls back to a steady clock, which changes to
 * the system time do not move.
 */
#include "platform/base/Time.h"

#include <chrono>

namespace {

DWORD SteadyMilliseconds() {
  // Set once, by the first call, which therefore answers about 0.
  static const auto start = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

DWORD timeGetTime() {
  TimeSource source = g_timeSource.Get();
  return source ? source() : SteadyMilliseconds();
}

DWORD GetTickCount() { return timeGetTime(); }
