/*
 * Runs the system colour dialog with a CColorDialog attached to its window. The constructor fills
 * m_cc, DoModal hands it to ChooseColorW, and HookProc finds the object again through lCustData
 * and subclasses the window when it is initialised. The chosen colour comes back in
 * m_cc.rgbResult.
 */
#include "platform/mfc/ColorDialog.h"

#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"
#include "platform/win/WindowMessage.h"

namespace {

// Shared by every colour dialog; UI thread only.
COLORREF g_customColors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                               RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};

}  // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) {
  m_pParentWnd = parent;
  m_cc.lStructSize = sizeof(m_cc);
  m_cc.lpCustColors = g_customColors;
  m_cc.Flags = flags | CC_ENABLEHOOK;
  m_cc.lpfnHook = reinterpret_cast<void*>(&CColorDialog::HookProc);
  m_cc.lCustData = reinterpret_cast<LPARAM>(this);
  // An initial value of 0, which is also black, leaves CC_RGBINIT unset.
  if (initial != 0) {
    m_cc.rgbResult = initial;
    m_cc.Flags |= CC_RGBINIT;
  }
}

COLORREF* CColorDialog::GetSavedCustomColors() { return g_customColors; }

INT_PTR CColorDialog::DoModal() {
  m_cc.hwndOwner = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
  // HookProc depends on both fields, and m_cc is public, so they are set again just before each
  // run.
  m_cc.lpfnHook = reinterpret_cast<void*>(&CColorDialog::HookProc);
  m_cc.lCustData = reinterpret_cast<LPARAM>(this);
  const BOOL chosen = ChooseColorW(&m_cc);
  // The object must let go of the window before it can be attached to another one in a later run.
  if (m_hWnd != nullptr) UnsubclassWindow();
  return chosen ? IDOK : IDCANCEL;
}

void CColorDialog::SetCurrentColor(COLORREF color) {
  if (m_hWnd == nullptr) {
    m_cc.rgbResult = color;
    return;
  }
  // The number is registered at run time and stays the same for the session, so one lookup is
  // enough.
  static const UINT setRgb = RegisterWindowMessageW(SETRGBSTRINGW);
  SendMessage(setRgb, 0, static_cast<LPARAM>(color));
}

// Default passes the button's message on to the system dialog's own procedure, which closes the
// dialog and sets ChooseColorW's result.
void CColorDialog::OnOK() { Default(); }
void CColorDialog::OnCancel() { Default(); }

UINT_PTR CColorDialog::HookProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_INITDIALOG) return 0;
  auto* info = reinterpret_cast<CHOOSECOLORW*>(lParam);
  auto* self = reinterpret_cast<CColorDialog*>(info->lCustData);
  if (self == nullptr) return 0;
  // Attaching comes first so that OnInitDialog can already use m_hWnd and reach the controls.
  self->SubclassWindow(dialog);
  self->OnInitDialog();
  return 0;
}
