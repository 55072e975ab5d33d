/*
 * Keeps a list of panes and mirrors it into a native status-bar control; the list holds the ids,
 * styles, widths and texts. SetIndicators fills it once the window exists, because it measures
 * each text in the control's font. Changes that can move pane edges go through UpdateParts, which
 * sends the edges and then the texts, while other changes to a single pane need only ShowPane.
 * During command updates each pane that is not a separator is offered to the target as a
 * CStatusCmdUI, whose answers come back through SetPaneStyle and SetPaneText.
 */
#include "platform/mfc/StatusBar.h"

#include <algorithm>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsCommon.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kPaneMargin = 12;  // room for a pane's border and padding around its text

// A pane as an item of the command routing: a disabled pane shows no text.
class CStatusCmdUI : public CCmdUI {
 public:
  // Flips only the disabled bit; the stored text stays, so enabling the pane again brings it back.
  // Comparing first avoids resending the text on updates that change nothing.
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    UINT wanted = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
    if (wanted != style) bar->SetPaneStyle(static_cast<int>(m_nIndex), wanted);
  }
  void SetCheck(int check) override {
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    UINT wanted = check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
    if (wanted != style) bar->SetPaneStyle(static_cast<int>(m_nIndex), wanted);
  }
  void SetText(const char16_t* text) override {
    static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), text);
  }
};

}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  DWORD windowStyle = TakeBarStyle(style);
  // The control keeps its own height; the frame decides where it goes.
  windowStyle |= CCS_NOPARENTALIGN | CCS_NODIVIDER | CCS_BOTTOM;
  AfxRegisterStandardControls();
  if (!CWnd::Create(STATUSCLASSNAMEW, nullptr, windowStyle, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
  JoinFrame(parent);
  return TRUE;
}

// Rebuilds the list from scratch, dropping earlier texts and styles. A null ids makes count
// separators. Later separators keep width 0 and take just kPaneMargin. An id without a string
// still gets its pane, so pane indexes match the positions in ids, but the result is FALSE.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  m_panes.clear();
  CClientDC dc(this);
  // Widths have to be measured in the font the control draws with, not in the DC's default one.
  HGDIOBJ oldFont = dc.SelectObject(reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
  bool stretched = false;
  BOOL allFound = TRUE;
  for (int i = 0; i < count; ++i) {
    Pane pane;
    pane.id = ids ? ids[i] : ID_SEPARATOR;
    if (pane.id != ID_SEPARATOR) {
      if (!pane.text.LoadString(pane.id)) allFound = FALSE;
      pane.width = dc.GetTextExtent(pane.text).cx;
    } else if (!stretched) {
      pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
      stretched = true;
    }
    m_panes.push_back(pane);
  }
  dc.SelectObject(oldFont);
  UpdateParts();
  return allFound;
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == id) return static_cast<int>(i);
  return -1;
}

// An index out of range answers ID_SEPARATOR, the same as a real separator pane.
UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].id : ID_SEPARATOR;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  id = 0, style = 0, width = 0;
  if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
  const Pane& pane = m_panes[static_cast<size_t>(index)];
  id = pane.id, style = pane.style, width = pane.width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
  Pane& pane = m_panes[static_cast<size_t>(index)];
  pane.id = id, pane.style = style, pane.width = std::max(width, 0);
  UpdateParts();
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return index >= 0 && index < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (index < 0 || index >= static_cast<int>(m_panes.size())) return;
  Pane& pane = m_panes[static_cast<size_t>(index)];
  // Only the stretch bit affects the edges; for other bits, redrawing this one pane is enough.
  bool layout = (pane.style & SBPS_STRETCH) != (style & SBPS_STRETCH);
  pane.style = style;
  if (layout)
    UpdateParts();
  else
    ShowPane(index);
}

BOOL CStatusBar::SetPaneText(int index, LPCWSTR text, BOOL update) {
  if (index < 0 || index >= static_cast<int>(m_panes.size())) return FALSE;
  Pane& pane = m_panes[static_cast<size_t>(index)];
  CString now(text ? text : u"");
  // Unchanged text counts as success and sends nothing, so frequent updates cause no repaint.
  if (pane.text == now) return TRUE;
  pane.text = now;
  ShowPane(index);
  if (update) UpdateWindow();
  return TRUE;
}

// Gives the stored text, even while a disabled pane shows none.
CString CStatusBar::GetPaneText(int index) const {
  if (index < 0 || index >= static_cast<int>(m_panes.size())) return CString();
  return m_panes[static_cast<size_t>(index)].text;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
  *rect = RECT{};
  SendMessage(SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const {
  // The handle is copied on each call, so the view follows the bar's current window.
  m_statusBarCtrl.m_hWnd = m_hWnd;
  return m_statusBarCtrl;
}

// The index must be valid; callers check it first. The two style bits passed on equal the
// control's own flags, while the disabled and stretch bits are kept back.
void CStatusBar::ShowPane(int index) {
  const Pane& pane = m_panes[static_cast<size_t>(index)];
  LPCWSTR text = (pane.style & SBPS_DISABLED) ? u"" : pane.text.GetString();
  GetStatusBarCtrl().SetText(text, index, pane.style & (SBPS_NOBORDERS | SBPS_POPOUT));
}

// Turns widths into right edges. With a client width of 400 and panes stretch, 50 and 30, the
// fixed part is 62 + 42 = 104, the stretch pane gets 296, and the edges are 296, 358 and -1.
void CStatusBar::UpdateParts() {
  if (!m_hWnd || m_panes.empty()) return;
  RECT client;
  GetClientRect(&client);
  int fixed = 0;
  for (const Pane& pane : m_panes)
    if (!(pane.style & SBPS_STRETCH)) fixed += pane.width + kPaneMargin;
  // In a window too narrow for the fixed panes the stretch pane shrinks to nothing rather than
  // going negative.
  int spare = std::max(0, static_cast<int>(client.right) - fixed);
  std::vector<int> edges;
  int x = 0;
  for (const Pane& pane : m_panes) {
    x += (pane.style & SBPS_STRETCH) ? spare : pane.width + kPaneMargin;
    edges.push_back(x);
  }
  edges.back() = -1;  // the last pane reaches the right edge
  GetStatusBarCtrl().SetParts(static_cast<int>(edges.size()), edges.data());
  for (size_t i = 0; i < m_panes.size(); ++i) ShowPane(static_cast<int>(i));
}

void CStatusBar::OnSize(UINT, int, int) {
  // The control handles its new size first; the edges are then worked out from the resulting
  // client width.
  Default();
  UpdateParts();
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL) {
  RECT r{};
  GetWindowRect(&r);
  return CSize(0, r.bottom - r.top);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CStatusCmdUI state;
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(m_panes.size());
  // The loop counter is the state's own index, which is how its overrides know their pane.
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = m_panes[state.m_nIndex].id;
    // The message pane and separators belong to nobody's command.
    if (state.m_nID == ID_SEPARATOR) continue;
    state.DoUpdate(target, disableIfNoHandler);
  }
}
