/*
 * Runs the bar that edits an element's size, padding, margin and border from the design view.
 * Forwarded mouse moves drive it: on the target's border, Place picks the nearest side, selects a
 * button from each group and moves the bar there. A slider that opens notifies OnAppNotify, which
 * binds it to the target; dragged and typed values return the same way, are written into the
 * element and are committed through Refresh. The button ids tie the table, the slider registry and
 * the button groups together.
 */
#include "panels/SizingWnd.h"

#include <algorithm>

#include "foundation/IBarsAndPanels.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "panels/PanelCodes.h"
#include "panels/TB_BorderSlider.h"
#include "panels/TB_Slider.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "widgets/MyRect.h"

IMPLEMENT_DYNAMIC(CSizingWnd, CButtonsWnd)

BEGIN_MESSAGE_MAP(CSizingWnd, CButtonsWnd)
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
  ON_WM_SETCURSOR()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// One row of the bar's buttons: the panel's caption when made and the property it edits.
struct SizingButton {
  int id;
  const char16_t* tip;
  const char16_t* caption;
  const char16_t* property;
};
// Ids run without a gap from 101 to 114, and the ranges in CreatePanels, OnInitDialog and
// OnCommand, as well as the cases in SideOfId, depend on them. LoadTips picks the rows by
// position, so a new row must be added there too.
constexpr SizingButton kButtons[] = {
    {101, u"101,オブジェクトの幅を調整します", u"オブジェクトの幅：", u"width"},
    {102, u"102,オブジェクトの高さを調整します", u"オブジェクトの高さ：", u"height"},
    {103, u"103,左境界線の内側を調整します", u"境界線内側の幅（左）：", u"padding-left"},
    {104, u"104,右境界線内側を調整します", u"境界線内側の幅（右）：", u"padding-right"},
    {105, u"105,上境界線内側を調整します", u"境界線内側の幅（上）：", u"padding-top"},
    {106, u"106,下境界線内側を調整します", u"境界線内側の幅（下）：", u"padding-bottom"},
    {107, u"107,左境界線外側を調整します", u"境界線外側の幅（左）：", u"margin-left"},
    {108, u"108,右境界線外側を調整します", u"境界線外側の幅（右）：", u"margin-right"},
    {109, u"109,上境界線外側を調整します", u"境界線外側の幅（上）：", u"margin-top"},
    {110, u"110,下境界線外側を調整します", u"境界線外側の幅（下）：", u"margin-bottom"},
    {111, u"111,左境界線の幅を調整します", u"境界線の幅など（左）：", u"border-left"},
    {112, u"112,右境界線の幅を調整します", u"境界線の幅など（右）：", u"border-right"},
    {113, u"113,上境界線の幅を調整します", u"境界線の幅など（上）：", u"border-top"},
    {114, u"114,下境界線の幅を調整します", u"境界線の幅など（下）：", u"border-bottom"},
};

const SizingButton* ButtonOf(int id) {
  for (const SizingButton& b : kButtons)
    if (b.id == id) return &b;
  return nullptr;
}

}  // namespace

std::unique_ptr<ISizingBar> MakeSizingBar(CDesignView* view, const FrameRoles& roles) {
  auto bar = std::make_unique<CSizingWnd>();
  // Roles go in before the window is made, because OnInitDialog hands them to the slider registry.
  bar->GiveRoles(roles);
  if (!bar->CreateInView(view)) return nullptr;
  return bar;
}

// ---- the registry ----

void CSizeAssists::CreatePanels() {
  // A slider's window is made when its button first shows it.
  m_windowsWhenAsked = true;
  for (const SizingButton& b : kButtons) {
    // Ids 111 to 114 are the border rows, which take the border slider; the ten before them take
    // the plain one.
    const bool border = b.id >= 111;
    CTB_Base* panel = border ? static_cast<CTB_Base*>(new CTB_BorderSlider) : new CTB_Slider;
    AddPanel(static_cast<UINT>(b.id), panel, border ? CTB_BorderSlider::IDD : CTB_Slider::IDD);
    SetCaption(b.id, CTB_Slider::IDC_CAPTION, b.caption);
  }
}

void CSizeAssists::ShowPanelFor(int commandId, const RECT* anchor) {
  // While the tool bars are being customized nothing changes: no slider opens and an open one is
  // not hidden.
  if (m_roles.bars && m_roles.bars->IsToolBarCustomizing()) return;
  CTB_Base* panel = FindPanel(commandId);
  if (!panel || !anchor) {
    HideAll();
    return;
  }
  // A button spanning 100 to 124 gives an anchor of 102 to 122 in that direction.
  const RECT shrunk{anchor->left + 2, anchor->top + 2, anchor->right - 2, anchor->bottom - 2};
  HideAllExcept(panel);
  panel->ShowAt(&shrunk);
}

// ---- the bar ----

CSizingWnd::CSizingWnd() : CButtonsWnd(IDD, nullptr) {
  // The groups only refer to the bar's buttons and must not own them.
  for (CButtonArray& group : m_holder) group.m_owns = 0;
}

CSizingWnd::~CSizingWnd() {
  if (m_brush) ::DeleteObject(m_brush);
}

BOOL CSizingWnd::CreateInView(CDesignView* view) {
  m_view = view;
  if (!view || !view->GetSafeHwnd()) return FALSE;
  return Create(IDD, view);
}

BOOL CSizingWnd::OnInitDialog() {
  CButtonsWnd::OnInitDialog();
  m_brush = ::CreateSolidBrush(kBackground);
  CreateAssistList();
  InitLayoutRect();
  CreateButtons(kBitmap, 14, kButtonSize, kButtonSize, 0, 30, 0, 0, kFirstId, nullptr);
  // The size, padding, margin and border buttons, each group in side order.
  const int groups[4][2] = {{101, 102}, {103, 106}, {107, 110}, {111, 114}};
  // The lookup by id works only after CreateButtons above has made the buttons.
  for (int g = 0; g < 4; ++g)
    for (int id = groups[g][0]; id <= groups[g][1]; ++id)
      if (auto* button = dynamic_cast<CButton*>(GetDlgItem(id))) m_holder[g].Add(button);
  LoadTips();
  CreateAssists();
  CreateTips();
  // FALSE tells the dialog manager not to move the keyboard focus to a control of the bar.
  return FALSE;
}

void CSizingWnd::LoadTips() {
  static const char16_t* const kTips[] = {kButtons[0].tip,  kButtons[1].tip,  kButtons[2].tip,  kButtons[3].tip,
                                          kButtons[4].tip,  kButtons[5].tip,  kButtons[6].tip,  kButtons[7].tip,
                                          kButtons[8].tip,  kButtons[9].tip,  kButtons[10].tip, kButtons[11].tip,
                                          kButtons[12].tip, kButtons[13].tip, u""};
  m_tips.LoadFromTable(kTips);
}

void CSizingWnd::CreateAssistList() {
  if (!m_assists) m_assists = new CSizeAssists(this, m_roles);
}

// Changes the target without moving or hiding the bar; the side stays unknown (-1) until the next
// Place.
void CSizingWnd::SetTarget(IHTMLElement* element) {
  m_target = element;
  m_side = -1;
}

void CSizingWnd::Detach() {
  // The target is cleared even when the window was never made; only the hiding needs a window.
  m_target = static_cast<IHTMLElement*>(nullptr);
  if (m_hWnd) {
    HideAssists();
    HideBar();
  }
  m_side = -1;
}

// Ids not listed, unknown ones included, answer 1 (left).
int CSizingWnd::SideOfId(int id) {
  switch (id) {
    case 102: case 104: case 108: case 112:
      return 2;
    case 105: case 109: case 113:
      return 3;
    case 106: case 110: case 114:
      return 4;
    default:
      return 1;
  }
}

// Compares squared distances from the point to the four edge middles. For the rectangle 0,0,100,40
// and the point (95,20) the right middle (100,20) is at 25, top and bottom at 2425 and left at
// 9025, so the answer is 2.
int CSizingWnd::NearestSide(const RECT& r, POINT p, POINT& middle) {
  struct Edge {
    int side;
    double x, y;
  };
  const Edge edges[] = {{3, (r.left + r.right) / 2.0, static_cast<double>(r.top)},
                        {2, static_cast<double>(r.right), (r.top + r.bottom) / 2.0},
                        {4, (r.left + r.right) / 2.0, static_cast<double>(r.bottom)},
                        {1, static_cast<double>(r.left), (r.top + r.bottom) / 2.0}};
  const Edge* best = &edges[0];
  double bestDistance = -1;
  for (const Edge& e : edges) {
    const double dx = e.x - p.x, dy = e.y - p.y;
    const double d = dx * dx + dy * dy;
    // A negative best distance means nothing has been compared yet. The strict comparison lets the
    // earlier entry win a tie, so the order of the array matters.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = &e;
    }
  }
  middle = POINT{static_cast<LONG>(best->x), static_cast<LONG>(best->y)};
  return best->side;
}

HWND CSizingWnd::PageWindow() const { return m_target.IsEmpty() ? nullptr : m_target.GetDocumentHwnd(); }

void CSizingWnd::Place(POINT mouse) {
  if (m_target.IsEmpty() || !m_hWnd || !m_view) return;
  RECT element{};
  // The element's rectangle, the mouse and the anchor are all in page client coordinates up to the
  // mapping further down.
  m_target.GetBoundingClientRect(element);
  POINT anchor{};
  const int side = NearestSide(element, mouse, anchor);
  // Each group shows the button of the side; the four are chained away from the element, the
  // chain moved to the bar's corner.
  CMyRect rects[4];
  CWnd* shown[4] = {};
  int count = 0;
  for (CButtonArray& group : m_holder) {
    CButton* button = group.SelectForType(static_cast<UINT>(side));
    // A group without a button for this side is left out, and the chain closes up because count
    // advances only for buttons found.
    if (!button) continue;
    RECT r{};
    button->GetWindowRect(&r);
    rects[count] = CMyRect(r);
    shown[count++] = button;
  }
  for (int i = 0; i < count; ++i) {
    if (i == 0) rects[0].MoveToOrigin();
    else rects[i].PlaceBeside(rects[i - 1], side);
  }
  CMyRect area;
  for (int i = 0; i < count; ++i) {
    if (i == 0) area = rects[0];
    else area.UnionWith(rects[i]);
  }
  for (int i = 0; i < count; ++i) {
    // Shifts the whole chain so that its top left corner lies at (3, 3) in the bar. A chain that
    // grew leftwards to -72 is moved by 75; without this its buttons would lie outside the bar's
    // client area.
    rects[i].OffsetBy(3 - area.left, 3 - area.top);
    shown[i]->MoveWindow(&rects[i], TRUE);
  }
  // Convert the anchor from the page window to the view.
  HWND page = PageWindow();
  POINT at = anchor;
  // The bar is a child of the view, so both points must be in view coordinates before they are
  // used to place it.
  if (page) ::MapWindowPoints(page, m_view->GetSafeHwnd(), &at, 1);
  POINT cursor = mouse;
  if (page) ::MapWindowPoints(page, m_view->GetSafeHwnd(), &cursor, 1);
  CMyRect bar(at.x - 5, at.y - 5, at.x + 5, at.y + 5);
  // On the anchor itself the whole bar opens; elsewhere on the border only a small handle.
  if (cursor.x >= at.x - 5 && cursor.x <= at.x + 5 && cursor.y >= at.y - 5 && cursor.y <= at.y + 5) {
    // Half the chain plus a margin of 6 on each side: a chain 96 wide gives 54, hence a bar 108
    // wide centred on the anchor.
    const int halfWidth = (area.right - area.left) / 2 + 6;
    const int halfHeight = (area.bottom - area.top) / 2 + 6;
    bar = CMyRect(at.x - halfWidth, at.y - halfHeight, at.x + halfWidth, at.y + halfHeight);
  }
  RECT client{};
  m_view->GetClientRect(&client);
  bar.KeepInside(client);
  MoveWindow(&bar, TRUE);
  // Above the page window, which shares the view with it.
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_side = side;
}

// Places the bar for the current cursor position first, then returns the union of the selected
// buttons' rectangles in screen coordinates. Without a page window the result is the zero
// rectangle and the bar is not moved.
RECT& CSizingWnd::Layout(RECT& bounds) {
  bounds = RECT{};
  HWND page = PageWindow();
  if (!page) return bounds;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(page, &cursor);
  Place(cursor);
  bool first = true;
  for (CButtonArray& group : m_holder)
    if (CButton* button = group.Current()) {
      RECT r{};
      button->GetWindowRect(&r);
      // The first button replaces the zero rectangle, so that the screen origin does not enter the
      // union.
      if (first) bounds = r;
      else CMyRect(bounds).GetUnion(r, bounds);
      first = false;
    }
  return bounds;
}

// The tests run from the most specific place outwards: over a slider everything stays as it is,
// over the bar a slider may be shown, on the element's border the bar is placed, and anywhere else
// both bar and sliders are hidden.
void CSizingWnd::OnForwardedMove(const MSG& msg) {
  // A target that is gone, detached or disabled must not be measured, so this test comes before
  // every use of it.
  if (!m_assists || m_target.IsEmpty() || !m_enabled || m_target.IsDetached()) {
    if (m_hWnd && IsWindowVisible()) HideBar();
    return;
  }
  HWND under = WindowAtCursor(msg);
  if (m_assists->IsPanelWindow(under)) return;
  if (under && (under == m_hWnd || ::IsChild(m_hWnd, under))) {
    ShowAssistAtPoint(msg);
    return;
  }
  HWND page = PageWindow();
  RECT element{};
  m_target.GetBoundingClientRect(element);
  // The message holds screen coordinates, while the element's rectangle is relative to the page
  // window.
  POINT mouse = msg.pt;
  if (page) ::ScreenToClient(page, &mouse);
  const bool empty = element.right <= element.left || element.bottom <= element.top;
  if (page && !empty && CMyRect(element).IsOnBorder3(mouse)) {
    // An open slider belongs to the button of the earlier position, so it is hidden before the bar
    // moves.
    HideAssists();
    Place(mouse);
    ShowBar();
    return;
  }
  HideAssists();
  if (IsWindowVisible()) HideBar();
}

int CSizingWnd::OnForwardedClick(const MSG& msg) {
  const int hidden = CButtonsWnd::OnForwardedClick(msg);
  // The bar follows only when the base class answers 1; other results leave it visible and are
  // passed on unchanged.
  if (hidden == 1 && IsWindowVisible()) HideBar();
  return hidden;
}

void CSizingWnd::BindPanel(CTB_Base* panel) {
  if (!panel || m_target.IsEmpty()) return;
  // The registry gives the panel's command id, which leads to the table row naming the property.
  // m_assists is not tested because OnAppNotify finds a non-null panel only through it.
  const int id = m_assists->GetCommandOfPanel(panel);
  const SizingButton* button = ButtonOf(id);
  if (!button) return;
  if (auto* border = dynamic_cast<CTB_BorderSlider*>(panel)) {
    border->BindSide(button->property, m_target, u"");
    return;
  }
  auto* slider = dynamic_cast<CTB_Slider*>(panel);
  if (!slider) return;
  CString value;
  // Width and height are bound to a value fetched from the target here, with their own captions;
  // the remaining rows hand over the property and the element.
  if (id == 101)
    slider->Bind(u"width", m_target.GetWidthPx(value), u"要素の幅", 6);
  else if (id == 102)
    slider->Bind(u"height", m_target.GetHeightPx(value), u"要素の高さ", 5);
  else
    slider->BindToElement(button->property, m_target);
}

// Commits only while this bar's view is the frame's current design view, so a bar in another view
// cannot commit its target.
void CSizingWnd::Refresh() {
  if (m_roles.pageEdits && !m_target.IsEmpty() && m_roles.views && m_roles.views->GetDesignView() == m_view)
    m_roles.pageEdits->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, m_target, u"スタイル"});
}

// A release is passed to the slider together with the target; unlike a typed value, it does not
// call Refresh here.
void CSizingWnd::OnChildSliderReleased(CTB_Base* child, int detail) {
  if (m_target.IsEmpty()) return;
  if (auto* border = dynamic_cast<CTB_BorderSlider*>(child)) border->OnSliderReleased(m_target);
  else if (auto* slider = dynamic_cast<CTB_Slider*>(child)) slider->OnSliderReleased(m_target, detail);
}

void CSizingWnd::OnChildValueEdited(CTB_Base* child, int detail) {
  if (m_target.IsEmpty()) return;
  if (auto* border = dynamic_cast<CTB_BorderSlider*>(child)) border->OnEditChanged(m_target);
  else if (auto* slider = dynamic_cast<CTB_Slider*>(child)) slider->CommitValue(m_target, detail);
  else return;
  // A typed value changes the page as a dragged one does: the source and the mark follow.
  Refresh();
}

LRESULT CSizingWnd::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  const UINT code = AppNotifyCode(wParam);
  const int detail = static_cast<int>(AppNotifyHigh(wParam));
  // A notification whose lParam is no panel of this registry gives null, which every case below
  // tolerates.
  CTB_Base* panel = m_assists ? m_assists->FindHeldPanel(lParam) : nullptr;
  switch (code) {
    case APN_PANEL_SHOWN:
      BindPanel(panel);
      return 0;
    case APN_PANEL_DIRTY:
      if (panel && !m_target.IsEmpty()) {
        // The value is written into the element first, because Refresh commits the element as it
        // then stands.
        panel->Exchange(m_target, detail);
        Refresh();
      }
      return 0;
    case APN_PANEL_SLIDER_RELEASED:
      if (panel) OnChildSliderReleased(panel, detail);
      return 0;
    case APN_PANEL_VALUE_SET:
      if (panel) OnChildValueEdited(panel, detail);
      return 0;
    default:
      return CButtonsWnd::OnAppNotify(wParam, lParam);
  }
}

BOOL CSizingWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = static_cast<int>(LOWORD(wParam));
  if (id >= 101 && id <= 114) {
    CTB_Base* panel = m_assists ? m_assists->FindPanel(id) : nullptr;
    // The button writes its panel's value again into the element.
    if (panel && panel->GetSafeHwnd() && !m_target.IsEmpty()) {
      if (auto* border = dynamic_cast<CTB_BorderSlider*>(panel)) {
        border->OnEditChanged(m_target);
        border->Exchange(m_target, 3);
        border->Exchange(m_target, 4);
      } else if (auto* slider = dynamic_cast<CTB_Slider*>(panel)) {
        slider->CommitValue(m_target, 3);
      }
      Refresh();
    }
  }
  // The base class handles the command in either case, after the element has been updated.
  return CButtonsWnd::OnCommand(wParam, lParam);
}

BOOL CSizingWnd::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  // TRUE stops further cursor handling, so the arrow just set stays.
  return TRUE;
}

// The system does not free a brush returned here, so one brush serves every call until the
// destructor deletes it.
HBRUSH CSizingWnd::OnCtlColor(CDC*, CWnd*, UINT) { return m_brush; }
