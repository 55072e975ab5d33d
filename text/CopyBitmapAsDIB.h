#pragma once
// A copy of a bitmap at its own size as a 32-bit DIB section, alpha and all. The caller owns
// the copy; null for a handle that is not a bitmap.
#include "platform/gdi/GdiTypes.h"

HBITMAP CopyBitmapAsDIB(HBITMAP bitmap);
