#pragma once
// The double buffer of the custom-drawn windows: a memory DC of the window's size, filled with
// opaque white, that the widget tree paints into through a GDI+ Graphics and that copies itself
// to the window when it is destroyed. Built and destroyed within one WM_PAINT on the UI thread.
#include "platform/mfc/Dc.h"
#include "platform/mfc/GdiObject.h"

namespace Gdiplus {
class Graphics;
}

class CMyMemDC {
 public:
  // Owners pass their client width + 1 and height + 1.
  CMyMemDC(HDC targetDC, const SIZE& bufferSize);
  ~CMyMemDC();
  CMyMemDC(const CMyMemDC&) = delete;
  CMyMemDC& operator=(const CMyMemDC&) = delete;

  Gdiplus::Graphics* GetGraphics() const { return graphics; }
  // Finishes the drawing and copies the whole buffer to (0, 0) of the target; once only.
  void Flush();

  HDC target;
  SIZE size;
  CBitmap bitmap;
  CDC memDC;
  HGDIOBJ oldBitmap = nullptr;
  Gdiplus::Graphics* graphics = nullptr;
};
