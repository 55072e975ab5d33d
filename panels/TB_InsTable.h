#pragma once
// CTB_InsTable (dialog 237): the table the table command inserts: rows and columns (1 to
// 1000 each, with up-downs) and whether it has a header and a footer row.
//
// Threads: UI thread only.
#include "panels/TB_Base.h"

class CTB_InsTable : public CTB_Base {
  DECLARE_DYNAMIC(CTB_InsTable)

 public:
  static constexpr UINT IDD = 237;
  static constexpr int IDC_ROWS = 1016;
  static constexpr int IDC_COLUMNS = 1017;
  static constexpr int IDC_ROWS_SPIN = 1102;
  static constexpr int IDC_COLUMNS_SPIN = 1118;
  static constexpr int IDC_HEADER = 1006;
  static constexpr int IDC_FOOTER = 1007;
  static constexpr int kMaxCells = 1000;

  explicit CTB_InsTable(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_InsTable() override;

  // The count typed into the edit, kept within 1 to 1000 so that a slip of the keyboard
  // cannot build a table the editor chokes on; 1 when it holds no number.
  int GetCount(int editId) const;
  CString BuildHeader(int columns) const;
  CString BuildFooter(int columns) const;
  // The whole table's markup, without line breaks.
  CString BuildTable() const;
  BOOL OnInitDialog() override;

 protected:
  void InitControls();
  void OnToggleHeader();
  void OnToggleFooter();
  DECLARE_MESSAGE_MAP()
};
