/*
 * Ties a bitmap to a memory DC for as long as it is drawn on, and takes the two apart in the order
 * GDI needs.
 */
#include "widgets/DCBitmap.h"

#include "platform/gdi/Gdi.h"
#include "text/CopyBitmapAsDIB.h"

void CDCBitmap::CreateDC() { dc = ::CreateCompatibleDC(nullptr); }

// Release or detach a held bitmap first, since its handles are overwritten here.
void CDCBitmap::Attach(HBITMAP b) {
  CreateDC();
  bitmap = b;
  previous = ::SelectObject(dc, b);
}

void CDCBitmap::AttachCopy(HBITMAP b) { Attach(CopyBitmapAsDIB(b)); }

void CDCBitmap::GetSize(int& width, int& height) const {
  BITMAP info{};
  // On failure both outputs stay untouched, so callers should preset them.
  if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return;
  width = info.bmWidth;
  height = info.bmHeight;
}

HBITMAP CDCBitmap::Detach() {
  if (dc && previous) ::SelectObject(dc, previous);
  if (dc) ::DeleteDC(dc);
  HBITMAP b = bitmap;
  // Cleared members make a repeated Release, such as the destructor's, do nothing.
  bitmap = nullptr;
  previous = nullptr;
  dc = nullptr;
  return b;
}

void CDCBitmap::Release() {
  HBITMAP b = Detach();
  if (b) ::DeleteObject(b);
}
