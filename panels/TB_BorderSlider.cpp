/*
 * Edits the width, kind and colour of one border through a group of controls, leaving the moment
 * of writing to its owner. BindSide or BindWithValue stores the property prefix and fills
 * controls; a user's change then posts a code with a detail number. The owner answers by calling
 * Exchange with that number, or OnEditChanged for typed text, and these write the value and set
 * the dirty flag. Binding has to come first, because the property names are built from m_prefix.
 */
#include "panels/TB_BorderSlider.h"

#include <vector>

#include "foundation/AppNotify.h"
#include "element/ElementPtr.h"
#include "panels/DlgCombo.h"
#include "panels/PanelCodes.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Window.h"
#include "text/HtmlStr.h"

IMPLEMENT_DYNAMIC(CTB_BorderSlider, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_BorderSlider, CTB_Base)
  ON_MESSAGE(WM_HSCROLL, OnTrackbarScroll)
  ON_CONTROL(CBN_SELCHANGE, CTB_BorderSlider::IDC_UNITS, OnUnitChanged)
  ON_CONTROL(CBN_SELCHANGE, CTB_BorderSlider::IDC_KINDS, OnKindChanged)
  ON_EN_CHANGE(CTB_BorderSlider::IDC_NUMBER, OnNumberChanged)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The kind list's entries after its empty first one, and the keywords they stand for.
constexpr const char16_t* kKindNames[] = {u"なし", u"点線", u"破線", u"実線", u"二重線"};
// Word i belongs to list entry i + 1, because entry 0 of the list is the empty text. Both arrays
// must keep the same order: entry 3 shows the third name and stands for word 2, dashed.
constexpr const char16_t* kKindWords[] = {u"none", u"dotted", u"dashed", u"solid", u"double"};

}  // namespace

CTB_BorderSlider::CTB_BorderSlider(CWnd* parent) : CTB_Base(IDD, parent) {
  CHtmlStr names;
  names.EnsureColorNames();
}

CTB_BorderSlider::~CTB_BorderSlider() = default;

BOOL CTB_BorderSlider::OnInitDialog() {
  CTB_Base::OnInitDialog();
  if (CDlgCombo kinds(*this, IDC_KINDS); kinds) {
    kinds->AddString(u"");
    for (const char16_t* name : kKindNames) kinds->AddString(name);
    kinds->SetCurSel(4);
  }
  m_colour.Attach(IDC_COLOUR, this);
  m_colour.SetWindowText(u"色");
  m_editor.Init(IDC_TRACKBAR, IDC_NUMBER, IDC_UNITS, 0, IDC_SPIN, this);
  if (HWND spin = ::GetDlgItem(m_hWnd, IDC_SPIN)) ::SendMessageW(spin, UDM_SETRANGE32, 0, 100);
  return TRUE;
}

void CTB_BorderSlider::ShowAt(const RECT* anchor) {
  CTB_Base::ShowAt(anchor);
  // The owner binds the slider while it is hidden: the colour button's repaint for the new
  // colour went nowhere, and the owner-drawn face would stay blank until the mouse passed.
  if (m_hWnd && IsWindowVisible())
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// A null element leaves the three texts empty, so the kind list falls back to none, and width and
// colour are set from empty text.
void CTB_BorderSlider::BindSide(const CString& prefix, IHTMLElement* element, const CString& caption) {
  if (!caption.IsEmpty()) SetCaption(caption);
  m_prefix = prefix;
  CElementPtr target(element);
  CString width, kind, colour;
  if (element) {
    target.GetStyleValue(prefix + u"-width", width);
    target.GetStyleValue(prefix + u"-style", kind);
    target.GetStyleValue(prefix + u"-color", colour);
  }
  CHtmlStr widthText(width);
  widthText.BorderWidthKeywordToPx();
  m_editor.SetValue(prefix + u"-width", widthText.GetText(), 2);

  if (CDlgCombo kinds(*this, IDC_KINDS); kinds) {
    kind.Trim();
    if (kind.IsEmpty() || kind.CompareNoCase(u"none") == 0) kinds->SetCurSel(1);
    // Starts at 1 because none was handled above together with the empty text; dashed matches at i
    // = 2 and selects entry 3.
    for (int i = 1; i < 5; ++i)
      if (kind.CompareNoCase(kKindWords[i]) == 0) kinds->SetCurSel(i + 1);
  }
  CHtmlStr colourText(colour);
  m_colour.SetColor(colourText.ParseColor());
}

// Here the prefix is the whole property name given to the editor, with no -width added, and the
// kind list and colour button keep what they showed.
void CTB_BorderSlider::BindWithValue(const CString& prefix, const CString& value, double minimum, double maximum) {
  m_prefix = prefix;
  SetCaption(prefix + u":");
  m_editor.SetValueAndRange(prefix, value, 7, minimum, maximum);
}

void CTB_BorderSlider::SetCaption(const CString& text) {
  if (m_hWnd) SetDlgItemText(IDC_CAPTION, text);
}

void CTB_BorderSlider::ShowStyleList(BOOL show) {
  if (HWND kinds = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_KINDS) : nullptr) ::ShowWindow(kinds, show ? SW_SHOW : SW_HIDE);
}

BOOL CTB_BorderSlider::OwnsWindow(HWND hwnd) { return CTB_Base::OwnsWindow(hwnd) || m_colour.OwnsWindow(hwnd); }

void CTB_BorderSlider::Exchange(IHTMLElement* element, int detail) {
  if (!element) return;
  CElementPtr target(element);
  switch (detail) {
    case 1:
      m_editor.OnSlider(element, m_prefix + u"-width");
      break;
    case 2:
      m_editor.WriteValue(element);
      break;
    case 3:
      target.SetStyleValueChecked(m_prefix + u"-color", GetColorText());
      break;
    case 4: {
      CDlgCombo kinds(*this, IDC_KINDS);
      // Without a list or a selection this is -1; that and the empty entry 0 leave through the
      // return, so nothing is written and the panel is not marked dirty. Entry 4 gives word 3,
      // solid.
      const int chosen = kinds ? kinds->GetCurSel() : -1;
      if (chosen < 1 || chosen > 5) return;
      target.SetStyleValueChecked(m_prefix + u"-style", kKindWords[chosen - 1]);
      break;
    }
    default:
      return;
  }
  // Every write counts, so hiding the panel records the change for undo.
  SetDirty();
}

void CTB_BorderSlider::OnSliderReleased(IHTMLElement* element) { m_editor.SyncSliderFromEdit(element); }

void CTB_BorderSlider::OnEditChanged(IHTMLElement* element) {
  if (!element) return;
  m_editor.CommitValue(element, m_prefix + u"-width");
  SetDirty();
}

// The low word of wParam is the scroll code. The change is posted ahead of the release, so the
// owner handles the final width before it learns that the drag has ended.
LRESULT CTB_BorderSlider::OnTrackbarScroll(WPARAM wParam, LPARAM) {
  PostToOwner(MakeAppNotify(APN_PANEL_DIRTY, 1), reinterpret_cast<LPARAM>(this));
  if (LOWORD(wParam) == TB_ENDTRACK)
    PostToOwner(MakeAppNotify(APN_PANEL_SLIDER_RELEASED, 1), reinterpret_cast<LPARAM>(this));
  return Default();
}

void CTB_BorderSlider::OnUnitChanged() { PostToOwner(MakeAppNotify(APN_PANEL_DIRTY, 2), reinterpret_cast<LPARAM>(this)); }

void CTB_BorderSlider::OnKindChanged() { PostToOwner(MakeAppNotify(APN_PANEL_DIRTY, 4), reinterpret_cast<LPARAM>(this)); }

void CTB_BorderSlider::OnNumberChanged() {
  HWND edit = ::GetDlgItem(m_hWnd, IDC_NUMBER);
  // Numbers the program puts in (binding, the slider) report nothing.
  if (edit && ::GetFocus() == edit) PostToOwner(MakeAppNotify(APN_PANEL_VALUE_SET, 5), reinterpret_cast<LPARAM>(this));
}

// Takes the place of the base class's handler for this message and does not call it, so codes not
// listed here stop here.
LRESULT CTB_BorderSlider::OnAppNotify(WPARAM wParam, LPARAM) {
  switch (AppNotifyCode(wParam)) {
    case APN_PANEL_HIDDEN:
      SendToDescendants(APN_PANEL_HIDDEN);
      break;
    case APN_COLOR_CHOSEN:
      PostToOwner(MakeAppNotify(APN_PANEL_DIRTY, 3), reinterpret_cast<LPARAM>(this));
      break;
    default:
      break;
  }
  return 0;
}

void CTB_BorderSlider::OnLButtonDown(UINT flags, CPoint point) {
  SendToDescendants(APN_REFRESH_CHILDREN);
  CTB_Base::OnLButtonDown(flags, point);
}

void CTB_BorderSlider::OnDestroy() {
  CTB_Base::OnDestroy();
  if (m_colour.GetSafeHwnd()) m_colour.DestroyWindow();
}

// Handles are gathered before the first send, since a receiver may create or destroy windows while
// it handles the code; IsWindow drops those gone meanwhile. EnumChildWindows also visits nested
// children, which the base's SendToChildren does not reach.
void CTB_BorderSlider::SendToDescendants(UINT code) {
  if (!m_hWnd) return;
  std::vector<HWND> all;
  ::EnumChildWindows(
      m_hWnd,
      [](HWND hwnd, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  for (HWND hwnd : all)
    if (::IsWindow(hwnd)) ::SendMessageW(hwnd, WM_APP_NOTIFY, MakeAppNotify(code), 0);
}
