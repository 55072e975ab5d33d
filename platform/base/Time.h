#pragma once
// Milliseconds since an arbitrary start, wrapping as a DWORD does. Timers and delays read
// this one clock; tests may replace it with a manual clock they advance by hand.
#include "platform/base/Types.h"

DWORD timeGetTime();
DWORD GetTickCount();

// A replaceable time source. Installing null restores the real clock.
using TimeSource = DWORD (*)();
void SetTimeSource(TimeSource source);
