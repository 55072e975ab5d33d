#pragma once
// How display backends and tests feed user input into the window system. Positions are in
// screen coordinates. Each call routes the input as the platform does (capture, then the
// window under the pointer; keys to the focus window, else the active window) and queues the
// message for the owning thread; it is retrieved by that thread's GetMessage/PeekMessage.
#include "platform/win/WinTypes.h"

enum class MouseButton { Left, Right, Middle };

void InjectMouseMove(POINT screen);
void InjectMouseButton(MouseButton button, bool down, POINT screen);
// The pointer left every window of the process (for another program's window or the
// desktop): a tracked window gets its WM_MOUSELEAVE. Nothing while a window has the capture,
// which keeps the pointer's moves.
void InjectMouseLeave();
// `delta` in wheel units: 120 per notch, positive away from the user. The turn goes to the
// window under the pointer (the capture's, while a window holds it), else to the keyboard focus.
void InjectMouseWheel(int delta, POINT screen);
// A key press or release. `character` is what the key types with the current modifiers (0 if
// none); TranslateMessage turns it into WM_CHAR. When 0, printable keys and control keys
// type what a US layout would.
void InjectKey(UINT virtualKey, bool down, WCHAR character = 0, UINT scanCode = 0);
// A keyboard-side message that is not a key (the input method's WM_IME_* messages), routed
// like a key to the focus window, else the active window, behind the input queued before it.
// Answers the window it went to, or null when no window takes keyboard input.
// `extraInfo` is what GetMessageExtraInfo answers while the message is handled. With `target`
// the message goes to that window instead (the input method's end of a composition goes to
// the window it was typed in, wherever the keyboard went since).
HWND InjectKeyboardMessage(UINT message, WPARAM wParam, LPARAM lParam, LPARAM extraInfo = 0, HWND target = nullptr);
// The window keyboard input goes to now: the focus window, else the active window; null when
// there is none.
HWND KeyboardInputWindow();
