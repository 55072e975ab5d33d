#include "platform/imm/CompositionWindow.h"

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/imm/Imm.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

constexpr const char16_t* kClass = u"QvImeComposition";
constexpr int kPadding = 1;

// The window and what it shows; UI thread only.
struct Shown {
  HWND window = nullptr;
  std::u16string text;
  int cursor = 0;
};
Shown& State() {
  static Shown shown;
  return shown;
}

HFONT Font() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The width of the first `count` characters of the text in the window's font.
int TextWidth(HDC dc, const std::u16string& text, int count) {
  SIZE size{0, 0};
  if (count > 0) GetTextExtentPoint32W(dc, text.c_str(), count, &size);
  return size.cx;
}

LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      const Shown& shown = State();
      RECT client{};
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      HGDIOBJ oldFont = SelectObject(dc, Font());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0, 0, 0));
      TextOutW(dc, kPadding, kPadding, shown.text.c_str(), static_cast<int>(shown.text.size()));
      // The whole composition is underlined; the cursor stands where the next character goes.
      HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
      HGDIOBJ oldPen = SelectObject(dc, pen);
      const int bottom = client.bottom - 2;
      MoveToEx(dc, kPadding, bottom, nullptr);
      LineTo(dc, kPadding + TextWidth(dc, shown.text, static_cast<int>(shown.text.size())), bottom);
      const int x = kPadding + TextWidth(dc, shown.text, shown.cursor);
      MoveToEx(dc, x, kPadding, nullptr);
      LineTo(dc, x, bottom);
      SelectObject(dc, oldPen);
      DeleteObject(pen);
      SelectObject(dc, oldFont);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

HWND Window() {
  Shown& shown = State();
  if (shown.window && IsWindow(shown.window)) return shown.window;
  WNDCLASSW wc{};
  wc.lpfnWndProc = Procedure;
  wc.lpszClassName = kClass;
  RegisterClassW(&wc);  // fails harmlessly once the class exists
  shown.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                 nullptr, nullptr, nullptr);
  return shown.window;
}

void Hide() {
  Shown& shown = State();
  shown.text.clear();
  shown.cursor = 0;
  if (shown.window && IsWindow(shown.window)) ShowWindow(shown.window, SW_HIDE);
}

// Where the composition starts on the screen: the place the window set, else at its caret.
POINT Place(HWND hwnd, HIMC context) {
  POINT at{0, 0};
  COMPOSITIONFORM form{};
  if (ImmGetCompositionWindow(context, &form) && (form.dwStyle & (CFS_POINT | CFS_FORCE_POSITION)))
    at = form.ptCurrentPos;
  else if (!GetCaretPos(&at))  // the caret's upper left corner, in its window
    at = POINT{0, 0};
  ClientToScreen(hwnd, &at);
  return at;
}

}  // namespace

void ShowCompositionWindow(HWND hwnd, UINT message, LPARAM lParam) {
  if (message == WM_IME_ENDCOMPOSITION) {
    Hide();
    return;
  }
  if (message != WM_IME_COMPOSITION && message != WM_IME_STARTCOMPOSITION) return;
  HIMC context = ImmGetContext(hwnd);
  if (!context) return;
  std::u16string text;
  int cursor = 0;
  if (message == WM_IME_COMPOSITION && (lParam & GCS_COMPSTR)) {
    const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
    if (bytes > 0) {
      text.resize(static_cast<size_t>(bytes) / sizeof(char16_t));
      ImmGetCompositionStringW(context, GCS_COMPSTR, text.data(), static_cast<DWORD>(bytes));
    }
    cursor = static_cast<int>(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0));
  }
  const POINT at = Place(hwnd, context);
  ImmReleaseContext(hwnd, context);
  // A start shows nothing yet; an empty composition (or a result) hides the window.
  if (text.empty()) {
    Hide();
    return;
  }
  Shown& shown = State();
  shown.text = text;
  shown.cursor = cursor < 0 ? 0 : cursor > static_cast<int>(text.size()) ? static_cast<int>(text.size()) : cursor;
  HWND window = Window();
  if (!window) return;
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, Font());
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  SetWindowTextW(window, text.c_str());
  SetWindowPos(window, HWND_TOPMOST, at.x, at.y, size.cx + 2 * kPadding + 1, size.cy + 2 * kPadding + 2,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(window, nullptr, TRUE);
}

HWND GetShownCompositionWindow() {
  const Shown& shown = State();
  return shown.window && IsWindow(shown.window) && IsWindowVisible(shown.window) ? shown.window : nullptr;
}
