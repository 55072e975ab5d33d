/*
 * Gives rows and columns each an edit with arrows from 1 to kMaxCount, both read back through
 * ReadCount.
 */
#include "panels/TL_EnlargeTable.h"

#include <algorithm>

#include "panels/TB_FontsizeUp.h"

IMPLEMENT_DYNAMIC(CTL_EnlargeTable, CTB_Base)

CTL_EnlargeTable::~CTL_EnlargeTable() = default;

BOOL CTL_EnlargeTable::OnInitDialog() {
  CTB_Base::OnInitDialog();
  SetStepAmount(*this, IDC_ROWS, IDC_ROWS_SPIN, 1, kMaxCount, 1);
  SetStepAmount(*this, IDC_COLUMNS, IDC_COLUMNS_SPIN, 1, kMaxCount, 1);
  return TRUE;
}

int CTL_EnlargeTable::ReadCount(int editId) const {
  if (!m_hWnd) return 1;
  CString text;
  GetDlgItemText(editId, text);
  // Only the top is capped: a typed 5000 gives 1000, while 0 and -3 come back unchanged.
  return std::min(ReadStepAmount(text), kMaxCount);
}

int CTL_EnlargeTable::GetRowCount() const { return ReadCount(IDC_ROWS); }

int CTL_EnlargeTable::GetColumnCount() const { return ReadCount(IDC_COLUMNS); }
