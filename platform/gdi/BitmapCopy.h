#pragma once
// How the window system copies bitmaps for its images (CopyImage, icons): pixel for pixel,
// including the fourth byte that carries a DIB section's alpha, which no blit keeps.
#include "platform/gdi/GdiTypes.h"

// A new bitmap with `source`'s picture at width x height (the source's own size for 0):
// a 32-bit DIB section when `dibSection` (top-down rows when the source has them, bottom-up
// otherwise), else a bitmap of the source's depth. Scaling filters the four bytes alike; a
// monochrome copy stays black and white. Null for a bad handle or size.
HBITMAP GdiCopyBitmap(HBITMAP source, int width, int height, bool dibSection);
