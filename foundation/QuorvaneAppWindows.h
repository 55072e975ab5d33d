#pragma once
// Window functions of the application: finding the design view that holds a window, and
// placing a pop-up beside an anchor on the screen. UI thread only.
#include "platform/win/WinTypes.h"

class IMainDesignView;

// The first window from `hwnd` up through its parents whose window object is a design view
// (a window that serves the document toolkit as one); null when there is none.
IMainDesignView* FindDesignViewParent(HWND hwnd);
// Whether `hwnd` is a design view's own window or the window its page draws into: the view
// hands the keys of those to the synchronisation itself as it gets them (IViewSync::OnDesignKey).
bool IsDesignPageWindow(HWND hwnd);

// The screen rectangle for a pop-up the size of `popup` beside `anchor`: below and
// left-aligned when it fits, above when it would leave the bottom of the screen, right-aligned
// when it would leave the right edge.
RECT CalcPopupRect(const RECT& anchor, const RECT& popup);
