/*
 * Serves the debug window's messages, formats integer dumps, paints an optional bitmap and finds
 * the program's folder. Requests arrive as WM_APP_NOTIFY with a code in wParam, so the control is
 * cleared by the thread that handles the window's messages.
 */
#include "widgets/DebugWnd.h"

#include "foundation/AppNotify.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/Message.h"
#include "platform/win/ShellExecute.h"
#include "text/HtmlStr.h"

BEGIN_MESSAGE_MAP(CDebugWnd, CDialog)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CDebugWnd::~CDebugWnd() {
  if (bitmap) ::DeleteObject(bitmap);
}

void CDebugWnd::HexDump(const int* values, int count, int perLine) {
  if (perLine <= 0) perLine = 16;
  CString line;
  for (int i = 0; i < count; ++i) {
    line.AppendFormat(u"%08x ", static_cast<unsigned>(values[i]));
    // A line is handed on when full or at the last value, so 20 values at 16 per line give lines
    // of 16 and 4; a count of 0 gives none.
    if ((i + 1) % perLine == 0 || i + 1 == count) {
      Trace(line);
      line.Empty();
    }
  }
}

void CDebugWnd::PostClear() { ::PostMessageW(GetSafeHwnd(), WM_APP_NOTIFY, 43, 0); }

LRESULT CDebugWnd::OnAppMessage(WPARAM code, LPARAM lParam) {
  if (code == 12) {
    auto* text = reinterpret_cast<CString*>(lParam);
    if (text) Print(*text);
    // The message carries ownership of the string, so it is freed here even though Print takes
    // only its text.
    delete text;
  } else if (code == 43) {
    Clear();
  }
  return 0;
}

void CDebugWnd::OnPaint() {
  // Made before the bitmap check because its constructor validates the update region; without
  // that, WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (!bitmap) return;
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
  // The old object is kept so that the bitmap can be deselected before the DC goes; the bitmap
  // itself stays for the next paint.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(dc.GetSafeHdc(), 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

CDebugWnd& TheDebugWnd() {
  static CDebugWnd window;  // constructed once, whichever thread asks first
  return window;
}

void GetHelpFilePath(CString& path) {
  WCHAR buffer[260] = {};
  ::GetModuleFileNameW(nullptr, buffer, 260);
  // Cutting at the last backslash turns "C:\Tools\app.exe" into "C:\Tools".
  CHtmlStr name(buffer);
  name.CutAtLastBackslash();
  path = name.GetText();
}
