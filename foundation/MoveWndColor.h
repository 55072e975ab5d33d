#pragma once
// CMoveWndColor: an anchored control (a static or an edit) drawn in its own text and
// background colours while it is enabled, and in the system's button face while disabled.
//
// Threads: UI thread.
#include "foundation/MoveWnd.h"
#include "platform/mfc/GdiObject.h"

class CDC;

class CMoveWndColor : public CMoveWnd {
 public:
  CMoveWndColor();

  COLORREF m_textColor = RGB(0, 0, 0);
  COLORREF m_backColor = RGB(255, 255, 255);
  CBrush m_backBrush;  // white, as the background colour starts

 protected:
  HBRUSH CtlColor(CDC* dc, UINT controlType);
  DECLARE_MESSAGE_MAP()
};
