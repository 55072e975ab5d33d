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
#include <string>
#include <string_view>

#include "platform/base/ServiceSlot.h"

// `attributes`: one ATTR_* byte per unit of the composition (none: all ATTR_INPUT).
bool InjectImeComposition(std::u16string_view composing, int cursor = -1, std::string_view attributes = {});
bool InjectImeResult(std::u16string_view result);
bool InjectImeCancel();

// A composition the program ends itself (ImmNotifyIME, or a window that loses the keyboard):
// the backend's input method is told to forget what it composes, and answers the text it had
// (empty when it kept none, or draws it itself). The manager then sends the result, or the
// cancellation, to the window the composition was typed in.
using ImeCompositionForgetter = std::u16string (*)();
// Set by a display backend with an input method, on any thread; called on a window's thread.
inline constinit ServiceSlot<ImeCompositionForgetter> g_imeCompositionForgetter{"input-method reset"};
// Whether a composition is open (started and not yet ended) for any window; any thread.
bool IsImeComposing();
// Ends an open composition as its result (`complete`) or without one; false when none is open.
bool EndImeComposition(bool complete);
