// Image lists of the buttons and the painted glyph sets, read back on pixels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Resource.h"
#include "tests/widgets/WidgetCanvas.h"
#include "widgets/MyImageList.h"

namespace {

// Image `index` drawn on white at the canvas's top-left.
void DrawImage(const CMyImageList& list, int index, WidgetCanvas& canvas, int x = 0, int y = 0) {
  ImageList_Draw(list.GetSafeHandle(), index, canvas.dc, x, y, ILD_NORMAL);
}

// Inked pixels of image `index` in the box [l, r) x [t, b) of the image.
int ImageInk(const CMyImageList& list, int index, int l, int t, int r, int b) {
  WidgetCanvas canvas(16, 15);
  DrawImage(list, index, canvas);
  return canvas.Ink(l, t, r, b);
}

std::vector<unsigned char> StripPng(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, w / 2, h);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::vector<unsigned char> bytes;
  cairo_surface_write_to_png_stream(
      s,
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(s);
  return bytes;
}

}  // namespace

TEST(ImageListTest, BlankListsStripsIconsAndButtonCopies) {
  CMyImageList blank;
  blank.CreateBlank(6, 16, 15);
  EXPECT_EQ(blank.GetImageCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ImageInk(blank, i, 0, 0, 16, 15), 0) << i;

  CMyImageList missing;
  CIconA none;
  missing.LoadWithIcons(9599, none);
  EXPECT_EQ(missing.GetSafeHandle(), nullptr);
  EXPECT_EQ(none.GetSize(), 0);

  static const std::vector<unsigned char> png = StripPng(32, 15);
  AfxRegisterImageResource(RT_BITMAP, 9501, png.data(), png.size());
  CMyImageList strip;
  CIconA icons;
  strip.LoadWithIcons(9501, icons);
  EXPECT_EQ(strip.GetImageCount(), 2);
  EXPECT_EQ(icons.GetSize(), 2);
  EXPECT_EQ(ImageInk(strip, 0, 0, 0, 16, 15), 16 * 15);  // the red half
  EXPECT_EQ(ImageInk(strip, 1, 0, 0, 16, 15), 0);

  CImgListA lists;
  strip.SetButtonImage(nullptr, 0, lists);
  strip.SetButtonImage(nullptr, 0, lists);
  ASSERT_EQ(lists.GetSize(), 2);
  EXPECT_NE(lists[0], lists[1]);
  EXPECT_EQ(ImageList_GetImageCount(lists[1]), 1);
  lists.SetOnButton(nullptr, 5);  // out of range: nothing
}

TEST(ImageListTest, PaintingChangesOnlyItsImage) {
  CMyImageList list;
  list.CreateBlank(5, 16, 15);
  Gdiplus::GraphicsPath path;
  path.AddRectangle(Gdiplus::RectF(2, 2, 10, 10));
  Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1);
  Gdiplus::SolidBrush brush(Gdiplus::Color(0xFFFF0000));
  list.PaintGlyph(2, path, pen, &brush);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ImageInk(list, i, 0, 0, 16, 15) > 0, i == 2) << i;
  WidgetCanvas canvas(16, 15);
  DrawImage(list, 2, canvas);
  EXPECT_EQ(canvas.At(7, 7), RGB(255, 0, 0));
  EXPECT_TRUE(canvas.IsWhite(14, 14));  // outside the square the image stays transparent

  list.BeginScaledGlyph(4, 8);
  int w = 0, h = 0;
  list.canvas.large.GetSize(w, h);
  EXPECT_EQ(w, 136);
  EXPECT_EQ(h, 128);
  list.EndScaledGlyph();
  EXPECT_EQ(list.canvas.small.bitmap, nullptr);
  EXPECT_EQ(list.canvas.small.dc, nullptr);
  EXPECT_EQ(list.canvas.large.bitmap, nullptr);
  EXPECT_EQ(list.canvas.large.previous, nullptr);
  EXPECT_EQ(list.canvas.large.dc, nullptr);
}

TEST(GlyphSetTest, BorderSet) {
  CMyImageList borders;
  borders.AddBorderGlyphs();
  ASSERT_EQ(borders.GetImageCount(), 6);
  WidgetCanvas line(16, 15), column(16, 15);
  DrawImage(borders, 4, line);
  DrawImage(borders, 5, column);
  for (int x = 0; x < 15; ++x) EXPECT_LT(GetRValue(line.At(x, 7)), 128) << x;
  for (int y = 0; y < 14; ++y) EXPECT_LT(GetRValue(column.At(8, y)), 128) << y;
  EXPECT_EQ(line.Ink(0, 0, 16, 6), 0);
  // The top-left corner's arc lies in the lower-right quarter; the others turn with their corner.
  EXPECT_EQ(ImageInk(borders, 0, 0, 0, 8, 7), 0);
  EXPECT_GT(ImageInk(borders, 0, 8, 7, 16, 15), 5);
  EXPECT_EQ(ImageInk(borders, 1, 8, 0, 16, 7), 0);
  EXPECT_GT(ImageInk(borders, 1, 0, 7, 8, 15), 5);
  EXPECT_EQ(ImageInk(borders, 2, 9, 9, 16, 15), 0);
  EXPECT_GT(ImageInk(borders, 2, 0, 0, 9, 9), 5);
  EXPECT_EQ(ImageInk(borders, 3, 0, 9, 7, 15), 0);
  EXPECT_GT(ImageInk(borders, 3, 7, 0, 16, 9), 5);
}

TEST(GlyphSetTest, ShadowAndBoxModelSetsAndTheirPicture) {
  CMyImageList shadow, box, borders;
  shadow.AddShadowGlyphs();
  box.AddBoxModelGlyphs();
  borders.AddBorderGlyphs();
  ASSERT_EQ(shadow.GetImageCount(), 5);
  ASSERT_EQ(box.GetImageCount(), 2);

  WidgetCanvas gradient(16, 15);
  DrawImage(shadow, 2, gradient);
  EXPECT_LT(GetRValue(gradient.At(8, 0)), 30);    // black at the top
  EXPECT_GT(GetRValue(gradient.At(8, 14)), 220);  // white at the bottom
  EXPECT_LT(GetRValue(gradient.At(0, 7)), GetRValue(gradient.At(0, 12)));

  WidgetCanvas stripes(16, 15);
  DrawImage(shadow, 4, stripes);
  const COLORREF red = stripes.At(2, 1), blue = stripes.At(7, 1), green = stripes.At(12, 1);
  EXPECT_GT(GetRValue(red), 200);
  EXPECT_LT(GetGValue(red), 60);
  EXPECT_GT(GetBValue(blue), 200);
  EXPECT_LT(GetRValue(blue), 60);
  EXPECT_GT(GetGValue(green), 200);
  EXPECT_LT(GetRValue(green), 60);
  EXPECT_GT(GetGValue(stripes.At(2, 12)), GetGValue(red));  // fading towards the bottom

  EXPECT_GT(ImageInk(shadow, 0, 0, 6, 16, 9), 20);  // the horizontal arrow along the middle
  EXPECT_EQ(ImageInk(shadow, 0, 0, 0, 4, 4), 0);    // its shaft leaves the top blank
  EXPECT_GT(ImageInk(shadow, 0, 11, 0, 16, 15), ImageInk(shadow, 0, 0, 0, 5, 15));  // the head at the right

  // Box model: image 0 points up and down within the middle half of the width, image 1 is it
  // turned a quarter, within the middle half of the height.
  EXPECT_GT(ImageInk(box, 0, 4, 0, 12, 2), 0);
  EXPECT_GT(ImageInk(box, 0, 4, 13, 12, 15), 0);
  EXPECT_EQ(ImageInk(box, 0, 0, 0, 3, 15) + ImageInk(box, 0, 13, 0, 16, 15), 0);
  EXPECT_GT(ImageInk(box, 1, 0, 4, 2, 11), 0);
  EXPECT_GT(ImageInk(box, 1, 14, 4, 16, 11), 0);
  EXPECT_EQ(ImageInk(box, 1, 0, 0, 16, 3) + ImageInk(box, 1, 0, 12, 16, 15), 0);

  // Every image of the three sets side by side, six times enlarged, on grey cells.
  WidgetCanvas sets(13 * 18, 15);
  HBRUSH grey = ::CreateSolidBrush(RGB(235, 235, 235));
  for (int i = 0; i < 13; ++i) {
    RECT cell{i * 18, 0, i * 18 + 16, 15};
    ::FillRect(sets.dc, &cell, grey);
  }
  ::DeleteObject(grey);
  int x = 0;
  for (int i = 0; i < 6; ++i, x += 18) DrawImage(borders, i, sets, x);
  for (int i = 0; i < 5; ++i, x += 18) DrawImage(shadow, i, sets, x);
  for (int i = 0; i < 2; ++i, x += 18) DrawImage(box, i, sets, x);
  WidgetCanvas enlarged(13 * 18 * 6, 90);
  ::StretchBlt(enlarged.dc, 0, 0, 13 * 18 * 6, 90, sets.dc, 0, 0, 13 * 18, 15, SRCCOPY);
  EXPECT_TRUE(enlarged.WritePng("glyph_sets.png"));
}
