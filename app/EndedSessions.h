#pragma once
// CEndedSessions: the sessions (CrashJournal.h) of editors that are gone without closing, found
// when an editor starts. For each, what the user had typed can be offered back, and what the
// editor left behind is removed: its design working copies, the temporary files of whole-file
// writes it was making (".qv-save-<its process id>-<random letters>.tmp"), its undo snapshot folder and the
// session folder itself. Only what belongs to a process that is gone is touched: files a
// running editor noted stay, and so does anything of a process id a running editor has.
//
// Undo snapshot folders ("<backup folder>/Buffer_For_Undo/<process id>-<n>") of processes
// that are gone are removed as well, including those no session noted (an editor of an
// earlier version, a session folder lost).
//
// Threads: UI thread only.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/mfc/String.h"

struct ended_session {
  std::string folder;  // the session folder
  int pid = 0;
  CString document;    // the last document, empty when none was noted
  bool modified = false;
  int signal = 0;      // the fatal signal that ended it, 0 when none was caught (a kill)
  bool hasText = false;
  std::u16string text;  // the journal's text, paragraph breaks as '\r'
  std::vector<std::string> workingCopies;
  std::vector<std::string> temporaryFolders;
  std::vector<std::string> undoFolders;
  int lockFd = -1;     // held while this editor deals with the session
};

class CEndedSessions {
 public:
  CEndedSessions() = default;
  // Releases the sessions not yet removed (another start may deal with them).
  ~CEndedSessions();
  CEndedSessions(const CEndedSessions&) = delete;
  CEndedSessions& operator=(const CEndedSessions&) = delete;

  // Reads the sessions folder: the sessions of editors that are gone (each locked for this
  // editor), oldest first, and what the running ones noted.
  void Find(const CString& sessionsFolder);
  std::vector<ended_session>& Sessions() { return m_ended; }
  // Whether a session wants its text offered back: it was modified and its text was kept.
  static bool HasTextToOffer(const ended_session& session);

  // Removes what the session left behind, then the session itself.
  void Remove(ended_session& session);
  // Leaves the session as it is, for a later start.
  void Keep(ended_session& session);
  // Removes every session found, and the undo folders of processes that are gone under the
  // backup folder.
  void RemoveAll(const CString& backupFolder);

  // Whether a process of the id runs (its own, or one that cannot be signalled by this user).
  static bool ProcessRuns(int pid);

 private:
  void RemoveStaleUndoFolders(const CString& backupFolder);

  std::vector<ended_session> m_ended;
  std::set<int> m_livePids;
  std::set<std::string> m_liveWorkingCopies;
};
