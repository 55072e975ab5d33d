#pragma once
// What the standard controls share: their window procedures, state kept per window, and the
// parent's colours.
#include <string>

#include "platform/gdi/GdiTypes.h"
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
std::u16string TextOf(HWND hwnd);

}  // namespace controls
