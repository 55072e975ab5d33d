#pragma once
// Window and thread timers. They read the one clock of platform/base/Time.h, so tests that
// install a manual clock drive them without sleeping.
//
// SetTimer with a window re-arms that window's timer of the same id (restarting the full
// interval) and answers the id. SetTimer with no window re-arms the calling thread's timer of
// that id if there is one, else issues a new id; its WM_TIMER carries a null window. A timer
// produces at most one WM_TIMER per interval: ticks missed while the thread was busy are not
// queued up. A timer procedure, when given, is called by DispatchMessage instead of the
// window procedure.
#include "platform/win/WinTypes.h"

constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
