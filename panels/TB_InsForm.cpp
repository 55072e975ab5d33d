/*
 * Puts a mail form together from fixed pieces: the opening tag, two optional parts and the submit
 * button. Both parts start checked, and a click handler for each box flips its state.
 */
#include "panels/TB_InsForm.h"

#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_InsForm, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_InsForm, CTB_Base)
  ON_BN_CLICKED(CTB_InsForm::IDC_TEXT_INPUT, OnToggleTextInput)
  ON_BN_CLICKED(CTB_InsForm::IDC_SELECT, OnToggleSelect)
END_MESSAGE_MAP()

CTB_InsForm::~CTB_InsForm() = default;

BOOL CTB_InsForm::OnInitDialog() {
  CTB_Base::OnInitDialog();
  CheckDlgButton(IDC_TEXT_INPUT, BST_CHECKED);
  CheckDlgButton(IDC_SELECT, BST_CHECKED);
  return TRUE;
}

// Sets the opposite of the present state, so the box must be of a kind that does not flip itself
// on a click; otherwise the two changes would cancel out.
void CTB_InsForm::OnToggleTextInput() {
  CheckDlgButton(IDC_TEXT_INPUT, IsDlgButtonChecked(IDC_TEXT_INPUT) ? BST_UNCHECKED : BST_CHECKED);
}

void CTB_InsForm::OnToggleSelect() {
  CheckDlgButton(IDC_SELECT, IsDlgButtonChecked(IDC_SELECT) ? BST_UNCHECKED : BST_CHECKED);
}

CString CTB_InsForm::BuildForm() const {
  CString form = u"<form action=\"mailto:＜＜送信先メールアドレスを入れる＞＞\" method=\"post\" >";
  // Without a window both parts are written, as with the initial checks.
  if (!m_hWnd || IsDlgButtonChecked(IDC_TEXT_INPUT)) form += u"依頼者：<input name=\"mail_sender\">様&nbsp;&nbsp;";
  if (!m_hWnd || IsDlgButtonChecked(IDC_SELECT))
    form +=
        u"依頼品：<SELECT NAME=\"request_food\"><OPTION VALUE=\"chocolate\">チョコレート<OPTION "
        u"VALUE=\"icecream\">アイス<OPTION VALUE=\"chips\" SELECTED>ポテトチップ</SELECT>&nbsp;";
  return form + u"<input type=\"submit\" value=\"メール送信\"></form>";
}
