/*
 * Lists the installed font families and reports the chosen one. The names must be collected before
 * FillList adds one item for each; painting and choosing then both use an item's position as the
 * index into m_fontNames, so the list must keep insertion order.
 */
#include "panels/TB_Fontname.h"

#include "panels/InstalledFontFamilies.h"
#include "panels/PanelCodes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/GdiObject.h"
#include "platform/win/Controls.h"

IMPLEMENT_DYNAMIC(CTB_Fontname, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Fontname, CTB_Base)
  ON_CONTROL(CBN_SELCHANGE, CTB_Fontname::IDC_FONTS, OnSelChange)
END_MESSAGE_MAP()

CTB_Fontname::~CTB_Fontname() = default;

BOOL CTB_Fontname::OnInitDialog() {
  CTB_Base::OnInitDialog();
  GetInstalledFontFamilies(m_fontNames);
  // An owner-drawn combo asks for its height while the dialog creates it, before this subclassing,
  // so the height is set here.
  if (m_list.SubclassDlgItem(IDC_FONTS, this)) m_list.SetItemHeight(0, kItemHeight);
  FillList();
  return TRUE;
}

void CTB_Fontname::FillList() {
  if (!m_list.GetSafeHwnd()) return;
  m_list.ResetContent();
  for (int i = 0; i < m_fontNames.GetSize(); ++i) {
    // The text can stay empty because DrawItem paints from m_fontNames.
    const int item = m_list.AddString(u"");
    if (item >= 0) m_list.SetItemData(item, static_cast<DWORD_PTR>(i));
  }
}

CString& CTB_Fontname::GetParameter(CString& out) {
  out = m_chosen;
  return out;
}

void CTB_Fontname::OnSelChange() {
  const int index = m_list.GetSafeHwnd() ? m_list.GetCurSel() : -1;
  if (index < 0 || index >= m_fontNames.GetSize()) {
    m_chosen = u"";
    return;
  }
  m_chosen = m_fontNames[index];
  // m_chosen is already set, since SendMessage runs the parent's handler at once and it may ask
  // for the parameter.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_FONT_CHOSEN), 0);
  ReportChoice(m_chosen);
}

void CTB_Fontname::CFontList::MeasureItem(LPMEASUREITEMSTRUCT item) {
  item->itemHeight = kItemHeight;
  item->itemWidth = 200;
}

void CTB_Fontname::CFontList::DrawItem(LPDRAWITEMSTRUCT item) {
  const int index = static_cast<int>(item->itemID);
  // A combo without a selection can ask to paint item -1.
  if (index < 0 || index >= m_panel.m_fontNames.GetSize()) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  const RECT r = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const int back = selected ? COLOR_HIGHLIGHT : COLOR_BTNHIGHLIGHT;
  FillRect(item->hDC, &r, GetSysColorBrush(back));
  const COLORREF oldBack = dc->SetBkColor(GetSysColor(back));
  const COLORREF oldText = dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
  const CString& name = m_panel.m_fontNames[index];
  RECT label{r.left + 3, r.top + 2, r.right, r.bottom};
  dc->DrawText(name, &label, 0);
  // The same name again, as a sample of the face itself.
  CFont face;
  // The size is in tenths of a point: 120 is 12 points.
  if (face.CreatePointFont(120, name, dc)) {
    CFont* old = dc->SelectObject(&face);
    RECT sample{r.left + kSampleOffset, r.top, r.right, r.bottom};
    dc->DrawText(name, &sample, 0);
    // The old font returns before face is destroyed, as a selected font must not be deleted.
    dc->SelectObject(old);
  }
  dc->SetBkColor(oldBack);
  dc->SetTextColor(oldText);
}
