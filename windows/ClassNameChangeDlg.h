#pragma once
// CClassNameChangeDlg ("クラス名変更（リスト、本文全て）", template 190): asks which class to
// rename and its new name. The new name must be given and must not be in use (by an element
// of the page or a selector of its sheets). Run modally by the CSS window's rename command.
//
// Threads: UI thread only.
#include "platform/mfc/Dialog.h"
#include "text/StrArray.h"

class CClassNameChangeDlg : public CDialog {
 public:
  explicit CClassNameChangeDlg(CWnd* parent = nullptr) : CDialog(190, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void FillClassCombo();
  // Empty when the name can be taken, else the message that refuses it.
  static CString CheckNewName(const CString& name, const CStrArray& used);

  CString m_oldName;
  CString m_newName;
  CStrArray m_classNames;
};
