/*
 * Edits the column properties of one element while the panel is visible. Showing the panel runs
 * Load, which takes the design target and fills the two lists and both embedded sliders; hiding it
 * lets the element go. A list choice is written through Write, a slider change arrives in
 * OnAppNotify, and both end with SetDirty and then Refresh, which commits the edit. All of them do
 * nothing while m_element is empty.
 */
#include "panels/TB_MultiColumn.h"

#include "foundation/IPageEdits.h"
#include "panels/DlgCombo.h"
#include "panels/PanelCodes.h"
#include "platform/win/Controls.h"
#include "platform/win/Window.h"

IMPLEMENT_DYNAMIC(CTB_MultiColumn, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_MultiColumn, CTB_Base)
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_CONTROL(CBN_SELCHANGE, CTB_MultiColumn::IDC_COUNT, OnCountChanged)
  ON_CONTROL(CBN_SELCHANGE, CTB_MultiColumn::IDC_FILL, OnFillChanged)
END_MESSAGE_MAP()

namespace {

// In the order of the items OnInitDialog adds to the fill list, since the list index picks the
// value: item 0 writes "auto", item 1 "balance".
constexpr const char16_t* kFills[] = {u"auto", u"balance"};

}  // namespace

CTB_MultiColumn::CTB_MultiColumn(CWnd* parent) : CTB_Base(IDD, parent) {}

CTB_MultiColumn::~CTB_MultiColumn() = default;

POINT CTB_MultiColumn::RightOf(int id) const {
  RECT r{};
  // The two corners of the rectangle are converted as two points. Without the anchor control the
  // result is (0, 0).
  if (HWND anchor = ::GetDlgItem(m_hWnd, id)) {
    ::GetWindowRect(anchor, &r);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r) + 1);
  }
  return POINT{r.right, r.top};
}

BOOL CTB_MultiColumn::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_rule.SetOwnerWnd(this);
  const POINT rule = RightOf(IDC_RULE_ANCHOR);
  if (m_rule.CreateEmbedded(rule.x, rule.y, this, u"column-rule", CTB_BorderSlider::IDD)) m_rule.ShowStyleList(TRUE);
  m_gap.SetOwnerWnd(this);
  const POINT gap = RightOf(IDC_GAP_ANCHOR);
  m_gap.CreateEmbedded(gap.x, gap.y, this, u"", CTB_Slider::IDD);
  // Neither list gets a selection here; Load sets it once there is an element to read.
  if (CDlgCombo count(*this, IDC_COUNT); count) {
    count->AddString(u"auto");
    for (int n = 1; n <= 5; ++n) count->AddString(FormatString(u"%d", n));
  }
  if (CDlgCombo fill(*this, IDC_FILL); fill) {
    fill->AddString(u"自動");
    fill->AddString(u"均等");
  }
  return TRUE;
}

BOOL CTB_MultiColumn::OwnsWindow(HWND hwnd) { return CTB_Base::OwnsWindow(hwnd) || m_rule.OwnsWindow(hwnd); }

void CTB_MultiColumn::OnShowWindow(BOOL show, UINT status) {
  // Read before the base handler runs: WM_SHOWWINDOW comes before the window changes state, so
  // this is still the old visibility. Comparing the two keeps a repeated show from loading again.
  const BOOL wasVisible = IsWindowVisible();
  CTB_Base::OnShowWindow(show, status);
  if (show && !wasVisible) Load();
  else if (!show && wasVisible) m_element = static_cast<IHTMLElement*>(nullptr);
}

void CTB_MultiColumn::Load() {
  m_element = static_cast<IHTMLElement*>(nullptr);
  GetDesignTarget(m_element);
  if (m_rule.GetSafeHwnd()) m_rule.BindSide(u"column-rule", m_element, u"");
  if (m_gap.GetSafeHwnd()) m_gap.BindToElement(u"column-gap", m_element);
  CString value;
  if (CDlgCombo count(*this, IDC_COUNT); count) {
    if (!m_element.IsEmpty()) m_element.GetStyleValue(u"column-count", value);
    // The first item that begins with the value: a count of 12 shows as "1".
    count->SetCurSel(value.IsEmpty() ? -1 : count->FindString(-1, value));
  }
  value = u"";
  if (CDlgCombo fill(*this, IDC_FILL); fill) {
    if (!m_element.IsEmpty()) m_element.GetStyleValue(u"column-fill", value);
    // Stays -1 for an empty or unknown value, which clears the list's selection.
    int index = -1;
    for (int i = 0; i < 2; ++i)
      if (value.CompareNoCase(kFills[i]) == 0) index = i;
    fill->SetCurSel(index);
  }
}

BOOL CTB_MultiColumn::HasListFocus(int id) const {
  HWND list = ::GetDlgItem(m_hWnd, id);
  HWND focus = ::GetFocus();
  if (!list || !focus) return FALSE;
  if (focus == list || ::IsChild(list, focus)) return TRUE;
  // An open drop-down list is a separate popup and no child of the combo box, so IsChild misses
  // it; its handle has to be asked for.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return ::GetComboBoxInfo(list, &info) && info.hwndList == focus;
}

void CTB_MultiColumn::Write(LPCWSTR property, LPCWSTR value) {
  if (m_element.IsEmpty()) return;
  m_element.SetStyleValueChecked(property, value);
  SetDirty();
  Refresh();
}

void CTB_MultiColumn::Refresh() {
  if (m_roles.pageEdits && !m_element.IsEmpty())
    m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
}

void CTB_MultiColumn::OnCountChanged() {
  if (!HasListFocus(IDC_COUNT)) return;
  CDlgCombo count(*this, IDC_COUNT);
  // A missing list and a list without a selection both give -1, and nothing is written.
  const int index = count ? count->GetCurSel() : -1;
  if (index < 0) return;
  CString text;
  // The item's text is itself the CSS value ("auto" or "3"), so it needs no table as the fill list
  // does.
  count->GetLBText(index, text);
  Write(u"column-count", text);
}

void CTB_MultiColumn::OnFillChanged() {
  if (!HasListFocus(IDC_FILL)) return;
  CDlgCombo fill(*this, IDC_FILL);
  const int index = fill ? fill->GetCurSel() : -1;
  if (index < 0 || index > 1) return;
  Write(u"column-fill", kFills[index]);
}

LRESULT CTB_MultiColumn::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  const UINT code = AppNotifyCode(wParam);
  const int detail = static_cast<int>(AppNotifyHigh(wParam));
  // The sender's address is only compared with the two members, never followed; a notification
  // from another panel returns 0 before anything is marked or committed.
  auto* child = reinterpret_cast<CTB_Base*>(lParam);
  if (code != APN_PANEL_DIRTY && code != APN_PANEL_SLIDER_RELEASED && code != APN_PANEL_VALUE_SET) return 0;
  // Without an element the sliders have nothing to write to, and nothing changed.
  if (m_element.IsEmpty()) return 0;
  if (child == &m_rule) {
    if (code == APN_PANEL_DIRTY) m_rule.Exchange(m_element, detail);
    else if (code == APN_PANEL_SLIDER_RELEASED) m_rule.OnSliderReleased(m_element);
    else m_rule.OnEditChanged(m_element);
  } else if (child == &m_gap) {
    if (code == APN_PANEL_DIRTY) m_gap.Exchange(m_element, detail);
    else if (code == APN_PANEL_SLIDER_RELEASED) m_gap.OnSliderReleased(m_element, detail);
    else m_gap.CommitValue(m_element, detail);
  } else {
    return 0;
  }
  // The page changed through a slider: hiding the panel records it for undo.
  SetDirty();
  Refresh();
  return 0;
}
