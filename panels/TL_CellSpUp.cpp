/*
 * Sets up the step edit and its arrows for 1 to 100 and reads the typed step back when asked.
 */
#include "panels/TL_CellSpUp.h"

#include "panels/TB_FontsizeUp.h"

IMPLEMENT_DYNAMIC(CTL_CellSpUp, CTB_Base)

CTL_CellSpUp::~CTL_CellSpUp() = default;

BOOL CTL_CellSpUp::OnInitDialog() {
  CTB_Base::OnInitDialog();
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, 1, 100, 1);
  return TRUE;
}

int CTL_CellSpUp::GetStep() const {
  if (!m_hWnd) return 1;
  CString text;
  GetDlgItemText(IDC_AMOUNT, text);
  return ReadStepAmount(text);
}
