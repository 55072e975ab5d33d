#pragma once
// The welcome dialog (130): the banner, the title in its heavy font, OK and Cancel.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

// The dialog procedure. WM_INITDIALOG puts the banner and the title font in place (they are
// the dialog's until one of its buttons closes it); OK (1) and Cancel (2) end it with their id.
INT_PTR WelcomeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The banner and title font the open welcome dialog holds, both null while none is open
// (a welcome closed otherwise than by its buttons leaves them to the end of the process).
HBITMAP WelcomeBanner();
HFONT WelcomeTitleFont();
