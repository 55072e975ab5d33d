// The main tool bars' style panels at the frame: the panel of a command and the command's
// WM_COMMAND as the frame last received it. The panels hand their style changes to the frame
// (ApplyStyleChange); none reports here.
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "panels/Assists.h"

CTB_Base* CMainFrame::GetAssistPanel(int commandId) const {
  CAssists* assists = m_toolBars ? m_toolBars->GetAssists() : nullptr;
  return assists ? assists->FindPanel(commandId) : nullptr;
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  m_lastCommandWParam = wParam;
  m_lastCommandLParam = lParam;
  return CFrameWnd::OnCommand(wParam, lParam);
}
