/*
 * Offers a signed font-weight step in an edit with spin arrows, starting at 100, and hands out the
 * edit's text unchanged.
 */
#include "panels/TB_FontWeight.h"

#include "panels/TB_FontsizeUp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Window.h"

IMPLEMENT_DYNAMIC(CTB_FontWeight, CTB_Base)

CTB_FontWeight::~CTB_FontWeight() = default;

BOOL CTB_FontWeight::OnInitDialog() {
  CTB_Base::OnInitDialog();
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, -800, 800, 100);
  // Weights come in hundreds: every arrow click moves by 100.
  if (HWND spin = ::GetDlgItem(m_hWnd, IDC_SPIN)) {
    // The increment applies from second 0 of holding an arrow, so 100 goes straight to 200.
    UDACCEL accel{0, 100};
    ::SendMessageW(spin, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&accel));
  }
  return TRUE;
}

CString& CTB_FontWeight::GetParameter(CString& out) {
  out = u"";
  if (m_hWnd) GetDlgItemText(IDC_AMOUNT, out);
  return out;
}
