// What the user sees while a page opens. A large page keeps the UI thread busy for whole steps
// (reading, the first layout, writing the source view); the window cannot repaint within them,
// so what it shows must already be on screen when they begin. The open's input is held from its
// beginning to its end (MainFrame_OpenInput.cpp).
#include "app/MainFrame_OpenState.h"
#include "app/MyStatusBar.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/WinApp.h"

void CMainFrame::BeginOpenProgress(LPCWSTR path) {
  CString name(path ? path : u"");
  const int slash = std::max(name.ReverseFind(u'/'), name.ReverseFind(u'\\'));
  if (slash >= 0) name = name.Mid(slash + 1);
  const CString text = CString(u"ファイル：") + name + u" を開いています…";
  OpenSlices().openingText = text;
  // Input from now on waits for the page (MainFrame_OpenInput.cpp).
  BeginInputHold();
  if (CMyStatusBar* bar = GetStatusBar(); bar && bar->GetSafeHwnd()) {
    bar->SetText(text, 0);
    // Painted now: the next message may be a step that holds the thread for seconds.
    bar->UpdateWindow();
  }
  if (!m_openInProgress) {
    m_openInProgress = TRUE;
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
  }
}

void CMainFrame::EndOpenProgress() {
  // What the user typed or clicked while the page opened is handed on now, however the open
  // ended.
  EndInputHold();
  if (!m_openInProgress) return;
  // A file's text not taken by the open's update belongs to no later one.
  if (m_openSlices && !m_openSlices->openedTextIsSource) {
    m_openSlices->keepOpenedText = false;
    m_openSlices->openedText.Empty();
    m_openSlices->openedOver.Release();
  }
  m_openInProgress = FALSE;
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
  SetMessageText(AFX_IDS_IDLEMESSAGE);
}
