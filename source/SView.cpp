#include "source/SView.h"

#include "foundation/AppNotify.h"
#include "platform/win/Styles.h"

IMPLEMENT_DYNCREATE(CSView, CView)

BEGIN_MESSAGE_MAP(CSView, CView)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
END_MESSAGE_MAP()

namespace {
// WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE.
constexpr DWORD kSourceStyle = 0x50A00004;
}  // namespace

CSView::CSView() = default;

CSView::~CSView() = default;

void CSView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // The view may receive its initial update twice; the control is made once.
  if (!m_firstUpdate) return;
  m_firstUpdate = 0;
  if (!AfxInitRichEdit5()) return;
  CRect rect;
  GetClientRect(&rect);
  m_richSView.CreateEx(0, RICHEDIT_CLASSW, u"RichSourceView", kSourceStyle, rect, this, 0);
}

void CSView::OnDraw(CDC*) {}

void CSView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (m_richSView.GetSafeHwnd()) m_richSView.MoveWindow(0, 0, cx, cy, TRUE);
}

void CSView::OnSetFocus(CWnd* oldWnd) {
  CView::OnSetFocus(oldWnd);
  if (m_richSView.GetSafeHwnd()) m_richSView.SetFocus();
}

BOOL CSView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->hwndFrom == m_richSView.GetSafeHwnd()) {
    switch (header->code) {
      case EN_SELCHANGE:
        m_richSView.OnSelChange();
        break;
      case EN_LINK:
        // Links in the source are not followed.
        if (result) *result = TRUE;
        return TRUE;
      case EN_DRAGDROPDONE:
        return FALSE;
      default:
        break;
    }
  }
  return CView::OnNotify(wParam, lParam, result);
}

BOOL CSView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == m_richSView.GetSafeHwnd())
    m_richSView.OnTextChanged();
  return CView::OnCommand(wParam, lParam);
}

LRESULT CSView::OnAppMessage(WPARAM wParam, LPARAM) {
  // The control has moved its caret by now: the design view follows.
  if (LOWORD(wParam) == APN_SELECT_IN_DESIGN) m_richSView.sel_design_view();
  return 0;
}
