/*
 * Starts with the right side allowed and turns the checked button into the clear keyword; without
 * a window no button is asked and the answer is "both".
 */
#include "panels/TB_SetClear.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_SetClear, CTB_Base)

CTB_SetClear::~CTB_SetClear() = default;

BOOL CTB_SetClear::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_RIGHT_SIDE, BST_CHECKED);
  return TRUE;
}

CString& CTB_SetClear::GetParameter(CString& out) {
  if (m_hWnd && IsDlgButtonChecked(IDC_BOTH_SIDES)) out = u"none";
  else if (m_hWnd && IsDlgButtonChecked(IDC_RIGHT_SIDE)) out = u"left";
  else if (m_hWnd && IsDlgButtonChecked(IDC_LEFT_SIDE)) out = u"right";
  else out = u"both";
  return out;
}
