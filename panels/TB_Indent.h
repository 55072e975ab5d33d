#pragma once
// The indent step panels (dialog 221): the amount the indent commands add to text-indent,
// 12 up (CTB_Indent) or -12 down (CTB_IndentMinus). An empty amount makes the command do
// nothing.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_Indent : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Indent)

 public:
  static constexpr UINT IDD = 221;
  static constexpr int IDC_HEADING = 1106;
  static constexpr int IDC_LABEL = 1107;
  static constexpr int IDC_AMOUNT = 1016;
  static constexpr int IDC_SPIN = 1102;

  explicit CTB_Indent(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_Indent() override;
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;
};

class CTB_IndentMinus : public CTB_Indent {
 public:
  BOOL OnInitDialog() override;
};
