/*
 * Gives the control window procedures their common helpers and registers those procedures as
 * window classes. A control's font lives in a window property: FontMessage writes it, StoredFont
 * reads it with a fallback, and ControlPaint and FontHeight select it, so a new font takes effect
 * at the next paint. Messages to the parent, for notifications and for background brushes, are
 * sent and answered at once. The classes must be registered before a control can be created by
 * name.
 */
#include "platform/win/Controls.h"

#include <cstdlib>
#include <mutex>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Icon.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace controls {

namespace {
// The one key under which the font is both stored and read; kept on the window, it needs no field
// in a control's own data.
constexpr char16_t kFontProperty[] = u"QvControlFont";
}

void Notify(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  // The parent handles this before the call returns and may change or even destroy the control
  // meanwhile, so a caller should not rely on earlier state afterwards.
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

HWND CreateTrackingTip(HWND owner) {
  HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, owner, nullptr,
                             nullptr, nullptr);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // TTF_TRACK leaves showing and moving the tip to the owner, TTF_ABSOLUTE puts it exactly where
  // it is told, and TTF_TRANSPARENT passes mouse messages on instead of letting the tip take them.
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
  // The tool is known by this window and an id of 0; later messages about the tip must name the
  // same pair.
  tool.hwnd = owner;
  tool.lpszText = const_cast<LPWSTR>(u"");
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // An item's tip keeps the lines its owner wrote it in (an info tip of several lines), no
  // wider than the screen.
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
  return tip;
}

// The parent is asked first and may also set text colours in `dc`; without a parent, or when it
// answers null, the default handling picks the brush. The caller only borrows the result and must
// not delete it.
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

HFONT StoredFont(HWND hwnd) {
  auto font = static_cast<HFONT>(GetPropW(hwnd, kFontProperty));
  return font ? font : look::UiFont();
}
// Only the handle is kept, so whoever made the font still owns it and must keep it alive while the
// control uses it.
void StoreFont(HWND hwnd, HFONT font) { SetPropW(hwnd, kFontProperty, font); }

int FontHeight(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  // A DC from GetDC starts with the system's font, so the control's own must be selected before
  // measuring.
  HGDIOBJ old = SelectObject(dc, StoredFont(hwnd));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return metrics.tmHeight;
}

// Expects WM_GETFONT or WM_SETFONT only: whatever is not WM_GETFONT is taken as a font to store.
LRESULT FontMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Answers the raw property, so null tells the sender that the default font is in use, where
  // StoredFont would name that font.
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(GetPropW(hwnd, kFontProperty));
  StoreFont(hwnd, reinterpret_cast<HFONT>(wParam));
  if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

ControlPaint::ControlPaint(HWND hwnd) : m_hwnd(hwnd) {
  dc = BeginPaint(hwnd, &m_ps);
  // Without a DC neither `client` nor `style` is read, so a user of the object tests `dc` before
  // drawing.
  if (!dc) return;
  GetClientRect(hwnd, &client);
  style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  m_oldFont = SelectObject(dc, StoredFont(hwnd));
}

ControlPaint::~ControlPaint() {
  if (!dc) return;
  // The font goes back first, since the DC is no longer ours after EndPaint.
  if (m_oldFont) SelectObject(dc, m_oldFont);
  EndPaint(m_hwnd, &m_ps);
}

std::u16string TextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  // One extra place for the terminator GetWindowTextW writes: a text of 5 needs 6. The string is
  // then cut to what was really copied.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

SIZE ImageSize(HANDLE image, UINT type) {
  SIZE size{0, 0};
  if (!image) return size;
  BITMAP info{};
  if (type == IMAGE_BITMAP) {
    // A bitmap stored top-down can report a negative height, hence the absolute value.
    if (GetObjectW(image, sizeof info, &info)) size = SIZE{info.bmWidth, std::abs(info.bmHeight)};
    return size;
  }
  ICONINFO icon{};
  // GetIconInfo creates new bitmaps for the colours and the mask; both are deleted below, or each
  // call would leak two.
  if (!GetIconInfo(static_cast<HICON>(image), &icon)) return size;
  if (GetObjectW(icon.hbmColor, sizeof info, &info)) size = SIZE{info.bmWidth, std::abs(info.bmHeight)};
  DeleteObject(icon.hbmColor);
  DeleteObject(icon.hbmMask);
  return size;
}

void DrawImage(HDC dc, HANDLE image, UINT type, int x, int y) {
  if (!image) return;
  if (type == IMAGE_ICON) {
    // A width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size.
    DrawIconEx(dc, x, y, static_cast<HICON>(image), 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  SIZE size = ImageSize(image, type);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, image);
  BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  // A bitmap can be selected into one DC at a time, so it is released here for its owner's next
  // use.
  SelectObject(memory, old);
  DeleteDC(memory);
}

// `rect` is a copy: a format with DT_CALCRECT would measure without the caller seeing the result.
void DrawLabel(HDC dc, const std::u16string& text, RECT rect, UINT format, bool enabled) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look::Color(enabled ? look::Role::Text : look::Role::DisabledText));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

bool InClient(HWND hwnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  // The coordinates are read as signed, because a captured mouse left of or above the window gives
  // negative ones.
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
}

// A request is used up by the WM_MOUSELEAVE it leads to, so it must be made again when the pointer
// comes back.
void TrackLeave(HWND hwnd) {
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
  TrackMouseEvent(&track);
}

}  // namespace controls

void AfxRegisterStandardControls() {
  static std::once_flag once;
  // Threads that arrive during the first call wait until it has finished; later calls do nothing.
  std::call_once(once, [] {
    struct Entry {
      const char16_t* name;
      WNDPROC proc;
      HCURSOR cursor;
    } entries[] = {{u"Button", &controls::ButtonProc, LoadCursorW(nullptr, IDC_ARROW)},
                   {u"Static", &controls::StaticProc, LoadCursorW(nullptr, IDC_ARROW)},
                   {u"Edit", &controls::EditProc, LoadCursorW(nullptr, IDC_IBEAM)},
                   {u"ListBox", &controls::ListBoxProc, LoadCursorW(nullptr, IDC_ARROW)},
                   {u"ComboBox", &controls::ComboBoxProc, LoadCursorW(nullptr, IDC_ARROW)},
                   {u"ComboLBox", &controls::ComboListProc, LoadCursorW(nullptr, IDC_ARROW)},
                   {u"ScrollBar", &controls::ScrollBarProc, LoadCursorW(nullptr, IDC_ARROW)},
                   {STATUSCLASSNAMEW, &controls::StatusBarProc, LoadCursorW(nullptr, IDC_ARROW)},
                   {TOOLBARCLASSNAMEW, &controls::ToolBarProc, LoadCursorW(nullptr, IDC_ARROW)}};
    for (const Entry& e : entries) {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      // CS_DBLCLKS is needed for double clicks to arrive as such, and CS_GLOBALCLASS lets windows
      // of any module use the class.
      wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_PARENTDC;
      wc.lpfnWndProc = e.proc;
      wc.hCursor = e.cursor;
      wc.lpszClassName = e.name;
      RegisterClassExW(&wc);
    }
  });
}
