#pragma once
// The record a widget tree routes: a window message of the owner window, and a result the
// handlers may set for the sender (0 unless one does).
#include "platform/win/WinTypes.h"

struct CMyAreaMsg {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  int result = 0;
};
