// What the user sees while a page opens. A large page keeps the UI thread busy for whole steps
// (reading, the first layout, the full update into the source view); the window cannot repaint
// within them, so what it shows must already be on screen when they begin.
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/WinApp.h"

void CMainFrame::BeginOpenProgress(LPCWSTR path) {
  CString name(path ? path : u"");
  const int slash = std::max(name.ReverseFind(u'/'), name.ReverseFind(u'\\'));
  if (slash >= 0) name = name.Mid(slash + 1);
  if (CMyStatusBar* bar = GetStatusBar(); bar && bar->GetSafeHwnd()) {
    bar->SetText(CString(u"ファイル：") + name + u" を開いています…", 0);
    // Painted now: the next message may be a step that holds the thread for seconds.
    bar->UpdateWindow();
  }
  if (!m_openInProgress) {
    m_openInProgress = TRUE;
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
  }
}

void CMainFrame::EndOpenProgress() {
  if (!m_openInProgress) return;
  m_openInProgress = FALSE;
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
  SetMessageText(AFX_IDS_IDLEMESSAGE);
}
