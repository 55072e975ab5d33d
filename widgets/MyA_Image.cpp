/*
 * Draws a rounded face with a vertical fade and an optional glyph on top. The setters each hand a
 * new figure to TakeGlyph, which stores it and fits it to the area; DrawSelf creates missing
 * brushes, places both figures and fills them.
 */
#include "widgets/MyA_Image.h"

CMyA_Image::CMyA_Image() { face.cornerRatio = 0.3f; }

void CMyA_Image::Create(int l, int t, int r, int b, CMyArea* parentArea) { CMyArea::Create(l, t, r, b, parentArea); }

void CMyA_Image::TakeGlyph(CFigure* figure) {
  glyph.Set(figure);
  // The glyph is fitted to the area's rectangle at this moment, so the area should be laid out
  // before a glyph is chosen.
  const Gdiplus::RectF bounds = ToRectF();
  figure->SetBounds(MyRectF(bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height));
}

void CMyA_Image::SetDoubleArrowGlyph() { TakeGlyph(new C2ArrowFigure); }

void CMyA_Image::SetVerticalDoubleArrowGlyph() {
  TakeGlyph(new C2ArrowFigure);
  // Set after the fitting; the PlaceAgain in DrawSelf comes later and can take it up.
  glyph->angle = 90;
}

void CMyA_Image::SetFourArrowGlyph() { TakeGlyph(new C4ArrowHeadFig); }

void CMyA_Image::SetReverseLGlyph() { TakeGlyph(new CReverseLFigure); }

void CMyA_Image::SetPlusGlyph() { TakeGlyph(new CPlusFigure); }

void CMyA_Image::SetTriangleGlyph() { TakeGlyph(new CTriangleFigure); }

void CMyA_Image::SetRoundRectGlyph() {
  auto* figure = new CRoundRectFigure;
  figure->cornerRatio = 1.0f;
  TakeGlyph(figure);
}

void CMyA_Image::DrawSelf(Gdiplus::Graphics* g) {
  if (!g) return;
  Gdiplus::ARGB faceArgb = 0, lightArgb = 0, glyphArgb = 0;
  // Colour and rectangle are read only while there is no brush; one already set is kept.
  if (!face.brush.Get()) {
    CColorF light;
    faceColor.ShiftLightness(light, 50);
    auto* fade = new Gdiplus::LinearGradientBrush(ToRect(), Gdiplus::Color(light.ToARGB(lightArgb)),
                                                  Gdiplus::Color(faceColor.ToARGB(faceArgb)), 90.0f, FALSE);
    fade->SetWrapMode(Gdiplus::WrapModeTile);
    face.SetBrush(fade);
  }
  if (glyph.Get() && !glyph->brush.Get())
    glyph->SetBrushAll(new Gdiplus::SolidBrush(Gdiplus::Color(glyphColor.ToARGB(glyphArgb))));
  face.Place(CenterF(), SizeF(), 0, 0);
  if (glyph.Get()) glyph->PlaceAgain();
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  face.Fill(*g);
  if (glyph.Get()) glyph->FillAll(*g);
}
