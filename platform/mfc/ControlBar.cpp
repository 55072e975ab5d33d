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
  m_pDockSite = parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(parent) : parent->GetParentFrame();
  if (m_pDockSite) m_pDockSite->m_listControlBars.push_back(this);
}

void CControlBar::OnDestroy() {
  if (m_pDockSite) {
    auto& bars = m_pDockSite->m_listControlBars;
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
    m_pDockSite = nullptr;
  }
  CWnd::OnDestroy();
}
