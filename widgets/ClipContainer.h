#pragma once
// A scoped drawing container clipped to a rectangle, right and bottom edges included. Ending
// it restores the clip and every other drawing state of before.
#include "platform/gdi/GdiPlusGraphics.h"

class CClipContainer {
 public:
  CClipContainer(const RECT& rect, Gdiplus::Graphics* g);
  ~CClipContainer();
  CClipContainer(const CClipContainer&) = delete;
  CClipContainer& operator=(const CClipContainer&) = delete;

  Gdiplus::Graphics* graphics;
  Gdiplus::GraphicsContainer state;
};
