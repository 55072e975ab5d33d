#pragma once
// The direction dials of the linear-gradient panel: two circular dials turned by dragging
// round their centres. The left one gives the direction as a side-or-corner keyword ("to top
// right"), the right one as an angle ("45deg"); the dial pressed last decides which text the
// pair gives. Angles are degrees clockwise from the screen's x axis; CSS counts from the top,
// 90 further on.
#include "css/AnalGradation.h"
#include "platform/mfc/String.h"
#include "widgets/FigureShapes.h"
#include "widgets/MyArea.h"

class CMyA_Dial : public CMyArea {
 public:
  void Create(int l, int t, int r, int b, CMyArea* parentArea) override;
  // Keyword codes 1 ("to top") to 8 ("to left top") turn to the middle of their sector.
  void SetKeywordIndex(int index) { angle = static_cast<float>((index - 1) * 45 - 90); }
  void SetCssDegrees(float degrees);
  void NotifyTurned() { PostToOwner(60, 0); }
  // A press turns the dial to point at it; the dial then follows the mouse by the angle swept
  // round its centre since the press.
  void TurnTo(const POINT& press, const POINT& now);
  float PointDirection(const POINT& p) const;
  void OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) override;
  void DrawSelf(Gdiplus::Graphics* g) override;

  CDialFigure dial;
  float angle = 0;
  float pressAngle = 0;
  BOOL dragging = FALSE;
  MyPoint pressPoint;
};

class CMyA_Dials : public CMyArea {
 public:
  void Create(int l, int t, int r, int b, CMyArea* parentArea) override;
  void CreateDials();
  void SetActiveDial(CMyA_Dial* dial);
  CString GetDirectionText() const;
  // Loads a parsed direction into the dial of its kind and makes that dial the active one, so
  // that the text shows the loaded direction: keywords into the keyword dial, angles into the
  // degree dial.
  void SetDirection(const CAnalGradation& gradient);

  CMyA_Dial* degreeDial = nullptr;
  CMyA_Dial* keywordDial = nullptr;
  BOOL degreeMode = FALSE;
};
