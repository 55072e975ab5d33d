#pragma once
// A message box made of the window system's own windows (a dialog with the text and a row
// of buttons), for displays where the desktop has no message box to ask: it shows like any
// other window and is answered with the mouse or the keyboard (Enter presses the default
// button, Esc cancels where there is a cancel button, or answers a lone OK).
#include "platform/gdi/GdiTypes.h"
#include "platform/win/DisplayBackend.h"

// Runs the box modally on the calling thread, the owner disabled meanwhile; answers the id of
// the chosen button, or 0 when the box cannot be made or the thread is told to quit (the quit
// is posted again for the caller's loop).
int RunMessageBoxDialog(const ModalRequest& request);

// Whether the style asks for one of the four icons (error, warning, information, question).
bool MessageBoxHasIcon(UINT style);
// Paints the style's icon in the largest square centred in the rectangle: a white cross on a
// red disc, an exclamation on a yellow triangle, an "i" or a "?" on a blue disc.
void PaintMessageBoxIcon(HDC dc, const RECT& rect, UINT style);
