/*
 * Turns mouse movement round a dial into an angle, and the angle of the active dial into CSS
 * direction text. A press makes its dial the active one and records the starting angle; moves then
 * turn the dial relative to that press and notify the owner. The dials store angles from the x
 * axis, so the 90 degree shift to CSS is taken off in SetCssDegrees and added back in
 * GetDirectionText.
 */
#include "widgets/MyA_Dials.h"

#include <algorithm>
#include <cmath>

#include "platform/win/Window.h"

void CMyA_Dial::Create(int l, int t, int r, int b, CMyArea* parentArea) {
  CMyArea::Create(l, t, r, b, parentArea);
  dial.Place(MyPointF(static_cast<float>((left + right) / 2), static_cast<float>((top + bottom) / 2)),
             MySizeF(static_cast<float>(right - left), static_cast<float>(bottom - top)), 0, angle);
  clip = FALSE;
}

void CMyA_Dial::SetCssDegrees(float degrees) {
  angle = degrees - 90;
  WrapDegrees(angle);
}

float CMyA_Dial::PointDirection(const POINT& p) const {
  const MyPointF c = CenterF();
  return MyPointF(static_cast<float>(p.x) - c.x, static_cast<float>(p.y) - c.y).DirectionDegrees();
}

void CMyA_Dial::TurnTo(const POINT& press, const POINT& now) {
  // The sweep is measured from the press and not from the previous move, so errors don't add up
  // over a long drag. Where the measured direction jumps by a full turn, the difference is off by
  // 360, which WrapDegrees takes out again.
  angle = pressAngle + (PointDirection(now) - PointDirection(press));
  WrapDegrees(angle);
}

void CMyA_Dial::OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) {
  if (kind != 1 || (mode != 1 && mode != 2)) return;
  int x = 0, y = 0;
  PointFromLParam(msg, x, y);
  switch (msg->message) {
    case WM_LBUTTONDOWN: {
      ::SetCapture(msg->hwnd);
      CaptureMouse();
      // A click turns the dial to point where it was made (at its very centre it points
      // nowhere and only chooses the dial); a drag then sweeps on from there.
      const MyPointF c = CenterF();
      // The distance is the sum of both offsets: (2, 1) gives 3 and leaves the angle alone, (2, 2)
      // turns the dial.
      const bool turned = std::abs(static_cast<float>(x) - c.x) + std::abs(static_cast<float>(y) - c.y) > 3;
      if (turned) {
        angle = PointDirection(POINT{x, y});
        WrapDegrees(angle);
      }
      // Taken after the turn, so that the drag goes on from the direction just pointed at.
      pressAngle = angle;
      dragging = TRUE;
      pressPoint.Set(x, y);
      // The active dial is switched before the owner is notified, so text asked for in response
      // comes from this dial.
      if (auto* pair = dynamic_cast<CMyA_Dials*>(GetParent())) pair->SetActiveDial(this);
      if (turned) NotifyTurned();
      break;
    }
    case WM_MOUSEMOVE:
      if (dragging) {
        TurnTo(pressPoint, POINT{x, y});
        NotifyTurned();
      }
      break;
    case WM_LBUTTONUP:
      ::ReleaseCapture();
      ReleaseMouse();
      if (dragging) {
        dragging = FALSE;
        TurnTo(pressPoint, POINT{x, y});
      }
      break;
    default:
      break;
  }
}

void CMyA_Dial::DrawSelf(Gdiplus::Graphics* g) {
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  // Placing the figure on each paint lets other code change `angle` alone.
  dial.Place(CenterF(), SizeF(), 0, angle);
  dial.SetRimGradient();
  dial.DrawRims(*g);
}

void CMyA_Dials::Create(int l, int t, int r, int b, CMyArea* parentArea) {
  CMyArea::Create(l, t, r, b, parentArea);
  CreateDials();
  clip = FALSE;
}

void CMyA_Dials::CreateDials() {
  const int w = right - left, h = bottom - top;
  const int s = std::min(w / 2, h);
  // The keyword dial has to be created first: SetActiveDial recognises it as the first child and
  // takes any other dial for the degree dial.
  keywordDial = new CMyA_Dial;
  keywordDial->Create(1, 1, s - 1, s - 1, this);
  degreeDial = new CMyA_Dial;
  degreeDial->Create(w / 2 + 1, 1, w / 2 + s, s - 2, this);
}

void CMyA_Dials::SetActiveDial(CMyA_Dial* dial) {
  degreeMode = (!children.IsEmpty() && children[0].area == dial) ? FALSE : TRUE;
}

CString CMyA_Dials::GetDirectionText() const {
  float a = (degreeMode ? degreeDial : keywordDial)->angle + 90;
  WrapDegrees(a);
  CString text;
  if (degreeMode) {
    int n = static_cast<int>(a + 0.5f);
    // Rounding can reach a full turn, as 359.6 does, and that is written as 0deg.
    if (n == 360) n = 0;
    text.Format(u"%ddeg", n);
    return text;
  }
  static const char16_t* const kKeywords[8] = {u"to top",    u"to top right", u"to right", u"to right bottom",
                                               u"to bottom", u"to left bottom", u"to left", u"to left top"};
  int sector = 0;  // below 22.5 or from 337.5: to top
  // Sectors are 45 degrees wide and include their lower bound: 45 falls in sector 1, "to top
  // right", while 67.5 already belongs to sector 2, "to right".
  for (int k = 1; k < 8; ++k)
    if (a >= 22.5f + 45 * (k - 1) && a < 22.5f + 45 * k) sector = k;
  return CString(kKeywords[sector]);
}

void CMyA_Dials::SetDirection(const CAnalGradation& gradient) {
  const int code = gradient.GetDirectionCode();
  // Codes below kAngleBase are keywords, and the rest carry whole degrees above that base. Keyword
  // code 3 sets the angle to 0, which reads back as "to right".
  if (code < CAnalGradation::kAngleBase) {
    keywordDial->SetKeywordIndex(code);
    degreeMode = FALSE;
  } else {
    degreeDial->SetCssDegrees(static_cast<float>(code - CAnalGradation::kAngleBase));
    degreeMode = TRUE;
  }
}
