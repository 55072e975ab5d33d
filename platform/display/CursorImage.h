#pragma once
// The picture of a cursor made from bitmaps, as displays take one: premultiplied ARGB pixels,
// top row first, with the hot spot.
#include <cstdint>
#include <vector>

#include "platform/win/WinTypes.h"

struct CursorImage {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<std::uint32_t> argb;
};

// False for a standard cursor, an unknown handle or bitmaps that cannot be read. A colour
// bitmap without any alpha takes its transparency from the mask (white: transparent).
bool ReadCursorImage(HCURSOR cursor, CursorImage* image);
