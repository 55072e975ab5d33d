// The main frame's construction, layout and the services other parts call on it.
#include "app/MainFrame.h"

#include <filesystem>
#include <system_error>

#include "app/MyStatusBar.h"
#include "foundation/QuorvaneApp.h"
#include "foundation/Settings.h"
#include "app/ViewAlignment.h"
#include "design/DesignView.h"
#include "dialogs/PageColourSource.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"
#include "source/SStyleConf.h"
#include "source/SView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/com/OleClipboard.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Message.h"
#include "text/MLangConv.h"
#include "text/StrArray.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

CMainFrame::CMainFrame()
    : m_eTree(std::make_unique<CETreeImpl>()),
      m_mlang(std::make_unique<CMLangConv>()),
      m_workingCopies(std::make_unique<CStrArray>()),
      m_statusBar(std::make_unique<CMyStatusBar>()),
      m_pageColours(std::make_unique<CPageColourSource>(this)) {
  if (CQuorvaneApp* app = GetQuorvaneApp()) m_strStartupDocument = app->GetCommandLineFile();
  // Shift held (or a reset asked for on the command line) or a nearly empty key keeps the
  // built-in defaults.
  GetSettings().LoadUnlessShift();
  ClearModified();
  ConnectElementTree();
  MakeViewSync();
  // The colour dialogs offer the colours of this frame's page.
  g_documentColorSource.Set(m_pageColours.get());
}

CMainFrame::~CMainFrame() {
  // A colour dialog after the frame finds no page, not a frame that is gone.
  if (g_documentColorSource.Get() == m_pageColours.get()) g_documentColorSource.Set(nullptr);
  DestroyBars();
  DestroyCssWindow();
  // Last, so that nothing above finds the frame without its tree.
  if (m_leavePageToProcessEnd) static_cast<void>(m_eTree.release());
}

void CMainFrame::LeavePageToProcessEnd() {
  m_leavePageToProcessEnd = true;
  // The design view's reference goes with it; this one keeps the page.
  CComPtr<IHTMLDocument2> page;
  GetDesignDocument(&page);
  static_cast<void>(page.Detach());
}

CFrameWnd* CMainFrame::Make() { return new CMainFrame; }

BOOL CMainFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  if (!CFrameWnd::LoadFrame(resourceId, style, parent, context)) return FALSE;
  // The class library set the menu of the id after the window was made; the main-menu member
  // owns it from here on, so that the frame's menu is the one the editor edits.
  if (m_hMenuDefault && !m_menu.GetSafeHmenu()) {
    m_menu.Attach(m_hMenuDefault);
    m_hMenuDefault = nullptr;
  }
  // The menu shows the tool-bar buttons' pictures beside their commands.
  SetUpMenuImages();
  // The menu bar came after the bars and views were laid out and took its line from the
  // client area: the status bar would lie below the window's edge.
  RecalcLayout();
  // A frame made without a creation context sends every view its initial update; the design
  // view starts its page-ready wait from it.
  if (!context) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  CreateBarsAndMenu();
  m_statusBar->CreateForFrame(this);
  m_mlang->CreateMLang();
  RecalcLayout();
  return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) {
  RECT client{};
  GetClientRect(&client);
  const SIZE half{client.right / 2, client.bottom / 2};
  // Read as the view-alignment dialog reads it, so that what it shows is what the frame builds.
  m_sideBySide = CViewAlignment::IsSideBySide(GetSettings().GetViewAlignment());
  if (!m_wndSplitter.CreateStatic(this, m_sideBySide ? 1 : 2, m_sideBySide ? 2 : 1, WS_CHILD | WS_VISIBLE,
                                  AFX_IDW_PANE_FIRST))
    return FALSE;
  m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CDesignView), half, context);
  if (CDesignView* design = GetDesignView()) {
    design->GiveRoles(Roles());
    design->KeepLocationsIn(&m_locationHistory);
  }
  // A view made without a creation context is updated by the splitter at once: the design view
  // loads its blank page. Only the frame's update below starts a page-ready wait, so the frame
  // hears once that the first page is ready.
  if (auto* design = dynamic_cast<CView*>(m_wndSplitter.GetPane(0, 0)); design && !context)
    design->OnInitialUpdate();
  int row = 0, col = 0;
  GetSourcePaneCell(row, col);
  m_wndSplitter.CreateView(row, col, RUNTIME_CLASS(CSView), half, context);
  if (CSView* source = GetSourceView()) {
    // The source view makes its edit control at its first initial update.
    if (!context) source->OnInitialUpdate();
    CRichSView& edit = source->GetRichSView();
    if (edit.GetSafeHwnd()) {
      edit.InitControl();
      edit.SetHost(&m_sourceHost);
      edit.SetElementTree(m_eTree.get());
      // Colouring results come back to this frame (code 55).
      edit.StartColourThread(GetSafeHwnd());
    }
  }
  // The panes stay for the frame's life: the unit keeps them from here until the frame goes.
  m_viewSync->SetViews(GetDesignView(), GetSourceEdit());
  StartCompletionAndTips();
  m_wndSplitter.SetActivePane(0, 0);
  StartBackups();
  return CFrameWnd::OnCreateClient(cs, nullptr);
}

CDesignView* CMainFrame::GetDesignView() const {
  return dynamic_cast<CDesignView*>(m_wndSplitter.GetPane(0, 0));
}

int CMainFrame::GetDesignDocument(IHTMLDocument2** document) const {
  if (!document) return 1;
  *document = nullptr;
  if (CDesignView* view = GetDesignView()) view->GetDocument2(document);
  return *document ? 0 : 1;
}

bool CMainFrame::IsDesignViewActive() const {
  CDesignView* design = GetDesignView();
  CView* active = GetActiveView();
  return design && active && active->GetSafeHwnd() == design->GetSafeHwnd();
}

void CMainFrame::ActivateDesignPane() { m_wndSplitter.SetActivePane(0, 0); }

CSView* CMainFrame::GetSourceView() const {
  int row = 0, col = 0;
  GetSourcePaneCell(row, col);
  return dynamic_cast<CSView*>(m_wndSplitter.GetPane(row, col));
}

void CMainFrame::GetSourcePaneCell(int& row, int& col) const {
  row = m_sideBySide ? 0 : 1;
  col = m_sideBySide ? 1 : 0;
}

void CMainFrame::ActivateSourcePane() {
  int row = 0, col = 0;
  GetSourcePaneCell(row, col);
  if (m_wndSplitter.GetPane(row, col)) m_wndSplitter.SetActivePane(row, col);
}

bool CMainFrame::PumpPendingMessage() {
  MSG msg{};
  if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) return true;
  if (AfxPumpMessage()) return true;
  ::PostQuitMessage(1);
  return false;
}

bool CMainFrame::ExecDesignCommand(LPCWSTR command) const {
  CComPtr<IHTMLDocument2> document;
  if (GetDesignDocument(&document) != 0 || !command) return false;
  VARIANT_BOOL done = VARIANT_FALSE;
  document->execCommand(CComBSTR(command), VARIANT_FALSE, CComVariant(), &done);
  return done != VARIANT_FALSE;
}

void CMainFrame::Reset2DPositioning() const {
  Hide2DEdit();
  CComPtr<IHTMLDocument2> document;
  if (GetDesignDocument(&document) != 0) return;
  VARIANT_BOOL done = VARIANT_FALSE;
  CComVariant off;
  off.vt = VT_BOOL;
  off.boolVal = VARIANT_FALSE;
  document->execCommand(CComBSTR(u"2D-Position"), VARIANT_FALSE, off, &done);
}

void CMainFrame::SetStatusText(LPCWSTR text, int part) {
  if (m_statusBar->GetSafeHwnd()) m_statusBar->SetText(text, part);
}

void CMainFrame::AddWorkingCopy(LPCWSTR path) {
  if (path && *path) m_workingCopies->AddUnique(path);
  JournalWorkingCopy(path);
}

void CMainFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // Settings live in memory while the editor runs; closing is when they reach the registry,
  // before the save question, so a cancelled close has saved them too.
  if ((id & 0xFFF0) == SC_CLOSE) {
    // The sizes saved are those of the windows open now.
    GetSettings().GatherWindowSizes();
    StoreBarsIntoSettings();
    GetSettings().Save();
    CString saved;
    if (IsModified() && AskSaveChanges(saved) == IDCANCEL) return;
    CloseCleanUp();
  }
  CFrameWnd::OnSysCommand(id, lParam);
}

void CMainFrame::CloseCleanUp() {
  // The behaviours go first, while the page they are attached to still exists.
  if (CDesignView* view = GetDesignView()) view->ReleaseBehaviors();
  // The last state of the page is kept as a timed backup.
  m_timedBackup.WriteTimedBackup();
  // What the program copied stays on the clipboard after it ends.
  OleFlushClipboard();
  // Working copies are deleted in list order; one that cannot be deleted stays, unreported.
  for (INT_PTR i = 0; i < m_workingCopies->GetSize(); ++i) {
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(Utf16ToUtf8(m_workingCopies->GetAt(i).GetString())), error);
  }
  m_workingCopies->RemoveAll();
  // Another editor on a page of the same folder may take the fixed name again.
  m_workingCopyLock.ReleaseAll();
  // Nothing is coloured any more: the colouring thread ends here rather than being left to
  // post results to a window that is going.
  if (CRichSView* edit = GetSourceEdit()) edit->StopColourThread();
}
