/*
 * Hosts a browser window that previews the page, and a configuration panel that chooses how that
 * window is shown and at what zoom. The entry in m_slots joins the two: CreatePreview adds it with
 * the window, and CPrevAssists::CreatePanels later puts the configuration panel into it, so the
 * window has to come first. A mode click is posted to the preview panel, which copies the mode
 * into the slot and lays out again. Zoom goes straight from the configuration panel to the browser
 * window.
 */
#include "panels/TB_Preview.h"

#include <algorithm>

#include "foundation/IFrameWindow.h"
#include "panels/PanelCodes.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "dialogs/IE.h"

IMPLEMENT_DYNAMIC(CTB_Prevconf, CTB_Base)
IMPLEMENT_DYNAMIC(CTB_Preview, CButtonsWnd)

BEGIN_MESSAGE_MAP(CTB_Prevconf, CTB_Base)
  ON_BN_CLICKED(CTB_Prevconf::IDC_FULL, OnModeClicked)
  ON_BN_CLICKED(CTB_Prevconf::IDC_AUTO, OnModeClicked)
  ON_BN_CLICKED(CTB_Prevconf::IDC_OFF, OnModeClicked)
  ON_MESSAGE(WM_HSCROLL, OnTrackbarScroll)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTB_Preview, CButtonsWnd)
  ON_BN_CLICKED(CTB_Preview::IDC_SLOT, OnSlotClicked)
  ON_WM_SIZE()
  ON_MESSAGE(WM_APP_NOTIFY, OnPreviewNotify)
END_MESSAGE_MAP()

// ---- the configuration panel ----

CTB_Prevconf::~CTB_Prevconf() = default;

BOOL CTB_Prevconf::OnInitDialog() {
  CTB_Base::OnInitDialog();
  InitSlider();
  // The same mode a new PrevStat starts with, so buttons and slot agree before the first click.
  SetMode(1);
  return TRUE;
}

// With no button checked the answer is 2, the hidden mode.
int CTB_Prevconf::GetMode() const {
  if (IsDlgButtonChecked(IDC_FULL)) return 0;
  if (IsDlgButtonChecked(IDC_AUTO)) return 1;
  return 2;
}

// The position in the table is the mode, and unchecking the others is done here by hand. A mode
// outside 0 to 2 leaves all three unchecked, which GetMode reads as 2.
void CTB_Prevconf::SetMode(int mode) {
  const int ids[] = {IDC_FULL, IDC_AUTO, IDC_OFF};
  for (int i = 0; i < 3; ++i) CheckDlgButton(ids[i], i == mode ? BST_CHECKED : BST_UNCHECKED);
}

void CTB_Prevconf::InitSlider() {
  if (HWND zoom = ::GetDlgItem(m_hWnd, IDC_ZOOM)) {
    ::SendMessageW(zoom, TBM_SETRANGE, TRUE, MAKELPARAM(5, 100));
    ::SendMessageW(zoom, TBM_SETLINESIZE, 0, 1);
    ::SendMessageW(zoom, TBM_SETPAGESIZE, 0, 10);
    ::SendMessageW(zoom, TBM_SETPOS, TRUE, 50);
  }
  // Setting a trackbar's position by message sends no scroll notification, so the text has to be
  // set separately.
  ShowZoom(50);
}

void CTB_Prevconf::ShowZoom(int percent) { SetDlgItemText(IDC_ZOOM_TEXT, FormatString(u"%d%%", percent)); }

// Looked up anew for each use, because the slot may not exist yet and its window may be gone. An
// owner of another class, an index out of range and a dead window all give null.
HWND CTB_Prevconf::SlotWindow() const {
  auto* preview = dynamic_cast<CTB_Preview*>(m_owner);
  if (!preview || m_slot < 0 || m_slot >= static_cast<int>(preview->GetSlots().size())) return nullptr;
  CIE* window = preview->GetSlots()[static_cast<size_t>(m_slot)].window;
  return window && ::IsWindow(window->GetSafeHwnd()) ? window->GetSafeHwnd() : nullptr;
}

void CTB_Prevconf::ShowAt(const RECT* anchor) {
  CTB_Base::ShowAt(anchor);
  HWND window = SlotWindow();
  // Sent, not posted, because the answer is needed at once. A reported zoom above 100 is cut to
  // the trackbar's maximum, so 140 shows as 100.
  const int zoom = window ? std::min(100, static_cast<int>(::SendMessageW(window, WM_APP_NOTIFY, CIE::kAskFittingZoom, 0))) : 0;
  if (HWND slider = ::GetDlgItem(m_hWnd, IDC_ZOOM)) ::SendMessageW(slider, TBM_SETPOS, TRUE, zoom);
  ShowZoom(zoom);
}

void CTB_Prevconf::OnModeClicked() {
  // The panel's window handle goes along so that the owner can find the slot; the mode itself is
  // read from the buttons when the message is handled.
  if (m_owner) ::PostMessageW(m_owner->GetSafeHwnd(), WM_APP_NOTIFY, APN_PREVIEW_ACTION, reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CTB_Prevconf::OnTrackbarScroll(WPARAM, LPARAM) {
  HWND slider = ::GetDlgItem(m_hWnd, IDC_ZOOM);
  const int percent = slider ? static_cast<int>(::SendMessageW(slider, TBM_GETPOS, 0, 0)) : 0;
  if (HWND window = SlotWindow()) ::PostMessageW(window, WM_APP_NOTIFY, CIE::kSetZoom, std::min(percent, 100));
  ShowZoom(percent);
  return 0;
}

// ---- the registry ----

void CPrevAssists::CreatePanels() {
  auto* config = new CTB_Prevconf;
  AddPanel(CTB_Preview::IDC_SLOT, config, CTB_Prevconf::IDD);
  config->m_slot = 0;
  // The slot must exist by now. If creating the browser window failed, the list is empty and the
  // panel stays without a slot.
  if (auto* preview = dynamic_cast<CTB_Preview*>(GetOwner()); preview && !preview->GetSlots().empty())
    preview->GetSlots()[0].config = config;
}

// ---- the preview panel ----

CTB_Preview::CTB_Preview() : CButtonsWnd(IDD, nullptr) {}

CTB_Preview::~CTB_Preview() {
  for (PrevStat& slot : m_slots) {
    // The window is destroyed while its object still exists, since messages sent during
    // destruction reach that object.
    if (slot.window && slot.window->GetSafeHwnd()) slot.window->DestroyWindow();
    delete slot.window;
    slot.window = nullptr;
  }
}

BOOL CTB_Preview::OnInitDialog() {
  CButtonsWnd::OnInitDialog();
  // The order matters: the slot comes first, then the registry object, and then the panels that
  // are linked to the slot.
  CreatePreview();
  LayoutPreviews();
  CreateAssistList();
  CreateAssists();
  return FALSE;
}

void CTB_Preview::CreateAssistList() {
  if (!m_assists) m_assists = new CPrevAssists(this, m_roles);
}

void CTB_Preview::CreatePreview() {
  // Keeps a second call from adding another window for the same slot.
  if (!m_slots.empty() && m_slots[0].window) return;
  auto* window = new CIE(m_roles.files);
  if (!window->Create(CIE::kChildTemplateId, this)) {
    delete window;
    return;
  }
  // Added only once the window exists, so a failed creation leaves the list empty; the
  // configuration pointer is filled in later.
  m_slots.push_back(PrevStat{1, nullptr, IDC_SLOT, window});
}

void CTB_Preview::ReloadActivePreview() {
  if (m_slots.empty() || !m_slots[0].window || !::IsWindow(m_slots[0].window->GetSafeHwnd())) return;
  CWaitCursor wait;
  m_slots[0].window->ShowPreview();
}

void CTB_Preview::LayoutPreviews() {
  if (!m_hWnd) return;
  RECT client{};
  GetClientRect(&client);
  const RECT area{client.left, client.top + kStripHeight, client.right, client.bottom};
  auto alive = [](const PrevStat& s) { return s.window && ::IsWindow(s.window->GetSafeHwnd()); };
  // Hides the other live windows first, and does so even when the chosen slot has no live window
  // to show.
  auto fill = [&](PrevStat& only) {
    for (PrevStat& s : m_slots)
      if (alive(s) && &s != &only) s.window->ShowWindow(SW_HIDE);
    if (!alive(only)) return;
    only.window->MoveWindow(&area, TRUE);
    only.window->ShowWindow(SW_SHOW);
  };
  auto full = std::find_if(m_slots.begin(), m_slots.end(), [](const PrevStat& s) { return s.mode == 0; });
  const int automatic = static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(), [](const PrevStat& s) { return s.mode == 1; }));
  if (full != m_slots.end()) {
    fill(*full);
  } else if (automatic == 1) {
    fill(*std::find_if(m_slots.begin(), m_slots.end(), [](const PrevStat& s) { return s.mode == 1; }));
  } else {
    // Two tiles to a row, rounded up: 3 automatic slots give (3 - 1) / 2 + 1 = 2 rows. With none
    // the count is held at 1, so that the division below is never by zero.
    const int rows = automatic > 0 ? (automatic - 1) / 2 + 1 : 1;
    const int rowHeight = (area.bottom - area.top) / rows;
    const int columnWidth = (client.right - client.left) / 2;
    int k = 0;
    for (PrevStat& s : m_slots) {
      if (!alive(s)) continue;
      if (s.mode != 1) {
        s.window->ShowWindow(SW_HIDE);
        continue;
      }
      // Fills row by row: with tiles of 200 by 150, the third one (k = 2) lands at x 0, 150 below
      // the top of the area. Hidden slots do not advance k and so leave no gap.
      const int x = (k % 2) * columnWidth, y = area.top + (k / 2) * rowHeight;
      const RECT tile{x, y, x + columnWidth, y + rowHeight};
      s.window->MoveWindow(&tile, TRUE);
      s.window->ShowWindow(SW_SHOW);
      ++k;
    }
  }
  // Each page fits its window as it now is.
  for (PrevStat& s : m_slots) {
    if (!alive(s)) continue;
    RECT r{};
    // Measured after the moves above. The size travels in one value, width in the low 16 bits and
    // height above them: 300 by 200 is sent as 200 * 65536 + 300 = 13107500.
    s.window->GetWindowRect(&r);
    ::PostMessageW(s.window->GetSafeHwnd(), WM_APP_NOTIFY, CIE::kFitZoom,
                   static_cast<LPARAM>((r.right - r.left) | ((r.bottom - r.top) << 16)));
  }
}

void CTB_Preview::OnSlotClicked() {
  if (CFrameWnd* frame = m_roles.window ? m_roles.window->GetFrameWnd() : nullptr)
    frame->SendMessage(WM_COMMAND, command::kPreview, 0);
}

void CTB_Preview::OnSize(UINT type, int cx, int cy) {
  CButtonsWnd::OnSize(type, cx, cy);
  LayoutPreviews();
}

LRESULT CTB_Preview::OnPreviewNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != APN_PREVIEW_ACTION) return CButtonsWnd::OnAppNotify(wParam, lParam);
  const HWND config = reinterpret_cast<HWND>(lParam);
  for (PrevStat& slot : m_slots) {
    // A panel without a window has a null handle; the test of config keeps a null message
    // parameter from matching it.
    if (!slot.config || slot.config->GetSafeHwnd() != config || !config) continue;
    slot.mode = slot.config->GetMode();
    // At most one slot shows full size.
    if (slot.mode == 0)
      for (PrevStat& other : m_slots)
        if (&other != &slot && other.mode == 0) {
          // The slot that was full size goes back to automatic, in its entry and on its buttons.
          // Checking a button from code sends no click, so this does not come back here as a new
          // notification.
          other.mode = 1;
          if (other.config) other.config->SetMode(1);
        }
  }
  LayoutPreviews();
  return 0;
}
