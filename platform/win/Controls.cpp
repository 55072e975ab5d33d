#include "platform/win/Controls.h"

#include <mutex>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace controls {

namespace {
constexpr char16_t kFontProperty[] = u"QvControlFont";
}

void Notify(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

HBRUSH ParentBrush(HWND hwnd, HDC dc, UINT ctlColorMessage) {
  HWND parent = GetParent(hwnd);
  HBRUSH brush = nullptr;
  if (parent)
    brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, ctlColorMessage,
                                                  reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(hwnd)));
  if (!brush)
    brush = reinterpret_cast<HBRUSH>(DefWindowProcW(hwnd, ctlColorMessage,
                                                    reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(hwnd)));
  return brush;
}

HFONT StoredFont(HWND hwnd) { return static_cast<HFONT>(GetPropW(hwnd, kFontProperty)); }
void StoreFont(HWND hwnd, HFONT font) { SetPropW(hwnd, kFontProperty, font); }

LRESULT FontMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(StoredFont(hwnd));
  StoreFont(hwnd, reinterpret_cast<HFONT>(wParam));
  if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

ControlPaint::ControlPaint(HWND hwnd) : m_hwnd(hwnd) {
  dc = BeginPaint(hwnd, &m_ps);
  if (!dc) return;
  GetClientRect(hwnd, &client);
  style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  if (HFONT font = StoredFont(hwnd)) m_oldFont = SelectObject(dc, font);
}

ControlPaint::~ControlPaint() {
  if (!dc) return;
  if (m_oldFont) SelectObject(dc, m_oldFont);
  EndPaint(m_hwnd, &m_ps);
}

std::u16string TextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

}  // namespace controls

void AfxRegisterStandardControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct Entry {
      const char16_t* name;
      WNDPROC proc;
      HCURSOR cursor;
    } entries[] = {{u"Button", &controls::ButtonProc, LoadCursorW(nullptr, IDC_ARROW)},
                   {u"Static", &controls::StaticProc, LoadCursorW(nullptr, IDC_ARROW)},
                   {u"Edit", &controls::EditProc, LoadCursorW(nullptr, IDC_IBEAM)}};
    for (const Entry& e : entries) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_PARENTDC;
      wc.lpfnWndProc = e.proc;
      wc.hCursor = e.cursor;
      wc.lpszClassName = e.name;
      RegisterClassExW(&wc);
    }
  });
}
