// The bitmap holder: stretching into inclusive rectangles, resources, Win32 copies with alpha
// and the faded arrow icon.
#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/win/Resource.h"
#include "tests/widgets/WidgetCanvas.h"
#include "widgets/MyBitmap.h"

namespace {

// The holder must already have a bitmap. The fill is blended over what is there, so a
// half-transparent colour comes out as given only on a clear bitmap.
void FillBitmap(MyBitmap& holder, Gdiplus::ARGB colour) {
  Gdiplus::Graphics g(holder.GetBitmap());
  Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
  g.FillRectangle(&brush, 0, 0, static_cast<INT>(holder.GetBitmap()->GetWidth()),
                  static_cast<INT>(holder.GetBitmap()->GetHeight()));
}

Gdiplus::Color PixelOf(const MyBitmap& holder, int x, int y) {
  Gdiplus::Color c;
  holder.GetBitmap()->GetPixel(x, y, &c);
  return c;
}

// A PNG of w x h pixels in one colour, as bytes.
std::vector<unsigned char> Png(int w, int h, double r, double g, double b, double a) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  // Cairo keeps the surface premultiplied but writes PNG with straight alpha, so blue 1 at alpha
  // 0.5 is read back as blue 255 with alpha near 128.
  cairo_set_source_rgba(cr, r, g, b, a);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::vector<unsigned char> bytes;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        // Cairo may deliver the file in several pieces, so each one is appended.
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(s);
  return bytes;
}

}  // namespace

TEST(MyBitmapTest, DrawStretchesIntoTheInclusiveRectangle) {
  // Right and bottom belong to the rectangle: 10 to 19 is 10 pixels each way, so 100 are inked,
  // and equal edges still give one pixel. The last case shrinks 442 x 326 into 221 x 163.
  const struct {
    int bw, bh;
    RECT r;
    int inked;
  } cases[] = {{4, 4, {10, 10, 19, 19}, 100}, {4, 4, {10, 10, 10, 10}, 1}, {442, 326, {0, 0, 220, 162}, 221 * 163}};
  for (const auto& c : cases) {
    MyBitmap holder;
    holder.CreateBlank(c.bw, c.bh);
    FillBitmap(holder, 0xFFFF0000);
    WidgetCanvas canvas(240, 180);
    holder.Draw(canvas.dc, c.r);
    EXPECT_EQ(canvas.Ink(0, 0, 240, 180), c.inked) << c.bw;
    // The corner pixel is the one that would stay white if the right and bottom edges were treated
    // as exclusive.
    EXPECT_EQ(canvas.At(c.r.right, c.r.bottom), RGB(255, 0, 0));
  }
}

TEST(MyBitmapTest, ResourcesAndEmptyHolders) {
  MyBitmap empty;
  // Arbitrary non-zero values, to show that GetSize leaves its arguments alone while the holder
  // has no bitmap.
  int w = 7, h = 9;
  empty.GetSize(w, h);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 9);
  WidgetCanvas canvas(20, 20);
  empty.Draw(canvas.dc, RECT{0, 0, 10, 10});
  EXPECT_EQ(empty.GetAlphaHBITMAP(), nullptr);
  EXPECT_EQ(empty.GetHICON(), nullptr);

  MyBitmap missing;
  // A failed load differs from a holder never loaded: GetSize now does write, and reports 0 x 0.
  missing.LoadResource(9411, u"IMAGE");
  missing.GetSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  missing.Draw(canvas.dc, RECT{0, 0, 10, 10});
  // Covers both Draw calls above, as they share this canvas.
  EXPECT_EQ(canvas.Ink(0, 0, 20, 20), 0);

  // Static, so the bytes stay in place after the test returns; the registration is given only a
  // pointer and a length.
  static const std::vector<unsigned char> png = Png(6, 5, 0, 0, 1, 0.5);
  AfxRegisterDataResource(u"IMAGE", 9412, png.data(), png.size());
  MyBitmap loaded;
  loaded.LoadResource(9412, u"IMAGE");
  loaded.GetSize(w, h);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 5);
  const Gdiplus::Color c = PixelOf(loaded, 3, 3);
  EXPECT_NEAR(c.GetA(), 128, 1);
  EXPECT_EQ(c.GetB(), 255);

  // Bytes that are no picture give the empty bitmap, not a crash.
  static const unsigned char junk[] = {1, 2, 3, 4, 5};
  AfxRegisterDataResource(u"IMAGE", 9413, junk, sizeof junk);
  MyBitmap broken;
  broken.LoadResource(9413, u"IMAGE");
  broken.GetSize(w, h);
  EXPECT_EQ(w, 0);
}

TEST(MyBitmapTest, Win32CopiesKeepAlpha) {
  MyBitmap source;
  source.CreateBlank(8, 6);
  // Alpha 0x80 with full green: a copy that dropped the alpha or darkened the colour would fail
  // the checks below.
  FillBitmap(source, 0x8000FF00);
  HBITMAP h = source.GetAlphaHBITMAP();
  ASSERT_NE(h, nullptr);
  BITMAP info{};
  ASSERT_TRUE(::GetObjectW(h, sizeof info, &info));
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 6);
  MyBitmap copy;
  copy.FromHBITMAP(h);
  ::DeleteObject(h);
  // Read after the HBITMAP is deleted, so the copy has to hold pixels of its own. (7, 5) is the
  // last pixel of the 8 x 6 bitmap.
  const Gdiplus::Color c = PixelOf(copy, 7, 5);
  EXPECT_NEAR(c.GetA(), 0x80, 1);
  EXPECT_NEAR(c.GetG(), 0xFF, 1);
  HICON icon = source.GetHICON();
  EXPECT_NE(icon, nullptr);
  ::DestroyIcon(icon);
}

TEST(MyBitmapTest, FadedArrowIcon) {
  MyBitmap holder;
  holder.CreateArrowIcon(40, 15, 0.1f, 0xFF0000FF);
  int w = 0, h = 0;
  holder.GetSize(w, h);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 15);
  ASSERT_NE(holder.hbitmap, nullptr);
  // Both probes lie on row 7, the middle of 15, where the arrow is inked from tail to point; the
  // alpha has to rise from under 30 at the left to over 200 at the right.
  const Gdiplus::Color point = PixelOf(holder, 37, 7), tail = PixelOf(holder, 1, 7);
  EXPECT_GT(point.GetA(), 200);
  EXPECT_EQ(point.GetB(), 255);
  EXPECT_LT(tail.GetA(), 30);
  EXPECT_EQ(PixelOf(holder, 39, 0).GetA(), 0);  // beside the point: outside the arrow
  EXPECT_EQ(holder.figures.GetSize(), 1);
  WidgetCanvas canvas(40, 15);
  // Inclusive edges 39 and 14 make this exactly 40 x 15, so the icon is drawn without scaling.
  holder.Draw(canvas.dc, RECT{0, 0, 39, 14});
  EXPECT_TRUE(canvas.WritePng("arrow_icon.png"));
}
