#pragma once
// Decoding the embedded PNG images into bitmaps.
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

// A 32-bit top-down DIB section holding the PNG image `png`, or null when the bytes are not
// a PNG image.
HBITMAP AfxBitmapFromPng(const BYTE* png, size_t size);
