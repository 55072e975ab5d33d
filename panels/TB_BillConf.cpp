/*
 * Lets the user switch the design view's element frames and its sizing bar on and off. The check
 * marks themselves hold the state; a click goes through Flip, which changes the mark first and
 * then hands the new state to the view if there is one.
 */
#include "panels/TB_BillConf.h"

#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "design/ISizingBar.h"
#include "design/ProcessSelectDrag.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_BillConf, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_BillConf, CTB_Base)
  ON_BN_CLICKED(CTB_BillConf::IDC_SELECTED, OnSelected)
  ON_BN_CLICKED(CTB_BillConf::IDC_PARENT, OnParent)
  ON_BN_CLICKED(CTB_BillConf::IDC_SIBLINGS, OnSiblings)
  ON_BN_CLICKED(CTB_BillConf::IDC_SIZING_BAR, OnSizingBar)
END_MESSAGE_MAP()

CTB_BillConf::~CTB_BillConf() = default;

BOOL CTB_BillConf::OnInitDialog() {
  CTB_Base::OnInitDialog();
  for (int id : {IDC_SELECTED, IDC_PARENT, IDC_SIBLINGS, IDC_SIZING_BAR}) CheckDlgButton(id, BST_CHECKED);
  return TRUE;
}

int CTB_BillConf::IsSwitchOn(int id) const { return m_hWnd && IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }

// Toggles the mark in code, so the buttons must not be of the auto-check kind, which would have
// toggled already. Without a view the new mark simply stays.
void CTB_BillConf::Flip(int id) {
  const int on = IsSwitchOn(id) ? 0 : 1;
  CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
  CDesignView* view = m_roles.views ? m_roles.views->GetDesignView() : nullptr;
  if (!view) return;
  if (id == IDC_SIZING_BAR) {
    if (ISizingBar* bar = view->GetSizingWnd()) bar->SetEnabled(on);
    return;
  }
  CProcessSelectDrag* selection = view->GetSelectDrag();
  if (!selection) return;
  if (id == IDC_SELECTED) selection->SetShowSelectedFrame(on);
  else if (id == IDC_PARENT) selection->SetShowParentFrame(on);
  else selection->SetShowSiblingFrames(on);
  view->RefreshBillboards();
}
