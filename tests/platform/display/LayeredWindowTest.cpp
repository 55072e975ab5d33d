// Layered and always-on-top pop-ups composed over an ordinary window, read back through the
// screen DC as an eyedropper would; the screen is saved as layered.png beside the test binary.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/ScreenComposer.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/win/LayeredWindow.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

using namespace Gdiplus;

namespace {

// A frame painting a rotated gradient, a pie and centred Japanese text with the 2-D classes.
LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  {
    Graphics g(dc);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    const RectF all(0, 0, static_cast<REAL>(client.right), static_cast<REAL>(client.bottom));
    LinearGradientBrush sky(all, Color(255, 255, 255, 255), Color(255, 90, 140, 220), 60);
    g.FillRectangle(&sky, all);
    SolidBrush orange(Color(255, 240, 140, 0));
    g.FillPie(&orange, 20.0f, 20.0f, 120.0f, 120.0f, -60, 300);
    Pen dashed(Color(255, 40, 40, 40), 3);
    dashed.SetDashStyle(DashStyleDash);
    g.DrawEllipse(&dashed, 20.0f, 20.0f, 120.0f, 120.0f);
    Font font(u"ＭＳ ゴシック", 22, FontStyleRegular, UnitPixel);
    StringFormat centred(StringFormatFlagsNoWrap);
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    SolidBrush ink(Color(255, 0, 0, 0));
    g.DrawString(u"ＨＴＭＬ分析・編集", -1, &font, RectF(150, 10, 250, 60), &centred, &ink);
  }
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  FillRect(dc, &client, green);
  DeleteObject(green);
  EndPaint(hwnd, &ps);
  return 0;
}

// Black all over but for a red square in the middle.
LRESULT KeyedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT middle{client.right / 4, client.bottom / 4, client.right * 3 / 4, client.bottom * 3 / 4};
  FillRect(dc, &middle, red);
  DeleteObject(red);
  EndPaint(hwnd, &ps);
  return 0;
}

void Register(const char16_t* name, WNDPROC proc) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return c;
}

// A rounded label with a soft shadow drawn on a transparent bitmap, handed to the pop-up as
// its per-pixel-alpha picture through a 32-bit DIB section.
bool ShowBubble(HWND popup, POINT at, SIZE size) {
  Bitmap picture(size.cx, size.cy);
  {
    Graphics g(&picture);
    g.SetSmoothingMode(SmoothingModeHighQuality);
    GraphicsPath round;
    round.AddArc(10.0f, 10.0f, 40.0f, 40.0f, 180, 90);
    round.AddArc(size.cx - 50.0f, 10.0f, 40.0f, 40.0f, 270, 90);
    round.AddArc(size.cx - 50.0f, size.cy - 50.0f, 40.0f, 40.0f, 0, 90);
    round.AddArc(10.0f, size.cy - 50.0f, 40.0f, 40.0f, 90, 90);
    round.CloseFigure();
    LinearGradientBrush face(RectF(0, 0, static_cast<REAL>(size.cx), static_cast<REAL>(size.cy)),
                             Color(230, 200, 30, 60), Color(120, 200, 30, 60), 90);
    g.FillPath(&face, &round);
    Font font(u"メイリオ", 18, FontStyleBold, UnitPixel);
    StringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    SolidBrush white(Color(255, 255, 255, 255));
    g.DrawString(u"重ね窓 50%", -1, &font, RectF(0, 0, static_cast<REAL>(size.cx), static_cast<REAL>(size.cy)),
                 &centred, &white);
  }
  BitmapData data;
  if (picture.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &data) != Ok) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::memcpy(bits, data.Scan0, static_cast<size_t>(data.Stride) * size.cy);
  picture.UnlockBits(&data);
  HGDIOBJ old = SelectObject(memory, dib);
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const BOOL ok = UpdateLayeredWindow(popup, nullptr, &at, &size, memory, &origin, 0, &blend, ULW_ALPHA);
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  return ok != FALSE;
}

TEST(LayeredWindows, PopUpsBlendOverTheWindowsBeneathAndTheScreenDcReadsThem) {
  InstallHeadlessDisplay();
  Register(u"QvLayerFrame", FrameProc);
  Register(u"QvLayerPlain", PlainProc);
  // An always-on-top pop-up with a per-pixel-alpha picture, made before the frame: it still
  // shows above it.
  HWND bubble = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"QvLayerPlain", u"", WS_POPUP, 0,
                                0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(ShowBubble(bubble, POINT{250, 120}, SIZE{220, 100}));
  ShowWindow(bubble, SW_SHOWNA);
  HWND frame = CreateWindowExW(0, u"QvLayerFrame", u"Quorvane", WS_POPUP | WS_BORDER, 40, 40, 420, 200, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  ShowWindow(frame, SW_SHOW);
  UpdateWindow(frame);
  ASSERT_EQ(frame, GetActiveWindow());
  SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

  // Not layered: the calls fail.
  EXPECT_FALSE(SetLayeredWindowAttributes(frame, 0, 128, LWA_ALPHA));

  // A half-transparent green sheet over the frame's right part, shown without activation.
  HWND sheet = CreateWindowExW(WS_EX_LAYERED | WS_EX_NOACTIVATE, u"QvLayerPlain", u"", WS_POPUP, 360, 170, 120, 60,
                               frame, nullptr, nullptr, nullptr);
  ASSERT_TRUE(SetLayeredWindowAttributes(sheet, 0, 128, LWA_ALPHA));
  ShowWindow(sheet, SW_SHOW);
  UpdateWindow(sheet);
  EXPECT_EQ(frame, GetActiveWindow());
  COLORREF key;
  BYTE alpha;
  DWORD flags;
  ASSERT_TRUE(GetLayeredWindowAttributes(sheet, &key, &alpha, &flags));
  EXPECT_EQ(128, alpha);
  EXPECT_EQ(LWA_ALPHA, flags);

  RECT bubbleRect;
  GetWindowRect(bubble, &bubbleRect);
  EXPECT_EQ(250, bubbleRect.left);
  EXPECT_EQ(220, bubbleRect.right - bubbleRect.left);
  EXPECT_FALSE(SetLayeredWindowAttributes(bubble, 0, 10, LWA_ALPHA));  // it has a picture

  // The frame's pie (opaque orange) far from the pop-ups.
  const COLORREF pie = ScreenPixel(40 + 1 + 80, 40 + 1 + 110);
  EXPECT_EQ(RGB(240, 140, 0), pie);
  // The green sheet at half strength over the frame's gradient, below the bubble.
  const COLORREF underSheet = ScreenPixel(400, 226);
  EXPECT_NEAR(GetGValue(underSheet), (200 + 140) / 2, 40);
  EXPECT_LT(GetRValue(underSheet), 150);
  // The sheet beyond the frame, over the desktop: green over the desktop colour.
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
  const COLORREF overDesktop = ScreenPixel(470, 226);
  EXPECT_NEAR(GetGValue(overDesktop), (200 + GetGValue(desktop)) / 2, 2);
  // The bubble's transparent corner shows what lies beneath; its face is reddish.
  EXPECT_EQ(ScreenPixel(251, 121), [&] {
    ShowWindow(bubble, SW_HIDE);
    const COLORREF beneath = ScreenPixel(251, 121);
    ShowWindow(bubble, SW_SHOWNA);
    return beneath;
  }());
  const COLORREF face = ScreenPixel(250 + 30, 120 + 50);
  EXPECT_GT(GetRValue(face), GetGValue(face) + 60);
  EXPECT_EQ(bubble, WindowFromPoint(POINT{250 + 30, 120 + 50}));

  cairo_surface_t* screen = ComposeScreen(SIZE{520, 260});
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(CAIRO_STATUS_SUCCESS,
            cairo_surface_write_to_png(screen, (std::string(QV_OUTPUT_DIR) + "/layered.png").c_str()));
  cairo_surface_destroy(screen);
  DestroyWindow(bubble);
  DestroyWindow(sheet);
  DestroyWindow(frame);
  // A destroyed window's pixels are gone from the screen.
  EXPECT_EQ(GetRValue(desktop), GetRValue(ScreenPixel(100, 100)));
}

TEST(LayeredWindows, AColourKeyCutsItsPixelsOutOfThePopUp) {
  InstallHeadlessDisplay();
  Register(u"QvKeyBelow", PlainProc);
  Register(u"QvKeyed", KeyedProc);
  HWND below = CreateWindowExW(0, u"QvKeyBelow", u"", WS_POPUP, 600, 600, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(below, SW_SHOW);
  UpdateWindow(below);
  HWND keyed = CreateWindowExW(WS_EX_LAYERED, u"QvKeyed", u"", WS_POPUP, 620, 620, 40, 40, below, nullptr, nullptr,
                               nullptr);
  // Shown before any attributes: a layered window shows nothing yet.
  ShowWindow(keyed, SW_SHOWNA);
  UpdateWindow(keyed);
  EXPECT_EQ(RGB(0, 200, 0), ScreenPixel(640, 640));
  ASSERT_TRUE(SetLayeredWindowAttributes(keyed, RGB(0, 0, 0), 255, LWA_COLORKEY));
  EXPECT_EQ(RGB(255, 0, 0), ScreenPixel(640, 640));  // the square
  EXPECT_EQ(RGB(0, 200, 0), ScreenPixel(622, 622));  // the black around it is the key
  DestroyWindow(keyed);
  DestroyWindow(below);
}

}  // namespace
