#pragma once
// Window functions of the application: placing a pop-up beside an anchor on the screen.
// UI thread only.
#include "platform/win/WinTypes.h"

// The screen rectangle for a pop-up the size of `popup` beside `anchor`: below and
// left-aligned when it fits, above when it would leave the bottom of the screen, right-aligned
// when it would leave the right edge.
RECT CalcPopupRect(const RECT& anchor, const RECT& popup);
