/*
 * Both dialogs start with the first choice checked and answer GetParameter from its live check
 * state.
 */
#include "panels/TB_ClassClear.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_ClassClear, CTB_Base)
IMPLEMENT_DYNAMIC(CTB_StyleClear, CTB_Base)

CTB_ClassClear::~CTB_ClassClear() = default;

BOOL CTB_ClassClear::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_ALL, BST_CHECKED);
  return TRUE;
}

CString& CTB_ClassClear::GetParameter(CString& out) {
  // The window test comes first: without a window the button is not queried and the answer is
  // "part".
  out = m_hWnd && IsDlgButtonChecked(IDC_ALL) ? u"all" : u"part";
  return out;
}

CTB_StyleClear::~CTB_StyleClear() = default;

BOOL CTB_StyleClear::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_ALL, BST_CHECKED);
  return TRUE;
}

CString& CTB_StyleClear::GetParameter(CString& out) {
  out = m_hWnd && IsDlgButtonChecked(IDC_ALL) ? u"all" : u"part";
  return out;
}
