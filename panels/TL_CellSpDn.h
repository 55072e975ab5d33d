#pragma once
// CTL_CellSpDn (dialog 251): by how much the table bar's spacing-down button narrows the cell
// spacing: a negative step (-1 to -100 with the arrows; a typed number is taken as typed).
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTL_CellSpDn : public CTB_Base {
  DECLARE_DYNAMIC(CTL_CellSpDn)

 public:
  static constexpr UINT IDD = 251;
  static constexpr int IDC_HEADING = 1113;
  static constexpr int IDC_AMOUNT = 1105;
  static constexpr int IDC_SPIN = 1104;

  explicit CTL_CellSpDn(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTL_CellSpDn() override;

  // The signed number in the edit (0 when emptied); -1 before the window exists.
  int GetStep() const;
  BOOL OnInitDialog() override;
};
