#pragma once
// CTB_InsButton (dialog 149): which control the button command inserts: a push button, a
// radio button or a check box.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_InsButton : public CTB_Base {
  DECLARE_DYNAMIC(CTB_InsButton)

 public:
  static constexpr UINT IDD = 149;
  static constexpr int IDC_PUSH = 1007;
  static constexpr int IDC_RADIO = 1008;
  static constexpr int IDC_CHECK = 1009;

  explicit CTB_InsButton(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_InsButton() override;

  // The markup of the chosen control (a push button before the panel has its window); a check
  // box when neither other kind is checked.
  CString BuildButton() const;
  BOOL OnInitDialog() override;
};
