#pragma once
// CSimpleToolBar: the small tool bar that floats inside the gradient editor's canvas. Its left
// three pixels are a grip: dragged, the bar moves within the canvas. Every button has a tool
// tip from the string of its command.
//
// Threads: UI thread only.
#include "platform/mfc/CommonControlWnds.h"
#include "platform/mfc/ToolBar.h"
#include "platform/mfc/Wnd.h"

class CSimpleToolBar : public CToolBar {
 public:
  static constexpr int kGripWidth = 3;

  // A child of the canvas at (10, 10), 192 x 22, with the buttons of tool-bar resource 260.
  BOOL CreateBar(CWnd* canvas);
  BOOL IsDragging() const { return m_dragging; }

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_dragging = FALSE;
  POINT m_dragPoint{};
  RECT m_dragRect{};
  CToolTipCtrl m_tips;
  HCURSOR m_sizeAll = nullptr;
};
