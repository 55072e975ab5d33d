#pragma once
// The keys that edit text, for the views that route them and the re-sync queues that follow
// them.
//
// Threads: any (no state).
#include "platform/win/WinTypes.h"

// 1 for the virtual-key codes that edit text (modifiers are not looked at), else 0.
int IsEditKey(UINT key);
