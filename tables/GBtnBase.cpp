#include "tables/GBtnBase.h"

#include <cstdlib>

#include "platform/mfc/Dc.h"
#include "platform/win/Input.h"
#include "platform/win/LayeredWindow.h"
#include "platform/win/Window.h"
#include "tables/GridOverlay.h"
#include "widgets/MyMemDC.h"

BEGIN_MESSAGE_MAP(CGBtnBase, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_WM_SIZE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CGBtnBase::Create(CWnd* owner) { return CreateAt(RECT{0, 0, 16, 15}, owner); }

BOOL CGBtnBase::CreateAt(const RECT& faceRect, CWnd* owner) {
  // No class cursor: the button sets its own on WM_SETCURSOR.
  LPCWSTR windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr, nullptr, nullptr);
  m_windowRect = CMyRect(faceRect.left - 2, faceRect.top - 2, faceRect.right + 2, faceRect.bottom + 2);
  if (!CreateEx(WS_EX_LAYERED, windowClass, u"", WS_POPUP, m_windowRect.left, m_windowRect.top,
                m_windowRect.Width(), m_windowRect.Height(), owner ? owner->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  // The face in the window's client coordinates, inside the 2-pixel margin.
  CreateFace(RECT{2, 2, 2 + faceRect.right - faceRect.left, 2 + faceRect.bottom - faceRect.top});
  // Black is see-through: the corners around the rounded face show the page.
  ::SetLayeredWindowAttributes(GetSafeHwnd(), RGB(0, 0, 0), 255, LWA_COLORKEY);
  return TRUE;
}

void CGBtnBase::MoveTo(const CMyRect& place) {
  // The kept rectangle is where the button is: its slider is placed beside it.
  m_windowRect = CMyRect(place.left, place.top, place.left + m_windowRect.Width(), place.top + m_windowRect.Height());
  if (GetSafeHwnd())
    SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGBtnBase::ShowHoverCells() {
  if (m_overlay) m_overlay->ShowCell(m_hoverRow, m_hoverColumn);
}

void CGBtnBase::TakeItem() {
  m_item = static_cast<IHTMLElement*>(nullptr);
  if (m_overlay) m_overlay->GetItem(m_item);
}

namespace {

int ReadPlacement(const CElementPtr& element, LPCWSTR property) {
  CString text;
  element.GetStyleValue(property, text);
  text.Trim();
  return static_cast<int>(std::strtol(text.ToUtf8().c_str(), nullptr, 10));
}

}  // namespace

void CGBtnBase::ReadItemStart() {
  if (m_item.IsEmpty()) return;
  m_startRow = ReadPlacement(m_item, u"-ms-grid-row") - 1;
  m_startColumn = ReadPlacement(m_item, u"-ms-grid-column") - 1;
}

void CGBtnBase::HitTestCell(POINT screen) {
  if (m_overlay) m_overlay->HitTestCell(screen.x, screen.y, m_hoverRow, m_hoverColumn);
}

BOOL CGBtnBase::IsOutsideDragBox(POINT screen) const {
  return screen.x < m_pressPoint.x - m_dragHalfWidth || screen.x > m_pressPoint.x + m_dragHalfWidth ||
         screen.y < m_pressPoint.y - m_dragHalfHeight || screen.y > m_pressPoint.y + m_dragHalfHeight;
}

POINT CGBtnBase::ToScreen(CPoint point) const {
  POINT screen{point.x, point.y};
  ::ClientToScreen(GetSafeHwnd(), &screen);
  return screen;
}

void CGBtnBase::OnLButtonDown(UINT, CPoint point) {
  const POINT screen = ToScreen(point);
  m_pressed = 1;
  m_dragging = 0;
  m_pressPoint = MyPoint(screen.x, screen.y);
  SetCapture();
  OnPress(screen);
}

void CGBtnBase::OnLButtonDblClk(UINT flags, CPoint point) {
  // A second click soon after the first arrives as a double click; it is a press all the same,
  // or its release would act on what the first press left behind.
  OnLButtonDown(flags, point);
}

void CGBtnBase::OnMouseMove(UINT, CPoint point) {
  const POINT screen = ToScreen(point);
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = GetSafeHwnd();
  ::TrackMouseEvent(&track);
  if (m_pressed && IsOutsideDragBox(screen)) {
    m_dragging = 1;
    m_pressed = 0;
    OnDragStart();
  } else if (m_dragging) {
    OnDrag(screen);
  }
}

void CGBtnBase::OnLButtonUp(UINT, CPoint point) {
  const POINT screen = ToScreen(point);
  m_pressed = 0;
  m_dragging = 0;
  ::ReleaseCapture();
  OnRelease(screen);
}

BOOL CGBtnBase::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (SetButtonCursor()) return TRUE;
  return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CGBtnBase::OnSize(UINT, int, int) {
  // The button keeps its face's size wherever it is moved.
  CRect now;
  GetWindowRect(&now);
  if (now.Width() != m_windowRect.Width() || now.Height() != m_windowRect.Height())
    ::SetWindowPos(GetSafeHwnd(), nullptr, now.left, now.top, m_windowRect.Width(), m_windowRect.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void CGBtnBase::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CMyMemDC buffer(dc.GetSafeHdc(), SIZE{client.Width() + 1, client.Height() + 1});
  if (Gdiplus::Graphics* g = buffer.GetGraphics()) {
    g->Clear(Gdiplus::Color(255, 0, 0, 0));
    m_face.Draw(g);
  }
}
