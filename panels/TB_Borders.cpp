/*
 * Chooses which border, corner or outline of the selected element is edited and opens the matching
 * sub-panel beside its button. A hovered button posts its value; ShowChoice stores it in m_choice
 * and shows the slider or radius panel. The shown notice makes BindChoice look up the design
 * target, keep it in m_element and bind the sub-panel to it. Reports from the slider come back
 * through OnAppNotify, which has the slider write to m_element, and Refresh then commits the edit
 * to the source.
 */
#include "panels/TB_Borders.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageEdits.h"
#include "panels/PanelCodes.h"
#include "panels/TB_Slider.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"

IMPLEMENT_DYNAMIC(CTB_Borders, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_Borders, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

enum SubPanel { kSlider, kRadius };

// The buttons in the order they are attached: id, value, text, glyph, which sub-panel, and
// the caption it gets.
struct BorderButton {
  UINT id;
  int value;
  const char16_t* text;
  int glyph;
  SubPanel panel;
  const char16_t* caption;
};
// A side's text completes its property prefix: value 3, top, becomes border-top in BindChoice.
// Values 0 and 10 get their prefix there by number, and a corner passes its value to the radius
// panel.
constexpr BorderButton kBorderButtons[] = {
    {1004, 0, u"", 4, kSlider, u"境界線(全体):"},
    {1013, 1, u"", 1, kRadius, u"角半径(全ての角):"},
    {1011, 2, u"top-left", 0, kRadius, u"角半径(左上角):"},
    {1005, 3, u"top", 4, kSlider, u"境界線(上)"},
    {1006, 4, u"top-right", 1, kRadius, u"角半径(右上角):"},
    {1008, 5, u"right", 5, kSlider, u"境界線(右)"},
    {1007, 6, u"bottom-right", 2, kRadius, u"角半径(右下角):"},
    {1009, 7, u"bottom", 4, kSlider, u"境界線(下)"},
    {1010, 8, u"bottom-left", 3, kRadius, u"角半径(左下角):"},
    {1012, 9, u"left", 5, kSlider, u"境界線(左)"},
    {1014, 10, u"outline", 4, kSlider, u"アウトライン:"},
};

const BorderButton* FindBorderButton(int value) {
  for (const BorderButton& button : kBorderButtons)
    if (button.value == value) return &button;
  return nullptr;
}

}  // namespace

CTB_Borders::CTB_Borders(CWnd* parent) : CTB_Base(IDD, parent) {
  m_slider.SetOwnerWnd(this);
  m_radius.SetOwnerWnd(this);
}

CTB_Borders::~CTB_Borders() = default;

BOOL CTB_Borders::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_glyphs.AddBorderGlyphs();
  for (const BorderButton& b : kBorderButtons) {
    auto* button = new CDlgBn;
    if (!button->Attach(b.id, b.value, b.text, this)) {
      delete button;
      continue;
    }
    m_buttons.Add(button);
    m_glyphs.SetButtonImage(button, b.glyph, m_imageLists);
  }
  if (m_slider.Create(CTB_BorderSlider::IDD, this)) m_slider.SetCaption(u"境界線：");
  m_radius.Create(CTB_Radius::IDD, this);
  return FALSE;
}

void CTB_Borders::ShowChoice(int value) {
  const BorderButton* choice = FindBorderButton(value);
  CDlgBn* button = m_buttons.FindValue(value);
  if (!choice || !button) return;
  RECT r{};
  button->GetWindowRect(&r);
  // Hovering the same button again leaves its sub-panel open. For a new one m_choice must be set
  // before ShowAt, because the shown notice binds whatever m_choice holds.
  if (value != m_choice) {
    HideSubPanels();
    m_choice = value;
  }
  if (choice->panel == kSlider) {
    m_slider.ShowAt(&r);
  } else {
    m_radius.SetCorner(value);
    m_radius.ShowAt(&r);
  }
}

void CTB_Borders::BindChoice(int value) {
  // Cleared first, so that without a design target no earlier element stays bound and later slider
  // changes are dropped by the IsEmpty tests.
  m_element = static_cast<IHTMLElement*>(nullptr);
  CElementPtr target;
  if (!GetDesignTarget(target)) return;
  m_element = target;
  const BorderButton* choice = FindBorderButton(value);
  if (!choice) return;
  if (choice->panel == kRadius) {
    m_radius.Bind(value, m_element, choice->caption);
  } else if (value == 0) {
    m_slider.BindSide(u"border", m_element, choice->caption);
  } else if (value == 10) {
    m_slider.BindSide(u"outline", m_element, choice->caption);
  } else {
    m_slider.BindSide(CString(u"border-") + choice->text, m_element, choice->caption);
  }
}

BOOL CTB_Borders::OwnsWindow(HWND hwnd) {
  return CTB_Base::OwnsWindow(hwnd) || m_slider.OwnsWindow(hwnd) || m_radius.OwnsWindow(hwnd);
}

void CTB_Borders::Refresh() {
  // The border's new text goes to the source and the document is marked, whichever way the
  // value came in.
  if (m_roles.pageEdits && !m_element.IsEmpty()) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
}

void CTB_Borders::OnSubPanelChanging(CTB_Base* child, int detail) {
  if (child != &m_slider || m_element.IsEmpty()) return;
  m_slider.Exchange(m_element, detail);
  Refresh();
}

void CTB_Borders::OnChildSliderReleased(CTB_Base* child, int) {
  if (child == &m_slider) m_slider.OnSliderReleased(m_element);
}

void CTB_Borders::OnChildValueEdited(CTB_Base* child, int) {
  if (child != &m_slider || m_element.IsEmpty()) return;
  m_slider.OnEditChanged(m_element);
  Refresh();
}

LRESULT CTB_Borders::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  const int detail = static_cast<int>(AppNotifyHigh(wParam));
  // lParam is a panel pointer for the panel codes but a button value for APN_BUTTON_HOVER, so
  // child may not be used before the code is known.
  auto* child = reinterpret_cast<CTB_Base*>(lParam);
  switch (AppNotifyCode(wParam)) {
    case APN_PANEL_DIRTY:
      OnSubPanelChanging(child, detail);
      break;
    case APN_PANEL_SHOWN:
      BindChoice(m_choice);
      break;
    case APN_PANEL_SLIDER_RELEASED:
      OnChildSliderReleased(child, detail);
      break;
    case APN_PANEL_VALUE_SET:
      OnChildValueEdited(child, detail);
      break;
    case APN_BUTTON_HOVER:
      // A button's hover is posted: the panel may have been hidden since the mouse rested.
      if (IsWindowVisible()) ShowChoice(static_cast<int>(lParam));
      break;
    default:
      break;
  }
  return 0;
}

void CTB_Borders::OnPaint() {
  CPaintDC dc(this);
  // The box whose sides and corners the buttons stand on (13, 31, 66 x 36 dialog units),
  // drawn under the buttons.
  RECT box{13, 31, 13 + 66, 31 + 36};
  // Dialog units scale with the dialog's font, so the mapped box keeps its place among the
  // buttons; its corners are mapped from (13, 31) and (79, 67).
  MapDialogRect(&box);
  HBRUSH black = ::CreateSolidBrush(RGB(0, 0, 0));
  ::FrameRect(dc.GetSafeHdc(), &box, black);
  ::DeleteObject(black);
}

void CTB_Borders::HideSubPanels() {
  m_slider.HidePanel();
  m_radius.HidePanel();
}

// Comes when the mouse is over the panel's own surface; over a button the move goes to the
// button's window, so the sub-panel stays open.
void CTB_Borders::OnMouseMove(UINT flags, CPoint point) {
  HideSubPanels();
  CTB_Base::OnMouseMove(flags, point);
}

// Runs on showing as well as on hiding, so the panel opens with both sub-panels closed and leaves
// neither behind.
void CTB_Borders::OnShowWindow(BOOL show, UINT status) {
  CTB_Base::OnShowWindow(show, status);
  HideSubPanels();
}
