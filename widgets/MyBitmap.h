#pragma once
// A holder of one 32-bit straight-alpha bitmap: decoded from an image resource, copied from a
// Win32 bitmap or drawn from glyphs; drawn stretched into a rectangle and handed out as a Win32
// bitmap that keeps its alpha. Used on the UI thread by the panels and the image lists.
#include "css/MyPtr.h"
#include "platform/gdi/GdiPlusImage.h"
#include "platform/win/WinTypes.h"
#include "platform/mfc/Array.h"
#include "widgets/Figure.h"

class MyBitmap {
 public:
  MyBitmap() = default;
  ~MyBitmap();
  MyBitmap(const MyBitmap&) = delete;
  MyBitmap& operator=(const MyBitmap&) = delete;

  Gdiplus::Bitmap* GetBitmap() const { return bitmap; }
  // Decodes the resource (PNG in practice). A missing or undecodable resource leaves an empty
  // bitmap of 0 x 0 that draws nothing.
  void LoadResource(UINT id, LPCWSTR type);
  // The whole bitmap stretched into r, right and bottom edges included; nothing without one.
  void Draw(HDC hdc, const RECT& r) const;
  // A 32-bit copy of h's pixels, alpha taken over unchanged.
  void FromHBITMAP(HBITMAP h);
  void CreateBlank(int width, int height);
  // Leaves both untouched without a bitmap.
  void GetSize(int& width, int& height) const;
  // An icon of the bitmap (null without one); the caller destroys it.
  HICON GetHICON() const;
  // A 32-bit top-down DIB section with the bitmap's pixels and alpha (null without one); the
  // caller owns it.
  HBITMAP GetAlphaHBITMAP() const;
  // Draws a right-pointing arrow filling a new width x height bitmap, opaque at its point and
  // fading to clear at its tail; `hbitmap` gets a Win32 copy for a static control, which the
  // holder deletes with itself unless the caller takes it (set it null).
  void CreateArrowIcon(int width, int height, float tip, const Gdiplus::ARGB& colour);

  Gdiplus::Bitmap* bitmap = nullptr;
  HBITMAP hbitmap = nullptr;
  CFigureA figures;

 private:
  void Replace(Gdiplus::Bitmap* b);
};

class MyBitmapA : public CArray<CMyPtr<MyBitmap>> {};
