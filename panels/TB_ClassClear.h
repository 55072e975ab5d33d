#pragma once
// The clearing choices: CTB_ClassClear (dialog 286) and CTB_StyleClear (dialog 259) choose
// between clearing every class (style) of the selection at once, "all", and choosing them in
// the clearing dialog, "part".
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_ClassClear : public CTB_Base {
  DECLARE_DYNAMIC(CTB_ClassClear)

 public:
  static constexpr UINT IDD = 286;
  static constexpr int IDC_ALL = 1138;
  static constexpr int IDC_PART = 1139;

  explicit CTB_ClassClear(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_ClassClear() override;
  // "all" while the first choice is checked, else "part".
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;
};

class CTB_StyleClear : public CTB_Base {
  DECLARE_DYNAMIC(CTB_StyleClear)

 public:
  static constexpr UINT IDD = 259;
  static constexpr int IDC_ALL = 1123;
  static constexpr int IDC_PART = 1124;

  explicit CTB_StyleClear(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_StyleClear() override;
  CString& GetParameter(CString& out) override;
  BOOL OnInitDialog() override;
};
