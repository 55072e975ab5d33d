#pragma once
// A small modal dialog in which the user chooses a CSS property to add to a style panel's
// list, optionally with a short description; the properties the panel already lists are not
// offered. The result is "description:property", or the property alone.
#include "platform/mfc/ControlWnds.h"
#include "platform/mfc/Dialog.h"
#include "text/StrArray.h"

class CCustomPropDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 317;
  static constexpr int kDescription = 1016;
  static constexpr int kProperty = 1012;

  explicit CCustomPropDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

  BOOL OnInitDialog() override;
  void OnOK() override;

  CStrArray m_exclude;
  CString m_result;

 private:
  void FillPropertyList();
  static void ListAllProperties(CStrArray& names);
  void RemoveExcluded(CStrArray& names) const;
  void FillCombo(const CStrArray& names);
};
