/*
 * Sets up the step panels and reads their amounts. Up panels run from 1 to 100 and down panels
 * from -1 to -100, so the sign travels in the edit's text; GetParameter returns that text raw, and
 * ReadStepAmount makes a number of it.
 */
#include "panels/TB_FontsizeUp.h"

#include <cwchar>

#include "panels/Complex.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Window.h"

IMPLEMENT_DYNAMIC(CTB_FontsizeUp, CTB_Base)
IMPLEMENT_DYNAMIC(CTB_FontsizeDown, CTB_Base)

void SetStepAmount(CWnd& panel, int editId, int spinId, int lower, int upper, int amount) {
  if (!panel.GetSafeHwnd()) return;
  if (HWND spin = ::GetDlgItem(panel.GetSafeHwnd(), spinId)) {
    ::SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    ::SendMessageW(spin, UDM_SETPOS32, 0, amount);
  }
  // Written separately, so the edit shows the amount even when the spin is missing.
  CString text;
  text.Format(u"%d", amount);
  panel.SetDlgItemText(editId, text);
}

// " -12px" gives -12: the blank is skipped, the sign noted, and "p" ends the digits. "px" gives 0.
int ReadStepAmount(const CString& typed) {
  // Like atoi: blanks, a sign, digits; anything else ends the number. Full-width digits, sign
  // and blanks count as their half-width forms.
  CString text = typed;
  for (int k = 0; k < text.GetLength(); ++k) text.SetAt(k, CComplex::HalfWidthNumberChar(text[k]));
  int i = 0;
  const int n = text.GetLength();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  // The cap below keeps both the next multiplication by ten and the final int, negated or not, in
  // range.
  long long value = 0;
  for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // A typed run of digits beyond any sensible amount stops growing instead of wrapping.
    if (value > 1000000000) value = 1000000000;
  }
  return static_cast<int>(negative ? -value : value);
}

CTB_FontsizeUp::~CTB_FontsizeUp() = default;

BOOL CTB_FontsizeUp::OnInitDialog() {
  CTB_Base::OnInitDialog();
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, 1, 100, 1);
  if (const char16_t* heading = Heading()) SetDlgItemText(IDC_HEADING, heading);
  return TRUE;
}

CString& CTB_FontsizeUp::GetParameter(CString& out) {
  out = u"";
  if (m_hWnd) GetDlgItemText(IDC_AMOUNT, out);
  return out;
}

int CTB_FontsizeUp::GetAmount() {
  CString text;
  return ReadStepAmount(GetParameter(text));
}

CTB_FontsizeDown::~CTB_FontsizeDown() = default;

BOOL CTB_FontsizeDown::OnInitDialog() {
  CTB_Base::OnInitDialog();
  // The range is reversed on purpose: the up arrow leads towards -100, so it enlarges the step
  // from -1 to -2.
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, -1, -100, -1);
  if (const char16_t* heading = Heading()) SetDlgItemText(IDC_HEADING, heading);
  return TRUE;
}

CString& CTB_FontsizeDown::GetParameter(CString& out) {
  out = u"";
  if (m_hWnd) GetDlgItemText(IDC_AMOUNT, out);
  return out;
}
