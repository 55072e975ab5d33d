#pragma once
// CTL_CellSpUp (dialog 252): by how much the table bar's spacing-up button widens the cell
// spacing (1 to 100 with the arrows; a typed number is taken as typed).
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTL_CellSpUp : public CTB_Base {
  DECLARE_DYNAMIC(CTL_CellSpUp)

 public:
  static constexpr UINT IDD = 252;
  static constexpr int IDC_HEADING = 1112;
  static constexpr int IDC_AMOUNT = 1016;
  static constexpr int IDC_SPIN = 1102;

  explicit CTL_CellSpUp(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTL_CellSpUp() override;

  // The signed number in the edit (0 when emptied); 1 before the window exists.
  int GetStep() const;
  BOOL OnInitDialog() override;
};
