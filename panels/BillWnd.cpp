// The quick-style panel's making, its opening over a billboard, its hiding, its assist panels
// and the mouse messages the application forwards to it.
#include "panels/BillWnd.h"

#include "foundation/AppNotify.h"
#include "design/Billboards.h"
#include "design/DesignView.h"
#include "panels/BT_InsHtml.h"  // the insert button's place panel
#include "panels/PanelCodes.h"
#include "panels/TB_ApplyAttr.h"
#include "panels/TB_ApplyStyle.h"
#include "panels/TB_BackImage.h"
#include "panels/TB_Color.h"
#include "panels/TB_Fontname.h"
#include "panels/TB_Transit.h"
#include "panels/TB_LeftBorderType.h"
#include "panels/TB_SetClear.h"
#include "panels/TB_Slider.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"

IMPLEMENT_DYNAMIC(CBillWnd, CButtonsWnd)

BEGIN_MESSAGE_MAP(CBillWnd, CButtonsWnd)
  ON_WM_CTLCOLOR()
  ON_WM_PAINT()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

namespace {

// The slots of the strip that carry no button.
constexpr UINT kSkipped[] = {104, 105, 0};

}  // namespace

std::unique_ptr<IQuickStylePanel> MakeQuickStylePanel(CDesignView* view, const FrameRoles& roles) {
  auto panel = std::make_unique<CBillWnd>();
  panel->GiveRoles(roles);
  if (!panel->CreateInView(view)) return nullptr;
  return panel;
}

void CBillAssists::CreatePanels() {
  // Each panel's window is made when its button first shows it.
  m_windowsWhenAsked = true;
  // The slider reports to the quick-style panel (the registry's owner), which writes its value
  // to the billboard's element.
  AddPanel(CBillWnd::kFontSize, new CTB_Slider, CTB_Slider::IDD);
  SetCaption(CBillWnd::kFontSize, CTB_Slider::IDC_CAPTION, u"文字サイズ：");
  // The colour, clear and border-kind buttons take their value from these; a choice in one of
  // them runs its button at once.
  AddPanel(CBillWnd::kFontColour, new CTB_Color, CTB_Color::IDD);
  SetCaption(CBillWnd::kFontColour, CTB_Color::IDC_TITLE, u"文字色：");
  AddPanel(CBillWnd::kBackColour, new CTB_Color, CTB_Color::IDD);
  SetCaption(CBillWnd::kBackColour, CTB_Color::IDC_TITLE, u"背景色：");
  AddPanel(CBillWnd::kClear, new CTB_SetClear, CTB_SetClear::IDD);
  AddPanel(CBillWnd::kBorderStyle, new CTB_BorderType, CTB_LeftBorderType::IDD);
  AddPanel(CBillWnd::kBorderColour, new CTB_Color, CTB_Color::IDD);
  // The font and line panels: the font name, the background image, the style and attribute lists and
  // the four lists of where the selection can move.
  AddPanel(CBillWnd::kFontName, new CTB_Fontname, CTB_Fontname::IDD);
  AddPanel(CBillWnd::kBackImage, new CTB_BackImage, CTB_BackImage::IDD);
  AddPanel(CBillWnd::kStyleEditor, new CTB_ApplyStyle, CTB_ApplyStyle::IDD);
  AddPanel(CBillWnd::kAttributeEditor, new CTB_ApplyAttr, CTB_ApplyAttr::IDD);
  AddPanel(CBillWnd::kSelectNextSibling, new CTB_MoveToNextSibling, CTB_Transit::IDD);
  AddPanel(CBillWnd::kSelectPrevSibling, new CTB_MoveToPrevSibling, CTB_Transit::IDD);
  AddPanel(CBillWnd::kSelectParent, new CTB_MoveTo_Parent, CTB_Transit::IDD);
  AddPanel(CBillWnd::kSelectChild, new CTB_MoveToChild, CTB_Transit::IDD);
  // Where the insert button puts the clipboard's HTML.
  AddPanel(CBillWnd::kInsert, new CBT_InsHtml, CBT_InsHtml::IDD);
}

CBillWnd::CBillWnd() : CButtonsWnd(IDD, nullptr) { m_margins = RECT{0, kBandHeight, 0, 0}; }

CBillWnd::~CBillWnd() = default;

BOOL CBillWnd::CreateInView(CDesignView* view) {
  m_view = view;
  if (!view || !view->GetSafeHwnd()) return FALSE;
  return Create(IDD, view);
}

BOOL CBillWnd::OnInitDialog() {
  CButtonsWnd::OnInitDialog();
  CreateAssistList();
  InitLayoutRect();
  CreateButtons(kBitmap, 36, 24, 24, 0, kBandHeight, 0, 0, kFirstId, kSkipped);
  LoadTips();
  CreateAssists();
  CreateTips();
  return FALSE;
}

void CBillWnd::LoadTips() { m_tips.LoadFromTable(QuickStyleTipTable()); }

void CBillWnd::CreateAssistList() {
  if (!m_assists) m_assists = new CBillAssists(this, m_roles);
}

// ---- showing and hiding ----

void CBillWnd::ShowForBillboard(HWND page, const RECT& rect, COLORREF colour, const CString& label,
                                CBillboards* list, int index) {
  if (!m_hWnd || !m_view || !m_view->GetSafeHwnd()) return;
  m_list = list;
  m_index = index;
  m_element = list && index >= 0 && index < list->GetSize() ? list->GetAt(index).m_element : CElementPtr();

  RECT board = rect;
  if (page) {
    ::ClientToScreen(page, reinterpret_cast<POINT*>(&board.left));
    ::ClientToScreen(page, reinterpret_cast<POINT*>(&board.right));
  }
  RECT view{};
  m_view->GetWindowRect(&view);
  const LONG boardMiddleY = (board.top + board.bottom) / 2;
  const LONG viewMiddleY = (view.top + view.bottom) / 2;
  // The band lies on the side of the billboard, so the panel grows towards the middle.
  const bool upperHalf = boardMiddleY < viewMiddleY;
  m_margins = upperHalf ? RECT{0, kBandHeight, 0, 0} : RECT{0, 0, 0, kBandHeight};
  RECT extent{};
  Layout(extent);
  const LONG width = extent.right + m_margins.right + 3;
  const LONG height = extent.bottom + m_margins.bottom + 3;

  m_label = label;
  m_colour = colour;
  const bool rightHalf = (board.left + board.right) / 2 >= (view.left + view.right) / 2;
  RECT placed{};
  placed.left = rightHalf ? board.right - width : board.left;
  placed.top = upperHalf ? board.top : board.bottom - height;
  placed.right = placed.left + width;
  placed.bottom = placed.top + height;
  m_view->ScreenToClient(&placed);
  Invalidate();
  MoveWindow(&placed, TRUE);
  // Sized here to its buttons: the first hot button must not fit it once more.
  m_fitPending = 0;
  // Above the page's window, which is a sibling in the view.
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowBar();
  if (CBillboard* current = GetCurrentBillboard(); current && !current->m_element.IsEmpty())
    current->m_element.ShowTagPath();
}

void CBillWnd::HideBar() {
  EndMoveAndSize();
  // An assist panel is a window of its own: it must not stay behind without its panel.
  HideAssists();
  if (m_hWnd) CButtonsWnd::HideBar();
}

CBillboard* CBillWnd::GetCurrentBillboard() const {
  if (!m_list || m_index < 0 || m_index >= m_list->GetSize() || m_element.IsEmpty()) return nullptr;
  CBillboard& board = m_list->GetAt(m_index);
  // A label dropped or rebuilt since the panel opened leaves another billboard at the index.
  if (board.m_element.IsEmpty() || !board.m_element.IsSameObject(m_element)) return nullptr;
  return &board;
}

RECT CBillWnd::GetBandRect() const {
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  if (m_margins.top < m_margins.bottom) return RECT{0, client.bottom - m_margins.bottom, client.right, client.bottom};
  if (m_margins.top > m_margins.bottom) return RECT{0, 0, client.right, m_margins.top};
  return RECT{};
}

// ---- forwarded mouse messages ----

int CBillWnd::OnForwardedClick(const MSG& msg) {
  if (!m_hWnd || !IsWindowVisible()) return 0;
  HWND at = WindowAtCursor(msg);
  if (OwnsWindow(at) || (at && at == m_toolTip.GetSafeHwnd())) {
    if (IsOwnVisibleWindow(at) && !(m_assists && m_assists->IsPanelWindow(at))) ShowAssistAtPoint(msg);
    return 0;
  }
  HideAssists();
  HideBar();
  return 1;
}

void CBillWnd::OnForwardedMove(const MSG& msg) {
  if (!m_hWnd || !IsWindowVisible() || m_moving || m_sizing) return;
  HWND at = WindowAtCursor(msg);
  if (at && at == m_toolTip.GetSafeHwnd()) return;
  if (IsOwnVisibleWindow(at)) {
    if (!(m_assists && m_assists->IsPanelWindow(at))) ShowAssistAtPoint(msg);
    return;
  }
  if (m_assists && m_assists->AnyPanelVisible()) return;
  HideBar();
}

// ---- the assist panels' codes ----

LRESULT CBillWnd::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  const UINT code = AppNotifyCode(wParam);
  const int detail = static_cast<int>(AppNotifyHigh(wParam));
  if (code != APN_PANEL_DIRTY && code != APN_PANEL_SHOWN && code != APN_PANEL_VALUE_CHANGING &&
      code != APN_PANEL_VALUE_SET)
    return CButtonsWnd::OnAppNotify(wParam, lParam);
  CTB_Base* panel = m_assists ? m_assists->FindHeldPanel(lParam) : nullptr;
  if (!panel) return 0;
  const int commandId = m_assists->GetCommandOfPanel(panel);
  if (code == APN_PANEL_DIRTY) {
    if (commandId == kFontSize) {
      if (auto* slider = dynamic_cast<CTB_Slider*>(panel)) slider->ApplyToTarget(detail);
    } else {
      // The command applies the panel's new value at once.
      PostMessage(WM_COMMAND, static_cast<WPARAM>(commandId), reinterpret_cast<LPARAM>(panel->GetSafeHwnd()));
    }
    return 0;
  }
  CBillboard* board = GetCurrentBillboard();
  if (!board || board->m_element.IsEmpty()) return 0;
  if (code == APN_PANEL_SHOWN) {
    if (commandId == kFontSize) panel->BindToElement(u"font-size", board->m_element);
  } else if (code == APN_PANEL_VALUE_CHANGING) {
    OnChildSliderReleased(panel, detail);
  } else {
    OnChildValueEdited(panel, detail);
  }
  return 0;
}

void CBillWnd::OnChildSliderReleased(CTB_Base* child, int detail) {
  CBillboard* board = GetCurrentBillboard();
  auto* slider = dynamic_cast<CTB_Slider*>(child);
  if (!board || board->m_element.IsEmpty() || !slider) return;
  slider->OnSliderReleased(board->m_element, detail);
  // The release lets go of the element; the panel is still open on it, so the next drag of
  // the thumb must write to it as the first did.
  if (m_assists && m_assists->GetCommandOfPanel(slider) == kFontSize)
    slider->BindToElement(u"font-size", board->m_element);
}

void CBillWnd::OnChildValueEdited(CTB_Base* child, int detail) {
  CBillboard* board = GetCurrentBillboard();
  auto* slider = dynamic_cast<CTB_Slider*>(child);
  if (!board || board->m_element.IsEmpty() || !slider) return;
  slider->CommitValue(board->m_element, detail);
}
