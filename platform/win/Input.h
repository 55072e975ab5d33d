#pragma once
// Keyboard state, the mouse cursor, mouse tracking and the system caret.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Keys.h"
#include "platform/win/WinTypes.h"

// The high bit (the value is negative) is set while the key is down; the low bit toggles at
// each press. GetKeyState follows the messages the calling thread has retrieved;
// GetAsyncKeyState follows input as it arrives.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetKeyboardState(BYTE* keys256);
// Replaces the key state that GetKeyState answers with one GetKeyboardState gave; messages
// retrieved later move it on as usual.
BOOL SetKeyboardState(const BYTE* keys256);

BOOL GetCursorPos(LPPOINT point);
// Moves the pointer as if the user had: the window under it gets WM_MOUSEMOVE.
BOOL SetCursorPos(int x, int y);

// Standard cursors: LoadCursor(NULL, IDC_...) answers a shared handle that DestroyCursor
// leaves alone.
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

// Null for a cursor that is not a standard one (cursor resources are not loaded here).
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
inline HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) { return LoadCursorW(instance, name); }
// The standard cursor id (32512…) a handle stands for, or 0.
WORD GetStandardCursorId(HCURSOR cursor);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Standard cursors stay; a cursor made from bitmaps (CreateIconIndirect) is destroyed.
BOOL DestroyCursor(HCURSOR cursor);
int ShowCursor(BOOL show);

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
// TME_LEAVE gives one WM_MOUSELEAVE when the pointer leaves the window, then tracking ends.
// Hover and non-client tracking are not offered: such requests fail.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);

UINT GetDoubleClickTime();

// The caret: one per system, owned by a window of the calling thread. It starts hidden;
// ShowCaret and HideCaret nest.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
UINT GetCaretBlinkTime();
// How long a caret blinks after it was shown or moved; then it rests lit, as the desktop's
// carets do, so that an editor left alone repaints nothing.
constexpr DWORD kCaretBlinkTimeout = 5000;
BOOL SetCaretBlinkTime(UINT milliseconds);
