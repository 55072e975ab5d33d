/*
 * Maps the checked radio button to a bare tag name; div is checked at the start, so an untouched
 * panel gives "div".
 */
#include "panels/TB_InsBText.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_InsBText, CTB_Base)

CTB_InsBText::~CTB_InsBText() = default;

BOOL CTB_InsBText::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_DIV, BST_CHECKED);
  return TRUE;
}

CString& CTB_InsBText::GetParameter(CString& out) {
  out.Empty();
  // Without a window there are no buttons to ask, so the result stays empty.
  if (!m_hWnd) return out;
  if (IsDlgButtonChecked(IDC_DIV)) out = u"div";
  else if (IsDlgButtonChecked(IDC_P)) out = u"p";
  else if (IsDlgButtonChecked(IDC_ADDRESS)) out = u"address";
  else if (IsDlgButtonChecked(IDC_BLOCKQUOTE)) out = u"blockquote";
  return out;
}
