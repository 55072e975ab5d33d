/*
 * Ties a list of command ids to one owned panel, so that a registry can look the panel up by
 * command and pass hiding and visibility questions through the entry. A default-made or moved-from
 * entry holds no panel, and the methods here answer null, false or nothing at all in that state.
 */
#include "panels/ToolBarAssist.h"

#include "panels/TB_Base.h"
#include "platform/win/Input.h"

CToolBarAssist::CToolBarAssist(UINT commandId, CTB_Base* panel) : m_panel(panel) { m_commandIds.Add(commandId); }

CToolBarAssist::~CToolBarAssist() { delete m_panel; }

CToolBarAssist::CToolBarAssist(CToolBarAssist&& other) noexcept
    : m_commandIds(std::move(other.m_commandIds)), m_panel(other.m_panel), m_windowTemplate(other.m_windowTemplate) {
  // Without this the source's destructor would delete the panel that the new entry now owns.
  other.m_panel = nullptr;
  other.m_windowTemplate = 0;
}

CToolBarAssist& CToolBarAssist::operator=(CToolBarAssist&& other) noexcept {
  // Self-assignment has to be skipped, or the delete below would destroy the panel being kept.
  if (this != &other) {
    delete m_panel;
    m_commandIds = std::move(other.m_commandIds);
    m_panel = other.m_panel;
    m_windowTemplate = other.m_windowTemplate;
    other.m_panel = nullptr;
    other.m_windowTemplate = 0;
  }
  return *this;
}

CTB_Base* CToolBarAssist::FindPanel(int commandId) const {
  for (UINT id : m_commandIds)
    if (static_cast<int>(id) == commandId) return m_panel;
  return nullptr;
}

void CToolBarAssist::Hide() {
  if (m_panel) m_panel->HidePanel();
}

void CToolBarAssist::HideIfCursorOutside() {
  if (!m_panel) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  m_panel->HideIfPointOutside(cursor);
}

BOOL CToolBarAssist::IsVisible() const {
  HWND hwnd = PanelWindow();
  return hwnd && ::IsWindowVisible(hwnd);
}

HWND CToolBarAssist::PanelWindow() const { return m_panel ? m_panel->GetSafeHwnd() : nullptr; }
