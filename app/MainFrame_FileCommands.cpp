// The main frame's File menu: New, Open, Save, Save As, the backup folders and Exit, with
// their update handlers; the frame's timer (the timed backup), its destruction (pruning the
// backup folders) and its first showing (the remembered window sizes).
#include "app/FileErrorText.h"
#include "foundation/HtmlFile.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/Styles.h"
#include "source/RichSView.h"

namespace {

constexpr const char16_t* kNewDocumentName = u"新規文書.htm";
constexpr const char16_t* kOpenTitle = u"HTML ファイルの読込み。";

CString FileNameOf(const CString& path) {
  for (int i = path.GetLength() - 1; i >= 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') return path.Mid(i + 1);
  return path;
}

}  // namespace

// ---- printing ---------------------------------------------------------------------------------

void CMainFrame::OnFilePrint() {
  // The design view prints its page as shown, the source view its coloured text.
  bool printed = true;
  if (IsDesignViewActive()) printed = ExecDesignCommand(u"Print");
  else if (CRichSView* edit = GetSourceEdit()) printed = edit->Print();
  // A job the printer refused is told, not taken for printed.
  if (!printed)
    MessageBox(u"印刷できませんでした。\n"
               u"プリンターが印刷を受け付けませんでした。印刷の設定（lp コマンドとプリンター）を確かめてから、もう一度お試しください。",
               u"印刷", MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnFilePageSetup() {
  if (CRichSView* edit = GetSourceEdit()) edit->PageSetup();
}

// ---- backups ---------------------------------------------------------------------------------

void CMainFrame::StartBackups() {
  m_timedBackup.SetOwner(&m_backupOwner);
  PrepareBackupFolder();
  BeginCrashJournal();
  InstallOverwriteBackup();
  ReadSafeOverwriteSetting();
  ReadOverwriteBackupCapacity();
  m_timedBackup.StartTimedBackup();
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (OnOpenTimer(id)) return;
  // While a page is read in slices the source is still the previous page's: the backup waits
  // for its next time.
  if (!IsFullUpdateInSlices()) m_timedBackup.OnTimedBackupTimer(id);
  CFrameWnd::OnTimer(id);
}

void CMainFrame::OnDestroy() {
  m_timedBackup.StopTimedBackup();
  // An update under way ends with the window it writes into, and so does the input held for
  // the open: the windows it was meant for go.
  EndUpdateSlices();
  DropHeldInput();
  // The worker threads end while this window can still take back their queued results.
  StopCompletionAndTips();
  if (CRichSView* edit = GetSourceEdit()) edit->StopColourThread();
  PruneOverwriteBackups();
  // The overwrite backups end with the frame that started them.
  CHtmlFile::SetOverwriteBackupHook(nullptr);
  // A window that goes is a clean end: this editor's session goes with it.
  EndCrashJournal();
  // The views go with this window's children, after this returns.
  m_viewSync->SetViews(nullptr, nullptr);
  CFrameWnd::OnDestroy();
}

void CMainFrame::OnShowWindow(BOOL show, UINT status) {
  CFrameWnd::OnShowWindow(show, status);
  if (!m_firstShow) return;
  m_firstShow = 0;
  GetSettings().RestoreWindowSizes();
  LoadBarsState();
  ShowSplash();
}

void CMainFrame::RestoreSavedWindowRect(CWnd* window) const {
  if (window && window->GetSafeHwnd()) GetSettings().RestoreWindowSize(window->GetSafeHwnd());
}

void CMainFrame::OnOpenTimedBackupFolder() {
  CString folder;
  m_timedBackup.GetTimedBackupFolder(folder);
  if (!folder.IsEmpty()) ::ShellExecuteW(GetSafeHwnd(), u"open", folder, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainFrame::OnOpenOverwriteBackupFolder() {
  CString folder;
  GetOverwriteBackupFolder(folder);
  if (!folder.IsEmpty()) ::ShellExecuteW(GetSafeHwnd(), u"open", folder, nullptr, nullptr, SW_SHOWNORMAL);
}

// ---- File commands ---------------------------------------------------------------------------

void CMainFrame::OnUpdateFileCommand(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void CMainFrame::OnFileNew() {
  HideTableBar();
  Reset2DPositioning();
  WriteDesignWorkingCopy();
  if (IsModified()) {
    CString saved;
    if (AskSaveChanges(saved) == IDCANCEL) return;
  }
  ClearModified();
  NewDocument();
}

void CMainFrame::OnFileOpen() {
  HideTableBar();
  Reset2DPositioning();
  WriteDesignWorkingCopy();
  // What the user had is kept before anything else happens.
  m_timedBackup.WriteTimedBackup();
  if (IsModified()) {
    CString saved;
    if (AskSaveChanges(saved) == IDCANCEL) return;
  }
  CString path;
  {
    CHtmlFile file;
    if (!file.OpenHtmlDialog(path, kOpenTitle)) {
      if (!path.IsEmpty()) {
        const CString why = WhyCannotRead(path);
        AfxMessageBox(CString(u"ファイル：") + path + u" を開けませんでした。" + (why.IsEmpty() ? CString() : u"\n" + why),
                      MB_OK | MB_ICONEXCLAMATION);
      }
      return;
    }
  }
  const int previousState = GetSyncState();
  SetSyncStateDesignChanged();
  // The path, the working copy and the charset change only when the page was loaded; a
  // failed load leaves the editor on the document it showed (and says so).
  if (!ReopenDocument(path)) {
    if (previousState == 0) SetSyncStateInSync();
    return;
  }
  AddWorkingCopy(m_strDesignWorkingPath);
  ClearModified();
}

void CMainFrame::OnFileSave() {
  // Without a document file (none could be made at start) there is no name to save to: the
  // user names one.
  if (m_strDocumentPath.IsEmpty()) {
    OnFileSaveAs();
    return;
  }
  if (FileNameOf(m_strDocumentPath) == kNewDocumentName) {
    AskSaveNewDocument(FALSE);
    return;
  }
  SaveDocument();
}

void CMainFrame::OnFileSaveAs() {
  CString path;
  if (SaveDocumentAs(path)) ReopenDocument(path);
}

void CMainFrame::OnAppExit() { PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }
