#pragma once
// CTB_SetClear: the clear panel (dialog 255): whether other objects may stand beside the
// element on both sides, on one side or on none; the parameter of the clear command.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_SetClear : public CTB_Base {
  DECLARE_DYNAMIC(CTB_SetClear)

 public:
  static constexpr UINT IDD = 255;
  static constexpr int IDC_BOTH_SIDES = 1008;   // "両側許可": clear none
  static constexpr int IDC_RIGHT_SIDE = 1006;   // "右側許可": clear left
  static constexpr int IDC_LEFT_SIDE = 1007;    // "左側許可": clear right
  static constexpr int IDC_NO_SIDE = 1009;      // "許可しない": clear both

  explicit CTB_SetClear(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_SetClear() override;

  // "none", "left", "right", or "both" (also when nothing is checked).
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;
};
