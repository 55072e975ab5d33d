#pragma once
// How a display backend's input method (or a test) types through the input method manager:
// each call updates the context of the window that has the keyboard and queues the messages
// a program sees, behind the input queued before them:
//   the first composition:  WM_IME_STARTCOMPOSITION, then WM_IME_COMPOSITION (GCS_COMPSTR)
//   each later change:      WM_IME_COMPOSITION (GCS_COMPSTR | GCS_CURSORPOS)
//   the result:             WM_IME_COMPOSITION (GCS_RESULTSTR), then WM_IME_ENDCOMPOSITION
//   a cancel:               WM_IME_COMPOSITION (no string), then WM_IME_ENDCOMPOSITION
// A window that leaves the result to the system receives it as WM_IME_CHAR and WM_CHAR.
// Each answers false when no window takes keyboard input, or the window's input methods are
// taken away.
#include <string_view>

bool InjectImeComposition(std::u16string_view composing, int cursor = -1);
bool InjectImeResult(std::u16string_view result);
bool InjectImeCancel();
