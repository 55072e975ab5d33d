#pragma once
// CWColButton: the colour button of the panels (border slider, coloured line, cell style): a
// colour-showing push button that owns a colour panel. A click opens the colour panel beside
// it; a colour chosen there becomes the button's colour and goes on to the containing panel as
// APN_COLOR_CHOSEN. The colour panel closes when the mouse leaves the button for anything but
// the colour panel, and whenever the containing panel relays a command, a hot-button change or
// its own hiding (APN_PANEL_COMMAND, APN_PANEL_NOTIFY, APN_PANEL_HIDDEN, APN_REFRESH_CHILDREN).
//
// Threads: UI thread only.
#include "panels/TB_Color.h"
#include "widgets/ColButton.h"

class CWColButton : public CColButton {
 public:
  CWColButton() = default;
  ~CWColButton() override;

  // Takes over the dialog item `id` of `panel` and makes the colour panel (template 212) with
  // the button as its parent, headed by the button's text when it has one.
  BOOL Attach(UINT id, CWnd* panel);
  // The face colour, repainted at once.
  void SetColor(COLORREF colour);
  CString GetColorText() const { return m_panel.GetText(); }
  BOOL OwnsWindow(HWND hwnd) { return m_panel.OwnsWindow(hwnd); }
  COLORREF GetColor() const { return faceColor; }

  CTB_Color m_panel;

 protected:
  BOOL OnClicked();
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnMouseLeave();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
