/*
 * Fills a combo box once, in OnInitDialog, with the dictionary's property names minus those in
 * m_exclude, which therefore has to be set before the dialog opens, and on OK builds the result
 * text from the two fields.
 */
#include "dialogs/CustomPropDlg.h"

#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "text/TagAnal.h"

BOOL CCustomPropDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillPropertyList();
  return TRUE;
}

void CCustomPropDlg::FillPropertyList() {
  CStrArray names;
  ListAllProperties(names);
  RemoveExcluded(names);
  FillCombo(names);
}

void CCustomPropDlg::ListAllProperties(CStrArray& names) {
  // A copy of its own: the program's dictionary may be in use elsewhere.
  attrsinfo dictionary;
  dictionary.Load();
  dictionary.ListPropertyNames(names);
}

void CCustomPropDlg::RemoveExcluded(CStrArray& names) const {
  // Backwards, so that a removal does not shift names still to be tested.
  for (INT_PTR i = names.GetSize() - 1; i >= 0; --i) {
    if (m_exclude.FindNoCase(names[i]) >= 0) names.RemoveAt(i);
  }
}

void CCustomPropDlg::FillCombo(const CStrArray& names) {
  HWND list = ::GetDlgItem(GetSafeHwnd(), kProperty);
  if (list == nullptr) return;
  CComboBox combo;
  combo.Attach(list);
  names.ResetComboBox(&combo);
  // Detached so that the wrapper's destructor does not destroy the dialog's control.
  combo.Detach();
}

void CCustomPropDlg::OnOK() {
  GetDlgItemText(kProperty, m_result);
  if (m_result.IsEmpty()) {
    AfxMessageBox(u"属性を選択するか入力してください！", MB_ICONEXCLAMATION);
    return;
  }
  CString description;
  GetDlgItemText(kDescription, description);
  // The description "Size" and the property "font-size" give "Size:font-size".
  if (!description.IsEmpty()) m_result = description + u":" + m_result;
  CDialog::OnOK();
}
