#pragma once
// The plus/minus pop-up of the gradient panels: a blue plus face and a red minus face side by
// side in a small pop-up window shown above the colour stop under the mouse. A click on the
// plus posts WM_APP_NOTIFY code 57 to the panel (duplicate the stop), anywhere else code 58
// (remove it).
#include "platform/mfc/Wnd.h"
#include "widgets/FigureShapes.h"
#include "widgets/MyArea.h"

// A rounded face with a glyph on it, their brushes made once for the face's place at creation.
class CMyA_Face : public CMyArea {
 public:
  void PlaceFigures();
  void DrawSelf(Gdiplus::Graphics* g) override;

  CRoundRectFigure face;

 protected:
  // Gives the glyph a white brush and the face a vertical gradient from `light` to `dark`.
  void SetBrushes(CFigure& glyph, Gdiplus::ARGB light, Gdiplus::ARGB dark);
  CFigure* glyphFigure = nullptr;
};

class CMyA_Plus : public CMyA_Face {
 public:
  CMyA_Plus();
  void Create(int l, int t, int r, int b, CMyArea* parentArea) override;

  CPlusFigure glyph;
};

class CMyA_Minus : public CMyA_Face {
 public:
  CMyA_Minus();
  void Create(int l, int t, int r, int b, CMyArea* parentArea) override;

  CMinusFigure glyph;
};

// The pair: the plus face first, the minus face second; it paints nothing itself.
class CMyA_PlusMinus : public CMyArea {
 public:
  void Create(int l, int t, int r, int b, CMyArea* parentArea) override;
  BOOL IsOnPlus(const POINT& p) const;
};

class CMyAreaPop : public CWnd {
 public:
  // Creates the pop-up hidden, r wide and high, owned by the panel's window, which gets the
  // codes of its clicks, with the pair taking r as its rectangle in the pop-up's client
  // coordinates (the panels pass r at (0, 0) and move the window over a stop later).
  BOOL CreatePop(const RECT& r, CWnd* panel);

  CMyA_PlusMinus area;
  CWnd* owner = nullptr;  // the panel that gets the codes; a click without one posts nothing

 protected:
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
