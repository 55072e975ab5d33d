#pragma once
// Watches a window's menus while a test answers them with injected input: put in front of the
// window's procedure for the watch's life, it records the commands the window gets and the
// pop-ups it is asked to fill, and each time one of its menus waits for input it takes the
// test's next step (Esc once the steps run out, then the capture taken away, so a menu left
// open ends). Tests that use it ask for the menu loop (ScopedMenuLoopLimit).
//
// Threads: the test's thread, which owns the window; one watch at a time.
#include <deque>
#include <functional>
#include <vector>

#include "platform/win/WinTypes.h"

class CMenuWatch {
 public:
  explicit CMenuWatch(HWND window);
  ~CMenuWatch();
  CMenuWatch(const CMenuWatch&) = delete;
  CMenuWatch& operator=(const CMenuWatch&) = delete;

  // A step gets the innermost open pop-up window.
  std::deque<std::function<void(HWND popup)>> steps;
  std::vector<UINT> commands;
  std::vector<HMENU> popups;

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND m_window;
  LONG_PTR m_original;
  int m_spare = 0;
};

// The middle of item `index` of the window's menu bar on the screen, found along the bar as a
// pointer would find it; (-1, -1) when the bar has no such item.
POINT MenuBarItemCentre(HWND window, int index);
