// A small demo: a top-level window with two children that paint text and shapes, saved as
// window.png beside the test binary.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace {

// A negative height asks for the character height without internal leading. lf starts zeroed, so
// the copied name stays terminated as long as it is shorter than LF_FACESIZE.
HFONT MakeFont(const char16_t* face, int height) {
  LOGFONTW lf{};
  lf.lfHeight = -height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::u16string name(face);
  std::copy(name.begin(), name.end(), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

LRESULT TextPaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  // The class is registered without a background brush, so the pane has to clear its own client
  // area.
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HFONT font = MakeFont(u"ＭＳ ゴシック", 20);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  const char16_t* title = u"ＨＴＭＬ分析・編集";
  TextOutW(dc, 10, 10, title, static_cast<int>(std::u16string(title).size()));
  // The old font goes back first, because a GDI object must not be deleted while it is selected
  // into a device context.
  SelectObject(dc, old);
  DeleteObject(font);
  // As a picture pixel this colour is 0x285AC8 (40 = 0x28, 90 = 0x5A, 200 = 0xC8), the value the
  // test looks for inside the box.
  HBRUSH blue = CreateSolidBrush(RGB(40, 90, 200));
  RECT box{10, 50, 110, 100};
  FillRect(dc, &box, blue);
  DeleteObject(blue);
  EndPaint(hwnd, &ps);
  return 0;
}

LRESULT ShapePaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN red = CreatePen(PS_SOLID, 2, RGB(220, 0, 0));
  HBRUSH yellow = CreateSolidBrush(RGB(250, 210, 0));
  HGDIOBJ oldPen = SelectObject(dc, red);
  HGDIOBJ oldBrush = SelectObject(dc, yellow);
  Ellipse(dc, 10, 10, 110, 90);
  MoveToEx(dc, 10, 110, nullptr);
  LineTo(dc, 150, 110);
  POINT triangle[3] = {{120, 20}, {160, 80}, {130, 90}};
  Polygon(dc, triangle, 3);
  // Pen and brush both have to leave the device context before they are deleted.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(red);
  DeleteObject(yellow);
  EndPaint(hwnd, &ps);
  return 0;
}

void Register(const char16_t* name, WNDPROC proc, HBRUSH background) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

// Gives a pixel as 0xRRGGBB, with the top byte masked off; a COLORREF has red in the low byte
// instead. Rows are found by the stride, since cairo may pad them. The coordinates are not
// checked, so they must lie inside the surface.
uint32_t Pixel(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s) + x * 4) &
         0xFFFFFF;
}

TEST(Demo, WindowWithTwoChildrenPaintsTextAndShapes) {
  InstallHeadlessDisplay();
  // A class background may be a system colour index plus one in place of a brush handle; the one
  // keeps index 0 apart from a null brush.
  Register(u"QvDemoFrame", DefWindowProcW, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1)));
  Register(u"QvDemoText", TextPaneProc, nullptr);
  Register(u"QvDemoShapes", ShapePaneProc, nullptr);
  HWND frame = CreateWindowExW(0, u"QvDemoFrame", u"Quorvane", WS_OVERLAPPEDWINDOW, 50, 50, 420,
                               170, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  HWND text = CreateWindowExW(WS_EX_CLIENTEDGE, u"QvDemoText", u"", WS_CHILD | WS_VISIBLE, 10, 10,
                              220, 150, frame, nullptr, nullptr, nullptr);
  HWND shapes = CreateWindowExW(0, u"QvDemoShapes", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 240,
                                10, 170, 150, frame, nullptr, nullptr, nullptr);
  ASSERT_TRUE(text && shapes);
  ShowWindow(frame, SW_SHOW);
  // No message loop runs here, so the painting has to be asked for directly.
  UpdateWindow(frame);

  std::string path = std::string(QV_OUTPUT_DIR) + "/window.png";
  ASSERT_TRUE(CaptureWindowToPng(frame, path.c_str()));

  // The sample points below add a child's position, its border and a point in its client area, so
  // they count on the picture starting at the frame's client origin.
  cairo_surface_t* picture = CaptureWindow(frame);
  ASSERT_NE(picture, nullptr);
  // The frame's own background between the children.
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // x = 235 falls in the gap: the text pane ends at 10 + 220 = 230 and the shape pane begins at
  // 240. The system colour is turned from COLORREF order into the picture's order.
  EXPECT_EQ(Pixel(picture, 235, 50),
            (uint32_t{GetRValue(face)} << 16) | (uint32_t{GetGValue(face)} << 8) | GetBValue(face));
  // The filled rectangle: the text pane's client starts 2 pixels in (client edge).
  EXPECT_EQ(Pixel(picture, 10 + 2 + 50, 10 + 2 + 75), 0x285AC8u);
  // The red line across the shape pane (1-pixel border).
  EXPECT_EQ(Pixel(picture, 240 + 1 + 80, 10 + 1 + 110) & 0xFF0000, 0xDC0000u);
  // The Japanese title left ink: dark pixels where it was drawn.
  int ink = 0;
  // The area covers client rows 10 to 33, where the title is drawn, and ends above the blue box at
  // row 50. Paper has blue 0xFF and ink goes towards 0, so values below 0x80 count as ink.
  for (int y = 10 + 2 + 10; y < 10 + 2 + 34; ++y)
    for (int x = 10 + 2 + 10; x < 10 + 2 + 210; ++x)
      if ((Pixel(picture, x, y) & 0xFF) < 0x80) ++ink;
  EXPECT_GT(ink, 200);
  cairo_surface_destroy(picture);
  // Destroying the frame destroys both child panes with it.
  DestroyWindow(frame);
}

}  // namespace
