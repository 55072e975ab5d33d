/*
 * Chooses the control's colours when its colour message is reflected back to it.
 */
#include "foundation/MoveWndColor.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"

BEGIN_MESSAGE_MAP(CMoveWndColor, CMoveWnd)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CMoveWndColor::CMoveWndColor() { m_backBrush.CreateSolidBrush(RGB(255, 255, 255)); }

HBRUSH CMoveWndColor::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(m_textColor);
  if (IsWindowEnabled()) {
    // This colours behind the text and the brush fills the rest, so change m_backColor and
    // m_backBrush together.
    dc->SetBkColor(m_backColor);
    return m_backBrush;
  }
  dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}
