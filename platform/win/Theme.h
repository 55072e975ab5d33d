#pragma once
// Visual styles: theme handles by class name and the drawing of their parts. Only the push
// button of the "Button" class is drawn; it takes the look every control shares
// (ControlLook.h). Any other class has no theme (OpenThemeData answers null), as a system
// with visual styles off would answer.
#include "platform/base/HResult.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/WinTypes.h"

struct ThemeData;
using HTHEME = ThemeData*;

// Sent (as WM_NOTIFY) to a control when the visual style changed.
constexpr UINT NM_THEMECHANGED = NM_FIRST - 22;

// Parts and states of the "Button" class.
constexpr int BP_PUSHBUTTON = 1;
constexpr int PBS_NORMAL = 1;
constexpr int PBS_HOT = 2;
constexpr int PBS_PRESSED = 3;
constexpr int PBS_DISABLED = 4;
constexpr int PBS_DEFAULTED = 5;

// Null for a class without a theme. Any thread; the handle is freed by CloseThemeData.
HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList);
HRESULT CloseThemeData(HTHEME theme);
// E_HANDLE without a theme, E_INVALIDARG for a part the theme does not draw.
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, LPCRECT rect, LPCRECT clip);
// The room inside the part's border for its content.
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, LPCRECT bounds,
                                      LPRECT content);
