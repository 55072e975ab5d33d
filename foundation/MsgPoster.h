#pragma once
// CMsgPoster: lets a window see messages meant for other windows of the UI thread. A window
// subscribes to message ids; the application's message pre-translation then posts it a copy
// of every matching message (WM_APP_NOTIFY, APN_SUBSCRIBED_MSG) before the message itself is
// dispatched, so the subscriber handles the copy afterwards.
//
// Threads: the list lives in the application object and is read and written on the UI thread
// only (by the pre-translation and by window creation and destruction).
#include "platform/mfc/Array.h"
#include "platform/win/WinTypes.h"

class CWnd;

class CMsgPoster {
 public:
  // One subscription. The list does not own the window: a subscriber must unsubscribe before
  // its window object goes.
  struct wnd_msg_pair {
    CWnd* window = nullptr;
    UINT message = 0;
  };

  // The posted copy of a message; the receiver of the notification deletes it.
  class CMyMsgBuf {
   public:
    explicit CMyMsgBuf(const MSG& msg);
    virtual ~CMyMsgBuf();
    MSG ToMsg() const;

    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    LONG x;
    LONG y;
  };

  // The subscription list. The same pair may appear more than once.
  class CPairA : public CArray<wnd_msg_pair, const wnd_msg_pair&> {
   public:
    // Appends a pair; duplicates are kept (the window then gets one copy per pair).
    void Subscribe(CWnd* window, UINT message);
    // Removes every pair of this message id that belongs to the window (the same object, or a
    // window object with the same live handle); whether any pair went.
    BOOL Unsubscribe(CWnd* window, UINT message);
    BOOL IsSubscribed(UINT message) const;
    // Posts a copy of `msg` to every window subscribed to its id, the latest subscription
    // first. A window without a live handle gets nothing and no copy is made for it.
    void PostToSubscribers(const MSG& msg) const;
  };
};
