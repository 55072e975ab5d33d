#include "panels/Assists.h"

#include "app/foundation/IMainFrameHost.h"
#include "panels/PanelCodes.h"
#include "panels/TB_Base.h"
#include "panels/TB_Slider.h"
#include "resources/CommandIds.h"

CAssists::CAssists(CWnd* owner) : m_owner(owner) {}

CAssists::~CAssists() = default;

void CAssists::CreatePanels() {
  // The main tool bars' panels, in the order of their buttons' table.
  AddPanel(command::kFontSize, new CTB_Slider, CTB_Slider::IDD);
  AddPanel(command::kLineHeight, new CTB_Slider, CTB_Slider::IDD);
  AddPanel(command::kLetterSpacing, new CTB_Slider, CTB_Slider::IDD);
  struct Caption {
    int commandId;
    int control;
    const char16_t* text;
  };
  const Caption captions[] = {{command::kLineHeight, CTB_Slider::IDC_CAPTION, u"行の高さ："},
                              {command::kLetterSpacing, CTB_Slider::IDC_CAPTION, u"文字間隔："},
                              {command::kFontSize, CTB_Slider::IDC_CAPTION, u"文字サイズ："}};
  for (const Caption& caption : captions)
    if (CTB_Base* panel = FindPanel(caption.commandId); panel && panel->GetSafeHwnd())
      panel->SetDlgItemText(caption.control, caption.text);
}

CTB_Base* CAssists::AddPanel(UINT commandId, CTB_Base* panel, UINT templateId, CWnd* parent) {
  if (!panel) return nullptr;
  // A panel whose window cannot be made stays in the table without one: every query and
  // showing skips it, and its command works as without panel.
  panel->Create(templateId, parent);
  panel->SetOwnerWnd(m_owner);
  SetSize(GetSize() + 1);
  ElementAt(GetSize() - 1) = CToolBarAssist(commandId, panel);
  return panel;
}

void CAssists::ShowPanelFor(int commandId, const RECT* anchor) {
  auto* frame = g_mainFrameHost.Get();
  if (frame && frame->IsToolBarCustomizing()) return;
  CTB_Base* panel = FindPanel(commandId);
  if (!panel) {
    HideAll();
    return;
  }
  HideAllExcept(panel);
  panel->ShowAt(anchor);
}

CTB_Base* CAssists::FindPanel(int commandId) const {
  for (const CToolBarAssist& entry : *this)
    if (CTB_Base* panel = entry.FindPanel(commandId)) return panel;
  return nullptr;
}

CTB_Base* CAssists::FindHeldPanel(LPARAM lParam) const {
  if (!lParam) return nullptr;
  for (const CToolBarAssist& entry : *this)
    if (reinterpret_cast<LPARAM>(entry.m_panel) == lParam) return entry.m_panel;
  return nullptr;
}

CDialog* CAssists::GetPanel(int commandId) const { return FindPanel(commandId); }

void CAssists::ShowPanelOnly(int commandId, const RECT* anchor) {
  CTB_Base* panel = FindPanel(commandId);
  if (panel && panel->GetSafeHwnd()) panel->ShowAt(anchor);
}

void CAssists::HideAll() {
  for (CToolBarAssist& entry : *this) entry.Hide();
}

void CAssists::HideAllExcept(const CTB_Base* panel) {
  for (CToolBarAssist& entry : *this)
    if (entry.m_panel != panel) entry.Hide();
}

void CAssists::HidePanelsAwayFromCursor() {
  for (CToolBarAssist& entry : *this) entry.HideIfCursorOutside();
}

BOOL CAssists::IsPanelWindow(HWND hwnd) const {
  for (const CToolBarAssist& entry : *this)
    if (entry.IsVisible() && entry.m_panel->OwnsWindow(hwnd)) return TRUE;
  return FALSE;
}

BOOL CAssists::AnyPanelVisible() const {
  for (const CToolBarAssist& entry : *this)
    if (entry.IsVisible()) return TRUE;
  return FALSE;
}

BOOL CAssists::ContainsPanelWindow(const CWnd* window) const {
  HWND hwnd = window ? window->GetSafeHwnd() : nullptr;
  for (const CToolBarAssist& entry : *this)
    if (entry.m_panel && entry.PanelWindow() == hwnd) return TRUE;
  return FALSE;
}

int CAssists::FindCommandOfPanel(const CTB_Base* panel) const {
  if (!panel) return -1;
  HWND hwnd = panel->GetSafeHwnd();
  for (const CToolBarAssist& entry : *this) {
    if (!entry.m_panel || entry.m_commandIds.GetSize() == 0) continue;
    // By window; a panel without one matches only itself, not every other windowless panel.
    if (hwnd ? entry.PanelWindow() == hwnd : entry.m_panel == panel) return static_cast<int>(entry.m_commandIds[0]);
  }
  return -1;
}

int CAssists::GetCommandOfPanel(const CTB_Base* panel) const {
  const int id = FindCommandOfPanel(panel);
  return id == -1 ? 0 : id;
}

void CAssists::BroadcastCode49(LPARAM value) const {
  for (const CToolBarAssist& entry : *this)
    if (HWND hwnd = entry.PanelWindow()) ::PostMessageW(hwnd, WM_APP_NOTIFY, MakeAppNotify(APN_BROADCAST), value);
}
