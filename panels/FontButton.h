#pragma once
// CFontButton: a push button of a panel that pops up its own font name panel beside itself.
// The font panel reports a choice to the panel holding the button (APN_FONT_CHOSEN), which
// reads the name from the font panel. The font panel closes when the holding panel relays a
// command, a hot-button change elsewhere, a click or its own hiding.
//
// Threads: UI thread only.
#include "panels/TB_Fontname.h"
#include "platform/mfc/ControlWnds.h"

class CFontButton : public CButton {
 public:
  CFontButton() = default;
  ~CFontButton() override;

  // Takes over the dialog's button `id` and makes the font panel (dialog 219) with the dialog
  // as its parent window and owner.
  BOOL Attach(UINT id, CWnd* dialog);
  BOOL OwnsWindow(HWND hwnd) { return m_panel.GetSafeHwnd() && m_panel.OwnsWindow(hwnd); }

  CTB_Fontname m_panel;

 protected:
  BOOL OnClicked();
  LRESULT OnPanelNotify(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
