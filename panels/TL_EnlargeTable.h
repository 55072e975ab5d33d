#pragma once
// CTL_EnlargeTable (dialog 249): how many rows and columns the table bar's enlarge button adds
// at the table's end (1 to 1000 each with the arrows).
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTL_EnlargeTable : public CTB_Base {
  DECLARE_DYNAMIC(CTL_EnlargeTable)

 public:
  static constexpr UINT IDD = 249;
  static constexpr int IDC_ROWS = 1016;
  static constexpr int IDC_ROWS_SPIN = 1102;
  static constexpr int IDC_COLUMNS = 1017;
  static constexpr int IDC_COLUMNS_SPIN = 1118;
  // The most rows or columns one press adds: a number typed past the arrows' range would
  // otherwise build a table the page cannot carry.
  static constexpr int kMaxCount = 1000;

  explicit CTL_EnlargeTable(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTL_EnlargeTable() override;

  // The signed numbers in the edits (an emptied edit reads 0, nothing is added for 0 or
  // less), at most kMaxCount; 1 before the window exists.
  int GetRowCount() const;
  int GetColumnCount() const;
  BOOL OnInitDialog() override;

 private:
  int ReadCount(int editId) const;
};
