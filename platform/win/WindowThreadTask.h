#pragma once
// Work that another thread (a display's event reader) needs done on the thread that owns a
// window: activation, drop targets, anything that the window system lets only that thread do.
#include <functional>

#include "platform/win/WinTypes.h"

// Queues `task` for the thread that owns `hwnd` and posts the window WM_WINDOWTHREADTASK,
// whose default handling runs it. Any thread may call it. False, with the task dropped, when
// the window is gone. Tasks of a window destroyed before they ran are dropped unrun.
bool RunOnWindowThread(HWND hwnd, std::function<void()> task);

// The default handling of WM_WINDOWTHREADTASK: runs the tasks queued for `hwnd`, in the order
// they were queued. Called on the window's thread.
void RunWindowThreadTasks(HWND hwnd);
