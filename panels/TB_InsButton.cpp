/*
 * Maps the checked kind of control to fixed markup, starting with the push button.
 */
#include "panels/TB_InsButton.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_InsButton, CTB_Base)

CTB_InsButton::~CTB_InsButton() = default;

BOOL CTB_InsButton::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_PUSH, BST_CHECKED);
  return TRUE;
}

CString CTB_InsButton::BuildButton() const {
  // The window is tested first, so that no button is queried before it exists.
  if (!m_hWnd || IsDlgButtonChecked(IDC_PUSH)) return u"<button>ここを編集</button>";
  if (m_hWnd && IsDlgButtonChecked(IDC_RADIO)) return u"<input type=\"radio\">";
  return u"<input type=\"checkbox\">";
}
