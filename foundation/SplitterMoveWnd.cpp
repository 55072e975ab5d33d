/*
 * Lets a splitter follow its parent: SetAnchor registers the anchors, and each APN_PARENT_RESIZED
 * message then hands the packed size to them.
 */
#include "foundation/SplitterMoveWnd.h"

#include "foundation/AppNotify.h"

BEGIN_MESSAGE_MAP(CSplitterMoveWnd, CSplitterWnd)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppMessage)
END_MESSAGE_MAP()

void CSplitterMoveWnd::SetAnchor(int anchors) { m_anchor.SetAnchor(m_hWnd, anchors); }

LRESULT CSplitterMoveWnd::OnAppMessage(WPARAM wParam, LPARAM lParam) {
  if (AppNotifyCode(wParam) == APN_PARENT_RESIZED) m_anchor.Follow(m_hWnd, lParam);
  return 0;
}
