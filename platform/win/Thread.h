#pragma once
// Threads with their own message queues. A thread's queue exists from the moment
// CreateThread returns, so PostThreadMessage to the new id never races its start.
#include "platform/base/Types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STILL_ACTIVE = 0x00000103;

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// `security` is ignored; `stackSize` 0 means the default. Null on failure.
HANDLE CreateThread(void* security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID param,
                    DWORD flags, LPDWORD threadId);
// Starts a thread created suspended; answers the previous suspend count, or -1 for a handle
// that is not a thread.
DWORD ResumeThread(HANDLE thread);
DWORD GetThreadId(HANDLE thread);
// Waits for a thread to end (timeout in real milliseconds, not the replaceable clock).
DWORD WaitForSingleObject(HANDLE thread, DWORD milliseconds);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
BOOL CloseHandle(HANDLE handle);
