#include "panels/FontButton.h"

#include "panels/PanelCodes.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

BEGIN_MESSAGE_MAP(CFontButton, CButton)
  ON_CONTROL_REFLECT_EX(0 /* BN_CLICKED */, OnClicked)
  ON_MESSAGE(WM_APP_NOTIFY, OnPanelNotify)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CFontButton::~CFontButton() = default;

BOOL CFontButton::Attach(UINT id, CWnd* dialog) {
  if (!dialog || !SubclassDlgItem(id, dialog)) return FALSE;
  m_panel.Create(CTB_Fontname::IDD, dialog);
  // Its dirty report goes to the holding panel, never to the main frame: a name chosen here
  // is read by the holder, not applied to the page's selection.
  m_panel.SetOwnerWnd(dialog);
  return TRUE;
}

BOOL CFontButton::OnClicked() {
  if (m_panel.GetSafeHwnd()) {
    RECT r{};
    GetWindowRect(&r);
    m_panel.ShowAt(&r);
  }
  // The holding panel hears of the click as well.
  return FALSE;
}

LRESULT CFontButton::OnPanelNotify(WPARAM wParam, LPARAM lParam) {
  if (!m_panel.GetSafeHwnd()) return 0;
  switch (AppNotifyCode(wParam)) {
    case APN_PANEL_NOTIFY: {
      // Leaving the button for the font panel keeps it open, and so does the button's own
      // hot change while the mouse is still on it (the click that opened the panel); anything
      // else closes it.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->hwndFrom == m_hWnd) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        HWND under = ::WindowFromPoint(cursor);
        if (under && (under == m_hWnd || m_panel.OwnsWindow(under))) break;
      }
      m_panel.HidePanel();
      break;
    }
    case APN_PANEL_HIDDEN:
    case APN_PANEL_COMMAND:
    case APN_REFRESH_CHILDREN:
      m_panel.HidePanel();
      break;
    default:
      break;
  }
  return 0;
}

void CFontButton::OnDestroy() {
  CButton::OnDestroy();
  if (m_panel.GetSafeHwnd()) m_panel.DestroyWindow();
}
