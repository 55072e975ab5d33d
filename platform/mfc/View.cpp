#include "platform/mfc/View.h"

#include "platform/mfc/Dc.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/win/Input.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1)));
  return TRUE;
}

void CView::PostNcDestroy() {
  // Views live on the heap and go with their window.
  delete this;
}

void CView::OnInitialUpdate() {}
void CView::OnDraw(CDC*) {}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

void CView::OnActivateView(BOOL activate, CView* activated, CView*) {
  if (!activate || activated != this) return;
  // Take the focus only while the frame holds it (the user works in the frame).
  HWND focus = ::GetFocus();
  CFrameWnd* frame = GetParentFrame();
  if (frame && focus != m_hWnd && (focus == frame->m_hWnd || ::IsChild(frame->m_hWnd, focus)))
    ::SetFocus(m_hWnd);
}

int CView::OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message) {
  int result = CWnd::OnMouseActivate(topLevel, hitTest, message);
  if (result == MA_NOACTIVATEANDEAT || result == MA_NOACTIVATE) return result;
  // A click makes this view the frame's active view, and the keyboard comes to it unless it
  // is in the view (or a window inside it) already.
  if (CFrameWnd* frame = GetParentFrame()) {
    frame->SetActiveView(this);
    const HWND focus = ::GetFocus();
    if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
  }
  return result;
}

void CView::OnDestroy() {
  if (CFrameWnd* frame = GetParentFrame())
    if (frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}
