// Image lists: strips cut into images, masks from a colour or a bitmap, the drawing styles,
// icons in and out, stale handles, and the drag image over a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "CommonHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Icon.h"

namespace {

// A 32-bit top-down bitmap of `width` x `height` filled by `pixel(x, y)` (0x00RRGGBB).
template <typename F>
HBITMAP MakeBitmap(int width, int height, F pixel) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* p = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p[y * width + x] = pixel(x, y);
  return bitmap;
}

// A memory DC over a 16 x 16 bitmap filled with `fill`, for reading what was drawn.
struct ImageListCanvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HGDIOBJ old;
  explicit ImageListCanvas(COLORREF fill) {
    bitmap = MakeBitmap(16, 16, [&](int, int) { return (GetRValue(fill) << 16) | (GetGValue(fill) << 8) | GetBValue(fill); });
    old = SelectObject(dc, bitmap);
  }
  ~ImageListCanvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

// Two 8 x 8 images side by side: a red one and a blue one, each with a magenta top-left pixel.
HBITMAP Strip() {
  return MakeBitmap(16, 8, [](int x, int y) -> std::uint32_t {
    if (x % 8 == 0 && y == 0) return 0xFF00FF;
    return x < 8 ? 0xFF0000 : 0x0000FF;
  });
}

TEST(ImageList, StripsAreCutAndMaskedAndDrawnInEachStyle) {
  HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 2, 2);
  ASSERT_NE(list, nullptr);
  HBITMAP strip = Strip();
  EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  EXPECT_EQ(ImageList_AddMasked(list, strip, CLR_NONE), 2);  // no mask: every pixel shows
  ImageList_SetBkColor(list, RGB(0, 255, 0));

  const COLORREF grey = RGB(128, 128, 128);
  struct Case {
    int image;
    UINT style;
    COLORREF corner;  // the masked top-left pixel
    COLORREF inside;
  } cases[] = {
      {0, ILD_TRANSPARENT, grey, RGB(255, 0, 0)},
      {1, ILD_TRANSPARENT, grey, RGB(0, 0, 255)},
      {0, ILD_NORMAL, RGB(0, 255, 0), RGB(255, 0, 0)},   // the list's background behind the mask
      {2, ILD_TRANSPARENT, RGB(255, 0, 255), RGB(255, 0, 0)},
      {0, ILD_MASK, RGB(255, 255, 255), RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    ImageListCanvas canvas(grey);
    ASSERT_TRUE(ImageList_Draw(list, c.image, canvas.dc, 4, 4, c.style));
    EXPECT_EQ(GetPixel(canvas.dc, 4, 4), c.corner) << c.image << " " << c.style;
    EXPECT_EQ(GetPixel(canvas.dc, 8, 8), c.inside) << c.image << " " << c.style;
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), grey);  // nothing outside the image
  }
  // Blending mixes in the given colour by half.
  {
    ImageListCanvas canvas(grey);
    ImageList_DrawEx(list, 0, canvas.dc, 0, 0, 0, 0, CLR_NONE, RGB(0, 0, 255), ILD_BLEND50);
    COLORREF mixed = GetPixel(canvas.dc, 4, 4);
    EXPECT_NEAR(GetRValue(mixed), 128, 2);
    EXPECT_NEAR(GetBValue(mixed), 128, 2);
  }
  EXPECT_FALSE(ImageList_Draw(list, 4, ImageListCanvas(grey).dc, 0, 0, ILD_NORMAL));
  DeleteObject(strip);
  ImageList_Destroy(list);
}

TEST(ImageList, IconsGoInAndComeOutAndCopiesAreIndependent) {
  HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 1);
  HBITMAP strip = Strip();
  ImageList_AddMasked(list, strip, RGB(255, 0, 255));
  HICON icon = ImageList_GetIcon(list, 1, ILD_NORMAL);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);  // image 0 is now blue too
  EXPECT_EQ(ImageList_AddIcon(list, icon), 2);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 5, icon), -1);
  ImageListCanvas canvas(RGB(128, 128, 128));
  ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(canvas.dc, 4, 4), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(128, 128, 128));  // the icon's mask came along

  HIMAGELIST copy = ImageList_Duplicate(list);
  EXPECT_TRUE(ImageList_Remove(copy, 0));
  EXPECT_EQ(ImageList_GetImageCount(copy), 2);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(copy, &cx, &cy));
  EXPECT_EQ(cx, 8);

  // A destroyed list's handle is refused, not followed.
  EXPECT_TRUE(ImageList_Destroy(copy));
  EXPECT_FALSE(ImageList_Destroy(copy));
  EXPECT_EQ(ImageList_GetImageCount(copy), 0);
  EXPECT_EQ(ImageList_Add(copy, strip, nullptr), -1);
  DestroyIcon(icon);
  DeleteObject(strip);
  ImageList_Destroy(list);
}

TEST(ImageList, TheDragImageIsDrawnOverTheWindowAndWhatWasBeneathComesBack) {
  CommonHost host;
  HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32, 1, 1);
  HBITMAP white = MakeBitmap(8, 8, [](int, int) { return 0xFFFFFFu; });
  ImageList_Add(list, white, nullptr);
  HWND child = host.windows.Child(host.top, 5, 0, 0, 200, 200);
  host.windows.Pump();
  HDC dc = GetDC(child);
  RECT all{0, 0, 200, 200};
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &all, black);
  DeleteObject(black);

  ASSERT_TRUE(ImageList_BeginDrag(list, 0, 2, 2));
  ASSERT_TRUE(ImageList_DragEnter(child, 50, 50));
  COLORREF drawn = GetPixel(dc, 50, 50);
  EXPECT_GT(GetRValue(drawn), 100);  // half see-through white over black
  EXPECT_EQ(GetPixel(dc, 47, 47), RGB(0, 0, 0));  // beside the hot spot's offset
  POINT at{}, hot{};
  EXPECT_NE(ImageList_GetDragImage(&at, &hot), nullptr);
  EXPECT_EQ(at.x, 50);
  EXPECT_EQ(hot.x, 2);

  ImageList_DragMove(100, 100);
  EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0, 0, 0));
  EXPECT_GT(GetRValue(GetPixel(dc, 100, 100)), 100);
  ImageList_DragLeave(child);
  EXPECT_EQ(GetPixel(dc, 100, 100), RGB(0, 0, 0));
  ImageList_EndDrag();
  EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
  EXPECT_FALSE(ImageList_DragMove(10, 10));
  ReleaseDC(child, dc);
  DeleteObject(white);
  ImageList_Destroy(list);
}

}  // namespace
