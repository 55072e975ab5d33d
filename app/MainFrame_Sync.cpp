// The main frame keeps the design view and the source view in step: the synchronisation
// state with its status-bar signal, the check that refuses the CSS window while the views
// differ, and the routing of undo and redo to the source pane.
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "app/Settings.h"
#include "design/DesignView.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "source/RichSView.h"
#include "source/SView.h"

CRichSView* CMainFrame::GetSourceEdit() const {
  if (!m_wndSplitter.GetSafeHwnd()) return nullptr;
  int row = 0;
  int col = 0;
  GetSourcePaneCell(row, col);
  auto* pane = dynamic_cast<CSView*>(m_wndSplitter.GetPane(row, col));
  return pane ? &pane->GetRichSView() : nullptr;
}

// ---- State and signal ------------------------------------------------------------------------

void CMainFrame::ShowSyncSignal(int icon) {
  CMyStatusBar* bar = GetStatusBar();
  if (!bar || !bar->GetSafeHwnd()) return;
  switch (icon) {
    case 0: bar->ShowSignal0(); break;
    case 1: bar->ShowSignal1(); break;
    case 2: bar->ShowSignal2(); break;
    case 3: bar->ShowSignal3(); break;
    case 4: bar->ShowSignal4(); break;
    default: break;  // the bar has no such icon
  }
}

void CMainFrame::SetSyncStateInSync() {
  m_syncState = 0;
  ShowSyncSignal(0);
}

void CMainFrame::SetSyncStateDesignChanged() {
  m_syncState = 1;
  ShowSyncSignal(1);
}

void CMainFrame::SetSyncStateSourceChanged() {
  m_syncState = 2;
  ShowSyncSignal(2);
}

// Icon 3 (yellow) belongs to no state; a restored source shows the red cross, icon 4.
void CMainFrame::SetSyncStateUndone() {
  m_syncState = 3;
  ShowSyncSignal(4);
}

void CMainFrame::SetSyncSignalYellow() { ShowSyncSignal(3); }

bool CMainFrame::CheckInSync() {
  if (m_syncState <= 0) return true;
  LPCWSTR button = m_syncState == 1 ? u"[↓]" : m_syncState == 2 ? u"[↑]" : u"[↑]あるいは[↓]";
  CString text(u"ウィンドウ間の同期が取れていません(信号が赤)！！\r\n\u3000ツールバーの");
  text += button;
  text += u"ボタンを押してください！";
  AfxMessageBox(text, MB_OK | MB_ICONERROR);
  return false;
}

// ---- View state and prolog ----------------------------------------------------------------------

void CMainFrame::SaveDesignScroll() {
  if (CDesignView* view = GetDesignView()) view->SaveScrollPosition();
}

void CMainFrame::RestoreDesignScroll() {
  if (CDesignView* view = GetDesignView()) view->RestoreScrollPosition();
}

void CMainFrame::SaveSourceView() {
  if (CRichSView* edit = GetSourceEdit()) edit->SaveViewState();
}

void CMainFrame::RestoreSourceView() {
  if (CRichSView* edit = GetSourceEdit()) edit->RestoreViewState();
}

CString CMainFrame::UseDefaultDoctypeIfBlank(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  if (!trimmed.IsEmpty()) return text;
  return GetSettings().GetDefaultDoctype();
}

// ---- Command states ------------------------------------------------------------------

void CMainFrame::OnUpdateSyncCommand(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

// The CSS window is not part of the editor yet, so its command stays disabled; CheckInSync is
// the guard it will run first.
void CMainFrame::OnUpdateOpenCssWindow(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
