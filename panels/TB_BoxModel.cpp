/*
 * Puts a value slider beside the button the mouse rests on and writes its changes to the design
 * target. A hover notification picks the button, stores its value in m_current and shows the
 * slider. When the slider reports that it is shown, BindSlider fetches the target into m_element
 * and binds the property that m_current stands for. From then on the slider's moves and typed
 * values are written to m_element, each followed by a commit in Refresh.
 */
#include "panels/TB_BoxModel.h"

#include "foundation/AppNotify.h"
#include "foundation/IPageEdits.h"
#include "panels/PanelCodes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Dc.h"
#include "resources/Resources.h"

IMPLEMENT_DYNAMIC(CTB_BoxModel, CTB_Base)

BEGIN_MESSAGE_MAP(CTB_BoxModel, CTB_Base)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

// The buttons in the order they are attached: id, value, text, glyph (0 vertical, 1
// horizontal measure). Values 0 to 3 are margins, 4 to 7 paddings (left, top, right, bottom),
// 8 the height and 9 the width.
struct BoxButton {
  UINT id;
  int value;
  const char16_t* text;
  int glyph;
};
// BindSlider indexes this table by button value, so the entry at index i must carry value i.
constexpr BoxButton kBoxButtons[] = {
    {1012, 0, u"left", 1},  {1004, 1, u"top", 0},    {1007, 2, u"right", 1}, {1015, 3, u"bottom", 0},
    {1011, 4, u"left", 1},  {1005, 5, u"top", 0},    {1008, 6, u"right", 1}, {1014, 7, u"bottom", 0},
    {1006, 8, u"", 0},      {1009, 9, u"", 1},
};

// Indexed by value % 4, so margins and paddings share it: 6, the right padding, gives index 2.
constexpr const char16_t* kSides[] = {u"左", u"上", u"右", u"下"};

}  // namespace

CTB_BoxModel::CTB_BoxModel(CWnd* parent) : CTB_Base(IDD, parent) { m_slider.SetOwnerWnd(this); }

CTB_BoxModel::~CTB_BoxModel() = default;

BOOL CTB_BoxModel::OnInitDialog() {
  CTB_Base::OnInitDialog();
  m_diagram.LoadResource(IDR_DIAGRAM, kImageResourceType);
  m_glyphs.AddBoxModelGlyphs();
  for (const BoxButton& b : kBoxButtons) {
    auto* button = new CDlgBn;
    // A control that cannot be attached is dropped and the others still work; ShowSliderFor
    // returns early for a value with no button.
    if (!button->Attach(b.id, b.value, b.text, this)) {
      delete button;
      continue;
    }
    m_buttons.Add(button);
    m_glyphs.SetButtonImage(button, b.glyph, m_imageLists);
  }
  if (m_slider.Create(CTB_Slider::IDD, this)) m_slider.SetCaption(u"");
  return TRUE;
}

void CTB_BoxModel::ShowSliderFor(int value) {
  CDlgBn* button = m_buttons.FindValue(value);
  if (!button) return;
  RECT r{};
  button->GetWindowRect(&r);
  if (value != m_current) {
    m_slider.HidePanel();
    // Must be set before ShowAt, because BindSlider reads m_current when the slider reports that
    // it is shown.
    m_current = value;
  }
  m_slider.ShowAt(&r);
}

void CTB_BoxModel::BindSlider() {
  // Dropped first, so that when there is no target the edit handlers find an empty element and
  // write nothing to the previous one.
  m_element = static_cast<IHTMLElement*>(nullptr);
  CElementPtr target;
  if (!GetDesignTarget(target)) return;
  m_element = target;
  const int value = m_current;
  if (value >= 0 && value <= 7) {
    // Value 6 picks the text "right", giving the property "padding-right" and the caption
    // パディング(右).
    const BoxButton& b = kBoxButtons[value];
    const CString kind = value < 4 ? u"マージン" : u"パディング";
    const CString property = CString(value < 4 ? u"margin-" : u"padding-") + b.text;
    m_slider.BindToElement(property, m_element);
    m_slider.SetCaption(kind + u"(" + kSides[value % 4] + u")");
  } else if (value == 8) {
    CString height;
    m_slider.Bind(u"height", m_element.GetHeightPx(height), u"オブジェクトの高さ", 5);
  } else if (value == 9) {
    CString width;
    m_slider.Bind(u"width", m_element.GetWidthPx(width), u"オブジェクトの幅", 6);
  }
}

BOOL CTB_BoxModel::OwnsWindow(HWND hwnd) { return CTB_Base::OwnsWindow(hwnd) || m_slider.OwnsWindow(hwnd); }

void CTB_BoxModel::Refresh() {
  if (m_roles.pageEdits && !m_element.IsEmpty()) m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_element, u"スタイル"});
}

// Moves are committed as they arrive in OnChildSliderChanging, so the release calls no Refresh
// here.
void CTB_BoxModel::OnChildSliderReleased(CTB_Base* child, int detail) {
  if (child == &m_slider) m_slider.OnSliderReleased(m_element, detail);
}

void CTB_BoxModel::OnChildSliderChanging(CTB_Base* child, int detail) {
  // Without an element there is nothing to write to.
  if (child != &m_slider || m_element.IsEmpty()) return;
  m_slider.Exchange(m_element, detail);
  Refresh();
}

void CTB_BoxModel::OnChildValueEdited(CTB_Base* child, int detail) {
  if (child != &m_slider || m_element.IsEmpty()) return;
  m_slider.CommitValue(m_element, detail);
  Refresh();
}

LRESULT CTB_BoxModel::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  // lParam is a panel pointer for some codes and a plain button value for APN_BUTTON_HOVER, so
  // child is only compared here and not dereferenced.
  auto* child = reinterpret_cast<CTB_Base*>(lParam);
  switch (AppNotifyCode(wParam)) {
    case APN_BUTTON_HOVER:
      // A button's hover is posted: the panel may have been hidden since the mouse rested.
      if (IsWindowVisible()) ShowSliderFor(static_cast<int>(lParam));
      break;
    case APN_PANEL_SHOWN:
      if (child == &m_slider) BindSlider();
      break;
    default:
      DispatchSliderNotify(wParam, lParam);
      break;
  }
  return 0;
}

void CTB_BoxModel::OnPaint() {
  PaintStretchedPicture(m_diagram);
}

// Child windows receive their own mouse moves, so one arriving here means the pointer is on the
// bare panel, off the buttons.
void CTB_BoxModel::OnMouseMove(UINT flags, CPoint point) {
  m_slider.HidePanel();
  CTB_Base::OnMouseMove(flags, point);
}

// Runs for showing and hiding alike: the slider does not outlast the panel, nor is it open when
// the panel comes back.
void CTB_BoxModel::OnShowWindow(BOOL show, UINT status) {
  CTB_Base::OnShowWindow(show, status);
  m_slider.HidePanel();
}
