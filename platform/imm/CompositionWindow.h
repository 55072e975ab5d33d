#pragma once
// The input method's composition window: the text being composed, in the font the program
// gave the input context (ImmSetCompositionFont, else the dialog font), the clause being
// converted shown reversed and the rest underlined as the composition's attributes say, with
// its cursor, in a small window of its own over the place the program asked for
// (ImmSetCompositionWindow: CFS_POINT or CFS_FORCE_POSITION, the window's client coordinates
// of the text's upper left corner), else under the window's caret. A composition too long for
// the rest of its window's width is moved left, and one wider than the window wraps over
// several lines, so that all of it stays over the window. With CFS_RECT the composition keeps
// its start and wraps at the right edge of the area given (rcArea), its later lines under its
// first, so that it covers no text before the place it goes. Windows that leave the input
// method's messages to the default handling get it; it goes when the composition ends or
// empties.
//
// Threads: called on the UI thread; the one window and its text belong to that thread. The
// spot (GetCompositionSpot) is read on any thread.
#include "platform/win/WinTypes.h"

// The default handling of WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and
// WM_IME_ENDCOMPOSITION for `hwnd`.
void ShowCompositionWindow(HWND hwnd, UINT message, LPARAM lParam);
// The composition window while it shows a composition; null while hidden or never made.
HWND GetShownCompositionWindow();
// While a composition shows: the screen point where the clause being converted (else the
// composition) starts on its baseline, beside which the input method's candidate list belongs,
// and the window the composition was typed in. False while none shows.
bool GetCompositionSpot(HWND* owner, POINT* screen);
