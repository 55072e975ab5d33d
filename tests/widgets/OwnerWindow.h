#pragma once
// A hidden pop-up window that owns widget trees in the tests, and the codes its widgets posted.
#include <vector>

#include "foundation/AppNotify.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

class OwnerWindow {
 public:
  OwnerWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT { return DefWindowProcW(h, m, w, l); };
    wc.lpszClassName = u"QvWidgetOwner";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, u"QvWidgetOwner", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  ~OwnerWindow() { DestroyWindow(hwnd); }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;

  // Every WM_APP_NOTIFY code posted since the last call, in order.
  std::vector<WPARAM> TakeCodes() {
    std::vector<WPARAM> codes;
    MSG msg{};
    while (PeekMessageW(&msg, hwnd, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE)) codes.push_back(msg.wParam);
    return codes;
  }

  HWND hwnd = nullptr;
};
