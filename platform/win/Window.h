/*
 * Declares a Win32-style window interface over opaque HWND values. The functions ending in W do
 * the work, while the inline names without it forward their arguments unchanged. A window's life
 * starts with a class, which CreateWindowExW looks up by name and instance, and ends with
 * DestroyWindow on the creating thread. In between, its procedure receives messages, and handles
 * can go stale at any time a handler or another thread destroys a window, so callers check results
 * instead of assuming a handle still works.
 */
#pragma once
// Window classes, windows and their relations, geometry, visibility, focus and capture.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/WinTypes.h"

// The extended form of WNDCLASSW, with a size in front and a small icon at the end. Code may fill
// either structure by position, so the field order must stay.
struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  // Bytes reserved in each window of the class. They start as zero and are reached through
  // GetWindowLongPtrW and SetWindowLongPtrW with indexes from 0 up.
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // The + 1 keeps colour index 0 apart from a null brush: index 5 is passed as 6.
  HBRUSH hbrBackground;  // a brush, or a system colour index + 1
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};
using WNDCLASSEX = WNDCLASSEXW;

// Has neither cbSize nor hIconSm, so it cannot be cast to WNDCLASSEXW: the fields sit at different
// offsets.
struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};
using WNDCLASS = WNDCLASSW;

// ---- classes ----
ATOM RegisterClassExW(const WNDCLASSEXW* wc);
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* wc);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount);
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index);
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value);

// ---- creation and destruction ----
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Same as the extended call with no extended style bits.
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          LPVOID param) {
  return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menu,
                         instance, param);
}
// Answers FALSE for an unknown handle, for a window of another thread and for one already being
// destroyed.
BOOL DestroyWindow(HWND hwnd);
// The answer holds only for the moment of the call, as another thread may destroy the window right
// after.
BOOL IsWindow(HWND hwnd);

// ---- procedures and per-window data ----
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
// Setting a style or extended style sends messages to the window, so the caller must be ready for
// its procedure to run before this returns.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
// Keeps the low 32 bits only. That suits styles and small ids; pointers and handles need the Ptr
// form where they are 64 bits wide.
inline LONG GetWindowLongW(HWND hwnd, int index) {
  return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}
// The value is widened with its sign, so -1 is still -1 when stored in a pointer-sized field.
inline LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}
// Names are matched after case folding, or by number for an atom. Remove a property before freeing
// what its value refers to, as the window only holds the value.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);

// ---- text ----
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
// maxCount includes the terminator, while the returned count does not.
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
// Excludes the terminator, so a buffer for GetWindowTextW needs one unit more.
int GetWindowTextLengthW(HWND hwnd);

// ---- relations ----
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
// GA_PARENT gives the desktop for a top-level window, where GetParent gives its owner or null.
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
// processId may be null; it is left untouched when the window is unknown and 0 is returned.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);
// Every descendant, depth first in z-order; stops when the callback answers FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
// Top-level windows of one thread. FALSE means that the callback stopped the walk or was null.
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM lParam);
// Answers TRUE even when the callback stopped early, so a search has to pass its finding out
// through lParam.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);

// ---- geometry ----
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height)
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags);

// ---- visibility and state ----
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// ---- focus, activation, capture ----
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// ---- system metrics ----
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
// The indexes have gaps and are not all in rising order here. They are fixed by the Win32
// interface, so a new one takes its documented number, not the next free one.
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_MOUSEWHEELPRESENT = 75;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
// CreateWindowExW uses it for the screen size and smallest window size it offers in
// WM_GETMINMAXINFO.
int GetSystemMetrics(int index);

// Names without the W, as code written for the platform spells them.
inline ATOM RegisterClassEx(const WNDCLASSEXW* wc) { return RegisterClassExW(wc); }
// These are inline functions, not macros, so a class elsewhere can have a member of the same name
// without it being rewritten.
inline ATOM RegisterClass(const WNDCLASSW* wc) { return RegisterClassW(wc); }
inline BOOL UnregisterClass(LPCWSTR name, HINSTANCE instance) { return UnregisterClassW(name, instance); }
inline BOOL GetClassInfoEx(HINSTANCE i, LPCWSTR name, WNDCLASSEXW* wc) { return GetClassInfoExW(i, name, wc); }
inline int GetClassName(HWND hwnd, LPWSTR buffer, int maxCount) { return GetClassNameW(hwnd, buffer, maxCount); }
inline HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                           int x, int y, int width, int height, HWND parent, HMENU menu,
                           HINSTANCE instance, LPVOID param) {
  return CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent,
                         menu, instance, param);
}
inline LRESULT DefWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }
inline LRESULT CallWindowProc(WNDPROC p, HWND h, UINT m, WPARAM w, LPARAM l) { return CallWindowProcW(p, h, m, w, l); }
inline LONG_PTR GetWindowLongPtr(HWND hwnd, int index) { return GetWindowLongPtrW(hwnd, index); }
inline LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) { return SetWindowLongPtrW(hwnd, index, value); }
// Narrows to 32 bits like the W form it calls; GetWindowLongPtr keeps the full width.
inline LONG GetWindowLong(HWND hwnd, int index) { return GetWindowLongW(hwnd, index); }
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) { return SetWindowLongW(hwnd, index, value); }
inline BOOL SetProp(HWND hwnd, LPCWSTR name, HANDLE data) { return SetPropW(hwnd, name, data); }
inline HANDLE GetProp(HWND hwnd, LPCWSTR name) { return GetPropW(hwnd, name); }
inline HANDLE RemoveProp(HWND hwnd, LPCWSTR name) { return RemovePropW(hwnd, name); }
inline BOOL SetWindowText(HWND hwnd, LPCWSTR text) { return SetWindowTextW(hwnd, text); }
inline int GetWindowText(HWND hwnd, LPWSTR buffer, int maxCount) { return GetWindowTextW(hwnd, buffer, maxCount); }
inline int GetWindowTextLength(HWND hwnd) { return GetWindowTextLengthW(hwnd); }
