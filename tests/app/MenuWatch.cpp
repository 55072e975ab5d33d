/*
 * Puts its own procedure in front of a window's, so that a test can act from inside the modal menu
 * loop, which blocks the calling code. Proc is static and finds its watch through g_current; it
 * notes the message, answers a waiting menu and passes everything on to the saved procedure.
 * MenuBarItemCentre finds the screen point of a bar item.
 */
#include "tests/app/MenuWatch.h"

#include "platform/win/InputInjection.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuBar.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace {
CMenuWatch* g_current = nullptr;  // the test's thread
}

CMenuWatch::CMenuWatch(HWND window)
    : m_window(window),
      m_original(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CMenuWatch::Proc))) {
  g_current = this;
}

CMenuWatch::~CMenuWatch() {
  if (IsWindow(m_window)) SetWindowLongPtrW(m_window, GWLP_WNDPROC, m_original);
  g_current = nullptr;
}

LRESULT CMenuWatch::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CMenuWatch& watch = *g_current;
  if (message == WM_COMMAND) watch.commands.push_back(LOWORD(wParam));
  if (message == WM_INITMENUPOPUP) watch.popups.push_back(reinterpret_cast<HMENU>(wParam));
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
    if (!watch.steps.empty()) {
      // Taken off the queue before it runs, since a step may add steps or let another idle message
      // in.
      auto step = std::move(watch.steps.front());
      watch.steps.pop_front();
      step(reinterpret_cast<HWND>(lParam));
    } else if (watch.m_spare++ < 3) {
      InjectKey(VK_ESCAPE, true);
      InjectKey(VK_ESCAPE, false);
    } else {
      ReleaseCapture();
    }
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(watch.m_original), hwnd, message, wParam, lParam);
}

POINT MenuBarItemCentre(HWND window, int index) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int y = origin.y - GetSystemMetrics(SM_CYMENU) / 2;
  RECT client{};
  GetClientRect(window, &client);
  int first = -1, last = -1;
  // Only every second pixel is probed: hits from 100 to 138 give 119.
  for (int x = origin.x; x < origin.x + client.right; x += 2) {
    if (MenuBarItemAt(window, POINT{x, y}) != index) continue;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return POINT{-1, -1};
  return POINT{(first + last) / 2, y};
}
