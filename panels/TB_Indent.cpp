/*
 * Hands out the step as the text of one edit, and sets the same dialog up for raising or lowering
 * the indent.
 */
#include "panels/TB_Indent.h"

#include "panels/TB_FontsizeUp.h"

IMPLEMENT_DYNAMIC(CTB_Indent, CTB_Base)

CTB_Indent::~CTB_Indent() = default;

BOOL CTB_Indent::OnInitDialog() {
  CTB_Base::OnInitDialog();
  SetDlgItemText(IDC_HEADING, u"インデントを上げる：");
  SetDlgItemText(IDC_LABEL, u"上げ幅：");
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, 1, 100, 12);
  return TRUE;
}

CString& CTB_Indent::GetParameter(CString& out) {
  out = u"";
  if (m_hWnd) GetDlgItemText(IDC_AMOUNT, out);
  return out;
}

BOOL CTB_IndentMinus::OnInitDialog() {
  // The base fills in the texts and range for raising, so it must run before they are replaced.
  CTB_Indent::OnInitDialog();
  SetDlgItemText(IDC_HEADING, u"インデントを下げる：");
  SetDlgItemText(IDC_LABEL, u"下げ幅：");
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, -1, -100, -12);
  return TRUE;
}
