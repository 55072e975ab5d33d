#pragma once
// A bitmap selected into a memory DC of its own: the working surfaces of glyph painting.
#include "platform/gdi/GdiTypes.h"

class CDCBitmap {
 public:
  CDCBitmap() = default;
  ~CDCBitmap() { Release(); }
  CDCBitmap(const CDCBitmap&) = delete;
  CDCBitmap& operator=(const CDCBitmap&) = delete;

  void CreateDC();
  // Selects b (owned from then on) into a new DC.
  void Attach(HBITMAP b);
  // Selects a 32-bit DIB-section copy of b into a new DC; b stays the caller's.
  void AttachCopy(HBITMAP b);
  void GetSize(int& width, int& height) const;
  // Deselects and returns the bitmap (the caller owns it); the DC is deleted.
  HBITMAP Detach();
  // Deselects and deletes the bitmap and the DC.
  void Release();

  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  HDC dc = nullptr;
};

// The surfaces of one painting of an image-list image: the image at its own size and, for the
// enlarged painting, a surface `scale` times larger.
class CGlyphCanvas {
 public:
  void Release() {
    small.Release();
    large.Release();
    index = -1;
    scale = -1;
  }

  CDCBitmap small;
  CDCBitmap large;
  int index = -1;
  int scale = -1;
  RECT cell{};
};
