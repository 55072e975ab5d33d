#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>

#include "TestWindow.h"
#include "platform/base/ServiceSlot.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Paint.h"

namespace {

// A screen of one colour with one odd pixel, that counts how often its picture is taken.
class CountingScreen : public IDisplayBackend {
 public:
  explicit CountingScreen(bool shows) : m_shows(shows) {}
  SIZE GetScreenSize() override { return SIZE{64, 48}; }
  void OnTopLevelShown(HWND, bool) override {}
  void OnTopLevelMoved(HWND, const RECT&) override {}
  void OnTopLevelDestroyed(HWND) override {}
  void OnSurfaceDamaged(HWND, const RECT&) override {}
  void OnCursorChanged(HCURSOR) override {}
  void OnCaretChanged(HWND, const RECT&, bool) override {}
  int RunModal(const ModalRequest&) override { return 0; }
  cairo_surface_t* ScreenPicture() override {
    ++pictures;
    if (!m_shows) return nullptr;
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 48);
    cairo_t* cr = cairo_create(screen);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_paint(cr);
    cairo_rectangle(cr, 5, 7, 1, 1);
    cairo_set_source_rgb(cr, 1, 1, 0);
    cairo_fill(cr);
    cairo_destroy(cr);
    return screen;
  }
  int pictures = 0;

 private:
  bool m_shows;
};

COLORREF SurfacePixel(HWND top, int x, int y) {
  cairo_surface_t* surface = GetWindowSurface(top);
  if (!surface) return CLR_INVALID;
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

// Each window fills its client area with the colour kept in its user data.
void PaintWithUserColour(TestWindows& windows) {
  windows.On(WM_PAINT, [](HWND hwnd, UINT, WPARAM, LPARAM, LRESULT& r) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    r = 0;
    return true;
  });
}

TEST(Painting, PaintComesOnlyWhenNothingElseIsQueuedAndCoversTheUnion) {
  TestWindows windows;
  HWND hwnd = windows.Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  windows.Pump();
  RECT rcPaint{};
  int paints = 0;
  windows.On(WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM, LRESULT& r) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    rcPaint = ps.rcPaint;
    ++paints;
    EndPaint(h, &ps);
    r = 0;
    return true;
  });
  RECT a{10, 10, 20, 20}, b{50, 40, 60, 70};
  InvalidateRect(hwnd, &a, FALSE);
  InvalidateRect(hwnd, &b, FALSE);
  PostMessageW(hwnd, WM_APP, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));  // posted first
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageW(&msg);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(rcPaint.left, 10);
  EXPECT_EQ(rcPaint.top, 10);
  EXPECT_EQ(rcPaint.right, 60);
  EXPECT_EQ(rcPaint.bottom, 70);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST(Painting, ValidationRemovesThePendingPaint) {
  TestWindows windows;
  HWND hwnd = windows.Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  windows.Pump();
  RECT a{0, 0, 50, 50};
  InvalidateRect(hwnd, &a, TRUE);
  RECT part{0, 0, 50, 20};
  ValidateRect(hwnd, &part);
  RECT left{};
  EXPECT_TRUE(GetUpdateRect(hwnd, &left, FALSE));
  EXPECT_EQ(left.top, 20);
  ValidateRect(hwnd, nullptr);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

// A procedure that answers WM_PAINT with ValidateRect alone (as the design view does) after its
// frame changed, or after an internal paint, gets one WM_PAINT and its frame drawn; the queue
// then has nothing more for it. It used to hand the window WM_PAINT for ever.
TEST(Painting, APaintAnsweredByValidationAloneComesOnce) {
  struct Case {
    const char* name;
    UINT flags;
  } cases[] = {
      {"frame", RDW_INVALIDATE | RDW_FRAME},
      {"internal", RDW_INTERNALPAINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindows windows;
    HWND hwnd = windows.Top(0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    windows.Pump();
    int paints = 0, frames = 0;
    windows.On(WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM, LRESULT& r) {
      ++paints;
      ValidateRect(h, nullptr);
      r = 0;
      return true;
    });
    windows.On(WM_NCPAINT, [&](HWND, UINT, WPARAM, LPARAM, LRESULT&) {
      ++frames;
      return false;
    });
    RECT beyond{-5, -5, 400, 400};
    RedrawWindow(hwnd, c.flags & RDW_INVALIDATE ? &beyond : nullptr, nullptr, c.flags);
    MSG msg;
    for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(frames, c.flags & RDW_FRAME ? 1 : 0);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  }
}

// A window made smaller while a paint is pending keeps only what lies inside its new client
// area: a holder that answers WM_PAINT with ValidateRect alone is asked once, and the window
// inside it still gets its own paint. Before, the part outside the smaller holder could never
// be validated, the holder was asked for ever and the window inside never painted.
TEST(Painting, AWindowMadeSmallerWithAPendingPaintLetsItsChildrenPaint) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND holder = windows.Child(top, 1, 0, 0, 300, 200);
  HWND inner = windows.Child(holder, 2, 0, 0, 300, 200);
  windows.Pump();
  windows.On(WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM, LRESULT& r) {
    if (h != holder) return false;
    ValidateRect(h, nullptr);
    r = 0;
    return true;
  });
  InvalidateRect(holder, nullptr, TRUE);
  windows.Clear();
  MoveWindow(holder, 0, 0, 200, 120, TRUE);
  MoveWindow(inner, 0, 0, 200, 120, TRUE);
  MSG msg;
  for (int i = 0; i < 50 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&msg);
  EXPECT_EQ(windows.Only({WM_PAINT}, holder).size(), 1u);
  EXPECT_EQ(windows.Only({WM_PAINT}, inner).size(), 1u) << "the window inside the holder was never painted";
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  RECT left{};
  EXPECT_FALSE(GetUpdateRect(holder, &left, FALSE));
}

TEST(Painting, SetRedrawOffKeepsAWindowFromCollectingPaint) {
  TestWindows windows;
  HWND hwnd = windows.Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  windows.Pump();
  SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST(Painting, ChildrenPaintAfterTheirParentIntoTheTopLevelSurface) {
  TestWindows windows;
  PaintWithUserColour(windows);
  HWND top = windows.Top(0, 0, 200, 100, WS_POPUP);
  SetWindowLongPtrW(top, GWLP_USERDATA, RGB(0, 0, 255));
  HWND child = windows.Child(top, 1, 20, 10, 50, 40);
  SetWindowLongPtrW(child, GWLP_USERDATA, RGB(255, 0, 0));
  ShowWindow(top, SW_SHOW);
  windows.Clear();
  UpdateWindow(top);
  EXPECT_EQ(windows.Only({WM_PAINT}), (std::vector<UINT>{WM_PAINT, WM_PAINT}));
  EXPECT_EQ(windows.Log().front().hwnd, top);
  EXPECT_EQ(SurfacePixel(top, 5, 5), RGB(0, 0, 255));
  EXPECT_EQ(SurfacePixel(top, 25, 15), RGB(255, 0, 0));
  EXPECT_EQ(SurfacePixel(top, 69, 49), RGB(255, 0, 0));
  EXPECT_EQ(SurfacePixel(top, 70, 50), RGB(0, 0, 255));

  // Repainting the parent alone would cover the child, so the child is painted again too.
  windows.Clear();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(SurfacePixel(top, 25, 15), RGB(255, 0, 0));

  // Moving the child repaints where it was.
  MoveWindow(child, 100, 10, 50, 40, TRUE);
  UpdateWindow(top);
  EXPECT_EQ(SurfacePixel(top, 25, 15), RGB(0, 0, 255));
  EXPECT_EQ(SurfacePixel(top, 105, 15), RGB(255, 0, 0));
}

// A top-level window's picture is made when something first draws on it or shows it: one
// resized while hidden, drawn on while hidden, or shown at once has a white picture of its
// size at that moment, and a resize afterwards starts a white one of the new size.
TEST(Painting, AWindowsPictureHasItsSizeWhenFirstDrawnAndAfterEachResize) {
  TestWindows windows;
  PaintWithUserColour(windows);
  const auto surfaceSize = [](HWND top) {
    cairo_surface_t* surface = GetWindowSurface(top);
    return surface ? SIZE{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)}
                   : SIZE{-1, -1};
  };
  const auto sameSize = [](SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; };

  HWND hidden = windows.Top(0, 0, 40, 30, WS_POPUP);
  MoveWindow(hidden, 0, 0, 60, 50, FALSE);
  MoveWindow(hidden, 0, 0, 80, 70, FALSE);
  HDC dc = GetDC(hidden);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  RECT corner{0, 0, 10, 10};
  FillRect(dc, &corner, green);
  DeleteObject(green);
  ReleaseDC(hidden, dc);
  EXPECT_TRUE(sameSize(surfaceSize(hidden), SIZE{80, 70}));
  EXPECT_EQ(SurfacePixel(hidden, 5, 5), RGB(0, 255, 0));
  EXPECT_EQ(SurfacePixel(hidden, 79, 69), RGB(255, 255, 255));

  HWND shown = windows.Top(0, 0, 50, 40, WS_POPUP);
  SetWindowLongPtrW(shown, GWLP_USERDATA, RGB(255, 0, 0));
  MoveWindow(shown, 0, 0, 90, 20, FALSE);
  ShowWindow(shown, SW_SHOW);
  UpdateWindow(shown);
  EXPECT_TRUE(sameSize(surfaceSize(shown), SIZE{90, 20}));
  EXPECT_EQ(SurfacePixel(shown, 89, 19), RGB(255, 0, 0));

  MoveWindow(shown, 0, 0, 30, 60, FALSE);
  EXPECT_TRUE(sameSize(surfaceSize(shown), SIZE{30, 60}));
  EXPECT_EQ(SurfacePixel(shown, 29, 59), RGB(255, 255, 255));
  RedrawWindow(shown, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(SurfacePixel(shown, 29, 59), RGB(255, 0, 0));
}

TEST(Painting, DrawingIsClippedToTheChildAndItsParents) {
  TestWindows windows;
  HWND top = windows.Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND child = windows.Child(top, 1, 10, 10, 20, 20);
  windows.Pump();
  HDC dc = GetDC(child);
  ASSERT_NE(dc, nullptr);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT huge{-50, -50, 500, 500};
  FillRect(dc, &huge, black);
  ReleaseDC(child, dc);
  EXPECT_EQ(SurfacePixel(top, 15, 15), RGB(0, 0, 0));
  EXPECT_NE(SurfacePixel(top, 5, 5), RGB(0, 0, 0));
  EXPECT_NE(SurfacePixel(top, 35, 35), RGB(0, 0, 0));
  // The screen DC measures but draws nowhere.
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  ReleaseDC(nullptr, screen);
}

// The screen DC copies the screen only when its pixels are drawn on or read, once; the
// resolution, its size and text measurement take no copy.
TEST(Painting, TheScreenDcCopiesTheScreenOnlyForItsPixels) {
  struct Case {
    const char* name;
    bool shows;       // the display can picture its screen
    int pictures;     // copies taken
    COLORREF read;    // the colour the case reads, or CLR_INVALID
    std::function<COLORREF(HDC screen)> use;
  };
  const Case cases[] = {
      {"measuring", true, 0, CLR_INVALID,
       [](HDC screen) {
         EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
         LOGFONTW log{};
         log.lfHeight = -12;
         HFONT font = CreateFontIndirectW(&log);
         HGDIOBJ old = SelectObject(screen, font);
         TEXTMETRICW tm{};
         EXPECT_TRUE(GetTextMetricsW(screen, &tm));
         SIZE size{};
         EXPECT_TRUE(GetTextExtentPoint32W(screen, u"幅を測る", 4, &size));
         EXPECT_GT(size.cx, 0);
         RECT clip{};
         GetClipBox(screen, &clip);
         EXPECT_EQ(clip.right, 64);
         EXPECT_EQ(clip.bottom, 48);
         SelectObject(screen, old);
         DeleteObject(font);
         return static_cast<COLORREF>(CLR_INVALID);
       }},
      {"reading pixels twice", true, 1, RGB(255, 255, 0),
       [](HDC screen) {
         EXPECT_EQ(GetPixel(screen, 0, 0), RGB(0, 0, 255));
         return GetPixel(screen, 5, 7);
       }},
      {"copying out", true, 1, RGB(255, 255, 0),
       [](HDC screen) {
         HDC memory = CreateCompatibleDC(screen);
         HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
         HGDIOBJ old = SelectObject(memory, bitmap);
         EXPECT_TRUE(BitBlt(memory, 0, 0, 8, 8, screen, 0, 0, SRCCOPY));
         const COLORREF c = GetPixel(memory, 5, 7);
         SelectObject(memory, old);
         DeleteObject(bitmap);
         DeleteDC(memory);
         return c;
       }},
      {"drawing then reading", true, 1, RGB(255, 0, 0),
       [](HDC screen) {
         HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
         RECT r{4, 4, 10, 10};
         FillRect(screen, &r, red);
         DeleteObject(red);
         return GetPixel(screen, 5, 7);
       }},
      {"a display without a picture", false, 1, CLR_INVALID,
       [](HDC screen) {
         EXPECT_TRUE(TextOutW(screen, 2, 2, u"x", 1));
         return GetPixel(screen, 5, 7);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingScreen display(c.shows);
    ScopedServiceOverride<IDisplayBackend*> installed(g_displayBackend, &display);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(c.use(screen), c.read);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(display.pictures, c.pictures);
  }
}

}  // namespace
