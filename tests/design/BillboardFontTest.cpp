// The labels' font is kept while its face and size stay and made again when either changes:
// what is drawn follows the face and size asked for, never an earlier one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "design/BillboardFont.h"
#include "platform/gdi/GdiPlusBrush.h"
#include "platform/gdi/GdiPlusFont.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/gdi/GdiPlusImage.h"

namespace {

// The rows and columns the label's ink covers when drawn black on white.
struct Ink {
  // The bounds are inclusive, hence the + 1: ink in rows 5 to 14 is 10 high. A value of -1 means
  // no ink was found, and the size is then 0.
  int top = -1, bottom = -1, left = -1, right = -1;
  int Height() const { return top < 0 ? 0 : bottom - top + 1; }
  int Width() const { return left < 0 ? 0 : right - left + 1; }
};

Ink Draw(const Gdiplus::Font& font, const char16_t* text) {
  Gdiplus::Bitmap bitmap(200, 60);
  {
    // The inner block ends the Graphics before any pixel is read. The white fill is needed because
    // a new bitmap starts with zeroed pixels, whose red of 0 would count as ink everywhere.
    Gdiplus::Graphics g(&bitmap);
    const Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    g.FillRectangle(&white, 0, 0, 200, 60);
    const Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    g.DrawString(text, -1, &font, Gdiplus::PointF(2, 2), &black);
  }
  Ink ink;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      Gdiplus::Color c;
      bitmap.GetPixel(x, y, &c);
      // With black on white, one channel tells ink from ground; faint edge smoothing above 128 is
      // left out.
      if (c.GetR() > 128) continue;
      // Rows are read downwards, so the first inked one is the top and the latest is the bottom.
      // Columns start over in every row and need a minimum and maximum.
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
      ink.left = ink.left < 0 ? x : std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  return ink;
}

std::u16string FamilyOf(const Gdiplus::Font& font) {
  Gdiplus::FontFamily family;
  font.GetFamily(&family);
  WCHAR name[LF_FACESIZE] = {};
  family.GetFamilyName(name);
  return name;
}

TEST(BillboardFont, KeptWhileFaceAndSizeStayAndMadeAgainWhenEitherChanges) {
  CBillboardFont fonts;
  const Gdiplus::Font* first = &fonts.Get(u"メイリオ", 10);
  ASSERT_TRUE(first->IsAvailable());
  EXPECT_EQ(first->GetSize(), 10);
  // The ink is kept by value, so it can still be compared after the font has been replaced.
  const Ink small = Draw(*first, u"0 DIV");
  ASSERT_GT(small.Height(), 3);
  EXPECT_EQ(&fonts.Get(u"メイリオ", 10), first) << "the same face and size: the kept font";

  // Each step differs from the one before: size alone, face alone, a face that does not exist,
  // then face and size together, back to the first pair.
  struct Step {
    const char16_t* face;
    Gdiplus::REAL size;
    bool available;
  } steps[] = {
      {u"メイリオ", 20, true},
      {u"ＭＳ 明朝", 20, true},
      {u"どこにもない書体", 20, false},
      {u"メイリオ", 10, true},
  };
  for (const Step& s : steps) {
    const Gdiplus::Font& font = fonts.Get(s.face, s.size);
    EXPECT_EQ(font.IsAvailable() != FALSE, s.available) << s.size;
    // Size and family name must match the request even for the missing face, though that font is
    // not available.
    EXPECT_EQ(font.GetSize(), s.size);
    EXPECT_EQ(FamilyOf(font), s.face);
  }

  // What is drawn follows: twice the size draws the label about twice as large.
  const Ink large = Draw(fonts.Get(u"メイリオ", 20), u"0 DIV");
  // One and a half times, not twice, since glyphs are fitted to whole pixels.
  EXPECT_GT(large.Height(), small.Height() * 3 / 2);
  EXPECT_GT(large.Width(), small.Width() * 3 / 2);
  const Ink back = Draw(fonts.Get(u"メイリオ", 10), u"0 DIV");
  EXPECT_EQ(back.Height(), small.Height());
  EXPECT_EQ(back.Width(), small.Width());
}

// The kept sizes are the drawing layer's measurements in the font last got, and go with it.
TEST(BillboardFont, MeasuredSizesFollowTheFont) {
  CBillboardFont fonts;
  Gdiplus::Bitmap bitmap(1, 1);
  Gdiplus::Graphics g(&bitmap);
  // Measures afresh at an offset origin, with a zero-sized layout box that sets no limit. Only the
  // size is returned, as the kept sizes know nothing of a place.
  auto measured = [&](const Gdiplus::Font& font, const char16_t* text) {
    Gdiplus::RectF box;
    g.MeasureString(text, -1, &font, Gdiplus::RectF(37, 11, 0, 0), nullptr, &box);
    EXPECT_EQ(box.X, 37);
    EXPECT_EQ(box.Y, 11);
    return Gdiplus::SizeF(box.Width, box.Height);
  };
  struct Step {
    const char16_t* face;
    Gdiplus::REAL size;
  } steps[] = {{u"メイリオ", 10}, {u"メイリオ", 20}, {u"ＭＳ 明朝", 20}, {u"メイリオ", 10}};
  float small = 0;
  for (const Step& s : steps) {
    const Gdiplus::Font& font = fonts.Get(s.face, s.size);
    // The first text comes again after another one, so a size already kept is asked for and must
    // not have been mixed up with its neighbour.
    for (const char16_t* text : {u"0 DIV", u"12 TABLE", u"0 DIV"}) {
      const Gdiplus::SizeF kept = fonts.MeasureLabel(text);
      const Gdiplus::SizeF fresh = measured(font, text);
      EXPECT_EQ(kept.Width, fresh.Width) << s.size;
      EXPECT_EQ(kept.Height, fresh.Height) << s.size;
    }
    // The first step has size 10 and sets the width that both steps of size 20 are held against.
    if (s.size == 10) small = fonts.MeasureLabel(u"0 DIV").Width;
    else EXPECT_GT(fonts.MeasureLabel(u"0 DIV").Width, small * 3 / 2);
  }
  // The same text was measured at size 10 just before, so a size left over from the earlier font
  // would show as a non-zero width.
  fonts.Get(u"どこにもない書体", 10);
  EXPECT_EQ(fonts.MeasureLabel(u"0 DIV").Width, 0) << "nothing is measured without a face";
}

TEST(BillboardFont, EachThreadHasItsOwn) {
  CBillboardFont* mine = &CBillboardFont::ForThisThread();
  EXPECT_EQ(&CBillboardFont::ForThisThread(), mine);
  CBillboardFont* other = nullptr;
  // join makes the pointer ready to read. It is only compared, never followed, since that thread
  // has ended; this thread's object is still alive, so the two addresses cannot coincide by reuse.
  std::thread([&] { other = &CBillboardFont::ForThisThread(); }).join();
  EXPECT_NE(other, mine);
}

}  // namespace
