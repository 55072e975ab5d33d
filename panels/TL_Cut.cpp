/*
 * Checks shift left when the dialog opens and derives the mode from that button alone: unchecked
 * means 2.
 */
#include "panels/TL_Cut.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTL_Cut, CTB_Base)

CTL_Cut::~CTL_Cut() = default;

BOOL CTL_Cut::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_SHIFT_LEFT, BST_CHECKED);
  return TRUE;
}

int CTL_Cut::GetShiftMode() const {
  if (!m_hWnd) return 1;
  return IsDlgButtonChecked(IDC_SHIFT_LEFT) == BST_CHECKED ? 1 : 2;
}
