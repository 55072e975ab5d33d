#include "panels/TL_CellSpDn.h"

#include "panels/TB_FontsizeUp.h"

IMPLEMENT_DYNAMIC(CTL_CellSpDn, CTB_Base)

CTL_CellSpDn::~CTL_CellSpDn() = default;

BOOL CTL_CellSpDn::OnInitDialog() {
  CTB_Base::OnInitDialog();
  // The lower end at the bottom arrow, so that the up arrow makes the step larger.
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, -1, -100, -1);
  return TRUE;
}

int CTL_CellSpDn::GetStep() const {
  if (!m_hWnd) return -1;
  CString text;
  GetDlgItemText(IDC_AMOUNT, text);
  return ReadStepAmount(text);
}
