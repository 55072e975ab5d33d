/*
 * Writes flex styles to the element the design view acts on, kept in m_element. Showing the panel
 * fetches that element and selects the list entries matching its styles; hiding the panel releases
 * it, and the writing handlers return early while it is empty. A choice by the user first makes
 * the element a flex container, then writes a keyword to it or a factor to its children, and last
 * marks and commits the edit. The basis comes from the slider panel instead: its reports enter
 * through OnAppNotify, and a moved or typed value ends in WriteBasis.
 */
#include "panels/TB_FlexCont.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageEdits.h"
#include "element/ElementPtrA.h"
#include "panels/DlgCombo.h"
#include "panels/PanelCodes.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "text/TagAnal.h"

IMPLEMENT_DYNAMIC(CTB_FlexCont, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_FlexCont, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
  ON_CONTROL_RANGE(CBN_SELCHANGE, CTB_FlexCont::IDC_DIRECTION, CTB_FlexCont::IDC_ALIGN_CONTENT, OnKeywordSelect)
  ON_CONTROL(CBN_SELCHANGE, CTB_FlexCont::IDC_GROW, OnGrowSelect)
  ON_CONTROL(CBN_SELCHANGE, CTB_FlexCont::IDC_SHRINK, OnShrinkSelect)
END_MESSAGE_MAP()

namespace {

// A keyword list: the property it writes to the container, then the shown texts and the
// keywords in parallel, each ended by an empty string.
struct KeywordList {
  int id;
  const char16_t* property;
  // Loops over these arrays stop only at the empty string and check no index, so a list can hold
  // five entries at most.
  const char16_t* shown[6];
  // The combo's selection index picks directly from here, so both arrays must keep the same order
  // and the combo must keep insertion order.
  const char16_t* keywords[6];
};
// The ids run from 1012 to 1016 without a gap because the message map routes them as one range; a
// list with an id outside it would never reach OnKeywordSelect.
constexpr KeywordList kKeywordLists[] = {
    {CTB_FlexCont::IDC_DIRECTION,
     u"flex-direction",
     {u"左から右", u"上から下", u"右から左", u"下から上", u"継承", u""},
     {u"row", u"column", u"row-reverse", u"column-reverse", u"inherit", u""}},
    {CTB_FlexCont::IDC_ALIGN_ITEMS,
     u"align-items",
     {u"上端にそろえる", u"下端にそろえる", u"中央にそろえる", u"上下に広げる", u"文字の基線にそろえる", u""},
     {u"start", u"end", u"center", u"stretch", u"baseline", u""}},
    {CTB_FlexCont::IDC_JUSTIFY,
     u"justify-content",
     {u"左揃え", u"右揃え", u"中央揃え", u"等間隔", u"等間隔＋両余白", u""},
     {u"flex-start", u"flex-end", u"center", u"space-between", u"space-around", u""}},
    {CTB_FlexCont::IDC_WRAP,
     u"flex-wrap",
     {u"折り返さない", u"折り返し", u"逆（上）に折り返し", u"", u"", u""},
     {u"nowrap", u"wrap", u"wrap-reverse", u"", u"", u""}},
    {CTB_FlexCont::IDC_ALIGN_CONTENT,
     u"align-content",
     {u"上揃え", u"下揃え", u"中央揃え", u"等間隔", u"等間隔＋両余白", u""},
     {u"flex-start", u"flex-end", u"center", u"space-between", u"space-around", u""}},
};

const KeywordList* FindList(UINT id) {
  for (const KeywordList& list : kKeywordLists)
    if (static_cast<UINT>(list.id) == id) return &list;
  return nullptr;
}

const char16_t kArrow[] = u"▼";

// Selects the entry equal to `text`, ignoring case; none when no entry is.
void SelectEqual(CComboBox* list, const CString& text) {
  int found = -1;
  for (int i = 0; i < list->GetCount() && found < 0; ++i) {
    CString entry;
    list->GetLBText(i, entry);
    if (entry.CompareNoCase(text) == 0) found = i;
  }
  // An index of -1 clears the selection, so a value the list lacks does not leave an older choice
  // showing.
  list->SetCurSel(found);
}

}  // namespace

CTB_FlexCont::CTB_FlexCont(CWnd* parent) : CTB_Base(IDD, parent) { m_slider.SetOwnerWnd(this); }

CTB_FlexCont::~CTB_FlexCont() = default;

BOOL CTB_FlexCont::OnInitDialog() {
  CTB_Base::OnInitDialog();
  FillLists();
  m_basisButton.Attach(IDC_BASIS, 0, u"", this);
  if (m_slider.Create(CTB_Slider::IDD, this)) m_slider.SetCaption(u"");
  return TRUE;
}

void CTB_FlexCont::FillLists() {
  for (const KeywordList& table : kKeywordLists) {
    CDlgCombo list(*this, table.id);
    if (!list) continue;
    list->ResetContent();
    // The test reads the entry's first character, so the wrapping list adds three entries and
    // stops at index 3.
    for (int i = 0; *table.shown[i]; ++i) list->AddString(table.shown[i]);
  }
  CDlgCombo grow(*this, IDC_GROW);
  CDlgCombo shrink(*this, IDC_SHRINK);
  for (int n = 0; n <= 5 && grow; ++n) {
    CString entry;
    entry.Format(u"%d倍", n);
    grow->AddString(entry);
  }
  for (int n = 1; n <= 5 && shrink; ++n) {
    CString entry;
    entry.Format(u"1/%d倍", n);
    shrink->AddString(entry);
  }
}

// Cutting one character works because 倍 is a single UTF-16 unit; a different suffix must change
// here, in FillLists and in Refresh together.
CString CTB_FlexCont::GrowValue(const CString& entry) { return entry.Left(entry.GetLength() - 1); }

// "1/4倍" is cut to "1/4"; the slash is at index 1, so Mid(2) leaves "4".
CString CTB_FlexCont::ShrinkValue(const CString& entry) {
  const CString number = entry.Left(entry.GetLength() - 1);
  const int slash = number.Find(u'/');
  return slash < 0 ? number : number.Mid(slash + 1);
}

// Called before each flex style is written, since the others have no effect without a flex
// container. Repeated calls are stable: "inline-flex" contains "inline" and stays as it is, while
// "flex" does not and stays "flex".
void CTB_FlexCont::EnsureFlexDisplay(const CElementPtr& container) {
  if (container.IsEmpty()) return;
  CString display;
  container.GetStyleValue(u"display", display);
  if (display.IsEmpty()) {
    // No sheet names the display: the tag's own kind decides (a SPAN is inline).
    CString description;
    int rule = 0, kind = -1;
    CTagAnal::GetTagsInfo().GetInfo(container.GetTagNameLower(), description, rule, kind);
    if (kind == CTagAnal::tag_info::kInline) display = u"inline";
  }
  display.MakeLower();
  container.SetStyleValueChecked(u"display", display.Find(u"inline") >= 0 ? u"inline-flex" : u"flex");
}

// Growth, shrink and basis belong to the items, not to the container. Without children nothing is
// written here, and only the container's display has changed.
void CTB_FlexCont::SetOnChildren(const CElementPtr& container, LPCWSTR property, const CString& value) {
  CElementPtrA children;
  container.GetChildren(children);
  for (const CElementPtr& child : children) child.SetStyleValueChecked(property, value);
}

void CTB_FlexCont::Refresh() {
  if (m_element.IsEmpty()) return;
  for (const KeywordList& table : kKeywordLists) {
    CDlgCombo list(*this, table.id);
    if (!list) continue;
    CString value;
    m_element.GetStyleValue(table.property, value);
    value.Trim();
    // A value outside the table, such as an empty one, leaves -1 and so clears the list.
    int found = -1;
    for (int i = 0; *table.keywords[i] && found < 0; ++i)
      if (value.CompareNoCase(table.keywords[i]) == 0) found = i;
    list->SetCurSel(found);
  }
  CString grow, shrink;
  m_element.GetStyleValue(u"flex-grow", grow);
  m_element.GetStyleValue(u"flex-shrink", shrink);
  CDlgCombo growList(*this, IDC_GROW);
  CDlgCombo shrinkList(*this, IDC_SHRINK);
  // The number is turned back into the entry's text: "2" selects "2倍", and a shrink of "3" selects
  // "1/3倍". A fraction such as "0.5" matches nothing.
  if (growList) SelectEqual(growList.operator->(), grow + u"倍");
  if (shrinkList) SelectEqual(shrinkList.operator->(), u"1/" + shrink + u"倍");
  // The button starts with the bare arrow; WriteBasis later puts the value before it.
  SetDlgItemText(IDC_BASIS, CString(u" ") + kArrow);
}

// An editable combo gives the focus to its inner edit, so a child of the list counts as well.
bool CTB_FlexCont::ListHasFocus(int id) const {
  HWND list = ::GetDlgItem(m_hWnd, id);
  HWND focus = ::GetFocus();
  return list && focus && (focus == list || ::IsChild(list, focus));
}

void CTB_FlexCont::Written() {
  // Hiding the panel then records the change for undo, as every editing panel does.
  SetDirty();
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
}

void CTB_FlexCont::OnKeywordSelect(UINT id) {
  const KeywordList* table = FindList(id);
  // The program's own selections (a refresh) write nothing.
  if (!table || m_element.IsEmpty() || !ListHasFocus(static_cast<int>(id))) return;
  CDlgCombo list(*this, static_cast<int>(id));
  const int chosen = list ? list->GetCurSel() : -1;
  if (chosen < 0) return;
  // The display goes first and the commit last, so one recorded edit covers both styles.
  EnsureFlexDisplay(m_element);
  m_element.SetStyleValueChecked(table->property, table->keywords[chosen]);
  Written();
}

void CTB_FlexCont::OnGrowSelect() {
  if (m_element.IsEmpty() || !ListHasFocus(IDC_GROW)) return;
  CDlgCombo list(*this, IDC_GROW);
  // Without a selection there is no entry text to read, so nothing is written.
  if (!list || list->GetCurSel() < 0) return;
  CString entry;
  list->GetLBText(list->GetCurSel(), entry);
  EnsureFlexDisplay(m_element);
  SetOnChildren(m_element, u"flex-grow", GrowValue(entry));
  Written();
}

void CTB_FlexCont::OnShrinkSelect() {
  if (m_element.IsEmpty() || !ListHasFocus(IDC_SHRINK)) return;
  CDlgCombo list(*this, IDC_SHRINK);
  if (!list || list->GetCurSel() < 0) return;
  CString entry;
  list->GetLBText(list->GetCurSel(), entry);
  EnsureFlexDisplay(m_element);
  SetOnChildren(m_element, u"flex-shrink", ShrinkValue(entry));
  Written();
}

// Runs when the slider reports that it is shown. The first child stands for all of them, because
// WriteBasis gives every child the same value; a container without children is bound itself.
void CTB_FlexCont::BindBasisSlider() {
  // Emptied first, so the previous element cannot survive a lookup that finds none.
  m_element = static_cast<IHTMLElement*>(nullptr);
  GetDesignTarget(m_element);
  if (m_element.IsEmpty()) return;
  CElementPtr first;
  m_element.GetFirstChild(first);
  m_slider.BindToElement(u"flex-basis", first.IsEmpty() ? m_element : first);
  m_slider.SetCaption(u"アイテム基準長");
}

void CTB_FlexCont::WriteBasis(const CString& value) {
  // An empty value is ignored, so clearing the field does not remove the basis from the children.
  if (m_element.IsEmpty() || value.IsEmpty()) return;
  EnsureFlexDisplay(m_element);
  SetOnChildren(m_element, u"flex-basis", value);
  SetDlgItemText(IDC_BASIS, value + u" " + kArrow);
  // The basis is an edit like any other: marked, so saving and closing keep it.
  Written();
}

BOOL CTB_FlexCont::OwnsWindow(HWND hwnd) { return CTB_Base::OwnsWindow(hwnd) || m_slider.OwnsWindow(hwnd); }

void CTB_FlexCont::OnChildSliderReleased(CTB_Base* child, int detail) {
  if (child == &m_slider) m_slider.OnSliderReleased(m_element, detail);
}

void CTB_FlexCont::OnChildSliderChanging(CTB_Base* child, int) {
  if (child != &m_slider || m_element.IsEmpty()) return;
  // The editor takes over the slider's position before its text is read for writing.
  m_slider.GetEditor().ShowSliderValue(u"flex-basis");
  WriteBasis(m_slider.GetEditor().ValueText());
}

void CTB_FlexCont::OnChildValueEdited(CTB_Base* child, int) {
  if (child != &m_slider || m_element.IsEmpty()) return;
  CString value;
  // The typed text is fetched before the slider is synchronised, so that step cannot change what
  // gets written.
  m_slider.GetParameter(value);
  m_slider.GetEditor().SyncSliderFromEdit(m_element);
  WriteBasis(value);
}

LRESULT CTB_FlexCont::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  // A button's hover carries 0 here, so the pointer is only compared in this method and not
  // dereferenced.
  auto* child = reinterpret_cast<CTB_Base*>(lParam);
  switch (AppNotifyCode(wParam)) {
    case APN_BUTTON_HOVER:
      // A button's hover is posted: the panel may have been hidden since the mouse rested.
      if (lParam == 0 && IsWindowVisible()) {
        RECT r{};
        m_basisButton.GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, which place the slider by the button. A slider
        // already open is left where it is.
        if (!m_slider.IsWindowVisible()) m_slider.ShowAt(&r);
      }
      break;
    case APN_PANEL_SHOWN:
      if (child == &m_slider) BindBasisSlider();
      break;
    default:
      DispatchSliderNotify(wParam, lParam);
      break;
  }
  return 0;
}

// The panel gets mouse moves only while the pointer is on its own surface, off the button and the
// slider, so the slider can close.
void CTB_FlexCont::OnMouseMove(UINT flags, CPoint point) {
  m_slider.HidePanel();
  CTB_Base::OnMouseMove(flags, point);
}

void CTB_FlexCont::OnShowWindow(BOOL show, UINT status) {
  // Read before the base class runs, as WM_SHOWWINDOW arrives before the state changes; this tells
  // a real change from a repeated message.
  const BOOL wasVisible = IsWindowVisible();
  CTB_Base::OnShowWindow(show, status);
  m_slider.HidePanel();
  if (show && !wasVisible) {
    m_element = static_cast<IHTMLElement*>(nullptr);
    GetDesignTarget(m_element);
    Refresh();
  } else if (!show && wasVisible) {
    m_element = static_cast<IHTMLElement*>(nullptr);
  }
}
