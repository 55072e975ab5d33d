// Static controls: notifications of clickable statics, pictures kept per type, and labels
// drawn with their alignment in the look's colours.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Icon.h"

namespace {

// Checks what static controls report to their parent, how they store pictures and how they draw
// text. Reports are read as command codes by control id: the static without SS_NOTIFY stays
// silent, while the other one reports clicks and enabling in the order they happen. Drawing is
// judged from pixels read off the window, with InkColumns finding the extent of the text. Windows
// must therefore be updated before they are measured.
TEST(Static, OnlyANotifyingStaticReportsClicksAndItsEnabling) {
  ControlHost host;
  HWND quiet = host.Make(u"Static", SS_LEFT, 60, RECT{10, 10, 110, 30}, u"quiet");
  HWND notify = host.Make(u"Static", SS_LEFT | SS_NOTIFY, 61, RECT{10, 40, 110, 60}, u"link");
  host.Clear();
  host.Click(quiet, 5, 5);
  host.DoubleClick(notify, 5, 5);
  EnableWindow(notify, FALSE);
  EnableWindow(notify, TRUE);
  EXPECT_TRUE(host.Codes(60).empty());
  EXPECT_EQ(host.Codes(61), (std::vector<WORD>{STN_CLICKED, STN_DBLCLK, STN_DISABLE, STN_ENABLE}));
}

TEST(Static, IconsAndBitmapsAreKeptApartAndAnsweredBack) {
  ControlHost host;
  HWND picture = host.Make(u"Static", SS_ICON, 62, RECT{10, 10, 42, 42});
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP mask = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  // TRUE makes it an icon rather than a cursor. CreateIconIndirect copies both bitmaps, so the
  // test still owns color and mask and deletes them at the end.
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
  EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
  // The icon set above does not show up under the bitmap type, and setting a bitmap next leaves
  // the icon in place.
  EXPECT_EQ(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(color)), 0);
  EXPECT_EQ(SendMessageW(picture, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
  // Setting a null icon takes the old one out and answers it.
  EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
  // The window goes first because it still holds the bitmap deleted below.
  DestroyWindow(picture);
  DestroyIcon(icon);
  DeleteObject(color);
  DeleteObject(mask);
}

// The leftmost and rightmost columns holding text ink in a static's client area.
std::pair<int, int> InkColumns(HWND hwnd, int width, int height) {
  HDC dc = GetDC(hwnd);
  // The corner pixel is taken as the background, so text must not reach it. With no ink at all the
  // result is {width, -1}.
  COLORREF face = GetPixel(dc, 0, 0);
  int left = width, right = -1;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (GetPixel(dc, x, y) != face) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ReleaseDC(hwnd, dc);
  return {left, right};
}

TEST(Static, TextFollowsItsAlignmentAndGreysWhenDisabled) {
  ControlHost host;
  HWND left = host.Make(u"Static", SS_LEFT, 63, RECT{10, 10, 210, 30}, u"abc");
  HWND right = host.Make(u"Static", SS_RIGHT, 64, RECT{10, 40, 210, 60}, u"abc");
  HWND center = host.Make(u"Static", SS_CENTER, 65, RECT{10, 70, 210, 90}, u"abc");
  UpdateWindow(host.top);
  for (HWND h : {left, right, center}) UpdateWindow(h);
  auto [l0, l1] = InkColumns(left, 200, 20);
  auto [r0, r1] = InkColumns(right, 200, 20);
  auto [c0, c1] = InkColumns(center, 200, 20);
  EXPECT_LT(l0, 3);
  EXPECT_GT(r1, 196);
  EXPECT_NEAR((c0 + c1) / 2, 100, 3);
  // The same text has the same width wherever it is aligned.
  EXPECT_EQ(l1 - l0, r1 - r0);

  // Disabled text is drawn in the look's disabled colour: nothing darker than it.
  auto darkest = [](HWND hwnd) {
    HDC dc = GetDC(hwnd);
    // Only the green channel is compared, as a measure of brightness; 255 is the start because
    // every pixel can only lower it.
    int least = 255;
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 20; ++y) least = std::min<int>(least, GetGValue(GetPixel(dc, x, y)));
    ReleaseDC(hwnd, dc);
    return least;
  };
  EXPECT_LT(darkest(left), 60);
  EnableWindow(left, FALSE);
  UpdateWindow(left);
  EXPECT_GE(darkest(left), GetGValue(look::Color(look::Role::DisabledText)));
  // An upper bound too, since a control that drew no text at all would pass the check above.
  EXPECT_LT(darkest(left), 200);
}

}  // namespace
