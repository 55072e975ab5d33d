#pragma once
// CImgButton: a push button of a style panel that owns a pop-up image panel. A click shows the
// panel at the button; a click on a picture there comes back through the button to the panel
// holding the button (WM_APP_NOTIFY code 33 to the button's parent, which reads the path from
// m_panel.m_box.m_chosen). The pop-up hides when the mouse leaves the button for any window but
// the pop-up itself, and when the holding panel reports activity (codes 27 from elsewhere, 28,
// 29, 31).
//
// It lives among the panels rather than the widgets because it holds a panel.
// Threads: UI thread only.
#include "panels/TB_InsImg.h"
#include "platform/mfc/ControlWnds.h"

class CImgButton : public CButton {
 public:
  CImgButton();
  ~CImgButton() override;

  // Takes over dialog control `id` of `parent` and creates the pop-up panel with the button
  // as its parent window. FALSE when either fails.
  BOOL SubclassButton(UINT id, CWnd* parent);
  // Whether the pop-up panel (visible) owns the window: the holder's ownership question.
  BOOL ForwardToPanel(HWND hwnd);

  CTB_InsImg m_panel;
  // The mouse left the button; the next move over it repaints it once.
  int m_mouseLeft = TRUE;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnClicked();
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  // Hides the pop-up when the window under the cursor is not the pop-up's own window.
  void CheckLeave();
};
