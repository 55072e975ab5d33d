/*
 * Passes the rich edit control's notifications to parent back to the control as selection, text
 * and design view follow-ups. Notifications are matched by window handle, and selection and text
 * changes still continue to the base view.
 */
#include "source/SView.h"

#include "foundation/AppNotify.h"
#include "platform/win/Styles.h"

IMPLEMENT_DYNCREATE(CSView, CRichHostView)

BEGIN_MESSAGE_MAP(CSView, CRichHostView)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
END_MESSAGE_MAP()

namespace {
// WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE.
constexpr DWORD kSourceStyle = 0x50A00004;
}  // namespace

CSView::CSView() : CRichHostView(kSourceStyle) {}

CSView::~CSView() = default;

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
      // Ends here without reaching the base class; FALSE reports it as not handled.
      case EN_DRAGDROPDONE:
        return FALSE;
      default:
        break;
    }
  }
  return CRichHostView::OnNotify(wParam, lParam, result);
}

// EN_CHANGE comes as WM_COMMAND, with its code in the high word and the control's handle in
// lParam, so OnNotify never sees it.
BOOL CSView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == m_richSView.GetSafeHwnd())
    m_richSView.OnTextChanged();
  return CRichHostView::OnCommand(wParam, lParam);
}

LRESULT CSView::OnAppMessage(WPARAM wParam, LPARAM) {
  // The control has moved its caret by now: the design view follows.
  if (LOWORD(wParam) == APN_SELECT_IN_DESIGN) m_richSView.sel_design_view();
  return 0;
}
