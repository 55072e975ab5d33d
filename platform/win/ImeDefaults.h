#pragma once
// What the window system does with the input method's messages a window leaves to it: a
// finished result becomes one WM_IME_CHAR per character and each WM_IME_CHAR a WM_CHAR, so a
// window that knows nothing of input methods still receives the text typed through one; the
// text being composed shows in the input method's own composition window, at the place the
// window asked for (ImmSetCompositionWindow) or at its caret. The
// strings belong to the input-method stand-in (platform/imm), which registers how to read a
// window's result when it first has input.
#include <string>

#include "platform/base/ServiceSlot.h"
#include "platform/win/WinTypes.h"

// The composition-string flags of WM_IME_COMPOSITION's lParam that the default handling reads.
constexpr LPARAM GCS_COMPSTR = 0x0008;
constexpr LPARAM GCS_CURSORPOS = 0x0080;
constexpr LPARAM GCS_RESULTSTR = 0x0800;

using ImeResultReader = std::u16string (*)(HWND hwnd);
// Set once, by the input-method stand-in on any thread; read on the window's thread.
inline constinit ServiceSlot<ImeResultReader> g_imeResultReader{"input-method results"};

// Shows, moves or hides the composition window for WM_IME_STARTCOMPOSITION,
// WM_IME_COMPOSITION and WM_IME_ENDCOMPOSITION that a window left to the default handling.
using ImeCompositionShower = void (*)(HWND hwnd, UINT message, LPARAM lParam);
// Set once, by the input-method stand-in on any thread; called on the window's thread.
inline constinit ServiceSlot<ImeCompositionShower> g_imeCompositionShower{"input-method composition window"};
