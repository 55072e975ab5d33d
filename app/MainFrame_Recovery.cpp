// The main frame's crash journal: this editor's session (CrashJournal.h), and at start the
// sessions of editors that ended without closing, whose text is written as a backup and
// offered back and whose left-behind files are removed (EndedSessions.h).
#include <string>
#include <vector>

#include "foundation/AppNotify.h"
#include "foundation/BackupFiles.h"
#include "app/CrashJournal.h"
#include "app/DesignKeysInStep.h"
#include "app/EndedSessions.h"
#include "app/FileErrorText.h"
#include "foundation/HtmlFile.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "foundation/Settings.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "sync/ViewSync.h"

namespace {

constexpr const char16_t* kRecoveryNewDocumentName = u"新規文書.htm";

// The journal's text as the source edit gives its text to a save: breaks as CR LF.
CString WithCrLf(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (char16_t c : text) {
    if (c == u'\r') out += u"\r\n";
    else out.push_back(c);
  }
  return CString(std::move(out));
}

CString SignalText(int signal) {
  return signal ? FormatString(u"（シグナル %d）", signal) : CString();
}

}  // namespace

void CMainFrame::CCrashJournalDeleter::operator()(CCrashJournal* journal) const { delete journal; }

void CMainFrame::BeginCrashJournal() {
  if (!m_crashJournal) m_crashJournal.reset(new CCrashJournal);
  if (!m_crashJournal->Begin(CCrashJournal::DefaultSessionsFolder())) return;
  CCrashJournal* journal = m_crashJournal.get();
  CHtmlFile::SetTemporaryFolderHook([journal](const std::string& folder) { journal->NoteTemporaryFolder(folder); });
  // The source text's changes come through the synchronisation unit, which hands those of an
  // edit of the page over with the edit's end (JournalTextChanges).
  m_viewSync->TextChanges().SetReader(journal);
  journal->NoteModified(IsModified() != 0);
}

void CMainFrame::EndCrashJournal() {
  if (!m_crashJournal) return;
  m_viewSync->TextChanges().SetReader(nullptr);
  CHtmlFile::SetTemporaryFolderHook(nullptr);
  m_crashJournal->End();
}

void CMainFrame::JournalTextChanges(const CTextChanges& changes) {
  if (m_crashJournal && changes.text) m_crashJournal->OnTextBatch(*changes.text, changes);
}

void CMainFrame::JournalModified(bool designKeysWaiting, const CString* designProlog) {
  if (!m_crashJournal) return;
  m_crashJournal->NoteModified(m_modified != 0);
  // Typing in the design view reaches the source text only after a pause of the keys (the
  // re-sync queue, whose waiting keys the edit road tells with the mark), or at the user's
  // full update when it could not be queued: until then the journal keeps the page itself, so
  // that a kill right after a key loses nothing.
  if (!m_modified || (m_syncState != 1 && !designKeysWaiting)) return;
  CDesignView* view = GetDesignView();
  if (!view) return;
  // Keys that changed only characters of texts are kept as the changes the source will take,
  // so that a kill gives back the page as the user wrote it; an edit left to the full update
  // may have changed anything, and keeps the page.
  // Without an open journal nothing is kept: the keys are not compared at all.
  if (m_syncState != 1 && m_eTree && m_crashJournal->IsOpen()) {
    if (CRichSView* edit = GetSourceEdit()) {
      std::vector<CDesignKeysInStep::Change> changes;
      const CETreeNodeView shown(edit);
      const CDesignKeysInStep::Found found =
          CDesignKeysInStep::Find(*m_eTree, shown, m_viewSync->GetDesignUpdateQueue(), changes);
      if (found == CDesignKeysInStep::Found::Changes &&
          m_crashJournal->NoteDesignKeys(changes, [&shown] { return shown.GetRangeText(0, shown.GetTextLength()).str(); }))
        return;
      // Keys that made or joined a paragraph, or changed a text the pass writes otherwise, are
      // given to the source as soon as this edit ends, by the pass the pause would run: the
      // journal then holds the page as the user wrote it with the keys in it, and the design
      // page written anew stands in for that moment only.
      if (found == CDesignKeysInStep::Found::ForThePass && !m_designKeysDue) {
        m_designKeysDue = true;
        PostMessage(WM_APP_NOTIFY, MakeAppNotify(APN_DESIGN_KEYS_DUE), 0);
      }
    }
  }
  // The prolog is asked for within the call, only when the page is written whole; the edit
  // that handed it is still under way.
  m_crashJournal->NoteDesignDocument(
      view->GetDocumentView() ? view->GetDocumentView()->document() : nullptr,
      [view, designProlog] { return designProlog ? designProlog->str() : view->GetPrologText().str(); });
}

void CMainFrame::JournalRewriteFromPage(bool begins) {
  if (!m_crashJournal) return;
  if (begins)
    m_crashJournal->BeginRewriteFromPage();
  else
    m_crashJournal->EndRewriteFromPage();
}

void CMainFrame::JournalDocument() {
  if (m_crashJournal) m_crashJournal->NoteDocument(m_strDocumentPath);
}

void CMainFrame::JournalWorkingCopy(LPCWSTR path) {
  if (m_crashJournal && path && *path) m_crashJournal->NoteWorkingCopy(CString(path));
}

void CMainFrame::JournalUndoFolder(const CString& folder) {
  if (m_crashJournal) m_crashJournal->NoteUndoFolder(folder);
}

void CMainFrame::JournalTextKept() {
  if (m_crashJournal) m_crashJournal->NoteModified(false);
}

BOOL CMainFrame::OfferEndedSessions() {
  CEndedSessions ended;
  ended.Find(CCrashJournal::DefaultSessionsFolder());
  BOOL opened = FALSE;
  const CString folder = TimedBackupFolderFromSettings();
  for (ended_session& session : ended.Sessions()) {
    if (!CEndedSessions::HasTextToOffer(session)) continue;
    // The backup the editor would have written when it ended, under the next free name.
    const CString document = session.document.IsEmpty() ? CString(kRecoveryNewDocumentName) : session.document;
    CString backup;
    if (!folder.IsEmpty()) backup = FirstFreeBackupPath(folder, document);
    const CString told = CString(u"前回の Quorvane は正常に終了しませんでした") + SignalText(session.signal) +
                         u"。\r\n編集中だった\r\n" + document + u"\r\nの内容を";
    if (backup.IsEmpty() || !WriteBackupTextOf(WithCrLf(session.text), backup, session.document)) {
      // Kept for the next start: the session stays as it is.
      const int error = CHtmlFile::GetLastFileError();
      AfxMessageBox(told + u"保存できませんでした。\r\n" +
                        (error ? FileErrorReason(error, FileAction::Write) : CString(u"バックアップフォルダーがありません。")) +
                        u"\r\n次回の起動時にもう一度保存を試みます。",
                    MB_OK | MB_ICONEXCLAMATION);
      ended.Keep(session);
      continue;
    }
    // The folder stays within its capacity, the backup just written kept.
    PruneFolderByCount(m_timedBackup.GetCapacity(), folder, backup);
    if (opened) {
      AfxMessageBox(told + u"\r\n" + backup + u"\r\nに保存しました。", MB_OK | MB_ICONEXCLAMATION);
    } else if (AfxMessageBox(told + u"\r\n" + backup + u"\r\nに保存しました。\r\n\r\nこの内容を開きますか？",
                             MB_YESNO | MB_ICONEXCLAMATION) == IDYES &&
               ReopenDocument(backup)) {
      AddWorkingCopy(m_strDesignWorkingPath);
      ClearModified();
      opened = TRUE;
    }
  }
  ended.RemoveAll(GetSettings().GetBackupFolder());
  return opened;
}
