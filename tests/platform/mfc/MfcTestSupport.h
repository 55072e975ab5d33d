#pragma once
// What the class-library tests share: the headless display and a bounded message pump.
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

// Processes what the calling thread's queue holds now (at most `limit` messages) through the
// class library's pre-translation; answers how many were processed.
inline int PumpPending(int limit = 1000) {
  int count = 0;
  MSG msg{};
  while (count < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!AfxPumpMessage()) break;
    ++count;
  }
  return count;
}

inline POINT ScreenCenter(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
