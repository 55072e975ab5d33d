#pragma once
// The position locators of the radial-gradient panel. The free locator marks a clicked point
// with a small cross and gives it as percentages of its square ("at 25% 40%"); the keyword
// locator divides its square into a 3 x 3 grid of keyword positions drawn as discs ("at right
// top") and highlights the one under the mouse. Both are root areas of their panel.
#include "platform/mfc/String.h"
#include "widgets/FigureShapes.h"
#include "widgets/MyArea.h"

class CMyA_Locator : public CMyArea {
 public:
  // Whole percents, truncated; the area must not be empty.
  void GetPercent(int& x, int& y) const;
  void SetPercent(int x, int y);
  CString GetPositionText() const;
  void OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) override;
  void DrawSelf(Gdiplus::Graphics* g) override;

  CPlusFigure cross;
  MyPoint pos;  // from the area's top-left
};

class CMyA_LimLocator : public CMyA_Locator {
 public:
  // Builds the marks where the area is now; they do not follow later moves.
  void Create(int l, int t, int r, int b, CMyArea* parentArea) override;
  void BuildFigures();
  CString GetPositionText() const;
  // Column and row 0..2: the outer quarters are the sides and corners, the middle half the centre.
  MyPoint CellFromPoint(int x, int y) const;
  static int FigureIndex(const MyPoint& cell);
  void OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) override;
  void DrawSelf(Gdiplus::Graphics* g) override;

  CFigureA figures;
  MyPoint selected = MyPoint(1, 1);
  MyPoint hovered = MyPoint(1, 1);
};
