#pragma once
// Taking a stopped worker's results back out of the window queue they were posted to: the
// heap records would be lost with their messages otherwise. The window's other notifications
// keep their order. UI thread, after the worker has ended.
#include <vector>

#include "foundation/AppNotify.h"
#include "platform/win/Message.h"

// free(code, lParam) answers true when it took the message (and freed its record).
template <typename Free>
void FreeQueuedNotifications(HWND window, Free free) {
  if (!window) return;
  std::vector<MSG> others;
  MSG msg{};
  while (::PeekMessageW(&msg, window, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE))
    if (!free(AppNotifyCode(msg.wParam), msg.lParam)) others.push_back(msg);
  for (const MSG& m : others) ::PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
}
