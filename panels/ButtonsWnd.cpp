/*
 * Arranges image buttons in wrapping rows and ties them to tool tips and to the popup panels held
 * in m_assists. The constructors subscribe to copies of the application's mouse messages;
 * OnAppNotify receives these, routes button-downs to OnForwardedClick and the rest to
 * OnForwardedMove, and frees them. Tips must be loaded and buttons created before CreateTips,
 * which looks up each tip's control by id. Resizing takes two steps joined by m_fitPending:
 * OnSizing rearranges the buttons during the drag, and a later hot-item change trims the window to
 * them.
 */
#include "panels/ButtonsWnd.h"

#include <algorithm>

#include "foundation/MsgPoster.h"
#include "foundation/QuorvaneApp.h"
#include "panels/Assists.h"
#include "panels/PanelCodes.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/Icon.h"

IMPLEMENT_DYNAMIC(CButtonsWnd, CTB_Base)

BEGIN_MESSAGE_MAP(CButtonsWnd, CTB_Base)
  ON_WM_SIZING()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_APP_NOTIFY, OnAppNotify)
END_MESSAGE_MAP()

namespace {

// The application's messages a button panel gets copies of.
constexpr UINT kSubscribed[] = {WM_LBUTTONDOWN,   WM_RBUTTONDOWN,   WM_MBUTTONDOWN,
                                WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN,
                                WM_MOUSEMOVE,     WM_MOUSELEAVE,    WM_NCMOUSEMOVE};

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
}

constexpr const char16_t* kDefaultTips[] = {u"101,コマンド１", u"102,コマンド２", u"103,コマンド３",
                                            u"104,コマンド４", u"105,コマンド５", u""};

LONG ButtonWidth(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

CButtonsWnd::CButtonsWnd() : CTB_Base(0, nullptr) { Subscribe(); }

CButtonsWnd::CButtonsWnd(UINT templateId, CWnd* parent) : CTB_Base(templateId, parent) { Subscribe(); }

CButtonsWnd::~CButtonsWnd() {
  // A panel whose window was never made (or is destroyed without WM_DESTROY reaching it) must
  // not stay in the application's list.
  Unsubscribe();
  delete m_assists;
  m_assists = nullptr;
  if (m_toolTip.GetSafeHwnd()) m_toolTip.DestroyWindow();
  m_tips.RemoveAll();
}

void CButtonsWnd::Subscribe() {
  if (CQuorvaneApp* app = GetQuorvaneApp())
    for (UINT message : kSubscribed) app->SubscribeMessage(this, message);
}

void CButtonsWnd::Unsubscribe() {
  if (CQuorvaneApp* app = GetQuorvaneApp())
    for (UINT message : kSubscribed) app->UnsubscribeMessage(this, message);
}

void CButtonsWnd::HidePanel() {
  CTB_Base::HidePanel();
  HideAssists();
}

BOOL CButtonsWnd::OwnsWindow(HWND hwnd) {
  if (CTB_Base::OwnsWindow(hwnd)) return TRUE;
  return m_assists ? m_assists->IsPanelWindow(hwnd) : FALSE;
}

void CButtonsWnd::LoadTips() { m_tips.LoadFromTable(kDefaultTips); }

// Places buttons from left to right and wraps when the next one would pass the right margin. With
// 100 pixels available and buttons 40 wide, each takes 41: two fit, and the third would reach 123,
// so it starts a new row. Buttons without a window take no space. The caller's own rectangle is
// filled and returned.
RECT& CButtonsWnd::Layout(RECT& bounds) {
  LONG x = m_margins.left;
  LONG y = m_margins.top;
  LONG rowHeight = 0;
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  const LONG available = ButtonWidth(client) - m_margins.right;
  // The bounds start as a point at the margin corner, which is also the answer when there is no
  // live button.
  bounds = RECT{x, y, x, y};
  auto include = [&bounds](LONG left, LONG top, LONG right, LONG bottom) {
    bounds.left = std::min(bounds.left, left);
    bounds.top = std::min(bounds.top, top);
    bounds.right = std::max(bounds.right, right);
    bounds.bottom = std::max(bounds.bottom, bottom);
  };
  for (INT_PTR i = 0; i < m_buttons.GetSize();) {
    CButton* button = m_buttons[i];
    if (!button || !button->GetSafeHwnd()) {
      ++i;
      continue;
    }
    RECT r{};
    button->GetWindowRect(&r);
    // The extra pixel separates neighbours; the rectangles passed to include take it off again.
    const LONG bw = ButtonWidth(r) + 1;
    const LONG bh = Height(r) + 1;
    if (x + bw - 1 <= available - 1) {
      rowHeight = std::max(rowHeight, bh);
      button->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      include(x, y, x + bw - 1, y + bh - 1);
      x += bw;
      ++i;
    } else if (bw > available) {
      // Wider than the panel: a row of its own, from where the current row had reached.
      button->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      include(x, y, x + bw - 1, y + bh - 1);
      y += bh;
      x = 0;
      rowHeight = 0;
      ++i;
    } else {
      // The index is not advanced here, so the same button is tried again at the start of the next
      // row. It is no wider than the available width, so it fits there and the loop goes on.
      y += rowHeight;
      rowHeight = 0;
      x = 0;
    }
  }
  return bounds;
}

void CButtonsWnd::ShowBar() {
  m_barShown = 1;
  ShowWindow(SW_SHOW);
  EnableWindow(TRUE);
}

void CButtonsWnd::HideBar() {
  // While this flag is clear, PreTranslateMessage passes key presses on to the parent window.
  m_barShown = 0;
  EnableWindow(FALSE);
  ShowWindow(SW_HIDE);
}

// Lays the buttons out first, then adds the right and bottom margins and the window frame to the
// extent reached. With a window 210 wide, a client area of 200, buttons ending at 164 and a right
// margin of 4, the new width is 164 + 4 + 10 = 178. The left margin is already inside the 164,
// since the layout counts from the client edge.
void CButtonsWnd::FitToButtons() {
  if (!m_hWnd) return;
  RECT laid{};
  Layout(laid);
  RECT window{}, client{};
  GetWindowRect(&window);
  GetClientRect(&client);
  const LONG frameWidth = ButtonWidth(window) - ButtonWidth(client);
  const LONG frameHeight = Height(window) - Height(client);
  RECT fitted{window.left, window.top, window.left + laid.right + m_margins.right + frameWidth,
              window.top + laid.bottom + m_margins.bottom + frameHeight + 2};
  // GetWindowRect answers screen coordinates, but moving a child window takes coordinates of its
  // parent's client area.
  if ((GetStyle() & WS_CHILD) && GetParent()) GetParent()->ScreenToClient(&fitted);
  MoveWindow(&fitted, TRUE);
}

// With no registry built here m_assists stays null, so the methods that use it test it first.
void CButtonsWnd::CreateAssistList() {}

int CButtonsWnd::OnForwardedClick(const MSG& msg) {
  if (OwnsWindow(WindowAtCursor(msg))) return 0;
  HideAssists();
  return 1;
}

void CButtonsWnd::OnForwardedMove(const MSG& msg) {
  if (!m_assists) return;
  HWND w = WindowAtCursor(msg);
  // A cursor on a popup panel changes nothing, so the popup stays as it is while the user works in
  // it.
  if (!m_assists->IsPanelWindow(w) && IsOwnVisibleWindow(w)) ShowAssistAtPoint(msg);
}

void CButtonsWnd::ShowAssistAtPoint(const MSG& msg) {
  if (!m_assists || !m_hWnd) return;
  POINT point = msg.pt;
  ScreenToClient(&point);
  HWND child = ::ChildWindowFromPoint(m_hWnd, point);
  // On the panel's own background there is no child to name, so the registry is asked with id -1
  // and an empty anchor.
  int id = -1;
  RECT anchor{};
  if (child && child != m_hWnd) {
    // ChildWindowFromPoint also finds hidden children, and a hidden button must not bring up its
    // panel.
    if (!::IsWindowVisible(child)) return;
    id = ::GetDlgCtrlID(child);
    ::GetWindowRect(child, &anchor);
  }
  m_assists->ShowPanelFor(id, &anchor);
}

void CButtonsWnd::CreateButtons(UINT bitmapId, int count, int w, int h, int x0, int y0, int gapX, int gapY,
                                int firstId, const UINT* skip) {
  if (!m_hWnd || count <= 0 || w <= 0 || h <= 0) return;
  if (HIMAGELIST strip = ImageList_LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(bitmapId), 16, 1, CLR_NONE,
                                              IMAGE_BITMAP, LR_CREATEDIBSECTION)) {
    // The old strip is given up only once the new one has loaded; after a failed load the previous
    // images stay in use.
    m_strip.DeleteImageList();
    m_strip.Attach(strip);
  }
  RECT client{};
  GetClientRect(&client);
  // A panel narrower than one button still gets one button a row.
  const int step = std::max(1, w + gapX);
  // With a client width of 200, x0 of 4, w of 22 and gapX of 2, this gives 196 / 24 = 8 buttons a
  // row.
  const int perRow = std::max(1, static_cast<int>((ButtonWidth(client) - x0) / step));
  // One row more than the whole division covers the remainder: 7 buttons at 3 a row need 3 rows.
  // When the division is exact, the extra row ends at once on the count test below.
  const int rows = count / perRow + 1;
  auto skipped = [skip](int id) {
    for (const UINT* s = skip; s && *s; ++s)
      if (static_cast<int>(*s) == id) return true;
    return false;
  };
  int i = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < perRow; ++c) {
      // The slot number advances before the skip test, so a skipped id leaves a gap and later
      // buttons keep their own id, place and image.
      ++i;
      if (skipped(firstId + i)) continue;
      if (i > count) break;
      const int x = x0 + (w + gapX) * c - gapX;
      const int y = y0 + (h + gapY) * r - gapY;
      auto* button = new CButton;
      if (!button->Create(u"", WS_CHILD | WS_VISIBLE, RECT{x, y, x + w - 1, y + h - 1}, this,
                          static_cast<UINT>(firstId + i))) {
        // A button that could not be created leaves its slot empty, and the loop goes on with the
        // next one.
        delete button;
        continue;
      }
      // Each button gets a list with a single image, which the button control then uses for all
      // its states; the whole strip would be read as one image per state.
      HIMAGELIST list = ImageList_Create(16, 15, ILC_COLOR32, 1, 1);
      if (HICON icon = m_strip.GetSafeHandle() ? ImageList_GetIcon(m_strip, i - 1, ILD_NORMAL) : nullptr) {
        // The list takes its own copy of the picture, so the icon can be destroyed right after.
        ImageList_AddIcon(list, icon);
        ::DestroyIcon(icon);
      }
      // The control only refers to the list and does not take ownership, so the handle is kept
      // here.
      m_buttonImages.Add(list);
      BUTTON_IMAGELIST image{list, RECT{}, BUTTON_IMAGELIST_ALIGN_CENTER};
      button->SendMessage(BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&image));
      m_buttons.Add(button);
    }
  }
}

void CButtonsWnd::CreateTips() {
  if (!m_hWnd || !m_toolTip.Create(this, TTS_ALWAYSTIP)) return;
  m_toolTip.Activate(TRUE);
  for (const CTip& tip : m_tips)
    if (CWnd* control = GetDlgItem(tip.id)) m_toolTip.AddTool(control, tip.text);
}

void CButtonsWnd::CreateAssists() {
  if (m_assists) m_assists->CreatePanels();
}

void CButtonsWnd::InitLayoutRect() {
  // A rectangle that already has an area is kept. Its width also matters later: OnSizing
  // rearranges the buttons only when it is positive.
  if (ButtonWidth(m_layoutRect) > 0 && Height(m_layoutRect) > 0) return;
  if (m_hWnd) GetClientRect(&m_layoutRect);
}

void CButtonsWnd::HideAssists() {
  if (m_assists) m_assists->HideAll();
}

CDialog* CButtonsWnd::GetAssistPanel(int commandId) const {
  return m_assists ? m_assists->GetPanel(commandId) : nullptr;
}

CString& CButtonsWnd::GetAssistParameter(CString& out, int commandId) const {
  if (CTB_Base* panel = m_assists ? m_assists->FindPanel(commandId) : nullptr) return panel->GetParameter(out);
  out = u"";
  return out;
}

BOOL CButtonsWnd::IsOwnVisibleWindow(HWND hwnd) const {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd) || !hwnd) return FALSE;
  return hwnd == m_hWnd || ::IsChild(m_hWnd, hwnd);
}

HWND CButtonsWnd::WindowAtCursor(const MSG& msg) const {
  HWND hwnd = ::WindowFromPoint(msg.pt);
  return hwnd && ::IsWindowVisible(hwnd) ? hwnd : nullptr;
}

void CButtonsWnd::BroadcastToAssists(LPARAM value) const {
  if (m_assists) m_assists->BroadcastCode49(value);
}

BOOL CButtonsWnd::OnInitDialog() {
  CTB_Base::OnInitDialog();
  // FALSE tells the dialog manager not to give the default control the keyboard focus.
  return FALSE;
}

BOOL CButtonsWnd::PreTranslateMessage(MSG* msg) {
  if (msg) {
    // The mouse messages go to the buttons, not to the tool tip control, so it must be handed them
    // to time its tips.
    if ((msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP || msg->message == WM_MOUSEMOVE) &&
        m_toolTip.GetSafeHwnd())
      m_toolTip.RelayEvent(msg);
    // The parent gets the virtual key in the low word and the high word of the key data in the
    // high word. For the left arrow, key 0x25 with key data 0x014B0001 becomes 0x014B0025. The key
    // press is still handled by the base afterwards.
    if (msg->message == WM_KEYDOWN && !m_barShown)
      if (HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr)
        ::PostMessageW(parent, WM_APP_NOTIFY, MakeAppNotify(APN_ARROW_KEY),
                       static_cast<LPARAM>((static_cast<DWORD>(HIWORD(msg->lParam)) << 16) | LOWORD(msg->wParam)));
  }
  return CTB_Base::PreTranslateMessage(msg);
}

BOOL CButtonsWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == BCN_HOTITEMCHANGE) {
    if (m_fitPending) {
      // The flag is cleared before fitting, so one resize leads to one fit. It starts out set, so
      // the first hot-item change fits the window even without a resize.
      m_fitPending = 0;
      FitToButtons();
    }
    if (result) *result = 0;
    return TRUE;
  }
  return CTB_Base::OnNotify(wParam, lParam, result);
}

// The base handler is not called: cancelling only hides and disables the window, and ShowBar can
// bring it back.
void CButtonsWnd::OnCancel() { HideBar(); }

void CButtonsWnd::OnSizing(UINT side, LPRECT rect) {
  CTB_Base::OnSizing(side, rect);
  if (ButtonWidth(m_layoutRect) > 0) {
    RECT laid{};
    Layout(laid);
    m_fitPending = 1;
  }
}

void CButtonsWnd::OnDestroy() {
  Unsubscribe();
  CTB_Base::OnDestroy();
}

LRESULT CButtonsWnd::OnAppNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != APN_SUBSCRIBED_MSG) return CTB_Base::OnAppNotify(wParam, lParam);
  auto* copy = reinterpret_cast<CMsgPoster::CMyMsgBuf*>(lParam);
  if (!copy) return 0;
  // The message is taken by value, and the buffer is deleted once below. A subclass that passes a
  // subscribed message here must not delete it as well.
  const MSG msg = copy->ToMsg();
  if (IsButtonDown(msg.message)) OnForwardedClick(msg);
  else OnForwardedMove(msg);
  delete copy;
  return 0;
}
