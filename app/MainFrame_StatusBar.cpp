// The status bar's texts: the prompt of the menu item or tool-bar button under the mouse in
// its first part, and the splash over the window while the first page loads.
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "app/SplashWnd.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/MessageMap.h"
#include "platform/win/MenuHandle.h"

LRESULT CMainFrame::OnMenuSelectPrompt(WPARAM wParam, LPARAM lParam) {
  const UINT item = LOWORD(wParam);
  const UINT flags = HIWORD(wParam);
  // The menu closed: the first part goes back to its idle text.
  if (flags == 0xFFFF && !lParam)
    SetMessageText(AFX_IDS_IDLEMESSAGE);
  else if (flags & (MF_POPUP | MF_SEPARATOR))
    SetMessageText(u"");
  else
    SetMessageText(item);
  return 0;
}

LRESULT CMainFrame::OnStatusPrompt(WPARAM wParam, LPARAM lParam) {
  const LRESULT previous = CFrameWnd::OnSetMessageString(wParam, lParam);
  // The bar lays its four parts out itself, so the text goes to its first part directly.
  CString text;
  if (lParam)
    text = reinterpret_cast<LPCWSTR>(lParam);
  else if (wParam)
    GetMessageString(static_cast<UINT>(wParam), text);
  if (m_statusBar && m_statusBar->GetSafeHwnd()) m_statusBar->SetText(text, 0);
  return previous;
}

void CMainFrame::CSplashDeleter::operator()(CSplashWnd* splash) const {
  if (splash && splash->GetSafeHwnd()) splash->DestroyWindow();
  delete splash;
}

void CMainFrame::ShowSplash() {
  // A start on the built-in settings (Shift held, or a reset) goes without it.
  if (GetSettings().defaultsKept) return;
  if (!m_splash) {
    m_splash.reset(new CSplashWnd);
    if (!m_splash->Create(CSplashWnd::IDD, this)) {
      m_splash.reset();
      return;
    }
  }
  m_splash->SetTarget(GetDesignView());
  m_splash->Show();
}
