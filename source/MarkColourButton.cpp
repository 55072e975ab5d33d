/*
 * Paints the whole button on each draw request, from the outside in: background, edge, coloured
 * face, then caption, so that each step covers part of the one before.
 */
#include "source/MarkColourButton.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/Controls.h"

void CMarkColourButton::DrawItem(LPDRAWITEMSTRUCT d) {
  CDC* dc = CDC::FromHandle(d->hDC);
  dc->FillSolidRect(&d->rcItem, GetSysColor(COLOR_BTNFACE));
  // A frame that reads as pressed while the button is held down, around the colour face.
  const BOOL pressed = (d->itemState & ODS_SELECTED) != 0;
  dc->Draw3dRect(&d->rcItem, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                 GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
  // The 3 pixel inset keeps the edge visible; a button 6 pixels wide or less has no face left to
  // fill.
  RECT face{d->rcItem.left + 3, d->rcItem.top + 3, d->rcItem.right - 3, d->rcItem.bottom - 3};
  if (face.right > face.left && face.bottom > face.top) dc->FillSolidRect(&face, faceColor);
  CString caption;
  GetWindowText(caption);
  const BOOL disabled = (d->itemState & ODS_DISABLED) != 0;
  // The device context comes from the caller, so both colours are put back after the caption is
  // drawn.
  const COLORREF oldText = dc->SetTextColor(disabled ? GetSysColor(COLOR_GRAYTEXT) : textColor);
  const COLORREF oldBack = dc->SetBkColor(faceColor);
  dc->DrawText(caption, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}
