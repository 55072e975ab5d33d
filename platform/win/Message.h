#pragma once
// The message queue: sending, posting and retrieving messages.
//
// Order of retrieval, as on the platform: messages sent from other threads are delivered
// first (inside GetMessage/PeekMessage), then posted and thread messages in the order they
// were posted, then input, then WM_QUIT, then WM_PAINT while some window needs painting,
// then WM_TIMER for the earliest due timer.
#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// A send to a window of the calling thread calls its procedure at once; a send to another
// thread's window waits until that thread has processed it (and meanwhile delivers messages
// sent to the calling thread). A send to an unknown window answers 0.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// 0 for WM_QUIT, -1 for an invalid window filter, otherwise nonzero.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
void PostQuitMessage(int exitCode);
// Waits until the calling thread's queue has something to retrieve.
BOOL WaitMessage();
LONG GetMessageTime();
DWORD GetMessagePos();
// What the source of the last input message the thread retrieved attached to it (0 for input
// that carries nothing).
LPARAM GetMessageExtraInfo();
// TRUE while the calling thread runs a procedure for a message another thread sent.
BOOL InSendMessage();

inline LRESULT SendMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessageW(h, m, w, l); }
inline BOOL PostMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessageW(h, m, w, l); }
inline BOOL PostThreadMessage(DWORD t, UINT m, WPARAM w, LPARAM l) { return PostThreadMessageW(t, m, w, l); }
inline BOOL GetMessage(LPMSG msg, HWND h, UINT a, UINT b) { return GetMessageW(msg, h, a, b); }
inline BOOL PeekMessage(LPMSG msg, HWND h, UINT a, UINT b, UINT r) { return PeekMessageW(msg, h, a, b, r); }
inline LRESULT DispatchMessage(const MSG* msg) { return DispatchMessageW(msg); }
