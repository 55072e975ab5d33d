/*
 * Edits the element's CSS transition list one animated property at a time. Showing the panel takes
 * the design view's target, and Refresh parses its style into the lists; hiding it drops the
 * target, without which ApplyItem writes nothing. ApplyItem re-reads the style, changes one item
 * and writes the whole list back, so the style rather than the controls holds the state. m_current
 * indexes the item on show, in the order Refresh lists them. The trial panel m_test is bound just
 * before it opens and is hidden when this panel shows, hides or gets a mouse move.
 */
#include "panels/TB_Transition.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageEdits.h"
#include "css/AnalTransition.h"
#include "panels/DlgCombo.h"
#include "panels/PanelCodes.h"
#include "panels/TB_Slider.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "resources/Resources.h"
#include "text/StrArray.h"
#include "dialogs/CustomPropDlg.h"

IMPLEMENT_DYNAMIC(CTB_Transition, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Transition, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
  ON_CONTROL(CBN_SELCHANGE, CTB_Transition::IDC_ITEMS, OnItemSelect)
  ON_CONTROL(CBN_SELCHANGE, CTB_Transition::IDC_ADD, OnAddSelect)
  ON_CONTROL(CBN_SELCHANGE, CTB_Transition::IDC_DURATION, OnValueSelect)
  ON_CONTROL(CBN_SELCHANGE, CTB_Transition::IDC_DELAY, OnValueSelect)
  ON_CONTROL(CBN_SELCHANGE, CTB_Transition::IDC_TIMING, OnValueSelect)
  ON_CONTROL(CBN_EDITCHANGE, CTB_Transition::IDC_DURATION, OnValueEdit)
  ON_CONTROL(CBN_EDITCHANGE, CTB_Transition::IDC_DELAY, OnValueEdit)
  ON_CONTROL(CBN_EDITCHANGE, CTB_Transition::IDC_TIMING, OnValueEdit)
END_MESSAGE_MAP()

namespace {

// The properties offered for adding: the label and the property (empty for the entry that
// asks for any other property).
struct Offered {
  const char16_t* label;
  const char16_t* property;
};
// OnAddSelect recognises the entry for any other property by the label in row 1, so that row must
// stay second when the table changes.
constexpr Offered kOffered[] = {
    {u"＊全て", u"all"},
    {u"＊カスタム", u""},
    {u"背景色", u"background-color"},
    {u"背景位置", u"background-position"},
    {u"境界線色(下)", u"border-bottom-color"},
    {u"境界線幅(下)", u"border-bottom-width"},
    {u"境界線色(左)", u"border-left-color"},
    {u"境界線幅(左)", u"border-left-width"},
    {u"境界線色(右)", u"border-right-color"},
    {u"境界線幅(右)", u"border-right-width"},
    {u"境界間隙", u"border-spacing"},
    {u"境界線色(上)", u"border-top-color"},
    {u"境界線幅(上)", u"border-top-width"},
    {u"底辺位置", u"bottom"},
    {u"切取り", u"clip"},
    {u"文字色", u"color"},
    {u"文字サイズ", u"font-size"},
    {u"文字太さ", u"font-weight"},
    {u"高さ", u"height"},
    {u"左辺位置", u"left"},
    {u"文字間隔", u"letter-spacing"},
    {u"行高", u"line-height"},
    {u"マージン(下)", u"margin-bottom"},
    {u"マージン(左)", u"margin-left"},
    {u"マージン(右)", u"margin-right"},
    {u"マージン(上)", u"margin-top"},
    {u"最大高さ", u"max-height"},
    {u"最大幅", u"max-width"},
    {u"最小高さ", u"min-height"},
    {u"最小幅", u"min-width"},
    {u"透明度", u"opacity"},
    {u"外枠色", u"outline-color"},
    {u"外枠幅", u"outline-width"},
    {u"パディング(下)", u"padding-bottom"},
    {u"パディング(左)", u"padding-left"},
    {u"パディング(右)", u"padding-right"},
    {u"パディング(上)", u"padding-top"},
    {u"右辺位置", u"right"},
    {u"インデント", u"text-indent"},
    {u"文字影", u"text-shadow"},
    {u"上辺位置", u"top"},
    {u"可視", u"visibility"},
    {u"幅", u"width"},
    {u"単語間隔", u"word-spacing"},
    {u"ｚオーダー", u"z-index"},
};

constexpr const char16_t* kTimings[] = {u"ease", u"linear", u"ease-in", u"ease-out", u"ease-in-out"};
constexpr const char16_t* kDefaultDuration = u"1s";
constexpr const char16_t* kDefaultDelay = u"0s";
constexpr const char16_t* kDefaultTiming = u"ease";

// The text split at every colon and comma.
void SplitFields(const CString& text, CStrArray& fields) {
  CString joined = text;
  joined.Replace(u",", u":");
  fields.Split(joined, u':');
}

}  // namespace

CTB_Transition::CTB_Transition(CWnd* parent) : CTB_Base(IDD, parent) {
  m_picture.LoadResource(IDR_PICTURE, kImageResourceType);
}

CTB_Transition::~CTB_Transition() = default;

BOOL CTB_Transition::OnInitDialog() {
  CTB_Base::OnInitDialog();
  FillLists();
  // The owner is set first because Create runs the trial panel's OnInitDialog before it returns.
  m_test.SetOwnerWnd(this);
  m_test.Create(CTB_TransitionTest::IDD, this);
  m_testButton.Attach(IDC_TEST, 0, u"", this);
  // FALSE tells the dialog manager not to set the default keyboard focus.
  return FALSE;
}

void CTB_Transition::FillLists() {
  if (CDlgCombo add(*this, IDC_ADD); add) {
    // An entry is label, colon, property, for example "幅:width". OnAddSelect splits it again at
    // colons and commas and takes the second field, so a label may contain neither.
    for (const Offered& row : kOffered) add->AddString(CString(row.label) + u":" + row.property);
  }
  // Both lists offer 0.1s to 0.9s, then 1s to 10s. No entry reads 0s, so a delay of 0s reaches the
  // field through ShowValue as plain text.
  for (int id : {IDC_DURATION, IDC_DELAY}) {
    CDlgCombo list(*this, id);
    if (!list) continue;
    for (int n = 1; n <= 9; ++n) {
      CString time;
      time.Format(u"0.%ds", n);
      list->AddString(time);
    }
    for (int n = 1; n <= 10; ++n) {
      CString time;
      time.Format(u"%ds", n);
      list->AddString(time);
    }
  }
  if (CDlgCombo timing(*this, IDC_TIMING); timing) {
    for (const char16_t* word : kTimings) timing->AddString(word);
  }
}

// The trial panel is a window of its own, so its windows, and through it those of its slider, are
// counted as belonging to this panel.
BOOL CTB_Transition::OwnsWindow(HWND hwnd) { return CTB_Base::OwnsWindow(hwnd) || m_test.OwnsWindow(hwnd); }

// Selects the first entry that begins with the text, or else puts the text itself in the field, so
// a hand-written 0.25s still shows. An empty text is not looked up because every entry begins with
// it.
void CTB_Transition::ShowValue(int id, const CString& text) {
  CDlgCombo list(*this, id);
  if (!list) return;
  const int found = text.IsEmpty() ? -1 : list->FindString(-1, text);
  if (found >= 0) {
    list->SetCurSel(found);
    return;
  }
  list->SetCurSel(-1);
  list->SetWindowText(text);
}

void CTB_Transition::Refresh() {
  if (m_element.IsEmpty()) return;
  CString value;
  m_element.GetStyleValue(u"transition", value);
  CAnalTransition items;
  items.SetValue(value);
  CDlgCombo list(*this, IDC_ITEMS);
  if (!list) return;
  list->ResetContent();
  const int count = items.GetItemCount();
  for (int i = 0; i < count; ++i) {
    CString property;
    items.GetProperty(i, property);
    list->AddString(property);
  }
  // After items have gone the index falls back to the last one: 5 with three items left becomes 2.
  // An empty list gives -1, which selects nothing.
  if (m_current >= count) m_current = count - 1;
  list->SetCurSel(m_current);
  ShowValue(IDC_DURATION, items.GetDuration(m_current));
  ShowValue(IDC_TIMING, items.GetTimingFunction(m_current));
  ShowValue(IDC_DELAY, items.GetDelay(m_current));
}

// Starts from the element's present style, not from the lists, so the other items of the
// transition survive the rewrite. It does not refresh the controls; a caller that needs them
// rebuilt calls Refresh afterwards.
void CTB_Transition::ApplyItem(const CString& property, const CString& duration, const CString& timing,
                               const CString& delay) {
  if (m_element.IsEmpty()) return;
  CString name = property;
  name.Trim();
  if (name.IsEmpty()) return;
  CString value;
  m_element.GetStyleValue(u"transition", value);
  CAnalTransition items;
  items.SetValue(value);
  items.SetItem(name, duration, timing, delay);
  CString written;
  items.Build(written);
  m_element.SetStyleValueChecked(u"transition", written);
  // An edit like any other: the document is marked and hiding the panel records it for undo.
  SetDirty();
  if (m_roles.pageEdits) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
}

// Takes the entry at the selection rather than the field's text, because during CBN_SELCHANGE the
// edit part does not show the new choice yet.
CString CTB_Transition::SelectedOr(int id, const char16_t* fallback) {
  CDlgCombo list(*this, id);
  if (!list || list->GetCurSel() < 0) return fallback;
  CString text;
  list->GetLBText(list->GetCurSel(), text);
  return text;
}

// Takes the text as typed, so values outside the list come through. A blank field counts as the
// fallback: while the duration is erased for retyping, 1s is written.
CString CTB_Transition::TextOr(int id, const char16_t* fallback) {
  CString text;
  GetDlgItemText(id, text);
  text.Trim();
  return text.IsEmpty() ? CString(fallback) : text;
}

// A property already listed is only selected and nothing is written; the caller's Refresh then
// loads its times.
void CTB_Transition::AddItem(const CString& property) {
  CDlgCombo list(*this, IDC_ITEMS);
  if (!list) return;
  const int found = list->FindString(-1, property);
  if (found >= 0) {
    list->SetCurSel(found);
    m_current = found;
    return;
  }
  m_current = list->AddString(property);
  ApplyItem(property, SelectedOr(IDC_DURATION, kDefaultDuration), SelectedOr(IDC_TIMING, kDefaultTiming),
            SelectedOr(IDC_DELAY, kDefaultDelay));
}

// Offers the properties not yet in the add list: the second field of each entry goes to the dialog
// as an exclusion. FALSE means cancelled or left empty, and the caller then changes nothing.
BOOL CTB_Transition::AskCustomProperty(CString& property) {
  CCustomPropDlg dialog(this);
  CDlgCombo add(*this, IDC_ADD);
  for (int i = 0; add && i < add->GetCount(); ++i) {
    CString entry;
    add->GetLBText(i, entry);
    CStrArray fields;
    fields.Split(entry, u':');
    if (fields.GetSize() > 1) dialog.m_exclude.Add(fields[1]);
  }
  const INT_PTR answer = dialog.DoModal();
  // If the panel was hidden while the dialog was open, OnShowWindow has dropped the element;
  // showing it again fetches the design target anew.
  ShowWindow(SW_SHOW);
  if (answer != IDOK || dialog.m_result.IsEmpty()) return FALSE;
  // The answer joins the add list, so the next dialog excludes it too if it has a label part. Only
  // what follows the first colon is the property; an answer without a colon is used whole.
  if (add) add->AddString(dialog.m_result);
  const int colon = dialog.m_result.Find(u':');
  property = colon >= 0 ? dialog.m_result.Mid(colon + 1) : dialog.m_result;
  return TRUE;
}

void CTB_Transition::OnAddSelect() {
  const CString chosen = SelectedOr(IDC_ADD, u"");
  CString property;
  // An entry without a separator is itself the property, as when the custom dialog returned a bare
  // name.
  if (chosen.Find(u':') < 0 && chosen.Find(u',') < 0) {
    property = chosen;
  } else {
    CStrArray fields;
    SplitFields(chosen, fields);
    property = fields.GetSize() > 1 ? fields[1] : CString();
    // Nothing follows the colon in the custom entry, so its property is empty here; any other
    // entry without a property is ignored.
    if (property.IsEmpty()) {
      if (fields.GetSize() == 0 || fields[0] != CString(kOffered[1].label)) return;
      if (!AskCustomProperty(property)) return;
    }
  }
  // Tested only now because the dialog above can outlast a hide of the panel, which empties
  // m_element.
  if (m_element.IsEmpty()) return;
  AddItem(property);
  Refresh();
}

void CTB_Transition::OnItemSelect() {
  CDlgCombo list(*this, IDC_ITEMS);
  // Without a selection the first item becomes current; Refresh then loads that item's times.
  m_current = list && list->GetCurSel() >= 0 ? list->GetCurSel() : 0;
  Refresh();
}

void CTB_Transition::OnValueSelect() {
  if (m_element.IsEmpty()) return;
  ApplyItem(SelectedOr(IDC_ITEMS, u""), SelectedOr(IDC_DURATION, kDefaultDuration),
            SelectedOr(IDC_TIMING, kDefaultTiming), SelectedOr(IDC_DELAY, kDefaultDelay));
}

void CTB_Transition::OnValueEdit() {
  // Only the user's typing: the texts Refresh puts into the fields write nothing.
  HWND focus = ::GetFocus();
  bool typing = false;
  for (int id : {IDC_DURATION, IDC_DELAY, IDC_TIMING}) {
    HWND list = ::GetDlgItem(m_hWnd, id);
    // In a combo box with an edit part the focus sits on the inner edit, a child of the combo, so
    // both windows are tested.
    typing = typing || (list && focus && (focus == list || ::IsChild(list, focus)));
  }
  if (m_element.IsEmpty() || !typing) return;
  // Refresh is not called after this write, since it would put text back into the field being
  // typed in.
  ApplyItem(SelectedOr(IDC_ITEMS, u""), TextOr(IDC_DURATION, kDefaultDuration), TextOr(IDC_TIMING, kDefaultTiming),
            TextOr(IDC_DELAY, kDefaultDelay));
}

// The property is read from the item list's text, which Refresh has set to the current item.
void CTB_Transition::BindTestPanel() {
  if (m_element.IsEmpty()) return;
  CString property;
  GetDlgItemText(IDC_ITEMS, property);
  m_test.BindToElement(property, m_element);
}

void CTB_Transition::ShowTestPanel() {
  if (m_test.IsWindowVisible()) return;
  // Bound before it shows, so that it loads the value of the item now current rather than
  // of the one it was bound to last time.
  BindTestPanel();
  RECT r{};
  m_testButton.GetWindowRect(&r);
  m_test.ShowAt(&r);
}

// The item list came from the element and is emptied; the other lists keep the fixed entries from
// FillLists and lose only their selection.
void CTB_Transition::ClearControls() {
  if (CDlgCombo items(*this, IDC_ITEMS); items) items->ResetContent();
  for (int id : {IDC_ADD, IDC_DURATION, IDC_DELAY, IDC_TIMING}) {
    CDlgCombo list(*this, id);
    if (list) list->SetCurSel(-1);
  }
}

LRESULT CTB_Transition::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  switch (AppNotifyCode(wParam)) {
    case APN_BUTTON_HOVER:
      // A button's hover is posted: the panel may have been hidden since the mouse rested.
      if (IsWindowVisible()) ShowTestPanel();
      break;
    case APN_PANEL_SHOWN:
      // The trial panel was bound before it showed (ShowTestPanel); binding it again now would
      // save a style it may already have changed.
      break;
    default:
      break;
  }
  (void)lParam;
  return 0;
}

void CTB_Transition::OnPaint() {
  PaintStretchedPicture(m_picture);
}

// The mouse is back over this panel, so the trial ends; hiding the trial panel makes it restore
// the element's style.
void CTB_Transition::OnMouseMove(UINT flags, CPoint point) {
  m_test.HidePanel();
  CTB_Base::OnMouseMove(flags, point);
}

void CTB_Transition::OnShowWindow(BOOL show, UINT status) {
  // WM_SHOWWINDOW arrives before the window changes state, so this is the old visibility, and the
  // branches below run only on a real change.
  const BOOL wasVisible = IsWindowVisible();
  CTB_Base::OnShowWindow(show, status);
  if (show && !wasVisible) {
    m_test.HidePanel();
    m_current = 0;
    m_element = static_cast<IHTMLElement*>(nullptr);
    GetDesignTarget(m_element);
    Refresh();
  } else if (!show && wasVisible) {
    m_test.HidePanel();
    m_element = static_cast<IHTMLElement*>(nullptr);
    ClearControls();
  }
}
