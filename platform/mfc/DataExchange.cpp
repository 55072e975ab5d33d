/*
 * Moves values between a dialog's members and its child controls, in the direction held by the
 * CDataExchange that UpdateData makes. UpdateData passes it to DoDataExchange, the place for an
 * override to call the DDX_ functions. These look their control up through PrepareCtrl and do
 * nothing when it is missing.
 */
#include "platform/mfc/DataExchange.h"

#include "platform/mfc/Wnd.h"
#include "platform/win/Controls.h"

HWND CDataExchange::PrepareCtrl(int id) {
  return m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    CWnd temp(control);
    temp.GetWindowText(value);
    // The window is only borrowed, so temp must let go of it before its destructor runs.
    temp.m_hWnd = nullptr;
  } else {
    ::SetWindowTextW(control, value.GetString());
  }
}

// Going in, a value outside 0 to 2 is sent as 0.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
  else
    ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) value = -1;
  int index = -1;
  // The group: this control and the radio buttons after it up to the next group start.
  for (HWND w = control; w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    // The first button may carry WS_GROUP itself, so it is exempt.
    if (w != control && (::GetWindowLongW(w, GWL_STYLE) & WS_GROUP)) break;
    // Other controls take no index: radio, label, radio gives 0 and 1.
    if (!(::SendMessageW(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    ++index;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessageW(w, BM_GETCHECK, 0, 0) == BST_CHECKED && value < 0) value = index;
    } else {
      ::SendMessageW(w, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Later exchanges find the window already attached.
  if (control.m_hWnd) return;
  if (HWND hwnd = dx->PrepareCtrl(id)) control.SubclassWindow(hwnd);
}
