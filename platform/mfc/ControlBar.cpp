#include "platform/mfc/ControlBar.h"

#include <algorithm>

#include "platform/mfc/FrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

DWORD CControlBar::TakeBarStyle(DWORD style) {
  m_dwStyle = style & CBRS_ALL;
  return style & ~CBRS_ALL;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  // A hidden bar has nothing to show; its items are brought up to date when it is shown.
  if (!IsVisible()) return 0;
  CFrameWnd* target = m_pDockSite ? m_pDockSite : GetParentFrame();
  if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  return 0;
}

void CControlBar::JoinFrame(CWnd* parent) {
  if (!parent) return;
  // Only a frame that holds the bar among its own children lays it out. A bar inside a pop-up
  // the frame owns (a dialog's tool bar) stays where its window puts it: in the frame's list it
  // would take a row of the frame's own layout whenever the pop-up shows.
  for (HWND hwnd = parent->GetSafeHwnd(); hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
      m_pDockSite = static_cast<CFrameWnd*>(wnd);
      m_pDockSite->m_listControlBars.push_back(this);
      return;
    }
    if (!(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)) return;
  }
}

void CControlBar::OnDestroy() {
  if (m_pDockSite) {
    auto& bars = m_pDockSite->m_listControlBars;
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
    m_pDockSite = nullptr;
  }
  CWnd::OnDestroy();
}
