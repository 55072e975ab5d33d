// The double buffer and the ready-made painters, on pixels.
#include <gtest/gtest.h>

#include "platform/gdi/GdiPlusGraphics.h"
#include "tests/widgets/WidgetCanvas.h"
#include "widgets/ColorF.h"
#include "widgets/MyArea.h"
#include "widgets/MyMemDC.h"

namespace {

const WCHAR* kFamily = u"Meiryo UI";

void FillRed(HDC dc, int w, int h) {
  HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, w, h};
  ::FillRect(dc, &all, red);
  ::DeleteObject(red);
}

}  // namespace

TEST(MemDCTest, FillsWhiteAndCopiesExactlyItsSize) {
  WidgetCanvas canvas(120, 70);
  FillRed(canvas.dc, 120, 70);
  {
    CMyMemDC buffer(canvas.dc, SIZE{101, 51});
    Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));
    buffer.GetGraphics()->FillRectangle(&black, 10, 10, 5, 5);
    // Nothing reaches the window before the buffer is done.
    EXPECT_EQ(canvas.At(12, 12), RGB(255, 0, 0));
  }
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(100, 50), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(12, 12), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(101, 25), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(50, 51), RGB(255, 0, 0));
}

TEST(PainterTest, TextStaysInsideItsRectangle) {
  WidgetCanvas canvas(120, 50);
  {
    Gdiplus::Graphics g(canvas.dc);
    CMyRect box(10, 10, 40, 30);
    box.DrawText(&g, u"WWWWWWWWWWWWWWWW", kFamily, 16, 255, 0, 0, 0);
  }
  EXPECT_GT(canvas.Ink(10, 10, 41, 31), 20);
  EXPECT_EQ(canvas.Ink(42, 0, 120, 50), 0);
  EXPECT_EQ(canvas.Ink(0, 32, 120, 50), 0);
}

TEST(PainterTest, MeasuringAndFitting) {
  WidgetCanvas canvas(40, 40);
  Gdiplus::Graphics g(canvas.dc);
  CMyRect label(5, 7, 5, 7);
  label.FitToText(&g, u"Label", kFamily, 12);
  EXPECT_EQ(label.left, 5);
  EXPECT_GT(label.Width(), 20);
  EXPECT_GT(label.Height(), 10);
  const CMyRect measured = CMyRect(5, 7, 5, 7).MeasureText(&g, u"Label", kFamily, 12);
  EXPECT_EQ(measured.left, 5);
  EXPECT_NEAR(measured.Width(), label.Width(), 1);
  EXPECT_EQ(CMyRect(0, 0, 0, 0).TextHeight(&g, u"Label", kFamily, 12), measured.Height());

  // A family that is not installed draws nothing and measures nothing.
  CMyRect missing(5, 5, 30, 30);
  missing.FitToText(&g, u"Label", u"No Such Family", 12);
  EXPECT_EQ(missing.Width(), 0);
  EXPECT_EQ(missing.Height(), 0);
  CMyRect(0, 0, 39, 39).DrawText(&g, u"Label", u"No Such Family", 12, 255, 0, 0, 0);
  g.Flush();
  EXPECT_EQ(canvas.Ink(0, 0, 40, 40), 0);
}

TEST(PainterTest, GlossyFacesShadowsAndFrames) {
  WidgetCanvas canvas(260, 60);
  {
    Gdiplus::Graphics g(canvas.dc);
    // Without a colour: blue, lighter towards the bottom, with a white gloss above.
    CMyRect(5, 5, 55, 55).PaintGlossyFace(&g, nullptr);
    const CColorF white(1, 1, 1, 1);
    CMyRect(65, 5, 115, 55).PaintGlossyFace(&g, &white);
    // The framed face drops any clip the caller had set.
    g.SetClip(Gdiplus::Rect(0, 0, 10, 10));
    const CColorF green(0, 0.6f, 0, 1);
    CMyRect(125, 10, 185, 40).PaintGlossyFaceFramed(&g, &green);
    EXPECT_FALSE(g.IsClipEmpty());
    Gdiplus::Region clip;
    g.GetClip(&clip);
    EXPECT_TRUE(clip.IsInfinite(&g));
    const CColorF red(1, 0, 0, 1);
    CMyRect(195, 5, 245, 55).PaintCheckFace(&g, &red);
    CMyArea frame;
    frame.Assign(2, 2, 257, 57);
    frame.DrawFrame(&g, 0xFF000000, 1);
  }
  const COLORREF upper = canvas.At(25, 12), lower = canvas.At(25, 40);
  EXPECT_GT(GetBValue(lower), GetRValue(lower) + 50);  // blue
  EXPECT_GT(GetRValue(upper), GetRValue(lower));        // the gloss whitens the top
  EXPECT_TRUE(canvas.IsWhite(52, 52));                  // outside the circle of 0.8 of the size
  EXPECT_EQ(canvas.At(90, 30), RGB(255, 255, 255));     // a white face stays white
  EXPECT_GT(GetGValue(canvas.At(155, 35)), GetRValue(canvas.At(155, 35)) + 40);  // painted beyond the old clip
  EXPECT_FALSE(canvas.IsWhite(155, 10));                // the black outline
  EXPECT_GT(GetRValue(canvas.At(220, 30)), 150);        // the check face, red
  EXPECT_TRUE(canvas.IsWhite(199, 30));                 // inside the fifth left free
  EXPECT_EQ(canvas.At(120, 2), RGB(0, 0, 0));           // the area's frame
  EXPECT_TRUE(canvas.WritePng("painters.png"));
}

TEST(PainterTest, LabelWithShadow) {
  WidgetCanvas canvas(120, 40);
  {
    Gdiplus::Graphics g(canvas.dc);
    CMyRect label(10, 8, 10, 8);
    label.FitToText(&g, u"見出し", kFamily, 14);
    label.PaintRoundShadow(&g, 3, 3, CColorF(0, 0, 0, 0.5f));
    label.PaintLabel(&g, u"見出し", kFamily, 14, CColorF(1, 1, 1, 1), CColorF(0.8f, 0.3f, 0, 1));
    EXPECT_GT(label.Width(), 30);
    EXPECT_EQ(canvas.Ink(label.right + 5, 0, 120, 40), 0);
    EXPECT_FALSE(canvas.IsWhite(label.right + 2, label.bottom + 1));  // the shadow shows below right
  }
  EXPECT_TRUE(canvas.WritePng("label.png"));
}
