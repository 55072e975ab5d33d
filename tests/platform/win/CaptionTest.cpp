#include <gtest/gtest.h>

#include <cairo.h>

#include "TestWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Paint.h"

namespace {

COLORREF SurfacePixel(HWND top, int x, int y) {
  cairo_surface_t* surface = GetWindowSurface(top);
  if (!surface) return CLR_INVALID;
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + x * 4);
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

// Pixels of a box of the top-level surface that are not the caption bar's colour: the text.
int TextPixels(HWND top, const RECT& box) {
  const COLORREF bar = GetSysColor(COLOR_ACTIVECAPTION);
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      if (SurfacePixel(top, x, y) != bar) ++count;
  return count;
}

TEST(Caption, CaptionedChildShowsItsTextInTheBarAboveItsClientArea) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND child = windows.Child(top, 1, 10, 10, 200, 100, WS_CHILD | WS_VISIBLE | WS_CAPTION);
  windows.Pump();

  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  RECT window{};
  GetWindowRect(child, &window);
  const int captionBottom = 10 + (origin.y - window.top);
  ASSERT_GT(captionBottom, 20);  // there is a bar
  // The bar in the caption colour, inside the one-pixel border.
  const COLORREF bar = GetSysColor(COLOR_ACTIVECAPTION);
  EXPECT_EQ(SurfacePixel(top, 12, 12), bar);
  EXPECT_EQ(SurfacePixel(top, 208, captionBottom - 1), bar);
  EXPECT_NE(SurfacePixel(top, 10, 10), bar);  // the border line
  // The text it was created with is there; setting another shows it at once, without
  // waiting for painting.
  const RECT box{11, 11, 209, captionBottom};
  const int created = TextPixels(top, box);
  EXPECT_GT(created, 10);
  SetWindowTextW(child, u"");
  EXPECT_EQ(TextPixels(top, box), 0);
  SetWindowTextW(child, u"属性の一覧");
  EXPECT_GT(TextPixels(top, box), created);
}

TEST(Caption, WindowsWithoutACaptionBarDrawNone) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  // A captioned top-level window is framed by the display; a bordered child has no bar.
  HWND captioned = windows.Top(0, 0, 120, 80, WS_POPUP | WS_VISIBLE | WS_CAPTION);
  HWND bordered = windows.Child(top, 1, 10, 10, 100, 60, WS_CHILD | WS_VISIBLE | WS_BORDER);
  SetWindowTextW(captioned, u"Title");
  SetWindowTextW(bordered, u"Title");
  windows.Pump();
  const COLORREF bar = GetSysColor(COLOR_ACTIVECAPTION);
  EXPECT_NE(SurfacePixel(captioned, 5, 5), bar);
  EXPECT_NE(SurfacePixel(top, 20, 12), bar);
}

}  // namespace
