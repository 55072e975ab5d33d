#pragma once
// What the standard controls share: their window procedures, state kept per window, and the
// parent's colours.
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Paint.h"
#include "platform/win/WinTypes.h"

namespace controls {

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_COMMAND with `code` to the parent.
void Notify(HWND hwnd, WORD code);
// The brush the parent answers to WM_CTLCOLORxxx (with the DC's colours set), or the
// system's default.
HBRUSH ParentBrush(HWND hwnd, HDC dc, UINT ctlColorMessage);
// The font the control was given (WM_SETFONT), kept in a window property.
HFONT StoredFont(HWND hwnd);
void StoreFont(HWND hwnd, HFONT font);
// WM_SETFONT (kept, repainted when asked) and WM_GETFONT, alike for every control.
LRESULT FontMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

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

}  // namespace controls
