/*
 * Builds a pair of clickable faces and the small layered window that shows them. The pair creates
 * the plus and then the minus as its children, and each face fills its rounded background and its
 * glyph when the tree is drawn. The window paints the tree through a memory buffer and turns a
 * click into a code for its owner by asking the pair whether the point hits the plus.
 */
#include "widgets/MyA_PlusMinus.h"

#include "platform/mfc/Dc.h"
#include "platform/win/LayeredWindow.h"
#include "platform/win/Message.h"
#include "widgets/MyMemDC.h"

void CMyA_Face::PlaceFigures() {
  face.Place(CenterF(), SizeF(), 0, 0);
  glyphFigure->Place(CenterF(), SizeF(), 0, 0);
}

void CMyA_Face::DrawSelf(Gdiplus::Graphics* g) {
  // Placed anew on each draw, so the shapes follow an area that has been moved or resized since
  // creation.
  PlaceFigures();
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  face.Fill(*g);
  glyphFigure->Fill(*g);
}

void CMyA_Face::SetBrushes(CFigure& glyph, Gdiplus::ARGB light, Gdiplus::ARGB dark) {
  glyph.SetBrush(new Gdiplus::SolidBrush(Gdiplus::Color(0xFFFFFFFF)));
  // The gradient spans the area's present rectangle, so the area must have its edges before this
  // is called; both Create methods therefore call the base first.
  auto* gradient = new Gdiplus::LinearGradientBrush(ToRect(), Gdiplus::Color(light), Gdiplus::Color(dark), 90.0f, FALSE);
  gradient->SetWrapMode(Gdiplus::WrapModeTile);
  face.SetBrush(gradient);
}

CMyA_Plus::CMyA_Plus() {
  glyph.thickness = 0.2f;
  glyph.length = 0.6f;
  face.cornerRatio = 0.3f;
  // Points at this object's own member. Drawing dereferences it unchecked, so a derived face has
  // to set it before the first draw.
  glyphFigure = &glyph;
}

void CMyA_Plus::Create(int l, int t, int r, int b, CMyArea* parentArea) {
  CMyArea::Create(l, t, r, b, parentArea);
  SetBrushes(glyph, 0xFFC8C8FF, 0xFF0000FF);
}

CMyA_Minus::CMyA_Minus() {
  glyph.thickness = 0.2f;
  glyph.length = 0.6f;
  face.cornerRatio = 0.3f;
  glyphFigure = &glyph;
}

void CMyA_Minus::Create(int l, int t, int r, int b, CMyArea* parentArea) {
  CMyArea::Create(l, t, r, b, parentArea);
  SetBrushes(glyph, 0xFFFFC8C8, 0xFFFF0000);
}

// Child edges are relative to the pair: with a width of 60 the plus runs from 1 to 29 and the
// minus starts at 31. Create hands both to this area, which deletes them. The plus must be created
// first, since IsOnPlus takes child 0 for it.
void CMyA_PlusMinus::Create(int l, int t, int r, int b, CMyArea* parentArea) {
  CMyArea::Create(l, t, r, b, parentArea);
  const int w = r - l, h = b - t;
  auto* plus = new CMyA_Plus;
  plus->Create(1, 1, w / 2 - 1, h - 1, this);
  auto* minus = new CMyA_Minus;
  minus->Create(w / 2 + 1, 1, w - 2, h - 2, this);
}

BOOL CMyA_PlusMinus::IsOnPlus(const POINT& p) const {
  return !children.IsEmpty() && children[0].area->IsPointInside(p);
}

BEGIN_MESSAGE_MAP(CMyAreaPop, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CMyAreaPop::CreatePop(const RECT& r, CWnd* panel) {
  LPCWSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
  // A layered window shows nothing until its attributes are set, which happens below.
  if (!CreateEx(WS_EX_LAYERED, windowClass, u"CMyAreaPop_Window", WS_POPUP, r.left, r.top, r.right - r.left,
                r.bottom - r.top, panel ? panel->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  owner = panel;
  area.Create(r.left, r.top, r.right, r.bottom, nullptr);
  // Pure black would be see-through; the faces and the white background hold none.
  ::SetLayeredWindowAttributes(GetSafeHwnd(), RGB(0, 0, 0), 255, LWA_COLORKEY);
  return TRUE;
}

void CMyAreaPop::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Declared after the paint DC and so destroyed before it, while that DC is still open.
  CMyMemDC buffer(dc.GetSafeHdc(), SIZE{client.Width() + 1, client.Height() + 1});
  area.Draw(buffer.GetGraphics());
}

void CMyAreaPop::OnLButtonDown(UINT flags, CPoint point) {
  // Posted rather than sent, so the panel acts on it after this handler has returned. The gap
  // between the faces counts as the minus.
  if (owner) ::PostMessageW(owner->GetSafeHwnd(), WM_APP_NOTIFY, area.IsOnPlus(point) ? 57 : 58, 0);
  CWnd::OnLButtonDown(flags, point);
}
