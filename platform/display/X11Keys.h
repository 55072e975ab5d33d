#pragma once
// What an X key event means to the window system: the virtual-key code of a keysym, as a
// US layout would name the key, and the shape of the X cursor that stands for a standard
// cursor.
#include "platform/win/WinTypes.h"

// 0 for keysyms that name no key the window system knows (dead keys, input-method keys).
UINT VirtualKeyFromKeysym(unsigned long keysym);
// The X cursor-font shape (XC_*) for a standard cursor id (the number of an IDC_* name);
// the arrow's shape for unknown ids.
unsigned int CursorShapeForStandardCursor(WORD standardId);
