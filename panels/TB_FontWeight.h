#pragma once
// CTB_FontWeight (dialog 220): a font-weight step of 100 per arrow click, from -800 to 800.
// No command of the tool bars uses it.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_FontWeight : public CTB_Base {
  DECLARE_DYNAMIC(CTB_FontWeight)

 public:
  static constexpr UINT IDD = 220;
  static constexpr int IDC_AMOUNT = 1016;
  static constexpr int IDC_SPIN = 1102;

  explicit CTB_FontWeight(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_FontWeight() override;
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;
};
