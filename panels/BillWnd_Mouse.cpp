// The quick-style panel's face (a gradient in the billboard's colour with the label in its
// band), its cursors, and dragging it by the band (the billboard's label follows) or resizing
// it by a border.
#include <algorithm>

#include "panels/BillWnd.h"
#include "design/BillboardFont.h"
#include "design/Billboards.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "document/DocHelper.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlusBrush.h"
#include "platform/gdi/GdiPlusFont.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/mfc/Dc.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "widgets/ColorF.h"

namespace {

constexpr const char16_t* kLabelFont = u"メイリオ";
constexpr Gdiplus::REAL kLabelSize = 10;
// A resized panel keeps at least this much of each side.
constexpr LONG kMinimumSide = 32;

// Right and bottom are exclusive, as in Win32 rectangles: a band from 0 to 30 contains y 29 but
// not 30, and an empty rectangle contains no point.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// ---- face ----

HBRUSH CBillWnd::OnCtlColor(CDC*, CWnd*, UINT) {
  // The panel paints its own face; its controls get no brush of their own.
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

void CBillWnd::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  Gdiplus::Graphics g(dc.GetSafeHdc());
  CColorF top;
  top.SetCOLORREF(m_colour);
  CColorF bottom;
  top.ShiftLightness(bottom, -50);
  Gdiplus::ARGB from = 0, to = 0;
  const Gdiplus::RectF area(0, 0, static_cast<Gdiplus::REAL>(client.right), static_cast<Gdiplus::REAL>(client.bottom));
  // GDI+ cannot build a linear gradient over an area without width or height, so a panel sized to
  // nothing skips the face.
  if (client.right > 0 && client.bottom > 0) {
    const Gdiplus::LinearGradientBrush face(area, Gdiplus::Color(top.ToARGB(from)), Gdiplus::Color(bottom.ToARGB(to)),
                                            90.0f, FALSE);
    g.FillRectangle(&face, area);
  }
  const RECT band = GetBandRect();
  // Equal top and bottom margins give an empty band; the face is already painted by then, and just
  // the label is left out.
  if (band.right <= band.left || m_label.IsEmpty()) return;
  const Gdiplus::Font& font = CBillboardFont::ForThisThread().Get(kLabelFont, kLabelSize);
  if (!font.IsAvailable()) return;
  const Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
  g.DrawString(m_label, -1, &font,
               Gdiplus::PointF(static_cast<Gdiplus::REAL>(band.left + 3), static_cast<Gdiplus::REAL>(band.top + 3)),
               &white);
}

// ---- cursor ----

BOOL CBillWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // Over a button the button's own cursor shows, even near the border.
  if (wnd != this) return CButtonsWnd::OnSetCursor(wnd, hitTest, message);
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  // On a border the cursor shows the way a press there would size the panel.
  if (const int edge = BorderEdgeAt(cursor)) {
    ::SetCursor(::LoadCursorW(nullptr, edge == 1 || edge == 3 ? IDC_SIZEWE : IDC_SIZENS));
    // TRUE ends the handling here; passing the message on could let the default handler replace
    // the cursor just set.
    return TRUE;
  }
  if (Inside(GetBandRect(), cursor)) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    return TRUE;
  }
  return CButtonsWnd::OnSetCursor(wnd, hitTest, message);
}

// ---- moving and sizing ----

int CBillWnd::BorderEdgeAt(POINT p) const {
  // The tests run left, top, right, bottom, so a corner belongs to the earlier side: the top-left
  // one sizes the left edge. In a client area 200 wide the left strip is x 0 to 3 and the right
  // strip 197 to 200.
  RECT c{};
  GetClientRect(&c);
  if (p.x >= c.left && p.x < c.left + kBorderGrip) return 1;
  if (p.y >= c.top && p.y < c.top + kBorderGrip) return 2;
  if (p.x > c.right - kBorderGrip && p.x <= c.right) return 3;
  if (p.y > c.bottom - kBorderGrip && p.y <= c.bottom) return 4;
  return 0;
}

void CBillWnd::OnLButtonDown(UINT, CPoint point) {
  const POINT client{point.x, point.y};
  // Both drags measure in screen coordinates, because client coordinates shift as the window
  // itself moves under the mouse.
  POINT screen = client;
  ClientToScreen(&screen);
  // Borders are tried before the band, which reaches the panel's edges: a press on its outermost
  // pixels sizes instead of moving. The return keeps the two modes from being on together.
  if (const int edge = BorderEdgeAt(client)) {
    m_sizing = 1;
    m_sizingEdge = edge;
    SetCapture();
    m_sizeStartPoint = screen;
    GetWindowRect(&m_sizeStartRect);
    return;
  }
  if (!Inside(GetBandRect(), client)) return;
  m_moving = 1;
  SetCapture();
  m_moveStartPoint = screen;
  GetWindowRect(&m_moveStartRect);
  // The page scrolls while the band is held near or beyond the view's edge.
  if (CProcessSelectDrag* controller = m_view ? m_view->GetSelectDrag() : nullptr) {
    controller->StartAutoScroll();
    CComPtr<IHTMLDocument2> document;
    m_view->GetDocument2(&document);
    CDocHelper helper;
    helper.Attach(document.Detach());
    if (!helper.IsEmpty()) helper.GetScrollPos(controller->pressScrollLeft, controller->pressScrollTop);
  }
}

void CBillWnd::OnMouseMove(UINT, CPoint point) {
  if (!m_moving && !m_sizing) return;
  POINT screen{point.x, point.y};
  ClientToScreen(&screen);
  if (m_moving) {
    // The offset is taken from the press, not from the previous move, so rounding or skipped
    // messages cannot add up. Pressed at x 500 with the panel's left at 300, a mouse at 520 puts
    // it at 320.
    const LONG dx = screen.x - m_moveStartPoint.x, dy = screen.y - m_moveStartPoint.y;
    const RECT moved{m_moveStartRect.left + dx, m_moveStartRect.top + dy, m_moveStartRect.right + dx,
                     m_moveStartRect.bottom + dy};
    const RECT placed = ToViewClient(moved);
    MoveWindow(&placed, TRUE);
    // Must follow MoveWindow, since the label's new place is read from where the band now is.
    MoveBillboardWithBand();
    return;
  }
  // Starts again from the rectangle at the press, as the offsets below are totals.
  RECT sized = ToViewClient(m_sizeStartRect);
  const LONG dx = screen.x - m_sizeStartPoint.x;
  const LONG dy = screen.y - m_sizeStartPoint.y;
  switch (m_sizingEdge) {
    case 1:
      // The dragged side stops 32 short of the opposite one, which stays put: with left 100, right
      // 300 and dx 250, the smaller of 350 and 268 is taken.
      sized.left = std::min(sized.left + dx, sized.right - kMinimumSide);
      break;
    case 2:
      sized.top = std::min(sized.top + dy, sized.bottom - kMinimumSide);
      break;
    case 3:
      sized.right = std::max(sized.right + dx, sized.left + kMinimumSide);
      break;
    case 4:
      sized.bottom = std::max(sized.bottom + dy, sized.top + kMinimumSide);
      break;
    default:
      return;
  }
  MoveWindow(&sized, TRUE);
  RECT laid{};
  Layout(laid);
  ShowBar();
}

void CBillWnd::OnLButtonUp(UINT, CPoint) { EndMoveAndSize(); }

void CBillWnd::EndMoveAndSize() {
  // Read before the flags are cleared. HideBar also comes here with no drag under way, and then
  // the mouse capture is left alone.
  const bool wasDragging = m_moving || m_sizing;
  m_moving = 0;
  m_sizing = 0;
  if (wasDragging && m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (CProcessSelectDrag* controller = m_view ? m_view->GetSelectDrag() : nullptr) controller->StopAutoScroll();
}

RECT CBillWnd::ToViewClient(RECT screen) const {
  // MoveWindow places a child window in its parent's client coordinates, hence this conversion of
  // the by-value copy.
  if (m_view && m_view->GetSafeHwnd()) m_view->ScreenToClient(&screen);
  return screen;
}

void CBillWnd::MoveBillboardWithBand() {
  CBillboard* board = GetCurrentBillboard();
  if (!board || board->m_element.IsEmpty()) return;
  const RECT band = GetBandRect();
  POINT corner{band.left, band.top};
  ClientToScreen(&corner);
  // Billboards are placed in the client coordinates of the page's window.
  CComPtr<IHTMLDocument2> document;
  board->m_element.GetDocument(&document);
  CDocHelper helper;
  helper.Attach(document.Detach());
  if (HWND page = helper.GetDocumentHwnd())
    ::ScreenToClient(page, &corner);
  else if (m_view)
    m_view->ScreenToClient(&corner);
  board->MoveTo(corner);
}
