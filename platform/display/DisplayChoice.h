#pragma once
// Which display a process shows its windows on, chosen once at start from the environment.
#include "platform/win/DisplayBackend.h"

// Installs the headless display when `headlessRequested` or QUORVANE_DISPLAY=headless, else
// the X11 display of $DISPLAY (its resolution from Xft.dpi when the X resources give one).
// Answers the installed backend; null when no display was asked for headless and $DISPLAY is
// unset or cannot be opened (nothing is installed then). Call it on the UI thread, once,
// before the first window is made.
IDisplayBackend* InstallDisplayFromEnvironment(bool headlessRequested);
