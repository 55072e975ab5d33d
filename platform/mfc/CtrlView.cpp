/*
 * Builds views directly on a common control's window class and hands out control objects over that
 * same window.
 */
#include "platform/mfc/CtrlView.h"

IMPLEMENT_DYNAMIC(CCtrlView, CView)
IMPLEMENT_DYNAMIC(CListView, CCtrlView)
IMPLEMENT_DYNAMIC(CTreeView, CCtrlView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(LPCWSTR className, DWORD style) : m_strClass(className), m_dwDefaultStyle(style) {}

// Runs before the window exists, the last chance to choose its class; the default style is added
// to the caller's, never replacing it.
BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs) {
  InitCommonControls();
  cs.lpszClass = m_strClass;
  cs.style |= m_dwDefaultStyle;
  return CView::PreCreateWindow(cs);
}

void CCtrlView::OnPaint() { Default(); }

CListView::CListView() : CCtrlView(WC_LISTVIEWW, AFX_WS_DEFAULT_VIEW) {}

CListCtrl& CListView::GetListCtrl() const {
  // The wrapper is not in the window map (the view is), so it never destroys the window.
  m_control.m_hWnd = m_hWnd;
  return m_control;
}

CTreeView::CTreeView() : CCtrlView(WC_TREEVIEWW, AFX_WS_DEFAULT_VIEW) {}

CTreeCtrl& CTreeView::GetTreeCtrl() const {
  // Set at each call, so the object follows the view's current handle.
  m_control.m_hWnd = m_hWnd;
  return m_control;
}
