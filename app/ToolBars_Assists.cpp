// The main tool bars' assist panels: the set owns their registry and shows the panel of the
// button under the mouse, as the application's pre-translation hands it the mouse messages.
#include "app/ToolBars.h"
#include "panels/Assists.h"
#include "panels/TB_Base.h"
#include "platform/win/Window.h"

void CToolBars::AssistsDeleter::operator()(CAssists* assists) const { delete assists; }

void CToolBars::CreateAssistPanels(CWnd* owner, const FrameRoles& roles) {
  if (m_assists) return;
  m_assists.reset(new CAssists(owner, roles));
  m_assists->CreatePanels();
}

BOOL CToolBars::IsOverBars(HWND hwnd) const {
  if (!hwnd) return FALSE;
  for (const CDuvraToolBarPtr& bar : m_bars) {
    HWND barWindow = bar.Get() ? bar->GetSafeHwnd() : nullptr;
    if (!barWindow || !::IsWindowVisible(barWindow)) continue;
    if (hwnd == barWindow || ::IsChild(barWindow, hwnd)) return TRUE;
  }
  return FALSE;
}

void CToolBars::TrackAssistPanel(const MSG& msg) {
  if (!m_assists) return;
  HWND under = ::WindowFromPoint(msg.pt);
  if (m_assists->IsPanelWindow(under)) return;
  if (!IsOverBars(under)) {
    // The pointer left the bars: a button stays lit only for the panel it still shows.
    if (!m_assists->AnyPanelVisible()) ClearHotItems();
    return;
  }
  for (const CDuvraToolBarPtr& bar : m_bars) {
    if (!bar.Get() || !bar->GetSafeHwnd()) continue;
    if (bar->IsUnderPoint(msg.pt)) ShowPanelAt(bar.Get(), msg);
    else bar->ClearHotItem();
  }
}

void CToolBars::HideAssistPanelOnClick(const MSG& msg) {
  if (!m_assists) return;
  HWND under = ::WindowFromPoint(msg.pt);
  if (m_assists->IsPanelWindow(under)) return;
  if (!IsOverBars(under)) ClearHotItems();
  m_assists->HideAll();
}

void CToolBars::ShowPanelAt(CDuvraToolBar* bar, const MSG& msg) {
  if (!m_assists || !bar || !bar->GetSafeHwnd()) return;
  POINT client = msg.pt;
  bar->ScreenToClient(&client);
  const int index = bar->GetToolBarCtrl().HitTest(&client);
  int id = -1;
  RECT anchor{};
  if (index >= 0 && index < bar->GetButtonCount()) {
    id = static_cast<int>(bar->GetItemID(index));
    bar->GetItemRect(index, &anchor);
    bar->ClientToScreen(&anchor);
  }
  m_assists->ShowPanelFor(id, &anchor);
}
