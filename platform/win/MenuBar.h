#pragma once
// The menu bar of a window that has a menu: one line of the top-level items between the
// caption and the client area, drawn with the frame and opened by a press, F10 or
// Alt+mnemonic. Internal to the window system.
//
// Threads: the thread that owns the window.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

// WM_NCHITTEST's answer for the bar.
constexpr LRESULT HTMENU = 5;

// The bar's height for `hwnd`: 0 for a child or a window without a menu.
int MenuBarHeight(HWND hwnd);
// Draws the bar into the window DC; `bar` in window coordinates.
void PaintMenuBar(HWND hwnd, HDC windowDc, const RECT& bar);
// Whether the screen point is on the bar.
bool OnMenuBar(HWND hwnd, POINT screen);
// Opens bar item `index` and tracks the menus until a choice (posted as WM_COMMAND) or
// dismissal. `keyboard`: opened by a key, so the first item of the pop-up starts highlighted.
void TrackMenuBar(HWND hwnd, int index, bool keyboard);
// The bar item under the screen point, or the item with the mnemonic; -1 when none.
int MenuBarItemAt(HWND hwnd, POINT screen);
int MenuBarMnemonic(HWND hwnd, WCHAR c);
