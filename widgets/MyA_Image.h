#pragma once
// CMyA_Image: the drawn face of a small floating button: a rounded blue face with a white glyph
// on it (double arrows, four arrow heads, a reversed L and a few more). The glyph setters
// replace the glyph and fit the new one into the face.
//
// Threads: UI thread only.
#include "css/MyPtr.h"
#include "widgets/ColorF.h"
#include "widgets/FigureShapes.h"
#include "widgets/MyArea.h"

class CMyA_Image : public CMyArea {
 public:
  CMyA_Image();

  void Create(int l, int t, int r, int b, CMyArea* parentArea) override;
  // Fills the face (a vertical fade from a lighter face colour when it has no brush of its own)
  // and the glyph over it.
  void DrawSelf(Gdiplus::Graphics* g) override;

  void SetDoubleArrowGlyph();
  // The double arrow turned upright.
  void SetVerticalDoubleArrowGlyph();
  void SetFourArrowGlyph();
  void SetReverseLGlyph();
  void SetPlusGlyph();
  void SetTriangleGlyph();
  void SetRoundRectGlyph();

  CFigure* GetGlyph() const { return glyph.Get(); }

  CRoundRectFigure face;
  CMyPtr<CFigure> glyph;
  CColorF faceColor = CColorF(0, 0, 1, 1);
  CColorF glyphColor = CColorF(1, 1, 1, 1);

 private:
  void TakeGlyph(CFigure* figure);
};
