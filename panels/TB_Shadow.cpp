/*
 * Edits one part of one shadow at a time. Resting on a button sets the current part and opens the
 * slider or the colour panel; the notice that it is shown loads that part, and a change goes back
 * through a placeholder template. The shadow list is not kept here: it is read from the element
 * and parsed again for each operation, so only the current part and shadow number are remembered.
 * Showing the panel takes the design target and returns to the first shadow.
 */
#include "panels/TB_Shadow.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageEdits.h"
#include "css/AnalShadow.h"
#include "panels/DlgCombo.h"
#include "panels/PanelCodes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "platform/win/CommCtrl.h"
#include "resources/Resources.h"
#include "text/HtmlStr.h"

IMPLEMENT_DYNAMIC(CTB_Shadow, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Shadow, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
  ON_CONTROL(CBN_SELCHANGE, CTB_Shadow::IDC_SHADOWS, OnShadowChosen)
  ON_CONTROL(CBN_SELCHANGE, CTB_Shadow::IDC_INSET, OnInsetChosen)
END_MESSAGE_MAP()

namespace {

// The slider of each length part: its caption and the value editor's option.
struct LengthPart {
  const char16_t* caption;
  int option;
};
// Indexed by the part value, 0 to 3, so the order must match the texts array in BindPartPanel.
constexpr LengthPart kLengthParts[] = {
    {u"影の幅：", 6}, {u"影の高さ：", 5}, {u"影のぼかし：", 7}, {u"影の広がり：", 7}};

constexpr int kColourPart = 4;

bool HoldsNoShadow(const CString& value) {
  CString trimmed = value;
  trimmed.Trim();
  return trimmed.IsEmpty() || trimmed.CompareNoCase(u"none") == 0;
}

}  // namespace

CTB_Shadow::CTB_Shadow(CWnd* parent) : CTB_Shadow(IDD, IDR_PICTURE, u"box-shadow", parent) {
  // The delegated constructor gives 1004 to part 0 and 1005 to part 1. In this dialog the two ids
  // stand the other way round, and the other three entries are the same.
  m_order[0] = {1005, 0};
  m_order[1] = {1004, 1};
  m_order[2] = {1007, 2};
  m_order[3] = {1006, 3};
  m_order[4] = {1008, 4};
  m_hasInset = true;
}

CTB_Shadow::CTB_Shadow(UINT templateId, UINT pictureId, const char16_t* property, CWnd* parent)
    : CTB_Base(templateId, parent),
      m_order{{1004, 0}, {1005, 1}, {1007, 2}, {1006, 3}, {1008, 4}},
      m_pictureId(pictureId),
      m_property(property),
      m_hasInset(false) {
  m_slider.SetOwnerWnd(this);
  m_colour.SetOwnerWnd(this);
}

CTB_Shadow::~CTB_Shadow() = default;

BOOL CTB_Shadow::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_picture.LoadResource(m_pictureId, kImageResourceType);
  m_glyphs.AddShadowGlyphs();
  for (const PartButton& b : m_order) {
    auto* button = new CDlgBn;
    // A control that cannot be attached is dropped here, and the loop goes on, so the other parts
    // keep their buttons.
    if (!button->Attach(b.id, b.value, u"", this)) {
      delete button;
      continue;
    }
    m_buttons.Add(button);
    m_glyphs.SetButtonImage(button, b.value, m_imageLists);
  }
  m_slider.Create(CTB_Slider::IDD, this);
  // The colour panel reports its choice to its owner, this panel, as its colour button would.
  if (m_colour.Create(CTB_Color::IDD, this)) m_colour.SetTitle(u"影の色：");
  return TRUE;
}

CString CTB_Shadow::ReadValue() const {
  CString value;
  if (!m_element.IsEmpty()) m_element.GetStyleValue(m_property, value);
  return value;
}

CString CTB_Shadow::BuildTemplate() const {
  if (m_element.IsEmpty()) return CString();
  CAnalShadow shadows;
  shadows.SetValue(ReadValue());
  return shadows.BuildWithPlaceholder(m_currentPart, m_currentShadow);
}

CString CTB_Shadow::AppendShadow(const CString& value) {
  // "none, …" or ", …" is no shadow list at all and the page would refuse it.
  if (HoldsNoShadow(value)) return kNewShadow;
  // The new shadow goes last, so its zero-based number equals the count before it was added.
  CAnalShadow shadows;
  shadows.SetValue(value);
  return shadows.Build() + u" , " + kNewShadow;
}

void CTB_Shadow::Refresh() {
  SetDirty();
  if (m_roles.pageEdits && !m_element.IsEmpty()) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
}

BOOL CTB_Shadow::OwnsWindow(HWND hwnd) {
  return CTB_Base::OwnsWindow(hwnd) || m_slider.OwnsWindow(hwnd) || m_colour.OwnsWindow(hwnd);
}

void CTB_Shadow::ShowPartPanel(int value) {
  CDlgBn* button = m_buttons.FindValue(value);
  if (!button) return;
  RECT r{};
  button->GetWindowRect(&r);
  // A panel that is already visible is not shown again below and would keep the part it was bound
  // to. Hiding both on a change of part makes the right one open anew, and its shown notice then
  // loads the new part. The part is stored first because BindPartPanel and BuildTemplate read it.
  if (value != m_currentPart) {
    m_currentPart = value;
    m_slider.HidePanel();
    m_colour.HidePanel();
  }
  if (value >= 0 && value < kColourPart) {
    if (!m_slider.IsWindowVisible()) m_slider.ShowAt(&r);
  } else if (!m_colour.IsWindowVisible()) {
    m_colour.ShowAt(&r);
  }
}

void CTB_Shadow::BindPartPanel() {
  if (m_element.IsEmpty()) return;
  CAnalShadow shadows;
  shadows.SetValue(ReadValue());
  if (m_currentPart >= 0 && m_currentPart < kColourPart) {
    const CString texts[] = {shadows.GetOffsetX(m_currentShadow), shadows.GetOffsetY(m_currentShadow),
                             shadows.GetBlur(m_currentShadow), shadows.GetSpread(m_currentShadow)};
    const LengthPart& part = kLengthParts[m_currentPart];
    m_slider.Bind(m_property, texts[m_currentPart], part.caption, part.option);
  } else if (m_currentPart == kColourPart) {
    const CString text = shadows.GetColor(m_currentShadow);
    CHtmlStr colour(text);
    m_colour.SetColor(colour.ParseColor(), text);
  }
}

void CTB_Shadow::OnChildSliderChanging(CTB_Base* child, int detail) {
  if (child == &m_colour) return;  // a colour arrives as APN_COLOR_CHOSEN
  if (child != &m_slider || m_element.IsEmpty()) return;
  // Detail 1 is a dragged slider and 2 a newly chosen unit; the slider writes nothing for other
  // values.
  m_slider.ApplyTemplateTo(detail, BuildTemplate(), m_element);
  if (detail == 1 || detail == 2) SetDirty();
}

void CTB_Shadow::OnChildValueEdited(CTB_Base* child, int detail) {
  if (child != &m_slider || m_element.IsEmpty()) return;
  m_slider.ApplyTemplate(m_element, detail, BuildTemplate());
  // A typed length is an edit like a dragged one: without the source following it, saving
  // would lose it.
  Refresh();
}

void CTB_Shadow::OnChildSliderReleased(CTB_Base* child, int detail) {
  if (child == &m_slider) m_slider.OnSliderReleased(m_element, detail);
}

void CTB_Shadow::ApplyColor(COLORREF colour) {
  if (m_element.IsEmpty()) return;
  // The placeholder stands wherever m_currentPart points, so the colour lands in the right place
  // only while the colour part is current. ShowPartPanel sees to that before it opens the colour
  // panel.
  CHtmlStr value(BuildTemplate());
  value.ReplaceAllNoCase(u"~~wild~~", CHtmlStr::FormatHexColor(colour));
  m_element.SetStyleValueChecked(m_property, value.GetText());
  Refresh();
}

void CTB_Shadow::RefillShadows() {
  CDlgCombo list(*this, IDC_SHADOWS);
  if (!list) return;
  list->ResetContent();
  if (m_element.IsEmpty()) return;
  CAnalShadow shadows;
  shadows.SetValue(ReadValue());
  // One entry more than there are shadows: with two shadows the list has three entries, and
  // choosing the third adds a shadow.
  for (int n = 1; n <= shadows.GetCount() + 1; ++n) {
    CString entry;
    entry.Format(u"%d番目の影", n);
    list->AddString(entry);
  }
  list->SetCurSel(m_currentShadow);
}

void CTB_Shadow::RefillInset() {
  if (!m_hasInset) return;
  HWND list = ::GetDlgItem(m_hWnd, IDC_INSET);
  if (!list) return;
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  // Entry 0 is inside and entry 1 outside; the selection below and OnInsetChosen rely on this
  // order.
  const char16_t* entries[] = {u"内側の影", u"外側の影"};
  for (int i = 0; i < 2; ++i) {
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(entries[i]);
    ::SendMessageW(list, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  if (m_element.IsEmpty()) return;
  CAnalShadow shadows;
  shadows.SetValue(ReadValue());
  const bool inset = shadows.GetInset(m_currentShadow).CompareNoCase(u"inset") == 0;
  ::SendMessageW(list, CB_SETCURSEL, inset ? 0 : 1, 0);
}

void CTB_Shadow::OnShadowChosen() {
  // The slider is still bound to the shadow chosen before, so it must not stay open.
  m_slider.HidePanel();
  CDlgCombo list(*this, IDC_SHADOWS);
  if (!list) return;
  int chosen = list->GetCurSel();
  if (chosen < 0) return;
  int count = -1;
  if (!m_element.IsEmpty()) {
    CAnalShadow shadows;
    shadows.SetValue(ReadValue());
    count = shadows.GetCount();
  }
  // With two shadows the entries are 0 to 2. Choosing 2 reaches the count, so a shadow is
  // appended, and after the refill entry 2 is that shadow while entry 3 is the one that adds.
  // Without an element nothing is added and only the selection changes.
  if (chosen >= count && !m_element.IsEmpty()) {
    const CString before = ReadValue();
    // A list without shadows reads as one empty shadow; the new one takes its place.
    if (HoldsNoShadow(before)) chosen = 0;
    m_element.SetStyleValueChecked(m_property, AppendShadow(before));
    Refresh();
    RefillShadows();
  }
  // RefillShadows selects the former m_currentShadow, so the new number is stored and selected
  // after it, and before RefillInset, which reads it.
  m_currentShadow = chosen;
  list->SetCurSel(chosen);
  RefillInset();
}

void CTB_Shadow::OnInsetChosen() {
  if (!m_hasInset || m_element.IsEmpty()) return;
  const int chosen = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_INSET, CB_GETCURSEL, 0, 0));
  if (chosen < 0) return;
  CAnalShadow shadows;
  shadows.SetValue(ReadValue());
  shadows.SetInset(m_currentShadow, chosen == 0);
  m_element.SetStyleValueChecked(m_property, shadows.Build());
  Refresh();
}

LRESULT CTB_Shadow::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  // What lParam holds depends on the code: a part value for a hover, a colour for a chosen colour,
  // a panel otherwise. The pointer may be used only once the code is known.
  auto* child = reinterpret_cast<CTB_Base*>(lParam);
  switch (AppNotifyCode(wParam)) {
    case APN_BUTTON_HOVER:
      // A button's hover is posted: the panel may have been hidden since the mouse rested.
      if (IsWindowVisible()) ShowPartPanel(static_cast<int>(lParam));
      break;
    case APN_PANEL_SHOWN:
      if (child == &m_slider || child == &m_colour) BindPartPanel();
      break;
    case APN_COLOR_CHOSEN:
      ApplyColor(static_cast<COLORREF>(lParam));
      break;
    default:
      DispatchSliderNotify(wParam, lParam);
      break;
  }
  return 0;
}

void CTB_Shadow::OnPaint() {
  PaintStretchedPicture(m_picture);
}

void CTB_Shadow::OnMouseMove(UINT flags, CPoint point) {
  // Over a button the mouse messages go to the button's own window, so a move that arrives here
  // means the pointer is on the bare picture, and the open part panel closes.
  m_slider.HidePanel();
  m_colour.HidePanel();
  CTB_Base::OnMouseMove(flags, point);
}

void CTB_Shadow::OnShowWindow(BOOL show, UINT status) {
  // WM_SHOWWINDOW arrives before the visibility changes, so this still gives the former state. A
  // second show of a visible panel then keeps the chosen shadow and element.
  const BOOL wasVisible = IsWindowVisible();
  CTB_Base::OnShowWindow(show, status);
  m_slider.HidePanel();
  m_colour.HidePanel();
  if (!show || wasVisible) return;
  m_currentShadow = 0;
  // Both lists are filled from m_element, so the target has to be fetched first.
  GetDesignTarget(m_element);
  RefillShadows();
  RefillInset();
}
