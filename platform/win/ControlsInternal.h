#pragma once
// What the standard controls share: their window procedures, state kept per window, and the
// parent's colours.
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/win/WinTypes.h"

namespace controls {

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The list box's state, kept in a window property.
inline constexpr char16_t kListStateProperty[] = u"QvListState";
// On a combo box's list: the combo box it belongs to, which receives its notifications and on
// whose behalf it asks the parent to measure and draw owner-drawn items.
inline constexpr char16_t kComboOwnerProperty[] = u"QvComboOwner";

// A control's state: one object per window, kept in the window property `property`. Made at
// WM_NCCREATE; at WM_NCDESTROY `release` frees what it holds (while the window still finds
// it), then it leaves the window and is deleted. True for these two messages, which the
// caller then passes to DefWindowProc.
template <typename State, typename Release>
bool KeepState(HWND hwnd, UINT message, const char16_t* property, Release release) {
  if (message == WM_NCCREATE) {
    SetPropW(hwnd, property, new State());
    return true;
  }
  if (message != WM_NCDESTROY) return false;
  auto* state = static_cast<State*>(GetPropW(hwnd, property));
  if (state) release(*state);
  RemovePropW(hwnd, property);
  delete state;
  return true;
}
template <typename State>
bool KeepState(HWND hwnd, UINT message, const char16_t* property) {
  return KeepState<State>(hwnd, message, property, [](State&) {});
}

// Sends WM_COMMAND with `code` to the parent.
void Notify(HWND hwnd, WORD code);
// A tool tip owned by `owner` with one tracked tool, positioned by the owner (TTM_TRACKPOSITION)
// and shown while it tracks: the item tips of the list and tree views.
HWND CreateTrackingTip(HWND owner);
// The brush the parent answers to WM_CTLCOLORxxx (with the DC's colours set), or the
// system's default.
HBRUSH ParentBrush(HWND hwnd, HDC dc, UINT ctlColorMessage);
// The font the control was given (WM_SETFONT), kept in a window property; the UI font of the
// look when none was given.
HFONT StoredFont(HWND hwnd);
// The height of a line of that font on the window (0 when it cannot be measured).
int FontHeight(HWND hwnd);
void StoreFont(HWND hwnd, HFONT font);
// WM_SETFONT (kept, repainted when asked) and WM_GETFONT, alike for every control.
LRESULT FontMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// WM_ERASEBKGND (nothing to erase: WM_PAINT covers the whole client area) and the font
// messages, for controls that paint all of themselves and need nothing more on a new font.
inline LRESULT PaintedControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return message == WM_ERASEBKGND ? 1 : FontMessage(hwnd, message, wParam, lParam);
}

// A control's WM_PAINT: BeginPaint, the client rectangle and style, and the control's font
// selected; the destructor puts the font back and ends painting. `dc` is null when there is
// nothing to paint.
class ControlPaint {
 public:
  explicit ControlPaint(HWND hwnd);
  ~ControlPaint();
  ControlPaint(const ControlPaint&) = delete;
  ControlPaint& operator=(const ControlPaint&) = delete;

  HDC dc = nullptr;
  RECT client{};
  DWORD style = 0;

 private:
  HWND m_hwnd;
  PAINTSTRUCT m_ps{};
  HGDIOBJ m_oldFont = nullptr;
};
std::u16string TextOf(HWND hwnd);

// The size of a bitmap or icon, and drawing it with its top left at (x, y).
SIZE ImageSize(HANDLE image, UINT type);
void DrawImage(HDC dc, HANDLE image, UINT type, int x, int y);
// Draws a label in the role's colour, '&' underlining the next letter unless `noPrefix`.
void DrawLabel(HDC dc, const std::u16string& text, RECT rect, UINT format, bool enabled);
// Whether a point of lParam (client coordinates) lies in the client area.
bool InClient(HWND hwnd, LPARAM lParam);
// Asks for one WM_MOUSELEAVE when the pointer leaves the window (hot tracking).
void TrackLeave(HWND hwnd);

}  // namespace controls
