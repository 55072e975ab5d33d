// The application object: start-up, the message loop with its crash path, the pre-translation
// of every message of the UI thread, and the end of the program.
#include "foundation/QuorvaneApp.h"

#include <clocale>

#include "foundation/AboutDlg.h"
#include "foundation/AppNotify.h"
#include "foundation/BackupFiles.h"
#include "foundation/DesignDragRunner.h"
#include "foundation/IInputHold.h"
#include "foundation/IMainFrameHost.h"
#include "foundation/MyCommandLineInfo.h"
#include "foundation/QuorvaneAppWindows.h"
#include "document/IMainDesignView.h"
#include "platform/com/ComRegistry.h"
#include "platform/com/OleClipboard.h"
#include "platform/gdi/GdiPlusTypes.h"
#include "platform/mfc/CommandLineInfo.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/richedit/RichEdit.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "resources/CommandIds.h"

namespace {

constexpr UINT kIdsOleInitFailed = 100;
constexpr UINT kIdrMainFrame = 128;

bool IsButtonDown(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

bool IsImeMessage(UINT message) {
  return (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) ||
         (message >= WM_IME_SETCONTEXT && message <= WM_IME_KEYUP);
}

}  // namespace

BEGIN_MESSAGE_MAP(CQuorvaneApp, CWinApp)
  ON_COMMAND(command::kAppAbout, OnAppAbout)
END_MESSAGE_MAP()

CQuorvaneApp::CQuorvaneApp() : CWinApp(u"Quorvane") {
  // The class library's own registry data (recent files, tool-bar layout) lives apart from the
  // program's settings, under Veldrin\Quorvane\ProfileToolBars.
  SetRegistryKey(u"Veldrin");
  m_pszProfileName = u"Quorvane\\ProfileToolBars";
}

CQuorvaneApp::~CQuorvaneApp() {
  // Whatever still runs at the end of the process dies with the table.
  while (!m_timers.IsEmpty()) KillAppTimer(m_timers[m_timers.GetSize() - 1].id);
}

CQuorvaneApp* GetQuorvaneApp() { return dynamic_cast<CQuorvaneApp*>(AfxGetApp()); }

BOOL CQuorvaneApp::InitInstance() {
  // The source view's rich-edit window class.
  AfxInitRichEdit5();
  InitCommonControls();
  CWinApp::InitInstance();

  if (FAILED(OleInitialize(nullptr))) {
    AfxMessageBox(kIdsOleInitFailed);
    return FALSE;
  }
  // What the rich-edit panes copy goes to the clipboard through the OLE clipboard.
  g_richEditClipboard.Set(&OleSetClipboard);
  // A drag the engine reports in the design page runs as the program's own.
  g_designDragRunner.Set(&CDesignDragRunner::Instance());

  CMyCommandLineInfo cmdInfo;
  AfxParseCommandLine(cmdInfo);

  Gdiplus::GdiplusStartupInput gdiplusInput;
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr);

  // The frame takes the start-up document from here as it is made.
  m_commandLineFile = cmdInfo.m_strFileName;
  const MainFrameMaker make = g_mainFrameMaker.Require();
  CFrameWnd* frame = make ? make() : nullptr;
  AdoptFrame(frame, dynamic_cast<IMainFrameHost*>(frame));
  // A frame that cannot be made or loaded leaves the loop without a window; Run then ends at
  // once.
  if (!frame || !frame->LoadFrame(kIdrMainFrame, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
    delete frame;
    AdoptFrame(nullptr, nullptr);
    return TRUE;
  }
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();

  std::setlocale(LC_ALL, "");
  return TRUE;
}

void CQuorvaneApp::AdoptFrame(CWnd* window, IMainFrameHost* frame) {
  m_pMainWnd = window;
  m_frameWnd = window;
  m_frame = frame;
  m_inputRoute = frame ? frame->InputRoute() : nullptr;
  m_inputHold = frame ? frame->InputHold() : nullptr;
}

IMainFrameHost* CQuorvaneApp::Frame() const {
  // The main window goes when the frame is destroyed: its roles go with it.
  return m_frameWnd && m_pMainWnd == m_frameWnd ? m_frame : nullptr;
}

int CQuorvaneApp::Run() {
  try {
    if (!m_pMainWnd) ::PostQuitMessage(0);
    return CWinApp::Run();
  } catch (...) {
    return OnLoopException();
  }
}

int CQuorvaneApp::OnLoopException() {
  // The page's source text goes to the next free timed-backup name before the user is told
  // anything, so the message names a file that exists; without a document, or when the
  // write fails, the message says that nothing could be kept.
  CString written;
  try {
    if (IMainFrameHost* frame = Frame(); frame && frame->GetFrameWnd()->GetSafeHwnd()) {
      frame->GetTimedBackup().WriteTimedBackup(&written);
      // The text is kept in the backup: the next start has nothing to offer back.
      if (!written.IsEmpty()) frame->JournalTextKept();
    }
  } catch (...) {
    // A second fault while keeping the text: the user is told that nothing was kept.
    written.Empty();
  }
  if (!written.IsEmpty())
    AfxMessageBox(CString(u"エラーが発生したため、アプリケーションを終了します。\r\n編集中のデータは、\r\n") + written +
                      u"\r\nにセーブされます。",
                  MB_ICONEXCLAMATION);
  else
    AfxMessageBox(u"エラーが発生したため、アプリケーションを終了します。\r\n"
                  u"編集中のデータは保存できませんでした。",
                  MB_ICONEXCLAMATION);
  return 0;
}

BOOL CQuorvaneApp::PreTranslateMessage(MSG* msg) {
  CWnd* main = m_pMainWnd;
  if (!main) return CWinApp::PreTranslateMessage(msg);

  // Input that arrives while a page opens waits for it, whole and in order.
  if (m_inputHold && m_inputHold->MayHoldInput() && Frame() && m_inputHold->HoldInputWhileBusy(msg)) return TRUE;

  if (IsSubscribedMessage(*msg)) PostToSubscribers(*msg);

  // The design view hears that an input-method message passed (the source edit's share of
  // this waits for the source view).
  if (IsImeMessage(msg->message))
    if (IMainDesignView* view = FindDesignViewParent(msg->hwnd))
      ::PostMessageW(view->GetViewWindow(), WM_APP_NOTIFY, MakeAppNotify(APN_IME_SEEN), 0);

  // Straight to the synchronisation unit, before the key changes the text (the design page's
  // windows hand their keys themselves, with what the key edits).
  IMainFrameHost* frame = Frame();
  if ((IsButtonDown(msg->message) || (msg->message == WM_KEYDOWN && !IsDesignPageWindow(msg->hwnd))) && frame &&
      m_inputRoute)
    m_inputRoute->OnInputSeen(msg);

  // A press anywhere but on the completion list closes it.
  if (IsButtonDown(msg->message))
    if (CWnd* popup = frame ? frame->GetCompletionPopup() : nullptr)
      if (HWND pop = popup->GetSafeHwnd(); pop && msg->hwnd != pop && !::IsChild(pop, msg->hwnd))
        ::PostMessageW(pop, WM_APP_NOTIFY, MakeAppNotify(APN_KEY_CLOSE), 0);

  // The main tool bars' panels: shown for the button under the mouse, hidden by a click
  // outside them.
  if (frame) {
    if (IsButtonDown(msg->message)) frame->HideAssistPanelOnClick(*msg);
    else if (msg->message == WM_MOUSEMOVE || msg->message == WM_MOUSELEAVE || msg->message == WM_NCMOUSEMOVE)
      frame->TrackAssistPanel(*msg);
  }

  if (msg->message == WM_MOUSEMOVE && main->GetSafeHwnd()) TrackMouseLeave(main->GetSafeHwnd());

  if (msg->message == WM_LBUTTONUP && m_dragEndView) {
    // Taken first: ending the drag may arm it again.
    const HWND view = m_dragEndView;
    m_dragEndView = nullptr;
    if (::IsWindow(view))
      if (IMainDesignView* design = FindDesignViewParent(view)) design->CancelDrag();
  }

  if (msg->message == WM_TIMER && !msg->hwnd) DispatchAppTimer(static_cast<UINT>(msg->wParam));

  return CWinApp::PreTranslateMessage(msg);
}

void CQuorvaneApp::ArmDragEnd(HWND view) { m_dragEndView = view; }

BOOL CQuorvaneApp::OnIdle(LONG count) { return CWinApp::OnIdle(count) ? TRUE : FALSE; }

int CQuorvaneApp::ExitInstance() {
  if (g_designDragRunner.Get() == &CDesignDragRunner::Instance()) g_designDragRunner.Set(nullptr);
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  return CWinApp::ExitInstance();
}

BOOL CQuorvaneApp::TrackMouseLeave(HWND hwnd) {
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd;
  return ::TrackMouseEvent(&track);
}

void CQuorvaneApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}
