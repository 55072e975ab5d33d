/*
 * Paints one row of an owner-drawn combo box: background and caption in system colours, then a
 * black-framed swatch if the caption holds a colour code. The caption is the only source of the
 * swatch colour, so no per-item data is needed.
 */
#include "widgets/ColCombo.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/GdiObject.h"
#include "text/HtmlStr.h"

BOOL CColCombo::GetItemColor(LPCWSTR text, COLORREF& c) {
  CHtmlStr str(text != nullptr ? text : u"");
  CString code;
  if (!str.GetHexColorCode(code)) return FALSE;
  c = CHtmlStr(code).ParseHexColor();
  return TRUE;
}

void CColCombo::DrawItem(LPDRAWITEMSTRUCT d) {
  // An empty list can ask for a row with itemID -1, which has no text to fetch.
  if (static_cast<int>(d->itemID) < 0) return;
  CString text;
  GetLBText(static_cast<int>(d->itemID), text);
  CDC* dc = CDC::FromHandle(d->hDC);
  const RECT r = d->rcItem;
  RECT t{r.left + 3, r.top + 2, r.right, r.bottom};
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  const int back = selected ? COLOR_HIGHLIGHT : COLOR_BTNHIGHLIGHT;
  FillRect(d->hDC, &r, GetSysColorBrush(back));
  const COLORREF oldBack = dc->SetBkColor(GetSysColor(back));
  const COLORREF oldText = dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
  // This pass only measures: it moves t.right to the end of the text, and the swatch is placed
  // from there. Text ending at x = 50 puts the swatch at 53 to 70.
  dc->DrawText(text, &t, DT_CALCRECT);
  dc->DrawText(text, &t, 0);
  COLORREF color = 0;
  if (GetItemColor(text, color)) {
    const RECT s{t.right + 3, t.top, t.right + 20, t.bottom};
    CBrush brush;
    brush.CreateSolidBrush(color);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Rectangle(&s);
    // The brush and pen must leave the DC before their destructors delete them at the end of this
    // block.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
  }
  dc->SetBkColor(oldBack);
  dc->SetTextColor(oldText);
}
