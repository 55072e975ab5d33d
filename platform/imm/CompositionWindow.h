#pragma once
// The input method's composition window: the text being composed, underlined, with its
// cursor, in a small window of its own over the place the program asked for
// (ImmSetCompositionWindow: CFS_POINT or CFS_FORCE_POSITION, the window's client
// coordinates of the text's upper left corner), else under the window's caret. Windows that
// leave the input method's messages to the default handling get it; it goes when the
// composition ends or empties.
//
// Threads: called on the UI thread; the one window and its text belong to that thread.
#include "platform/win/WinTypes.h"

// The default handling of WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and
// WM_IME_ENDCOMPOSITION for `hwnd`.
void ShowCompositionWindow(HWND hwnd, UINT message, LPARAM lParam);
// The composition window while it shows a composition; null while hidden or never made.
HWND GetShownCompositionWindow();
