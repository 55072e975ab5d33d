/*
 * Ties a dialog control to a CMoveAnchor: the anchor is recorded only after subclassing succeeds,
 * because it measures m_hWnd, and later resize notifications replay it.
 */
#include "foundation/MoveWnd.h"

#include "foundation/AppNotify.h"

BEGIN_MESSAGE_MAP(CMoveWnd, CWnd)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
END_MESSAGE_MAP()

BOOL CMoveWnd::SubclassAndAnchor(UINT controlId, CWnd* dialog, int anchors) {
  if (!SubclassDlgItem(controlId, dialog)) return FALSE;
  SetAnchor(anchors);
  return TRUE;
}

void CMoveWnd::SetAnchor(int anchors) { m_anchor.SetAnchor(m_hWnd, anchors); }

LRESULT CMoveWnd::OnAppMessage(WPARAM wParam, LPARAM lParam) {
  if (AppNotifyCode(wParam) == APN_PARENT_RESIZED) m_anchor.Follow(m_hWnd, lParam);
  return 0;
}
