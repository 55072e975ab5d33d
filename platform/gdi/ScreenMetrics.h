#pragma once
// What the display tells the drawing layer about the screen: its size in pixels and its
// resolution. GetDeviceCaps answers from here; until a display says otherwise the screen is
// 1920 x 1080 at 96 dots per inch and 32 bits per pixel.
#include "platform/gdi/GdiTypes.h"

struct GdiScreenMetrics {
  int width = 1920;
  int height = 1080;
  int dpiX = 96;
  int dpiY = 96;
  int bitsPerPixel = 32;
};

// Values outside sane bounds (sizes < 1, resolutions outside 24..960) are refused: FALSE.
BOOL GdiSetScreenMetrics(const GdiScreenMetrics& metrics);
GdiScreenMetrics GdiGetScreenMetrics();
