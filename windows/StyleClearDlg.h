#pragma once
// CStyleClearDlg ("スタイル・クリア", template 164): lists every inline declaration found in
// the selected element or the design selection and below (list 1018, one row per distinct
// "name:value"), and removes the properties of the chosen rows from the inline styles there.
// The main frame's one modeless instance; every showing reloads the list. UI thread only.
#include "text/StrArray.h"
#include "widgets/BitDialog.h"

class CStyleClearDlg : public CBitDialog {
  DECLARE_DYNAMIC(CStyleClearDlg)

 public:
  static constexpr UINT kTemplateId = 164;
  explicit CStyleClearDlg(CWnd* parent = nullptr) : CBitDialog(kTemplateId, parent) {}

  void Refresh() override { FillStyleList(); }
  void FillStyleList();
  void OnOK() override;

  CStrArray m_names;  // the rows chosen at the last OK
};
