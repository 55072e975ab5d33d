/*
 * Builds a small tool bar as a child of the canvas and lets the user drag it by its left edge.
 * Button down on the grip records the cursor and the bar's rectangle, each move offsets that
 * rectangle by the cursor's total travel, and button up ends the drag. Mouse messages outside a
 * drag go on to the default handling.
 */
#include "panels/SimpleToolBar.h"

#include "platform/win/Input.h"
#include "platform/win/Window.h"

BEGIN_MESSAGE_MAP(CSimpleToolBar, CToolBar)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CSimpleToolBar::CreateBar(CWnd* canvas) {
  if (!canvas || !canvas->GetSafeHwnd()) return FALSE;
  if (!CreateEx(canvas, TBSTYLE_FLAT,
                WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC,
                RECT{0, 0, 0, 0}, 1000))
    return FALSE;
  LoadToolBar(260);
  MoveWindow(10, 10, 192, 22, TRUE);
  m_sizeAll = ::LoadCursorW(nullptr, IDC_SIZEALL);
  if (m_tips.Create(this)) {
    m_tips.Activate(TRUE);
    for (int i = 0; i < GetToolBarCtrl().GetButtonCount(); ++i) {
      const UINT id = GetItemID(i);
      // Separators have id 0 and get no tool.
      if (id == 0) continue;
      CString text;
      text.LoadString(id);
      RECT r{};
      GetItemRect(i, &r);
      m_tips.AddTool(this, text, &r, id);
    }
  }
  return TRUE;
}

BOOL CSimpleToolBar::PreTranslateMessage(MSG* msg) {
  // The tip control sees no mouse traffic of its own, so mouse messages are relayed before normal
  // handling.
  if (msg && m_tips.GetSafeHwnd() && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST)
    m_tips.RelayEvent(msg);
  return CToolBar::PreTranslateMessage(msg);
}

void CSimpleToolBar::OnLButtonDown(UINT flags, CPoint point) {
  if (point.x >= kGripWidth) {
    Default();
    return;
  }
  m_dragging = TRUE;
  ::GetCursorPos(&m_dragPoint);
  GetWindowRect(&m_dragRect);
  if (CWnd* canvas = GetParent()) {
    // SetWindowPos takes parent coordinates for a child window, so the starting rectangle is
    // converted from screen to canvas.
    POINT corners[2] = {{m_dragRect.left, m_dragRect.top}, {m_dragRect.right, m_dragRect.bottom}};
    ::ScreenToClient(canvas->GetSafeHwnd(), &corners[0]);
    ::ScreenToClient(canvas->GetSafeHwnd(), &corners[1]);
    m_dragRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  // Capture keeps the moves coming once the cursor leaves the narrow grip.
  SetCapture();
}

void CSimpleToolBar::OnMouseMove(UINT flags, CPoint point) {
  if (!m_dragging) {
    Default();
    return;
  }
  CWnd* canvas = GetParent();
  if (!canvas) return;
  POINT now{};
  ::GetCursorPos(&now);
  RECT client{};
  canvas->GetClientRect(&client);
  // With the bar starting at left 10 and the cursor 30 to the right, x is 40; in a client 200 wide
  // a 192 wide bar stops at 8. The outer max wins, so a canvas smaller than the bar pins it to 0.
  const int w = m_dragRect.right - m_dragRect.left, h = m_dragRect.bottom - m_dragRect.top;
  // The bar stays inside the canvas.
  const int x = std::max(0, std::min<int>(m_dragRect.left + now.x - m_dragPoint.x, client.right - w));
  const int y = std::max(0, std::min<int>(m_dragRect.top + now.y - m_dragPoint.y, client.bottom - h));
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSimpleToolBar::OnLButtonUp(UINT flags, CPoint point) {
  if (!m_dragging) {
    Default();
    return;
  }
  m_dragging = FALSE;
  ::ReleaseCapture();
}

BOOL CSimpleToolBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  POINT at{};
  ::GetCursorPos(&at);
  ::ScreenToClient(GetSafeHwnd(), &at);
  if (at.x < kGripWidth && m_sizeAll) {
    ::SetCursor(m_sizeAll);
    return TRUE;
  }
  return CToolBar::OnSetCursor(wnd, hitTest, message);
}
