/*
 * Keeps a colour stop's place, colour and text together while it is dragged or recoloured.
 * SetPosition is the common path for loading and dragging: it clamps the fraction, moves the
 * handle so that its bottom centre sits on the track, and lays the children out again. Create has
 * to come first because the colour lives in the knob, and the track and size must be set before a
 * position is, since both enter the placement.
 */
#include "widgets/MyA_ColHandle.h"

#include "platform/win/Window.h"
#include "text/HtmlStr.h"

CMyA_ColHandle::StopColorEditor CMyA_ColHandle::s_editor = nullptr;

namespace {

CString PercentText(float p) {
  CString text;
  // Adding 0.5 before the cast rounds to the nearest whole per cent: 0.126 gives 13.
  text.Format(u"%d", static_cast<int>(p * 100 + 0.5f));
  return text;
}

// An alpha in [0, 1] with at most two decimals and no trailing zeros: 0, 0.5, 0.25, 1.
CString AlphaText(BYTE alpha) {
  // Adding 127 rounds the division to the nearest hundredth: 128 gives 12927 / 255 = 50, written
  // as 0.5, and 64 gives 25. An alpha of 254 already reaches 100 and is written as 1.
  const int hundredths = (alpha * 100 + 127) / 255;
  CString text;
  if (hundredths >= 100) return CString(u"1");
  if (hundredths % 10 == 0)
    text.Format(u"0.%d", hundredths / 10);
  else
    text.Format(u"0.%02d", hundredths);
  // Zero passes the test for whole tenths above and comes out as "0.0", so it is replaced here.
  if (hundredths == 0) text = u"0";
  return text;
}

}  // namespace

// The arrow's outline points right; a shape angle of 90 turns it down.
void CMyA_ColKnob::PlaceArrow() { arrow.Place(CenterF(), SizeF(), 0, 90); }

void CMyA_ColKnob::DrawSelf(Gdiplus::Graphics* g) {
  Gdiplus::ARGB argb = 0;
  arrow.FillAndFrame(*g, color.ToARGB(argb));
}

void CMyA_ColHandle::SetStopColorEditor(StopColorEditor editor) { s_editor = editor; }

void CMyA_ColHandle::Create(int l, int t, int r, int b, CMyArea* parentArea) {
  CMyArea::Create(l, t, r, b, parentArea);
  knob = new CMyA_ColKnob;
  knob->Create(0, 0, 0, 0, this);
  label = new CMyA_Edit;
  label->Create(0, 0, 0, 0, this);
}

void CMyA_ColHandle::SetSize(const int extent[2]) {
  right = left + extent[0];
  bottom = top + extent[1];
  LayoutChildren();
}

void CMyA_ColHandle::SetColorAndPos(Gdiplus::ARGB argb, float p) {
  knob->SetColor(argb);
  label->SetText(PercentText(p));
  SetPosition(p);
}

void CMyA_ColHandle::SetPosition(float p) {
  pos = p;
  if (pos > 1) pos = 1;
  if (pos < 0) pos = 0;
  anchor.x = static_cast<int>(static_cast<float>(track.left) + static_cast<float>(track.right - track.left) * pos);
  anchor.y = (track.top + track.bottom) / 2;
  const int w = Width(), h = Height();
  // On a track from 100 to 300, position 0.25 puts the anchor at x 150, and a handle 30 wide then
  // runs from 135 to 165.
  const int newLeft = anchor.x - w / 2;
  Assign(newLeft, anchor.y - h, newLeft + w, anchor.y);
  LayoutChildren();
}

void CMyA_ColHandle::LayoutChildren() {
  // Both children start again from the full rectangle, so repeated layouts don't compound the
  // scaling. The arrow is placed after the knob has its final rectangle, because it takes its
  // centre and size from there.
  knob->Assign(left, top, right, bottom);
  knob->ScaleHeight(0.666f);
  knob->AlignTo(*this, 0x18);
  knob->PlaceArrow();
  label->Assign(left, top, right, bottom);
  label->ScaleHeight(0.333f);
  label->SetCentred();
}

CString CMyA_ColHandle::GetStopText() const {
  const CColorF colour = GetColor();
  CString text;
  if (colour.AlphaByte() == 255) {
    text = CHtmlStr::FormatHexColor(colour.ToCOLORREF());
  } else {
    text.Format(u"rgba(%d,%d,%d,%s)", colour.RedByte(), colour.GreenByte(), colour.BlueByte(),
                AlphaText(colour.AlphaByte()).GetString());
  }
  text.AppendFormat(u" %d%%", static_cast<int>(pos * 100 + 0.5f));
  return text;
}

void CMyA_ColHandle::DragTo(const POINT& now) {
  float p = static_cast<float>(now.x - track.left) / static_cast<float>(track.right - track.left);
  if (p > 1) p = 1;
  if (p < 0) p = 0;
  label->SetText(PercentText(p));
  SetPosition(p);
}

void CMyA_ColHandle::OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) {
  if (kind != 1 || (mode != 1 && mode != 2)) return;
  int x = 0, y = 0;
  PointFromLParam(msg, x, y);
  const POINT at{x, y};
  switch (msg->message) {
    case WM_LBUTTONDOWN:
      ::SetCapture(msg->hwnd);
      CaptureMouse();
      dragging = TRUE;
      break;
    case WM_MOUSEMOVE:
      if (dragging) {
        DragTo(at);
        NotifyChanged();
      }
      break;
    case WM_LBUTTONUP:
      ::ReleaseCapture();
      ReleaseMouse();
      if (dragging) {
        dragging = FALSE;
        DragTo(at);
      }
      break;
    case WM_RBUTTONDOWN:
      if (s_editor) s_editor(msg->hwnd, this);
      break;
    case WM_APP_NOTIFY:
      if (msg->wParam == 30) {
        const auto rgb = static_cast<COLORREF>(msg->lParam);
        // A COLORREF holds red in its lowest byte while ARGB holds blue there, so the channels are
        // reordered: 0x000000FF becomes 0xFFFF0000. It carries no alpha, so the stop becomes
        // opaque.
        knob->SetColor(0xFF000000 | GetRValue(rgb) << 16 | GetGValue(rgb) << 8 | GetBValue(rgb));
        NotifyChanged();
      }
      break;
    default:
      break;
  }
}

void CMyA_ColHandle::DrawSelf(Gdiplus::Graphics* g) {
  knob->DrawSelf(g);
  label->DrawSelf(g);
}
