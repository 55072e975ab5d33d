/*
 * Moves pixels between image resources, Win32 bitmaps and a single GDI+ bitmap. Loading, copying
 * and blank creation each build a new bitmap and end in Replace, which drops the former one. The
 * way out runs through GetAlphaHBITMAP, on which both the icon and the arrow's Win32 copy are
 * built. Copies go row by row, because a locked GDI+ bitmap has its own stride.
 */
#include "widgets/MyBitmap.h"

#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/wic/WicImage.h"
#include "platform/win/Icon.h"
#include "platform/win/Paint.h"
#include "platform/win/Resource.h"
#include "widgets/FigureShapes.h"
#include "widgets/MyRect.h"

MyBitmap::~MyBitmap() {
  delete bitmap;
  if (hbitmap) ::DeleteObject(hbitmap);
}

// Takes ownership of b, which must not be the bitmap already held, as that one is deleted first.
void MyBitmap::Replace(Gdiplus::Bitmap* b) {
  delete bitmap;
  bitmap = b;
}

void MyBitmap::LoadResource(UINT id, LPCWSTR type) {
  const HMODULE module = AfxGetResourceHandle();
  WicImage image;
  bool decoded = false;
  // Each step runs only if the one before succeeded, so a failure anywhere leaves decoded false.
  // Locked resource memory belongs to the module and needs no freeing.
  if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), type)) {
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    const DWORD size = bytes ? ::SizeofResource(module, found) : 0;
    decoded = size > 0 && WicDecodeMemory(bytes, size, image);
  }
  if (!decoded) {
    Replace(new Gdiplus::Bitmap(0, 0, Gdiplus::PixelFormat32bppARGB));
    return;
  }
  auto* b = new Gdiplus::Bitmap(image.width, image.height, Gdiplus::PixelFormat32bppARGB);
  Gdiplus::BitmapData data{};
  const Gdiplus::Rect all(0, 0, image.width, image.height);
  if (b->LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
    // The source offset counts pixels and the target offset bytes. For a width of 3, row 2 starts
    // at pixel 6 in the source and at 2 * Stride in the target, and 12 bytes are copied.
    for (int y = 0; y < image.height; ++y)
      std::memcpy(static_cast<BYTE*>(data.Scan0) + static_cast<size_t>(y) * data.Stride,
                  image.pixels.data() + static_cast<size_t>(y) * image.width, static_cast<size_t>(image.width) * 4);
    b->UnlockBits(&data);
  }
  Replace(b);
}

void MyBitmap::Draw(HDC hdc, const RECT& r) const {
  if (!bitmap || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0) return;
  Gdiplus::Graphics g(hdc);
  // The source is given in pixels, so the resolution stored in the image does not affect the size
  // drawn.
  g.DrawImage(bitmap, CMyRect(r).ToRect(), 0, 0, static_cast<INT>(bitmap->GetWidth()),
              static_cast<INT>(bitmap->GetHeight()), Gdiplus::UnitPixel);
}

// The caller keeps h. If h cannot be described as a bitmap, the present bitmap stays as it was.
void MyBitmap::FromHBITMAP(HBITMAP h) {
  BITMAP info{};
  if (!::GetObjectW(h, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  const int w = info.bmWidth, hgt = info.bmHeight;
  // Top-down rows put the top line first, the order in which GDI+ rows are filled below. GetDIBits
  // converts other colour depths to 32 bits.
  BITMAPINFO header = TopDownDibInfo(w, hgt);
  std::vector<uint32_t> buffer(static_cast<size_t>(w) * hgt);
  HDC screen = ::GetDC(nullptr);
  ::GetDIBits(screen, h, 0, hgt, buffer.data(), &header, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  auto* b = new Gdiplus::Bitmap(w, hgt, Gdiplus::PixelFormat32bppARGB);
  Gdiplus::BitmapData data{};
  // ToRect counts the last column and row as inside, so w - 1 and hgt - 1 cover the whole bitmap.
  const Gdiplus::Rect all = CMyRect(0, 0, w - 1, hgt - 1).ToRect();
  if (b->LockBits(&all, Gdiplus::ImageLockModeWrite, Gdiplus::PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
    for (int y = 0; y < hgt; ++y)
      std::memcpy(static_cast<BYTE*>(data.Scan0) + static_cast<size_t>(y) * data.Stride,
                  buffer.data() + static_cast<size_t>(y) * w, static_cast<size_t>(w) * 4);
    b->UnlockBits(&data);
  }
  Replace(b);
}

void MyBitmap::CreateBlank(int width, int height) { Replace(new Gdiplus::Bitmap(width, height, Gdiplus::PixelFormat32bppARGB)); }

void MyBitmap::GetSize(int& width, int& height) const {
  if (!bitmap) return;
  width = static_cast<int>(bitmap->GetWidth());
  height = static_cast<int>(bitmap->GetHeight());
}

HBITMAP MyBitmap::GetAlphaHBITMAP() const {
  if (!bitmap) return nullptr;
  const int w = static_cast<int>(bitmap->GetWidth()), h = static_cast<int>(bitmap->GetHeight());
  if (w <= 0 || h <= 0) return nullptr;
  BITMAPINFO header = TopDownDibInfo(w, h);
  void* bits = nullptr;
  // Rows of a 32-bit DIB have no padding, hence the step of w * 4 bytes below. Colours are not
  // premultiplied by alpha, which a caller must do before passing the result to AlphaBlend.
  HBITMAP out = ::CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!out || !bits) return out;
  Gdiplus::BitmapData data{};
  const Gdiplus::Rect all(0, 0, w, h);
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<BYTE*>(bits) + static_cast<size_t>(y) * w * 4,
                  static_cast<const BYTE*>(data.Scan0) + static_cast<size_t>(y) * data.Stride, static_cast<size_t>(w) * 4);
    bitmap->UnlockBits(&data);
  }
  return out;
}

// A colour bitmap exists only if there is a GDI+ bitmap, so its size can be read unchecked after
// the test. CreateIconIndirect copies both bitmaps, which is why they are deleted here.
HICON MyBitmap::GetHICON() const {
  HBITMAP colour = GetAlphaHBITMAP();
  if (!colour) return nullptr;
  const int w = static_cast<int>(bitmap->GetWidth()), h = static_cast<int>(bitmap->GetHeight());
  HBITMAP mask = ::CreateBitmap(w, h, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(colour);
  ::DeleteObject(mask);
  return icon;
}

void MyBitmap::CreateArrowIcon(int width, int height, float tip, const Gdiplus::ARGB& colour) {
  auto* arrow = new CArrowFigure;
  arrow->tip = tip;
  const MySizeF size(static_cast<float>(width), static_cast<float>(height));
  CreateBlank(width, height);
  {
    // The inner block ends the Graphics before GetAlphaHBITMAP locks the same bitmap; GDI+ can
    // refuse the lock while a drawing object is still using it.
    Gdiplus::Graphics g(bitmap);
    g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    arrow->DrawFaded(g, size.CenterOffset(), size, colour);
  }
  // A caller that took the earlier copy must have set the member to null, or its bitmap is deleted
  // here on the next call.
  if (hbitmap) ::DeleteObject(hbitmap);
  hbitmap = GetAlphaHBITMAP();
  // The holder keeps the figure; each call adds another one.
  figures.Add(CMyPtr<CFigure>(arrow));
}
