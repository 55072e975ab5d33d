#include "platform/base/Time.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<TimeSource> g_source{nullptr};

DWORD SteadyMilliseconds() {
  static const auto start = std::chrono::steady_clock::now();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

DWORD timeGetTime() {
  TimeSource source = g_source.load();
  return source ? source() : SteadyMilliseconds();
}

DWORD GetTickCount() { return timeGetTime(); }

void SetTimeSource(TimeSource source) { g_source.store(source); }
