// The message box's icons, painted on an image: each kind shows its colour and its white or
// black mark where a person looks for it, and a box without an icon style paints nothing.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/display/MessageBoxDialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr int kSize = 64;

class IconCanvas {
 public:
  IconCanvas() : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize)) {
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    dc = GdiCreateSurfaceDC(m_surface, POINT{0, 0}, RECT{0, 0, kSize, kSize});
  }
  ~IconCanvas() {
    GdiReleaseSurfaceDC(dc);
    cairo_surface_destroy(m_surface);
  }
  IconCanvas(const IconCanvas&) = delete;
  IconCanvas& operator=(const IconCanvas&) = delete;

  COLORREF At(int x, int y) const {
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const auto v = *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(m_surface) + x * 4);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }

  HDC dc = nullptr;

 private:
  cairo_surface_t* m_surface;
};

bool Reddish(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90; }
bool Bluish(COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 90; }
bool Yellowish(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 150 && GetBValue(c) < 90; }
bool White(COLORREF c) { return c == RGB(255, 255, 255); }
bool Dark(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60; }

struct IconCase {
  UINT style;
  bool (*face)(COLORREF);  // the colour at the face, away from the mark
  POINT facePoint;
  bool (*mark)(COLORREF);  // the colour of the mark
  POINT markPoint;
};

TEST(MessageBoxIcon, EachKindPaintsItsFaceAndMark) {
  const IconCase cases[] = {
      // error: a white cross through the red disc's centre
      {MB_ICONERROR, Reddish, {32, 10}, White, {32, 32}},
      // warning: a black exclamation bar on a yellow triangle, the face beside it
      {MB_ICONWARNING, Yellowish, {20, 52}, Dark, {32, 34}},
      // information: the white stem of the "i" on a blue disc
      {MB_ICONINFORMATION, Bluish, {14, 32}, White, {32, 36}},
      // question: a blue disc (its "?" is a glyph of the font)
      {MB_ICONQUESTION, Bluish, {10, 32}, Bluish, {54, 32}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    IconCanvas canvas;
    EXPECT_TRUE(MessageBoxHasIcon(cases[i].style | MB_OKCANCEL));
    PaintMessageBoxIcon(canvas.dc, RECT{0, 0, kSize, kSize}, cases[i].style | MB_OKCANCEL);
    EXPECT_TRUE(cases[i].face(canvas.At(cases[i].facePoint.x, cases[i].facePoint.y)));
    EXPECT_TRUE(cases[i].mark(canvas.At(cases[i].markPoint.x, cases[i].markPoint.y)));
    // The corners stay the box's own: the icon is a disc or a triangle, not a square.
    EXPECT_TRUE(White(canvas.At(1, 1)));
  }
}

TEST(MessageBoxIcon, NoIconStyleLeavesTheBoxBlank) {
  IconCanvas canvas;
  EXPECT_FALSE(MessageBoxHasIcon(MB_YESNO));
  PaintMessageBoxIcon(canvas.dc, RECT{0, 0, kSize, kSize}, MB_YESNO);
  for (int y = 0; y < kSize; y += 8)
    for (int x = 0; x < kSize; x += 8) EXPECT_TRUE(White(canvas.At(x, y))) << x << "," << y;
}

}  // namespace
