#pragma once
// CDlgCombo: a dialog's combo box control reached as a CComboBox for the length of one
// operation. The control's own CComboBox object serves when it has one; otherwise a local one
// is attached for the while. Empty when the dialog lacks the control.
//
// Threads: the thread of the dialog.
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Window.h"

class CDlgCombo {
 public:
  CDlgCombo(const CWnd& dialog, int id) {
    HWND hwnd = ::GetDlgItem(dialog.GetSafeHwnd(), id);
    if (hwnd == nullptr) return;
    m_combo = dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(hwnd));
    if (m_combo == nullptr && CWnd::FromHandlePermanent(hwnd) == nullptr && m_local.Attach(hwnd)) m_combo = &m_local;
  }
  ~CDlgCombo() {
    if (m_local.GetSafeHwnd() != nullptr) m_local.Detach();
  }
  CDlgCombo(const CDlgCombo&) = delete;
  CDlgCombo& operator=(const CDlgCombo&) = delete;

  explicit operator bool() const { return m_combo != nullptr; }
  CComboBox* operator->() { return m_combo; }

 private:
  CComboBox m_local;
  CComboBox* m_combo = nullptr;
};
