/*
 * Exercises the life of bitmaps and the ways pixels move through them: creation, selection into
 * memory DCs, blits, GetDIBits, GetObject and pattern brushes. Most tests draw a few marked pixels
 * into a bitmap and then look for them on a SurfaceCanvas or in raw memory, which shows both
 * position and row order. A bitmap held by a DC can be neither deleted nor selected elsewhere, so
 * the tests put the old object back, or delete the DC, before they delete the bitmap.
 */
#include <cstring>
#include <vector>

#include "GdiTestSupport.h"

namespace {

// Describes uncompressed 32-bit pixels. A positive height means bottom-up rows, a negative one
// top-down; the sizes are passed on unchecked, which lets the failure test hand in bad ones.
BITMAPINFO Header32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

TEST(GdiBitmaps, MemoryDcBitmapIsBlittedToTheSurface) {
  SurfaceCanvas canvas(50, 40);
  HDC memory = CreateCompatibleDC(canvas.dc);
  HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc, 20, 10);
  ASSERT_NE(bitmap, nullptr);
  // A new memory DC already holds a default bitmap, so a successful selection returns a handle,
  // which is needed later to release this one.
  HGDIOBJ old = SelectObject(memory, bitmap);
  ASSERT_NE(old, nullptr);
  HBRUSH red = CreateSolidBrush(kRed);
  const RECT all{0, 0, 20, 10};
  FillRect(memory, &all, red);
  SetPixel(memory, 0, 0, kBlue);

  EXPECT_TRUE(BitBlt(canvas.dc, 5, 7, 20, 10, memory, 0, 0, SRCCOPY));
  // The copy covers x 5 to 24 and y 7 to 16, so (24, 16) is its last pixel, and 20 × 10 gives the
  // 200 inked pixels.
  EXPECT_EQ(canvas.At(5, 7), kBlue);
  EXPECT_EQ(canvas.At(24, 16), kRed);
  EXPECT_EQ(canvas.Ink(0, 0, 50, 40), 200);

  // Part of the bitmap, from an offset.
  SurfaceCanvas part(10, 10);
  // From (15, 5) only 5 × 5 pixels of the 20 × 10 bitmap remain, so just that corner of the 10 ×
  // 10 request is filled.
  EXPECT_TRUE(BitBlt(part.dc, 0, 0, 10, 10, memory, 15, 5, SRCCOPY));
  EXPECT_EQ(part.At(0, 0), kRed);
  EXPECT_EQ(part.At(4, 4), kRed);
  EXPECT_EQ(part.At(5, 5), kWhite);  // beyond the bitmap: left alone

  EXPECT_FALSE(BitBlt(canvas.dc, 0, 0, 5, 5, memory, 0, 0, 0x00660046));  // an operation it does not carry out
  EXPECT_FALSE(DeleteObject(bitmap));                                      // still selected
  // Getting the bitmap back shows that the failed deletion left it selected and intact.
  EXPECT_EQ(SelectObject(memory, old), bitmap);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteObject(red);
  DeleteDC(memory);
}

TEST(GdiBitmaps, BitmapLivesInOneMemoryDcAtATime) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 4, 4);
  HGDIOBJ old = SelectObject(first, bitmap);
  // The first DC still holds the bitmap, so this selection is refused with null; it succeeds once
  // the first DC has its old object back.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  SelectObject(first, old);
  HGDIOBJ old2 = SelectObject(second, bitmap);
  EXPECT_NE(old2, nullptr);
  // Deleting the DC lets go of the bitmap.
  DeleteDC(second);
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(first);
}

TEST(GdiBitmaps, BottomUpDibSectionKeepsTheLastRowFirstInMemory) {
  void* bits = nullptr;
  const BITMAPINFO info = Header32(4, 3);
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(pixels[i], 0u) << "zero-filled";

  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, dib);
  SetPixel(memory, 0, 0, kRed);   // top-left of the picture
  SetPixel(memory, 3, 2, kBlue);  // bottom-right
  // Picture row 0 is memory row 2 of 3, so its first pixel has index 8. The mask drops the fourth
  // byte, which carries no colour here.
  EXPECT_EQ(pixels[2 * 4 + 0] & 0xFFFFFF, 0xFF0000u);  // last memory row holds the top
  EXPECT_EQ(pixels[0 * 4 + 3] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(GetPixel(memory, 0, 0), kRed);

  // What the program writes into the bits is what a blit shows.
  pixels[0] = 0x00FF00;  // bottom-left
  SurfaceCanvas canvas(4, 3);
  BitBlt(canvas.dc, 0, 0, 4, 3, memory, 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.At(0, 2), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(3, 2), kBlue);

  DIBSECTION section;
  std::memset(&section, 0, sizeof(section));
  // The return value is the number of bytes filled in; a DIB section fills the whole structure,
  // including the pointer to its pixels.
  ASSERT_EQ(GetObject(dib, sizeof(section), &section), static_cast<int>(sizeof(DIBSECTION)));
  EXPECT_EQ(section.dsBm.bmBits, bits);
  // Four pixels of 4 bytes each make a row of 16 bytes.
  EXPECT_EQ(section.dsBm.bmWidthBytes, 16);
  EXPECT_EQ(section.dsBmih.biHeight, 3);
  EXPECT_EQ(section.dsBmih.biBitCount, 32);
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
}

TEST(GdiBitmaps, DeviceBitmapAnswersOnlyTheBitmapPartOfADibSection) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 7, 5);
  DIBSECTION section;
  // Zeroing first makes the later check of biSize meaningful: it stays 0 only if the call wrote no
  // more than the BITMAP part.
  std::memset(&section, 0, sizeof(section));
  EXPECT_EQ(GetObject(bitmap, sizeof(section), &section), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(section.dsBm.bmWidth, 7);
  EXPECT_EQ(section.dsBm.bmHeight, 5);
  EXPECT_EQ(section.dsBm.bmBits, nullptr);
  EXPECT_EQ(section.dsBmih.biSize, 0u);  // header left zero
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST(GdiBitmaps, UnsupportedOrHostileBitmapRequestsFail) {
  // Each case has one bad trait: an empty or negative width, a zero height, an unsupported depth
  // or compression, or a size out of range. 100000 × 100000 pixels need 40 billion bytes, more
  // than 32 bits can count, and INT32_MIN has no positive counterpart in an int.
  struct Case {
    int width, height, bits;
    DWORD compression;
  } cases[] = {
      {0, 10, 32, BI_RGB}, {10, 0, 32, BI_RGB}, {-4, 10, 32, BI_RGB}, {10, 10, 24, BI_RGB},
      {10, 10, 8, BI_RGB}, {10, 10, 32, 1 /* run-length */}, {100000, 100000, 32, BI_RGB}, {10, INT32_MIN, 32, BI_RGB},
  };
  for (const Case& c : cases) {
    BITMAPINFO info = Header32(c.width, c.height);
    info.bmiHeader.biBitCount = static_cast<WORD>(c.bits);
    info.bmiHeader.biCompression = c.compression;
    // The pointer starts out non-null so that the check below proves the failing call cleared it.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << c.width << "x" << c.height;
    EXPECT_EQ(bits, nullptr);
  }
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  // This asks for 2^40 pixels, so the size must be refused rather than wrapped to a small
  // allocation.
  EXPECT_EQ(CreateCompatibleBitmap(memory, 1 << 20, 1 << 20), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(memory, -1, 5), nullptr);
  DeleteDC(memory);
}

TEST(GdiBitmaps, GetDIBitsReadsRowsInTheAskedOrder) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 3, 2);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetPixel(memory, 0, 0, kRed);
  SetPixel(memory, 2, 1, kBlue);
  // GetDIBits requires that the bitmap is not selected into a DC, so it is released before being
  // read.
  SelectObject(memory, old);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer and a bit count of 0, the call only fills the header with the bitmap's size and
  // format.
  ASSERT_NE(GetDIBits(memory, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biWidth, 3);
  EXPECT_EQ(info.bmiHeader.biHeight, 2);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);

  // The filler value shows that the zero expected in rows[1] was really written by the call.
  std::vector<std::uint32_t> rows(6, 0xDEADBEEF);
  BITMAPINFO topDown = Header32(3, -2);
  ASSERT_EQ(GetDIBits(memory, bitmap, 0, 2, rows.data(), &topDown, DIB_RGB_COLORS), 2);
  // Top-down, the pixel at (x, y) has index y * 3 + x: red at (0, 0) is 0 and blue at (2, 1) is 5.
  EXPECT_EQ(rows[0], 0x00FF0000u);  // no alpha in a device bitmap
  EXPECT_EQ(rows[5], 0x000000FFu);
  EXPECT_EQ(rows[1], 0u);  // fresh bitmaps are black

  BITMAPINFO bottomUp = Header32(3, 2);
  ASSERT_EQ(GetDIBits(memory, bitmap, 0, 2, rows.data(), &bottomUp, DIB_RGB_COLORS), 2);
  // Bottom-up, the lower row comes first, so blue moves to index 2 and red to index 3.
  EXPECT_EQ(rows[2], 0x000000FFu);
  EXPECT_EQ(rows[3], 0x00FF0000u);
  // Lines past the end are not read.
  EXPECT_EQ(GetDIBits(memory, bitmap, 1, 5, rows.data(), &bottomUp, DIB_RGB_COLORS), 1);
  // A header whose width differs from the bitmap's 3 pixels is refused, with 0 lines read.
  BITMAPINFO narrow = Header32(2, 2);
  EXPECT_EQ(GetDIBits(memory, bitmap, 0, 2, rows.data(), &narrow, DIB_RGB_COLORS), 0);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST(GdiBitmaps, StretchBltScalesAndMirrors) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 2, 1);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetPixel(memory, 0, 0, kRed);
  SetPixel(memory, 1, 0, kBlue);

  SurfaceCanvas canvas(8, 4);
  // Each source pixel becomes four columns wide: red fills x 0 to 3 and blue x 4 to 7.
  EXPECT_TRUE(StretchBlt(canvas.dc, 0, 0, 8, 2, memory, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(3, 1), kRed);
  EXPECT_EQ(canvas.At(4, 0), kBlue);
  EXPECT_EQ(canvas.At(7, 1), kBlue);
  EXPECT_EQ(canvas.At(0, 2), kWhite);
  // A negative width mirrors.
  EXPECT_TRUE(StretchBlt(canvas.dc, 8, 2, -8, 2, memory, 0, 0, 2, 1, SRCCOPY));
  // The mirrored rectangle runs left from x 8, so the first source pixel lands at the right edge,
  // ending in column 7.
  EXPECT_EQ(canvas.At(7, 2), kRed);
  EXPECT_EQ(canvas.At(0, 3), kBlue);
  // A source without width leaves nothing to scale from, so the call fails.
  EXPECT_FALSE(StretchBlt(canvas.dc, 0, 0, 8, 2, memory, 0, 0, 0, 1, SRCCOPY));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST(GdiBitmaps, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  SurfaceCanvas canvas(10, 1);
  // Five distinct shades, 0 to 40 in steps of 10, make each pixel traceable. Copied in place from
  // left to right, x 4 would read the 0 already written at x 2 instead of the old 20.
  for (int x = 0; x < 5; ++x) SetPixel(canvas.dc, x, 0, RGB(x * 10, 0, 0));
  EXPECT_TRUE(BitBlt(canvas.dc, 2, 0, 5, 1, canvas.dc, 0, 0, SRCCOPY));
  for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.At(x + 2, 0), RGB(x * 10, 0, 0)) << x;
}

TEST(GdiBitmaps, PatternBrushTilesItsBitmapFromTheDeviceOrigin) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP tile = CreateCompatibleBitmap(memory, 2, 2);
  HGDIOBJ old = SelectObject(memory, tile);
  const RECT whole{0, 0, 2, 2};
  FillRect(memory, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetPixel(memory, 0, 0, kRed);
  // The tile leaves the DC before the brush is made from it; otherwise the deletion below would
  // fail.
  SelectObject(memory, old);
  HBRUSH brush = CreatePatternBrush(tile);
  ASSERT_NE(brush, nullptr);
  DeleteObject(tile);  // the brush keeps its own hold on the pixels

  SurfaceCanvas canvas(6, 6);
  // The box starts at an odd position on purpose. Tiles counted from the device origin put red
  // where x and y are both even; counted from the corner of the box, they would put it at (1, 1).
  const RECT box{1, 1, 6, 6};
  FillRect(canvas.dc, &box, brush);
  EXPECT_EQ(canvas.At(2, 2), kRed);
  EXPECT_EQ(canvas.At(4, 4), kRed);
  EXPECT_EQ(canvas.At(1, 1), kWhite);
  EXPECT_EQ(canvas.At(3, 2), kWhite);
  DeleteObject(brush);
  DeleteDC(memory);
}

}  // namespace
