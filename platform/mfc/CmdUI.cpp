/*
 * Applies an update handler's wishes to a real menu item or window. DoUpdate sends the object
 * itself through the target's OnCmdMsg, and the handler calls back Enable, SetCheck, SetRadio or
 * SetText. Each of these prefers m_pMenu, addressed by position, and otherwise uses m_pOther.
 */
#include "platform/mfc/CmdUI.h"

#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Controls.h"

void CCmdUI::Enable(BOOL on) {
  if (m_pMenu) {
    // A pop-up item is enabled by its position in the parent menu.
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther) {
    // A window that is about to lose the focus by being disabled passes it on.
    if (!on && ::GetFocus() == m_pOther->m_hWnd) {
      // The focus has to move first, because a disabled window that kept it would swallow the
      // keyboard input.
      if (HWND parent = ::GetParent(m_pOther->m_hWnd)) ::SetFocus(parent);
    }
    m_pOther->EnableWindow(on);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
  if (m_pMenu) {
    if (m_pSubMenu) return;  // a pop-up item has no check mark
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther) {
    // Only a window that reports itself as a button gets BM_SETCHECK, as that number means
    // something else to other classes.
    if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
      m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
  }
}

void CCmdUI::SetRadio(BOOL on) {
  if (m_pMenu && !m_pSubMenu) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    if (m_pMenu->GetMenuItemInfo(m_nIndex, &info, TRUE)) {
      // This changes only the shape of the mark; SetCheck below turns it on or off.
      info.fType |= MFT_RADIOCHECK;
      m_pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
    }
  }
  SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(const char16_t* text) {
  if (!text) return;
  if (m_pMenu) {
    if (m_pSubMenu) return;
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    if (state == static_cast<UINT>(-1)) return;
    // ModifyMenu replaces the item's flags, so the present state is carried over; otherwise a new
    // text would enable and uncheck the item.
    state &= MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_DEFAULT;
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
  } else if (m_pOther) {
    m_pOther->SetWindowText(text);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (!target || m_nID == 0) return FALSE;
  m_bEnableChanged = FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  // A handler may call Enable and then ContinueRouting, which leaves handled FALSE;
  // m_bEnableChanged keeps its choice from being overwritten here.
  if (!handled && disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
  return handled;
}
