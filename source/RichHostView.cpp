#include "source/RichHostView.h"

IMPLEMENT_DYNAMIC(CRichHostView, CView)

BEGIN_MESSAGE_MAP(CRichHostView, CView)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CRichHostView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // The view may receive its initial update twice; the control is made once.
  if (!m_firstUpdate) return;
  m_firstUpdate = 0;
  if (!AfxInitRichEdit5()) return;
  CRect rect;
  GetClientRect(&rect);
  // The control takes its window name as its first text; a pane shows nothing until it is given a page.
  if (HostedControl().CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", m_controlStyle, rect, this, 0))
    HostedControl().SetWindowText(u"");
}

void CRichHostView::OnDraw(CDC*) {}

void CRichHostView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (HostedControl().GetSafeHwnd()) HostedControl().MoveWindow(0, 0, cx, cy, TRUE);
}

void CRichHostView::OnSetFocus(CWnd* oldWnd) {
  CView::OnSetFocus(oldWnd);
  if (HostedControl().GetSafeHwnd()) HostedControl().SetFocus();
}
