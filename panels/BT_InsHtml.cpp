/*
 * Supplies the insertion place as text, read live from the dialog's check state, or "as_child"
 * while no window exists.
 */
#include "panels/BT_InsHtml.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CBT_InsHtml, CTB_Base)

CBT_InsHtml::~CBT_InsHtml() = default;

BOOL CBT_InsHtml::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_BEFORE, BST_CHECKED);
  return TRUE;
}

CString& CBT_InsHtml::GetParameter(CString& out) {
  out = m_hWnd && IsDlgButtonChecked(IDC_BEFORE) ? u"before" : u"as_child";
  return out;
}
