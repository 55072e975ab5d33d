#pragma once
// Milliseconds since an arbitrary start, wrapping as a DWORD does. Timers and delays read
// this one clock; tests may replace it with a manual clock they advance by hand.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"

DWORD timeGetTime();
DWORD GetTickCount();

// A replaceable time source; while the slot is empty the real clock runs. Every thread reads
// the clock, so a source must answer on any thread.
using TimeSource = DWORD (*)();
inline constinit ServiceSlot<TimeSource> g_timeSource{"time source"};
