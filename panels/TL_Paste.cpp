/*
 * Checks the everything button as the dialog opens, then works the mode out afresh from the
 * buttons on each call, keeping no copy.
 */
#include "panels/TL_Paste.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTL_Paste, CTB_Base)

CTL_Paste::~CTL_Paste() = default;

BOOL CTL_Paste::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_ALL, BST_CHECKED);
  return TRUE;
}

int CTL_Paste::GetPasteMode() const {
  if (!m_hWnd || IsDlgButtonChecked(IDC_ALL) == BST_CHECKED) return 1;
  return IsDlgButtonChecked(IDC_CONTENT) == BST_CHECKED ? 2 : 3;
}
