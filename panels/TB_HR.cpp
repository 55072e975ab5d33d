/*
 * Builds the markup of a horizontal rule from the position and length buttons, which start as
 * centred and full width.
 */
#include "panels/TB_HR.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_HR, CTB_Base)

CTB_HR::~CTB_HR() = default;

BOOL CTB_HR::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_CENTRE, BST_CHECKED);
  CheckDlgButton(IDC_FULL, BST_CHECKED);
  return TRUE;
}

CString& CTB_HR::GetParameter(CString& out) {
  // Without a window no button is read, and the result is the default rule:
  // display:block;width:100%.
  const bool shown = m_hWnd != nullptr;
  CString position = u"display:block;";
  if (shown && IsDlgButtonChecked(IDC_LEFT)) position = u"display:block; float:left;";
  else if (shown && IsDlgButtonChecked(IDC_RIGHT)) position = u"display:block; float:right;";
  const CString length = !shown || IsDlgButtonChecked(IDC_FULL) ? u"width:100%" : u"width:50%";
  out = CString(u"<hr style='") + position + length + u"'>";
  return out;
}
