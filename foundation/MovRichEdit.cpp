#include "foundation/MovRichEdit.h"

#include "foundation/AppNotify.h"

BEGIN_MESSAGE_MAP(CMovRichEdit, CRichEditCtrl)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
  ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnImeStartComposition)
  ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnImeEndComposition)
END_MESSAGE_MAP()

BOOL CMovRichEdit::SubclassAndAnchor(UINT controlId, CWnd* dialog, int anchors) {
  if (!SubclassDlgItem(controlId, dialog)) return FALSE;
  SetAnchor(anchors);
  return TRUE;
}

// Our rich-text control never switches fonts by itself, so there is no automatic font
// switching to turn off here.
void CMovRichEdit::SetAnchor(int anchors) { m_anchor.SetAnchor(m_hWnd, anchors); }

LRESULT CMovRichEdit::OnAppMessage(WPARAM wParam, LPARAM lParam) {
  if (AppNotifyCode(wParam) == APN_PARENT_RESIZED) m_anchor.Follow(m_hWnd, lParam);
  return 0;
}

LRESULT CMovRichEdit::OnImeStartComposition(WPARAM, LPARAM) {
  m_composing = 1;
  return Default();
}

LRESULT CMovRichEdit::OnImeEndComposition(WPARAM, LPARAM) {
  m_composing = 0;
  return Default();
}
