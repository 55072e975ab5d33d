#include "source/SView2.h"

IMPLEMENT_DYNCREATE(CSView2, CView)

BEGIN_MESSAGE_MAP(CSView2, CView)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
// WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE.
constexpr DWORD kReadOnlySourceStyle = 0x50A00804;
}  // namespace

CSView2::CSView2() = default;

CSView2::~CSView2() = default;

void CSView2::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (!m_firstUpdate) return;
  m_firstUpdate = 0;
  if (!AfxInitRichEdit5()) return;
  CRect rect;
  GetClientRect(&rect);
  m_richSView2.CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", kReadOnlySourceStyle, rect, this, 0);
}

void CSView2::OnDraw(CDC*) {}

void CSView2::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (m_richSView2.GetSafeHwnd()) m_richSView2.MoveWindow(0, 0, cx, cy, TRUE);
}

void CSView2::OnSetFocus(CWnd* oldWnd) {
  CView::OnSetFocus(oldWnd);
  if (m_richSView2.GetSafeHwnd()) m_richSView2.SetFocus();
}

void CSView2::OnDestroy() {
  // Through the object that subclassed it, so that the control itself hears its destruction
  // and frees what it holds.
  if (m_richSView2.GetSafeHwnd()) m_richSView2.DestroyWindow();
  CView::OnDestroy();
}
