#pragma once
// CTL_Cut (dialog 245): the table bar's cut option: whether the cells left behind shift left
// or up into the cut place. The bar reads it when its cut button is pressed.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTL_Cut : public CTB_Base {
  DECLARE_DYNAMIC(CTL_Cut)

 public:
  static constexpr UINT IDD = 245;
  static constexpr int IDC_SHIFT_LEFT = 1007;
  static constexpr int IDC_SHIFT_UP = 1006;

  explicit CTL_Cut(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTL_Cut() override;

  // 1 shift left (also before the window exists), 2 shift up.
  int GetShiftMode() const;
  BOOL OnInitDialog() override;
};
