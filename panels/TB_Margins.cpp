/*
 * Steps the margin or padding of the checked sides by the amount typed in the panel, and paints a
 * small diagram in which the unchecked sides are blanked out. Apply reads the amount box and the
 * check boxes from the dialog on each call, so no second copy of them can go stale. The derived
 * panels run through the same code and change the property prefix, the picture with its strips,
 * the texts and the sign of the amount.
 */
#include "panels/TB_Margins.h"

#include "foundation/IPageEdits.h"
#include "panels/TB_FontsizeUp.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/Messages.h"
#include "platform/win/Window.h"

IMPLEMENT_DYNAMIC(CTB_Margins, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Margins, CTB_Base)
  ON_CONTROL_RANGE(0 /* BN_CLICKED */, CTB_Margins::IDC_LEFT, CTB_Margins::IDC_BOTTOM, OnSideClicked)
  ON_MESSAGE(WM_DRAWITEM, OnDrawItem)
END_MESSAGE_MAP()

CTB_Margins::~CTB_Margins() = default;

BOOL CTB_Margins::OnInitDialog() {
  CTB_Base::OnInitDialog();
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, 1, 100, 1);
  for (int id : {IDC_LEFT, IDC_TOP, IDC_RIGHT, IDC_BOTTOM}) CheckDlgButton(id, BST_CHECKED);
  return TRUE;
}

CString& CTB_Margins::GetParameter(CString& out) {
  out = u"";
  if (m_hWnd) GetDlgItemText(IDC_AMOUNT, out);
  return out;
}

int CTB_Margins::GetAmount() {
  CString text;
  return ReadStepAmount(GetParameter(text));
}

BOOL CTB_Margins::Apply(IHTMLElement** element) { return ApplySides(Prefix(), element); }

BOOL CTB_Margins::ApplySides(const char16_t* prefix, IHTMLElement** element) {
  // Cleared before any early return, so a caller never reads a stale pointer when nothing is
  // stepped.
  if (element) *element = nullptr;
  IPageEdits* frame = m_roles.pageEdits;
  const int amount = GetAmount();
  // An amount that is no number (or 0) steps no side.
  if (amount == 0) return FALSE;
  struct Side {
    int id;
    const char16_t* suffix;
  };
  constexpr Side kSides[] = {{IDC_LEFT, u"-left"}, {IDC_TOP, u"-top"}, {IDC_RIGHT, u"-right"}, {IDC_BOTTOM, u"-bottom"}};
  BOOL stepped = FALSE;
  for (const Side& side : kSides) {
    if (!m_hWnd || !IsDlgButtonChecked(side.id)) continue;
    // Set before the frame is looked at: the result tells that a side was checked, even when no
    // frame was there to step it.
    stepped = TRUE;
    if (!frame) continue;
    // The element handed back for the previous side is released before the next call overwrites
    // it; the caller gets one reference to release, that of the last step.
    if (element && *element) {
      (*element)->Release();
      *element = nullptr;
    }
    frame->StepBlockStyle(CString(prefix) + side.suffix, amount, element);
  }
  return stepped;
}

HBITMAP CTB_Margins::DiagramBitmap(CBitmap& fresh) {
  // Loaded for each drawing; it is small.
  fresh.LoadBitmap(IDB_MARGIN_DIAGRAM);
  return fresh;
}

void CTB_Margins::DrawDiagram(const DRAWITEMSTRUCT& item) {
  // Must live until the drawing ends: for the margin panels the picture's handle belongs to it and
  // goes with it.
  CBitmap fresh;
  HBITMAP picture = DiagramBitmap(fresh);
  BITMAP info{};
  if (!picture || !::GetObjectW(picture, sizeof(info), &info)) return;
  const int w = info.bmWidth;
  const int h = info.bmHeight;
  HBRUSH pattern = ::CreatePatternBrush(picture);
  const RECT whole{0, 0, w - 1, h - 1};
  ::FillRect(item.hDC, &whole, pattern);
  ::DeleteObject(pattern);
  HBRUSH white = ::CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
  struct Strip {
    int id;
    RECT margin;
    RECT padding;
  };
  // Strips follow the picture's size: in one 60 wide, the right margin strip runs from x 55 to 59
  // and the right padding strip from 50 to 54.
  const Strip strips[] = {
      {IDC_LEFT, {0, 0, 4, h - 1}, {5, 6, 9, h - 5}},
      {IDC_TOP, {0, 0, w - 1, 5}, {5, 6, w - 6, 11}},
      {IDC_RIGHT, {w - 5, 0, w - 1, h - 1}, {w - 10, 6, w - 6, h - 5}},
      {IDC_BOTTOM, {0, h - 4, w - 1, h - 1}, {5, h - 9, w - 6, h - 5}},
  };
  for (const Strip& strip : strips)
    if (!IsDlgButtonChecked(strip.id)) ::FillRect(item.hDC, IsPadding() ? &strip.padding : &strip.margin, white);
  ::DeleteObject(white);
}

void CTB_Margins::OnSideClicked(UINT) { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN); }

LRESULT CTB_Margins::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item && static_cast<int>(wParam) == IDC_DIAGRAM) {
    DrawDiagram(*item);
    return TRUE;
  }
  return Default();
}

BOOL CTB_Margins2::OnInitDialog() {
  CTB_Margins::OnInitDialog();
  SetDlgItemText(IDC_HEADING, u"境界線外の余白を縮める：");
  SetDlgItemText(IDC_LABEL, u"縮小の幅");
  // Comes after the base call, which has just set the positive amounts that this replaces.
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, -1, -100, -1);
  return TRUE;
}

BOOL CTB_Padding::OnInitDialog() {
  CTB_Margins::OnInitDialog();
  SetDlgItemText(IDC_HEADING, u"境界線内の余白を広げる：");
  SetDlgItemText(IDC_LABEL, u"拡幅の幅");
  m_diagram.LoadBitmap(IDB_PADDING_DIAGRAM);
  return TRUE;
}

HBITMAP CTB_Padding::DiagramBitmap(CBitmap&) { return m_diagram; }

BOOL CTB_Padding2::OnInitDialog() {
  CTB_Padding::OnInitDialog();
  SetDlgItemText(IDC_HEADING, u"境界線内の余白を縮める：");
  SetDlgItemText(IDC_LABEL, u"縮小の幅");
  SetStepAmount(*this, IDC_AMOUNT, IDC_SPIN, -1, -100, -1);
  return TRUE;
}
