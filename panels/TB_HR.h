#pragma once
// CTB_HR (dialog 253): where the horizontal rule stands (left, right or centred) and how long
// it is (full or half width); its parameter is the rule's markup.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_HR : public CTB_Base {
  DECLARE_DYNAMIC(CTB_HR)

 public:
  static constexpr UINT IDD = 253;
  static constexpr int IDC_LEFT = 1006;
  static constexpr int IDC_RIGHT = 1007;
  static constexpr int IDC_CENTRE = 1008;
  static constexpr int IDC_FULL = 1009;
  static constexpr int IDC_HALF = 1010;

  explicit CTB_HR(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_HR() override;

  // "<hr style='…'>" with the position and the length chosen.
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;
};
