// The drawn text field: alignment, no wrapping or clipping, background and frame, on pixels.
#include <gtest/gtest.h>

#include "platform/gdi/GdiPlusGraphics.h"
#include "tests/widgets/WidgetCanvas.h"
#include "widgets/MyA_Edit.h"

namespace {

// The leftmost and rightmost inked columns of the rows [top, bottom); -1 when none.
std::pair<int, int> InkColumns(const WidgetCanvas& canvas, int width, int top, int bottom) {
  int first = -1, last = -1;
  for (int x = 0; x < width; ++x)
    if (canvas.Ink(x, top, x + 1, bottom) > 0) {
      // Columns are tested from left to right, so the first hit fixes the left edge while the
      // right edge moves on with every later hit.
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

}  // namespace

TEST(EditFieldTest, AlignmentOfTheLine) {
  // The field spans x 10 to 110 on a canvas 120 wide, so limits of 0 and 200 restrict nothing.
  // Values 1, 0 and 4 must start the text within 4 pixels of the left edge, 3 must end it within
  // 10 of the right edge, and 2 is checked by its middle.
  const struct {
    int hAlign;
    int minLeft, maxLeft, minRight, maxRight;
  } cases[] = {{1, 10, 14, 0, 60}, {0, 10, 14, 0, 60}, {4, 10, 14, 0, 60}, {3, 0, 200, 100, 110}, {2, 0, 200, 0, 200}};
  for (const auto& c : cases) {
    WidgetCanvas canvas(120, 40);
    CMyA_Edit field;
    field.Create(10, 10, 110, 30, nullptr);
    field.SetText(u"50");
    field.hAlign = c.hAlign;
    field.vAlign = 2;
    {
      Gdiplus::Graphics g(canvas.dc);
      field.Draw(&g);
    }
    const auto [first, last] = InkColumns(canvas, 120, 0, 40);
    // Stops when nothing was drawn, as the -1 for a blank canvas would pass the upper limits
    // below.
    ASSERT_GE(first, 0) << c.hAlign;
    EXPECT_GE(first, c.minLeft) << c.hAlign;
    EXPECT_LE(first, c.maxLeft) << c.hAlign;
    EXPECT_GE(last, c.minRight) << c.hAlign;
    EXPECT_LE(last, c.maxRight) << c.hAlign;
    if (c.hAlign == 2) {
      EXPECT_NEAR((first + last) / 2.0, 60, 3);  // centred on the field's middle
      EXPECT_TRUE(canvas.WritePng("text_field_centred.png"));
    }
  }
}

TEST(EditFieldTest, LongTextRunsOverAndEmptyTextShowsTheFrame) {
  WidgetCanvas canvas(200, 40);
  CMyA_Edit field;
  field.Create(10, 10, 60, 30, nullptr);
  field.SetText(u"a long text that does not fit");
  field.clip = FALSE;
  {
    Gdiplus::Graphics g(canvas.dc);
    field.Draw(&g);
  }
  EXPECT_GT(canvas.Ink(70, 0, 200, 40), 20);  // one line, neither wrapped nor clipped
  // The field ends at y = 30, so a wrapped second line would leave ink in these rows.
  EXPECT_EQ(canvas.Ink(0, 31, 200, 40), 0);

  WidgetCanvas framed(100, 40);
  CMyA_Edit empty;
  empty.Create(10, 10, 90, 30, nullptr);
  empty.frameColor = CColorF(0xFFADD8E6);
  empty.backColor = CColorF(0xFFFFFF00);
  {
    Gdiplus::Graphics g(framed.dc);
    empty.Draw(&g);
  }
  // The three samples are the middle for the background, the top edge at y = 10 for the frame, and
  // a point below the field, which must stay untouched.
  EXPECT_EQ(framed.At(50, 20), RGB(255, 255, 0));
  EXPECT_EQ(framed.At(50, 10), RGB(0xAD, 0xD8, 0xE6));
  EXPECT_TRUE(framed.IsWhite(50, 35));
  EXPECT_TRUE(framed.WritePng("text_field.png"));
}
