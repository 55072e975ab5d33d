#pragma once
// The input method manager: input contexts that hold what an input method is composing and
// what it finished, their conversion modes and where the composition window goes. A display
// backend (or a test) feeds the contexts through ImeInjection.h; programs read them with the
// usual calls while they handle WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and
// WM_IME_ENDCOMPOSITION.
//
// Threads: contexts may be fed on the backend's thread and read on a window's thread; every
// call takes the manager's own lock.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/ImeDefaults.h"
#include "platform/win/WinTypes.h"

struct HIMC__;
using HIMC = HIMC__*;

// ImmGetCompositionString's answers when there is nothing to read.
constexpr LONG IMM_ERROR_NODATA = -1;
constexpr LONG IMM_ERROR_GENERAL = -2;

// GCS_COMPATTR: one attribute byte per character of the composition string.
constexpr DWORD GCS_COMPATTR = 0x0010;
constexpr BYTE ATTR_INPUT = 0x00;                // typed, not converted yet
constexpr BYTE ATTR_TARGET_CONVERTED = 0x01;     // the clause being converted
constexpr BYTE ATTR_CONVERTED = 0x02;            // converted, not the one being converted
constexpr BYTE ATTR_TARGET_NOTCONVERTED = 0x03;  // the clause being converted, not converted yet

// ImmNotifyIME: what the program asks of the input method.
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_COMPLETE = 0x0001;  // the composition becomes the result, as it stands
constexpr DWORD CPS_CANCEL = 0x0004;    // the composition is thrown away

// Composition-window styles.
constexpr DWORD CFS_DEFAULT = 0x0000;
constexpr DWORD CFS_RECT = 0x0001;
constexpr DWORD CFS_POINT = 0x0002;
constexpr DWORD CFS_FORCE_POSITION = 0x0020;

struct COMPOSITIONFORM {
  DWORD dwStyle;
  POINT ptCurrentPos;
  RECT rcArea;
};
using LPCOMPOSITIONFORM = COMPOSITIONFORM*;

// ImmAssociateContextEx flags.
constexpr DWORD IACE_CHILDREN = 0x0001;
constexpr DWORD IACE_DEFAULT = 0x0010;
constexpr DWORD IACE_IGNORENOCONTEXT = 0x0020;

// Conversion and sentence modes: stored for the program, which saves and restores them; no
// input method on this platform reads them.
constexpr DWORD IME_CMODE_ALPHANUMERIC = 0x0000;
constexpr DWORD IME_CMODE_NATIVE = 0x0001;
constexpr DWORD IME_CMODE_KATAKANA = 0x0002;
constexpr DWORD IME_CMODE_FULLSHAPE = 0x0008;
constexpr DWORD IME_CMODE_ROMAN = 0x0010;
constexpr DWORD IME_SMODE_NONE = 0x0000;
constexpr DWORD IME_SMODE_PHRASEPREDICT = 0x0008;

// A new context, associated with no window; ImmDestroyContext ends it.
HIMC ImmCreateContext();
BOOL ImmDestroyContext(HIMC context);
// Associates `context` with `hwnd` (and with its children for IACE_CHILDREN); IACE_DEFAULT
// gives them back the default context. A null context with no flag takes input methods away
// from the window.
BOOL ImmAssociateContextEx(HWND hwnd, HIMC context, DWORD flags);
// The context of the window (its own, else the default one of its thread's windows); null for
// a window that has none. Release what Get answers.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);

// GCS_COMPSTR, GCS_RESULTSTR: the string's length in bytes, copying up to `bytes` of it when
// `buffer` is given (no terminator); GCS_COMPATTR: the same for the attribute bytes;
// GCS_CURSORPOS: the cursor in the composition string.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bytes);
inline LONG ImmGetCompositionString(HIMC context, DWORD index, LPVOID buffer, DWORD bytes) {
  return ImmGetCompositionStringW(context, index, buffer, bytes);
}
BOOL ImmGetConversionStatus(HIMC context, LPDWORD conversion, LPDWORD sentence);
BOOL ImmSetConversionStatus(HIMC context, DWORD conversion, DWORD sentence);
BOOL ImmGetOpenStatus(HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
// Where the composition shows: the backend reads it to place the input method's pre-edit.
BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
BOOL ImmGetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
// The font the composition is shown in (the text's own, so the composition looks like what it
// becomes); until a program sets one, the system's dialog font.
BOOL ImmSetCompositionFontW(HIMC context, const LOGFONTW* font);
BOOL ImmGetCompositionFontW(HIMC context, LOGFONTW* font);
inline BOOL ImmSetCompositionFont(HIMC context, const LOGFONTW* font) { return ImmSetCompositionFontW(context, font); }
// NI_COMPOSITIONSTR with CPS_COMPLETE ends a composition of the context as its result (to the
// window it was typed in), with CPS_CANCEL without one; FALSE when nothing is being composed.
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
