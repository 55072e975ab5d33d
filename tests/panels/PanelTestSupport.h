#pragma once
// What the panel tests share: the headless display, a bounded message pump, a window that
// records the WM_APP_NOTIFY codes it receives, and a small panel template.
#include <vector>

#include "foundation/AppNotify.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Message.h"
#include "platform/win/Resource.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

// Processes what the calling thread's queue holds now, at most `limit` messages.
inline int PumpPending(int limit = 1000) {
  int count = 0;
  MSG msg{};
  while (count < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (!AfxPumpMessage()) break;
    ++count;
  }
  return count;
}

struct RecordedNotify {
  UINT code;
  UINT high;
  LPARAM lParam;
};

// A window (top-level or a subclassed control) that keeps every WM_APP_NOTIFY it gets.
class CNotifyRecorder : public CWnd {
 public:
  BOOL CreateTopLevel() {
    return CreateEx(0, AfxRegisterWndClass(0), u"recorder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP_NOTIFY) received.push_back({AppNotifyCode(wParam), AppNotifyHigh(wParam), lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int Count(UINT code) const {
    int n = 0;
    for (const RecordedNotify& r : received) n += r.code == code;
    return n;
  }
  std::vector<RecordedNotify> received;
};

// Ids of the test panel's controls.
constexpr int kPanelCaption = 1136;
constexpr int kPanelButton = 1001;
constexpr int kPanelStatic = 1002;
constexpr int kPanelCombo = 1013;

// A pop-up panel template: caption static, push button, static, drop-down list.
inline DialogTemplate TestPanelTemplate(DWORD style = WS_POPUP | WS_BORDER) {
  DialogTemplate t;
  t.style = style | DS_SETFONT;
  t.cx = 120;
  t.cy = 40;
  t.faceName = u"MS Shell Dlg";
  t.pointSize = 8;
  t.items = {
      {kPanelCaption, u"Static", u"スタティック", WS_VISIBLE, 0, 2, 0, 57, 8},
      {kPanelButton, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 2, 10, 20, 14},
      {kPanelStatic, u"Static", u"", WS_VISIBLE, 0, 30, 10, 20, 14},
      {kPanelCombo, u"ComboBox", u"", WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 60, 10, 50, 60},
  };
  return t;
}
