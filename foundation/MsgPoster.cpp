#include "foundation/MsgPoster.h"

#include <vector>

#include "foundation/AppNotify.h"
#include "platform/mfc/Wnd.h"

CMsgPoster::CMyMsgBuf::CMyMsgBuf(const MSG& msg)
    : hwnd(msg.hwnd),
      message(msg.message),
      wParam(msg.wParam),
      lParam(msg.lParam),
      time(msg.time),
      x(msg.pt.x),
      y(msg.pt.y) {}

CMsgPoster::CMyMsgBuf::~CMyMsgBuf() = default;

MSG CMsgPoster::CMyMsgBuf::ToMsg() const {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = time;
  msg.pt.x = x;
  msg.pt.y = y;
  return msg;
}

void CMsgPoster::CPairA::Subscribe(CWnd* window, UINT message) {
  Add(wnd_msg_pair{window, message});
}

BOOL CMsgPoster::CPairA::Unsubscribe(CWnd* window, UINT message) {
  if (!window) return FALSE;
  // A pair of another object that wraps the same window counts as the window's own; two
  // objects without a window are only the same when they are the same object.
  const HWND hwnd = window->GetSafeHwnd();
  BOOL removed = FALSE;
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
    const wnd_msg_pair& pair = GetAt(i);
    if (pair.message != message) continue;
    if (pair.window == window || (hwnd && pair.window && pair.window->GetSafeHwnd() == hwnd)) {
      RemoveAt(i);
      removed = TRUE;
    }
  }
  return removed;
}

BOOL CMsgPoster::CPairA::IsSubscribed(UINT message) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).message == message) return TRUE;
  return FALSE;
}

void CMsgPoster::CPairA::PostToSubscribers(const MSG& msg) const {
  // Collected first, latest subscription first, so a subscriber that changes the list while
  // its copy is posted cannot disturb the walk.
  std::vector<CWnd*> windows;
  for (INT_PTR i = GetSize() - 1; i >= 0; --i)
    if (GetAt(i).message == msg.message) windows.push_back(GetAt(i).window);
  for (CWnd* window : windows) {
    const HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
    if (!hwnd || !::IsWindow(hwnd)) continue;
    auto* copy = new CMyMsgBuf(msg);
    if (!::PostMessageW(hwnd, WM_APP_NOTIFY, MakeAppNotify(APN_SUBSCRIBED_MSG),
                        reinterpret_cast<LPARAM>(copy)))
      delete copy;  // nobody will receive it
  }
}
