#pragma once
// CTB_InsForm (dialog 148): the mail form the form command inserts, with or without a text
// field and a selection box.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_InsForm : public CTB_Base {
  DECLARE_DYNAMIC(CTB_InsForm)

 public:
  static constexpr UINT IDD = 148;
  static constexpr int IDC_TEXT_INPUT = 1006;
  static constexpr int IDC_SELECT = 1007;

  explicit CTB_InsForm(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_InsForm() override;

  // The form's markup with the parts checked.
  CString BuildForm() const;
  BOOL OnInitDialog() override;

 protected:
  void OnToggleTextInput();
  void OnToggleSelect();
  DECLARE_MESSAGE_MAP()
};
