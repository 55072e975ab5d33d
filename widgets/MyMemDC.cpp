/*
 * Collects drawing in an off-screen bitmap and copies it to the target in one blit, when Flush is
 * called or at the latest in the destructor.
 */
#include "widgets/MyMemDC.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "widgets/MyRect.h"

CMyMemDC::CMyMemDC(HDC targetDC, const SIZE& bufferSize) : target(targetDC), size(bufferSize) {
  memDC.Attach(::CreateCompatibleDC(target));
  bitmap.Attach(::CreateCompatibleBitmap(target, size.cx, size.cy));
  oldBitmap = ::SelectObject(memDC.GetSafeHdc(), bitmap.m_hObject);
  graphics = new Gdiplus::Graphics(memDC.GetSafeHdc());
  Gdiplus::SolidBrush white(Gdiplus::Color(0xFFFFFFFF));
  // ToRect counts the far edges in, so the minus 1 gives exactly the buffer's size.
  graphics->FillRectangle(&white, CMyRect(0, 0, size.cx - 1, size.cy - 1).ToRect());
}

CMyMemDC::~CMyMemDC() {
  Flush();
  bitmap.DeleteObject();
}

void CMyMemDC::Flush() {
  // A null Graphics marks a buffer already copied, so the destructor's call after an explicit
  // Flush does nothing.
  if (!graphics) return;
  delete graphics;  // finishes any pending drawing
  graphics = nullptr;
  ::BitBlt(target, 0, 0, size.cx, size.cy, memDC.GetSafeHdc(), 0, 0, SRCCOPY);
  ::SelectObject(memDC.GetSafeHdc(), oldBitmap);
  memDC.DeleteDC();
}
