#pragma once
// Images and bitmaps. A bitmap keeps its pixels premultiplied for drawing; callers see them
// as straight (not premultiplied) ARGB through GetPixel, SetPixel and LockBits, as the
// 32bppARGB format promises. Pictures load from PNG, JPEG, GIF (first frame) and BMP files.
#include "platform/gdi/GdiPlusTypes.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Gdiplus {

class Image {
 public:
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // A bitmap of the file's picture; its last status tells FileNotFound or UnknownImageFormat.
  static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  virtual Image* Clone() const;
  UINT GetWidth() const;
  UINT GetHeight() const;
  PixelFormat GetPixelFormat() const { return m_format; }
  ImageType GetType() const { return m_surface ? ImageTypeBitmap : ImageTypeUnknown; }
  Status GetBounds(RectF* bounds, Unit* unit) const;
  Status GetLastStatus() const;

  // For the drawing layer: the premultiplied pixels (null for a failed image).
  cairo_surface_t* Surface() const { return m_surface; }

 protected:
  Image() = default;
  Status Keep(Status status) const;
  // Takes over `surface`; an ARGB32 surface for formats with alpha, RGB24 otherwise.
  void Adopt(cairo_surface_t* surface, PixelFormat format);
  void Load(const WCHAR* filename);

  cairo_surface_t* m_surface = nullptr;
  PixelFormat m_format = PixelFormat32bppARGB;
  mutable Status m_last = Ok;
};

class Bitmap : public Image {
 public:
  // Fully transparent (or black without alpha) pixels. Only a null `scan0` is accepted: the
  // platform would draw into the caller's memory, which a premultiplied copy cannot honour.
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);
  explicit Bitmap(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
  Image* Clone() const override;

  Status GetPixel(INT x, INT y, Color* color) const;
  Status SetPixel(INT x, INT y, const Color& color);
  // The rectangle's pixels in 32bppARGB (straight), 32bppPARGB or 32bppRGB, rows from the
  // top; with ImageLockModeWrite, UnlockBits stores them back. One lock at a time.
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
  Status UnlockBits(BitmapData* data);
  // A new 32-bit top-down DIB section holding the picture over `background`.
  Status GetHBITMAP(const Color& background, HBITMAP* bitmap) const;

 private:
  Bitmap() = default;
  struct Lock {
    Rect rect;
    UINT flags = 0;
    PixelFormat format = 0;
    BYTE* buffer = nullptr;
  };
  Lock m_lock;
};

}  // namespace Gdiplus
