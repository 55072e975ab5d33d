#pragma once
// CStyleClearDlg ("スタイル・クリア", template 164): lists every inline declaration found in
// the selected element or the design selection and below (list 1018, one row per distinct
// "name:value"), and removes the properties of the chosen rows from the inline styles there.
// The main frame's one modeless instance; every showing reloads the list. UI thread only.
#include "foundation/FrameRoles.h"
#include "text/StrArray.h"
#include "widgets/BitDialog.h"

class CStyleClearDlg : public CBitDialog {
  DECLARE_DYNAMIC(CStyleClearDlg)

 public:
  static constexpr UINT kTemplateId = 164;
  // OK clears over the design view through the frame's roles (any may be null).
  explicit CStyleClearDlg(CWnd* parent = nullptr, const FrameRoles& roles = {})
      : CBitDialog(kTemplateId, parent), m_roles(roles) {}

  void Refresh() override { FillStyleList(); }
  void FillStyleList();
  void OnOK() override;

  CStrArray m_names;  // the rows chosen at the last OK

 private:
  FrameRoles m_roles;
};
