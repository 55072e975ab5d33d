/*
 * Checks how icons and cursors are created, queried, copied, drawn and destroyed, and how
 * CopyImage treats bitmaps. Small helpers build a colour bitmap and a mask from lists of pixels
 * and read bitmaps back as 32-bit values, so that expected pictures can be written out in full.
 * The tests rest on ownership: an icon keeps its own copies of the bitmaps it is made from,
 * GetIconInfo hands out new ones that the caller deletes, and a copied icon outlives its original.
 * Drawing is checked on a white canvas, where an untouched pixel is easy to tell.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/Error.h"
#include "platform/win/Icon.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

namespace {

// A top-down 32-bit DIB section holding `pixels` (BGRA, top row first).
HBITMAP MakeDib(int width, const std::vector<std::uint32_t>& pixels) {
  // The number of pixels has to be a multiple of the width, as a part row would be cut off here.
  const int height = static_cast<int>(pixels.size()) / width;
  BITMAPINFO info{};
  // The negative height puts the top row first, in the order of the vector. Rows of 32-bit pixels
  // need no padding, so one copy fills the whole bitmap.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The memory belongs to the bitmap and goes when the bitmap is deleted.
  std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
  return bitmap;
}

// A monochrome mask: 1 (white, transparent) or 0 (black, drawn) per pixel, top row first.
HBITMAP MakeMask(int width, const std::vector<int>& ones) {
  const int height = static_cast<int>(ones.size()) / width;
  // CreateBitmap expects rows that are a multiple of 16 bits long: a width of 2 takes 2 bytes, a
  // width of 17 takes 4.
  const int stride = ((width + 15) / 16) * 2;
  std::vector<BYTE> bits(static_cast<size_t>(stride) * height, 0);
  // The leftmost pixel is the highest bit of its byte, so a row {0, 1} becomes 0x40.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (ones[y * width + x]) bits[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
  return CreateBitmap(width, height, 1, 1, bits.data());
}

// Reads a bitmap of any depth as 32-bit pixels, top row first. A mask comes out as 0 for black and
// 0x00FFFFFF for white, so it can be compared in the same way as a colour bitmap.
std::vector<std::uint32_t> IconPixels(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  BITMAPINFO header{};
  header.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), info.bmWidth, -info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
  return pixels;
}

bool IsDibSection(HBITMAP bitmap) {
  DIBSECTION dib{};
  // GetObjectW returns the number of bytes it filled in: a whole DIBSECTION for a section, just
  // the smaller BITMAP for a device bitmap.
  return GetObjectW(bitmap, sizeof dib, &dib) == static_cast<int>(sizeof dib);
}

// A white memory canvas to draw icons on.
struct IconCanvas {
  IconCanvas(int width, int height) {
    dc = CreateCompatibleDC(nullptr);
    // A new memory DC holds a 1 x 1 monochrome bitmap, so a real one has to be selected before
    // anything can be drawn.
    bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    old = SelectObject(dc, bitmap);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~IconCanvas() {
    // The bitmap has to leave the DC before it is deleted, so the old one goes back in first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
// Pixels hold red in bits 16 to 23, while a COLORREF holds it in bits 0 to 7; RGB(255, 0, 0) is
// therefore 0x000000FF and must not be mixed up with kBlue.
constexpr std::uint32_t kRed = 0x00FF0000;
constexpr std::uint32_t kBlue = 0x000000FF;

// A 2 x 2 icon: red at the top, blue at the bottom; the mask makes the right column transparent.
HICON MaskedIcon(BOOL isIcon = TRUE, DWORD hotX = 0, DWORD hotY = 0) {
  // The alpha byte is 0 in all four pixels, so the mask alone decides what shows. The caller
  // destroys the icon that is returned.
  HBITMAP color = MakeDib(2, {kRed, 0, kBlue, 0});
  HBITMAP mask = MakeMask(2, {0, 1, 0, 1});
  ICONINFO info{isIcon, hotX, hotY, mask, color};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(color);
  DeleteObject(mask);
  return icon;
}

TEST(Icons, IconKeepsItsOwnCopiesAndHandsOutFreshOnes) {
  // Four different alpha values, so that losing or changing the alpha on the way would show.
  const std::vector<std::uint32_t> pixels{0xFFFF0000, 0x80000080, 0x00000000, 0xFF00FF00};
  HBITMAP color = MakeDib(2, pixels);
  HBITMAP mask = MakeMask(2, {0, 0, 1, 0});
  // The hot spot (7, 7) lies outside the 2 x 2 picture and is ignored for an icon, which reports 2
  // / 2 = 1 instead.
  ICONINFO in{TRUE, 7, 7, mask, color};
  HICON icon = CreateIconIndirect(&in);
  ASSERT_NE(icon, nullptr);
  // The caller's bitmaps are its own: deleting them leaves the icon whole.
  EXPECT_TRUE(DeleteObject(color));
  EXPECT_TRUE(DeleteObject(mask));

  ICONINFO out{};
  ASSERT_TRUE(GetIconInfo(icon, &out));
  EXPECT_TRUE(out.fIcon);
  EXPECT_EQ(out.xHotspot, 1u);  // an icon's hot spot is its centre
  EXPECT_EQ(out.yHotspot, 1u);
  EXPECT_EQ(IconPixels(out.hbmColor), pixels);  // alpha and all
  EXPECT_EQ(IconPixels(out.hbmMask), (std::vector<std::uint32_t>{0, 0, 0x00FFFFFF, 0}));
  BITMAP maskInfo{};
  GetObjectW(out.hbmMask, sizeof maskInfo, &maskInfo);
  EXPECT_EQ(maskInfo.bmBitsPixel, 1);

  // Each call gives new bitmaps that the caller deletes.
  ICONINFO again{};
  ASSERT_TRUE(GetIconInfo(icon, &again));
  EXPECT_NE(again.hbmColor, out.hbmColor);
  for (HBITMAP b : {out.hbmColor, out.hbmMask, again.hbmColor, again.hbmMask}) EXPECT_TRUE(DeleteObject(b));

  EXPECT_TRUE(DestroyIcon(icon));
  // A destroyed handle has to be recognised as such, both here and in GetIconInfo below.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(GetIconInfo(icon, &out));
}

TEST(Icons, CursorsKeepTheirHotSpotAndAreDestroyedAsCursors) {
  // With fIcon FALSE the hot spot given is kept; (1, 0) differs from the centre (1, 1), so the two
  // rules cannot be confused.
  HCURSOR cursor = MaskedIcon(FALSE, 1, 0);
  ASSERT_NE(cursor, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 1u);
  EXPECT_EQ(info.yHotspot, 0u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  // Doubled in size, the hot spot moves with the picture.
  HCURSOR big = static_cast<HCURSOR>(CopyImage(cursor, IMAGE_CURSOR, 4, 4, 0));
  ASSERT_NE(big, nullptr);
  ASSERT_TRUE(GetIconInfo(big, &info));
  // Going from 2 to 4 pixels wide moves the hot spot from 1 to 2.
  EXPECT_EQ(info.xHotspot, 2u);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_TRUE(DestroyCursor(big));
  EXPECT_FALSE(DestroyCursor(cursor));
  EXPECT_TRUE(DestroyCursor(LoadCursorW(nullptr, IDC_ARROW)));  // standard cursors stay
  // The standard arrow can still be loaded and identified after the call to destroy it.
  EXPECT_NE(GetStandardCursorId(LoadCursorW(nullptr, IDC_ARROW)), 0);
}

TEST(Icons, CreationRefusesWhatDoesNotMakeAnIcon) {
  HBITMAP color = MakeDib(2, {kRed, kRed, kRed, kRed});
  HBITMAP mask = MakeMask(2, {0, 0, 0, 0});
  HBITMAP wide = MakeMask(4, {0, 0, 0, 0, 0, 0, 0, 0});
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // A row breaks one rule and keeps the rest valid. The last passes a live GDI object of the wrong
  // kind, so a test for null would not be enough.
  const ICONINFO cases[] = {
      {TRUE, 0, 0, mask, nullptr},                              // no colour bitmap
      {TRUE, 0, 0, nullptr, color},                             // no mask
      {TRUE, 0, 0, wide, color},                                // sizes differ
      {TRUE, 0, 0, mask, reinterpret_cast<HBITMAP>(brush)},     // not a bitmap
  };
  for (ICONINFO info : cases) EXPECT_EQ(CreateIconIndirect(&info), nullptr);
  EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
  EXPECT_FALSE(DestroyIcon(nullptr));
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(color), static_cast<HGDIOBJ>(mask), static_cast<HGDIOBJ>(wide),
                         static_cast<HGDIOBJ>(brush)})
    DeleteObject(object);
}

TEST(Icons, CopyImageOfBitmaps) {
  // The first pixel has a colour and half alpha, which tells a copy that keeps the alpha from one
  // that clears it.
  const std::vector<std::uint32_t> pixels{0x80400000, 0xFF00FF00, 0x000000FF, 0xFFFFFFFF};
  HBITMAP dib = MakeDib(2, pixels);

  // A width and height of 0 mean the size of the source.
  HBITMAP same = static_cast<HBITMAP>(CopyImage(dib, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(same, nullptr);
  EXPECT_NE(same, dib);
  EXPECT_TRUE(IsDibSection(same));
  EXPECT_EQ(IconPixels(same), pixels);

  // Without LR_CREATEDIBSECTION: a device bitmap, which has no alpha.
  HBITMAP device = static_cast<HBITMAP>(CopyImage(dib, IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(IsDibSection(device));
  // The colour bytes stay as they were and the alpha byte reads as 0: 0x80400000 becomes
  // 0x00400000.
  EXPECT_EQ(IconPixels(device), (std::vector<std::uint32_t>{0x00400000, 0x0000FF00, 0x000000FF, 0x00FFFFFF}));

  // Stretched: every pixel becomes a 2 x 2 block of the same colour.
  HBITMAP large = static_cast<HBITMAP>(CopyImage(dib, IMAGE_BITMAP, 4, 4, LR_CREATEDIBSECTION));
  ASSERT_NE(large, nullptr);
  const std::vector<std::uint32_t> big = IconPixels(large);
  ASSERT_EQ(big.size(), 16u);
  // In the 4 x 4 result index 0 is the top left corner, 3 the top right and 15 the bottom right,
  // so they come from source pixels 0, 1 and 3.
  EXPECT_EQ(big[0], pixels[0]);
  EXPECT_EQ(big[15], pixels[3]);
  EXPECT_EQ(big[3] >> 24, 0xFFu);

  // A monochrome bitmap stays monochrome.
  HBITMAP mask = MakeMask(2, {1, 0, 0, 1});
  HBITMAP maskCopy = static_cast<HBITMAP>(CopyImage(mask, IMAGE_BITMAP, 0, 0, 0));
  BITMAP info{};
  GetObjectW(maskCopy, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(IconPixels(maskCopy), IconPixels(mask));

  HICON icon = MaskedIcon();
  // The refusals in turn: a flag that is not supported, a negative width, an unknown type, an icon
  // passed as a bitmap, a bitmap passed as an icon, and a width that is too large.
  EXPECT_EQ(CopyImage(dib, IMAGE_BITMAP, 0, 0, 0x0001 /* LR_MONOCHROME */), nullptr);
  EXPECT_EQ(CopyImage(dib, IMAGE_BITMAP, -1, 0, 0), nullptr);
  EXPECT_EQ(CopyImage(dib, 7, 0, 0, 0), nullptr);
  EXPECT_EQ(CopyImage(icon, IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(CopyImage(dib, IMAGE_ICON, 0, 0, 0), nullptr);
  EXPECT_EQ(CopyImage(dib, IMAGE_BITMAP, 100000, 1, 0), nullptr);
  DestroyIcon(icon);
  // The sources are still valid after the refused copies, as every delete has to succeed.
  for (HBITMAP b : {dib, same, device, large, mask, maskCopy}) EXPECT_TRUE(DeleteObject(b));
}

TEST(Icons, CopyImageOfIconsAtTheSystemSize) {
  HICON icon = MaskedIcon();
  // With LR_DEFAULTSIZE a size of 0 means the system's icon size, not the size of the source.
  HICON copy = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, icon);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(copy, &info));
  BITMAP size{};
  GetObjectW(info.hbmColor, sizeof size, &size);
  EXPECT_EQ(size.bmWidth, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(size.bmHeight, GetSystemMetrics(SM_CYICON));
  EXPECT_EQ(info.xHotspot, static_cast<DWORD>(size.bmWidth / 2));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // The copy is independent of its original.
  EXPECT_TRUE(DestroyIcon(icon));
  IconCanvas canvas(40, 40);
  // The sizes of 0 come without a default-size flag, so the icon is drawn at its own size. Its
  // right half is transparent and leaves the canvas white at (31, 0).
  EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(31, 0), kWhite);
  EXPECT_TRUE(DestroyIcon(copy));
}

TEST(Icons, DrawIconExUsesTheMaskOrTheAlpha) {
  HICON masked = MaskedIcon();
  // These pixels carry alpha, so blending is used in place of the mask. Colours are already
  // multiplied by it: 0x80800000 over white gives red 128 + 127 = 255, and green and blue 0 + 127
  // = 127.
  HBITMAP color = MakeDib(2, {0xFF0000FF, 0x80800000, 0x00000000, 0xFF00FF00});
  HBITMAP mask = MakeMask(2, {0, 0, 1, 0});
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON blended = CreateIconIndirect(&info);
  DeleteObject(color);
  DeleteObject(mask);
  ASSERT_NE(blended, nullptr);

  struct Case {
    const char* what;
    HICON icon;
    UINT flags;
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
  };
  // DI_IMAGE shows the right column black because its colour pixels are 0, and DI_MASK paints the
  // mask itself; DI_NORMAL puts the two together.
  const Case cases[] = {
      {"mask", masked, DI_NORMAL, RGB(255, 0, 0), kWhite, RGB(0, 0, 255), kWhite},
      {"image alone ignores the mask", masked, DI_IMAGE, RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0)},
      {"the mask itself", masked, DI_MASK, RGB(0, 0, 0), kWhite, RGB(0, 0, 0), kWhite},
      {"alpha", blended, DI_NORMAL, RGB(0, 0, 255), RGB(255, 127, 127), kWhite, RGB(0, 255, 0)},
  };
  for (const Case& c : cases) {
    // A fresh canvas for each case, so one drawing cannot show through in the next.
    IconCanvas canvas(6, 6);
    // Drawn one pixel in from the corner, so that (0, 0) and (3, 3) reveal any painting outside
    // the 2 x 2 picture.
    ASSERT_TRUE(DrawIconEx(canvas.dc, 1, 1, c.icon, 0, 0, 0, nullptr, c.flags)) << c.what;
    const COLORREF expected[] = {c.topLeft, c.topRight, c.bottomLeft, c.bottomRight};
    const COLORREF actual[] = {canvas.At(1, 1), canvas.At(2, 1), canvas.At(1, 2), canvas.At(2, 2)};
    for (int i = 0; i < 4; ++i) {
      // One level of difference is allowed, since blending may round either way.
      EXPECT_LE(std::abs(GetRValue(actual[i]) - GetRValue(expected[i])), 1) << c.what << " pixel " << i;
      EXPECT_LE(std::abs(GetGValue(actual[i]) - GetGValue(expected[i])), 1) << c.what << " pixel " << i;
      EXPECT_LE(std::abs(GetBValue(actual[i]) - GetBValue(expected[i])), 1) << c.what << " pixel " << i;
    }
    EXPECT_EQ(canvas.At(0, 0), kWhite) << c.what;
    EXPECT_EQ(canvas.At(3, 3), kWhite) << c.what;
  }

  // Stretched, over a background brush that fills the whole rectangle first.
  IconCanvas canvas(10, 10);
  HBRUSH face = CreateSolidBrush(RGB(10, 20, 30));
  ASSERT_TRUE(DrawIconEx(canvas.dc, 0, 0, masked, 4, 4, 0, face, DI_NORMAL));
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
  // At 4 x 4 a source pixel covers a 2 x 2 block. (3, 0) falls in the transparent right half and
  // shows the brush, while (4, 4) lies outside the rectangle and stays white.
  EXPECT_EQ(canvas.At(3, 0), RGB(10, 20, 30));
  EXPECT_EQ(canvas.At(0, 3), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(4, 4), kWhite);
  DeleteObject(face);

  // With neither DI_IMAGE nor DI_MASK there is nothing to draw, and that counts as a failure.
  EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, masked, 0, 0, 0, nullptr, 0));
  EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, masked, -1, 0, 0, nullptr, DI_NORMAL));
  EXPECT_FALSE(DrawIconEx(nullptr, 0, 0, masked, 0, 0, 0, nullptr, DI_NORMAL));
  // Destroyed before the last call on purpose, so that drawing with a stale handle is covered too.
  DestroyIcon(masked);
  EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, masked, 0, 0, 0, nullptr, DI_NORMAL));
  DestroyIcon(blended);
}

}  // namespace
