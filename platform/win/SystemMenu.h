#pragma once
// The system menu of a top-level window: the window's own copy of the standard commands it can
// carry out (restore, minimise, maximise, close), to which it may add commands of its own.
// Alt+Space opens it at the window's top-left corner; the command chosen reaches the window as
// WM_SYSCOMMAND, as a menu's command reaches it as WM_COMMAND.
//
// Threads: any thread may ask for a window's menu; the menus kept are guarded by a lock of their
// own. The menu is tracked on the thread that handles the key.
#include "platform/win/WinTypes.h"

// The window's system menu, made on first ask; null for a window without WS_SYSMENU. With
// `revert` the window's copy (and what was added to it) is dropped and null returned: the next
// ask makes the standard one afresh.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
// Opens the system menu of hwnd's top-level window at its client's top-left corner, its items
// enabled as the window's state allows, and posts the command chosen to the window as
// WM_SYSCOMMAND. FALSE when the window has no system menu.
BOOL TrackSystemMenu(HWND hwnd);
