#include "platform/imm/CompositionWindow.h"

#include <algorithm>
#include <mutex>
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
// The clause being converted, as selected text shows.
constexpr COLORREF kTargetBack = RGB(0, 0, 128);
constexpr COLORREF kTargetText = RGB(255, 255, 255);

// One line of the window: the characters [from, to) of the text.
struct Line {
  int from = 0, to = 0;
};

// The window and what it shows; UI thread only.
struct Shown {
  HWND window = nullptr;
  std::u16string text;
  std::string attributes;   // one ATTR_* byte per unit of text
  int cursor = 0;
  HFONT font = nullptr;     // made from the context's font; null: the dialog font
  LOGFONTW fontMadeFrom{};  // what `font` was made from
  std::vector<int> widths;  // of each unit, in the font
  std::vector<Line> lines;
  int lineHeight = 0;
  int ascent = 0;  // of the font: the baseline's place in a line
};
Shown& State() {
  static Shown shown;
  return shown;
}

// Where the candidate list belongs; written on the UI thread, read by a backend's thread.
struct Spot {
  std::mutex lock;
  bool shown = false;
  HWND owner = nullptr;
  POINT screen{0, 0};
};
Spot& TheSpot() {
  static Spot spot;
  return spot;
}

void PublishSpot(bool shown, HWND owner, POINT screen) {
  Spot& spot = TheSpot();
  std::lock_guard guard(spot.lock);
  spot.shown = shown;
  spot.owner = owner;
  spot.screen = screen;
}

HFONT Font() {
  const Shown& shown = State();
  return shown.font ? shown.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool IsTarget(const Shown& shown, int unit) {
  if (unit < 0 || unit >= static_cast<int>(shown.attributes.size())) return false;
  const BYTE attribute = static_cast<BYTE>(shown.attributes[static_cast<size_t>(unit)]);
  return attribute == ATTR_TARGET_CONVERTED || attribute == ATTR_TARGET_NOTCONVERTED;
}

int WidthOf(const Shown& shown, int from, int to) {
  int width = 0;
  for (int i = from; i < to && i < static_cast<int>(shown.widths.size()); ++i) width += shown.widths[static_cast<size_t>(i)];
  return width;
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
      HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
      HGDIOBJ oldPen = SelectObject(dc, pen);
      HBRUSH targetBrush = CreateSolidBrush(kTargetBack);
      for (size_t l = 0; l < shown.lines.size(); ++l) {
        const Line& line = shown.lines[l];
        const int top = kPadding + static_cast<int>(l) * shown.lineHeight;
        const int bottom = top + shown.lineHeight - 1;
        int x = kPadding;
        for (int i = line.from; i < line.to; ++i) {
          const int width = shown.widths[static_cast<size_t>(i)];
          // A surrogate pair is drawn once, with its first unit.
          const bool low = i > line.from && shown.text[static_cast<size_t>(i)] >= 0xDC00 &&
                           shown.text[static_cast<size_t>(i)] <= 0xDFFF;
          const int count = i + 1 < line.to && shown.text[static_cast<size_t>(i)] >= 0xD800 &&
                                    shown.text[static_cast<size_t>(i)] <= 0xDBFF
                                ? 2
                                : 1;
          const bool target = IsTarget(shown, i);
          if (target) {
            RECT box{x, top, x + width + (count == 2 ? shown.widths[static_cast<size_t>(i) + 1] : 0), bottom + 1};
            FillRect(dc, &box, targetBrush);
          }
          if (!low) {
            SetTextColor(dc, target ? kTargetText : RGB(0, 0, 0));
            TextOutW(dc, x, top, shown.text.c_str() + i, count);
          }
          // The rest of the composition is underlined.
          if (!target) {
            MoveToEx(dc, x, bottom - 1, nullptr);
            LineTo(dc, x + width, bottom - 1);
          }
          x += width;
        }
        // The cursor stands where the next character goes.
        if (shown.cursor >= line.from && (shown.cursor < line.to || (l + 1 == shown.lines.size() && shown.cursor == line.to))) {
          const int cx = kPadding + WidthOf(shown, line.from, shown.cursor);
          MoveToEx(dc, cx, top, nullptr);
          LineTo(dc, cx, bottom);
        }
      }
      DeleteObject(targetBrush);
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
  shown.attributes.clear();
  shown.cursor = 0;
  shown.lines.clear();
  if (shown.window && IsWindow(shown.window)) ShowWindow(shown.window, SW_HIDE);
  PublishSpot(false, nullptr, POINT{0, 0});
}

// Where the composition starts and the room it has, on the screen: the place the window set,
// else at its caret; the area the window set (CFS_RECT), else the window's client area.
struct Placement {
  POINT at{0, 0};
  RECT area{};
  bool keepsStart = false;  // CFS_RECT: the start stays put and the lines wrap under it
};
Placement Place(HWND hwnd, HIMC context) {
  Placement placed;
  COMPOSITIONFORM form{};
  const bool set = ImmGetCompositionWindow(context, &form);
  if (set && (form.dwStyle & (CFS_POINT | CFS_FORCE_POSITION | CFS_RECT)))
    placed.at = form.ptCurrentPos;
  else if (!GetCaretPos(&placed.at))  // the caret's upper left corner, in its window
    placed.at = POINT{0, 0};
  placed.keepsStart = set && (form.dwStyle & CFS_RECT) && form.rcArea.right > form.rcArea.left;
  if (placed.keepsStart)
    placed.area = form.rcArea;
  else
    GetClientRect(hwnd, &placed.area);
  ClientToScreen(hwnd, &placed.at);
  POINT areaLeft{placed.area.left, placed.area.top}, areaRight{placed.area.right, placed.area.bottom};
  ClientToScreen(hwnd, &areaLeft);
  ClientToScreen(hwnd, &areaRight);
  placed.area = RECT{areaLeft.x, areaLeft.y, areaRight.x, areaRight.y};
  return placed;
}

// The font of the context, made anew when it changed.
void TakeFont(HIMC context) {
  Shown& shown = State();
  LOGFONTW& made = shown.fontMadeFrom;
  LOGFONTW wanted{};
  const bool has = ImmGetCompositionFontW(context, &wanted);
  if (!has) {
    if (shown.font) DeleteObject(shown.font);
    shown.font = nullptr;
    return;
  }
  if (shown.font && wanted.lfHeight == made.lfHeight && wanted.lfWeight == made.lfWeight &&
      wanted.lfItalic == made.lfItalic && std::u16string_view(wanted.lfFaceName) == std::u16string_view(made.lfFaceName))
    return;
  if (shown.font) DeleteObject(shown.font);
  shown.font = CreateFontIndirectW(&wanted);
  made = wanted;
}

// Measures the text and breaks it into lines no wider than `width` (none: one line).
void Lay(HWND window, int width) {
  Shown& shown = State();
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, Font());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  shown.lineHeight = metrics.tmHeight + 2;  // room for the underline
  shown.ascent = metrics.tmAscent;
  shown.widths.assign(shown.text.size(), 0);
  for (size_t i = 0; i < shown.text.size(); ++i) {
    const bool pair = i + 1 < shown.text.size() && shown.text[i] >= 0xD800 && shown.text[i] <= 0xDBFF;
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, shown.text.c_str() + i, pair ? 2 : 1, &size);
    shown.widths[i] = size.cx;
    if (pair) ++i;  // the low unit takes no width of its own
  }
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  shown.lines.clear();
  Line line;
  int used = 0;
  for (int i = 0; i < static_cast<int>(shown.text.size()); ++i) {
    const int w = shown.widths[static_cast<size_t>(i)];
    if (width > 0 && used + w > width && i > line.from && !(shown.text[static_cast<size_t>(i)] >= 0xDC00 &&
                                                             shown.text[static_cast<size_t>(i)] <= 0xDFFF)) {
      line.to = i;
      shown.lines.push_back(line);
      line.from = i;
      used = 0;
    }
    used += w;
  }
  line.to = static_cast<int>(shown.text.size());
  shown.lines.push_back(line);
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
  std::string attributes;
  int cursor = 0;
  if (message == WM_IME_COMPOSITION && (lParam & GCS_COMPSTR)) {
    const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
    if (bytes > 0) {
      text.resize(static_cast<size_t>(bytes) / sizeof(char16_t));
      ImmGetCompositionStringW(context, GCS_COMPSTR, text.data(), static_cast<DWORD>(bytes));
    }
    const LONG count = ImmGetCompositionStringW(context, GCS_COMPATTR, nullptr, 0);
    if (count > 0) {
      attributes.resize(static_cast<size_t>(count));
      ImmGetCompositionStringW(context, GCS_COMPATTR, attributes.data(), static_cast<DWORD>(count));
    }
    cursor = static_cast<int>(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0));
  }
  const Placement placed = Place(hwnd, context);
  TakeFont(context);
  ImmReleaseContext(hwnd, context);
  // A start shows nothing yet; an empty composition (or a result) hides the window.
  if (text.empty()) {
    Hide();
    return;
  }
  Shown& shown = State();
  shown.text = text;
  shown.attributes = attributes;
  shown.cursor = cursor < 0 ? 0 : cursor > static_cast<int>(text.size()) ? static_cast<int>(text.size()) : cursor;
  HWND window = Window();
  if (!window) return;
  const RECT& area = placed.area;
  const int room = area.right - area.left - 2 * kPadding - 1;
  POINT place = placed.at;
  if (placed.keepsStart) {
    // The composition stays where the text it becomes goes and wraps at the area's right
    // edge; only a start too near that edge for a quarter of the area moves left.
    const int least = std::max(room / 4, 1);
    if (area.right - place.x - 2 * kPadding - 1 < least) place.x = std::max<LONG>(area.left, area.right - least - 2 * kPadding - 1);
    Lay(window, std::max(static_cast<int>(area.right - place.x) - 2 * kPadding - 1, least));
  } else {
    Lay(window, room > 0 ? room : 0);
  }
  int widest = 0;
  for (const Line& line : shown.lines) widest = std::max(widest, WidthOf(shown, line.from, line.to));
  const int width = widest + 2 * kPadding + 1;
  // Else what would run past the window's right edge moves left, as far as its left edge.
  if (!placed.keepsStart && room > 0 && place.x + width > area.right) place.x = std::max<LONG>(area.left, area.right - width);
  const int height = static_cast<int>(shown.lines.size()) * shown.lineHeight + 2 * kPadding;
  SetWindowTextW(window, text.c_str());
  SetWindowPos(window, HWND_TOPMOST, place.x, place.y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(window, nullptr, TRUE);
  // The candidate list goes under the clause being converted.
  int first = 0;
  for (int i = 0; i < static_cast<int>(text.size()); ++i)
    if (IsTarget(shown, i)) {
      first = i;
      break;
    }
  size_t row = 0;
  while (row + 1 < shown.lines.size() && first >= shown.lines[row].to) ++row;
  const POINT spot{place.x + kPadding + WidthOf(shown, shown.lines[row].from, first),
                   place.y + kPadding + static_cast<LONG>(row) * shown.lineHeight + shown.ascent};
  PublishSpot(true, hwnd, spot);
}

HWND GetShownCompositionWindow() {
  const Shown& shown = State();
  return shown.window && IsWindow(shown.window) && IsWindowVisible(shown.window) ? shown.window : nullptr;
}

bool GetCompositionSpot(HWND* owner, POINT* screen) {
  Spot& spot = TheSpot();
  std::lock_guard guard(spot.lock);
  if (!spot.shown) return false;
  if (owner) *owner = spot.owner;
  if (screen) *screen = spot.screen;
  return true;
}
