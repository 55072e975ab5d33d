/*
 * Finds the session folders that editors left behind when they ended, and deletes or keeps what
 * those sessions noted. Find tries the lock on each folder: a lock it gets means an ended session,
 * which goes into m_ended with the lock still held, while a refused lock adds that editor's
 * process id and working copies to m_livePids and m_liveWorkingCopies. The removing methods check
 * those sets before deleting, so Find must run first. Remove and Keep each give up a session's
 * lock, and the destructor closes those still open.
 */
#include "app/EndedSessions.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/CrashJournal.h"
#include "platform/base/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr char kEndedWorkingCopyName[] = "(~-~)quorvane-back~d.htm";

// The fixed name, or a numbered one an editor took while another held the fixed name
// ("(~-~)quorvane-back~d-2.htm").
bool IsWorkingCopyName(const std::string& name) {
  if (name == kEndedWorkingCopyName) return true;
  const std::string stem = "(~-~)quorvane-back~d-", suffix = ".htm";
  // The length test is strict, so at least one character must stand between stem and suffix; the
  // loop below then requires digits there.
  if (name.size() <= stem.size() + suffix.size() || name.compare(0, stem.size(), stem) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  for (size_t i = stem.size(); i < name.size() - suffix.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

constexpr char kUndoFolderName[] = "Buffer_For_Undo";

// The process id of a name "<pid>-<n>"; 0 for any other name.
int PidOfName(const std::string& name) {
  const size_t dash = name.find('-');
  // At most nine digits may precede the dash, so the sum below stays within int. "1234-7" gives
  // 1234, while "-7", "1234-" and "1234-7-2" give 0, the last because only the first dash is
  // skipped.
  if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == name.size()) return 0;
  int pid = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return 0;
    if (i < dash) pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// The record's lines into the session; false when there is no record.
bool ReadRecord(ended_session& session) {
  std::ifstream in(session.folder + "/record", std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    // A line without a tab is skipped, and an unknown key is ignored further down. The split comes
    // before unescaping, so only a tab written literally ends the key.
    if (tab == std::string::npos) continue;
    const std::string key = line.substr(0, tab);
    const std::string value = CCrashJournal::Unescape(std::string_view(line).substr(tab + 1));
    if (key == "document") session.document = CString::FromUtf8(value);
    else if (key == "modified") session.modified = value == "1";
    else if (key == "signal") session.signal = std::atoi(value.c_str());
    else if (key == "working-copy") session.workingCopies.push_back(value);
    else if (key == "temporary-folder") session.temporaryFolders.push_back(value);
    else if (key == "undo-folder") session.undoFolders.push_back(value);
  }
  return true;
}

fs::file_time_type TimeOf(const std::string& path) {
  std::error_code error;
  // A file whose time cannot be read counts as the oldest, so its session sorts first.
  const fs::file_time_type time = fs::last_write_time(path, error);
  return error ? fs::file_time_type::min() : time;
}

}  // namespace

CEndedSessions::~CEndedSessions() {
  for (ended_session& session : m_ended)
    if (session.lockFd >= 0) ::close(session.lockFd);
}

bool CEndedSessions::ProcessRuns(int pid) {
  if (pid <= 0) return false;
  if (pid == ::getpid()) return true;
  // Signal 0 delivers nothing and only tests that the process exists; EPERM means it does, but
  // under another user. Zero and negative ids were turned away above because kill would take them
  // as process groups.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool CEndedSessions::HasTextToOffer(const ended_session& session) { return session.modified && session.hasText; }

void CEndedSessions::Find(const CString& sessionsFolder) {
  const std::string sessions = Utf16ToUtf8(sessionsFolder.str());
  if (sessions.empty()) return;
  std::error_code error;
  for (fs::directory_iterator it(sessions, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (!it->is_directory(ignored)) continue;
    const int pid = PidOfName(it->path().filename().string());
    if (pid == 0) continue;
    ended_session session;
    session.folder = it->path().string();
    session.pid = pid;
    const int lock = ::open((session.folder + "/lock").c_str(), O_RDWR | O_CLOEXEC);
    if (lock < 0) {
      // A session being ended, or one whose editor was killed as it began: nothing to offer.
      if (!ProcessRuns(pid)) fs::remove_all(session.folder, ignored);
      continue;
    }
    // The kernel drops this lock when its holder ends, even if killed, so the lock tells more than
    // the process id, which may since have passed to another program. LOCK_NB keeps the search
    // from waiting on a running editor.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
      // A running editor: what it noted is its own.
      ::close(lock);
      m_livePids.insert(pid);
      ended_session live;
      live.folder = session.folder;
      if (ReadRecord(live))
        for (const std::string& copy : live.workingCopies) m_liveWorkingCopies.insert(copy);
      continue;
    }
    // The descriptor stays open with the session, so another editor's search finds the lock taken.
    session.lockFd = lock;
    // The session may have been ended between the look and the lock.
    if (!ReadRecord(session)) {
      ::close(lock);
      continue;
    }
    session.hasText = CCrashJournal::ReadText(session.folder, session.text);
    m_ended.push_back(std::move(session));
  }
  // Oldest record first; equal times keep the order in which the folders were read.
  std::stable_sort(m_ended.begin(), m_ended.end(), [](const ended_session& a, const ended_session& b) {
    return TimeOf(a.folder + "/record") < TimeOf(b.folder + "/record");
  });
}

void CEndedSessions::Remove(ended_session& session) {
  std::error_code ignored;
  for (const std::string& copy : session.workingCopies) {
    // Only the editor's own working copy, and only while no running editor uses it.
    if (!IsWorkingCopyName(fs::path(copy).filename().string()) || m_liveWorkingCopies.count(copy)) continue;
    fs::remove(copy, ignored);
  }
  // A running editor of the same process id would name its temporary files alike.
  if (!m_livePids.count(session.pid)) {
    // The dash after the id matters: for 412, ".qv-save-412-3.tmp" matches but
    // ".qv-save-4123-1.tmp" does not.
    const std::string prefix = ".qv-save-" + std::to_string(session.pid) + "-";
    for (const std::string& folder : session.temporaryFolders) {
      std::error_code error;
      for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 4, 4, ".tmp") == 0 && it->is_regular_file(ignored))
          fs::remove(it->path(), ignored);
      }
    }
  }
  for (const std::string& folder : session.undoFolders) {
    const fs::path path(folder);
    // The path comes from the record, and the removal is recursive, so the parent's name and the
    // process id must both fit before anything is deleted.
    if (path.parent_path().filename() == kUndoFolderName && PidOfName(path.filename().string()) == session.pid &&
        !m_livePids.count(session.pid))
      fs::remove_all(path, ignored);
  }
  // The folder goes after the files its record names, so an interrupted removal can still be
  // repeated from the record. The lock is closed last, so no other editor takes up a half-deleted
  // session.
  fs::remove_all(session.folder, ignored);
  if (session.lockFd >= 0) ::close(session.lockFd);
  session.lockFd = -1;
}

// Gives up the lock but leaves the folder, so a later search can find the session again.
void CEndedSessions::Keep(ended_session& session) {
  if (session.lockFd >= 0) ::close(session.lockFd);
  session.lockFd = -1;
}

void CEndedSessions::RemoveAll(const CString& backupFolder) {
  // A descriptor of -1 marks a session already removed or kept, which is passed over here.
  for (ended_session& session : m_ended)
    if (session.lockFd >= 0) Remove(session);
  RemoveStaleUndoFolders(backupFolder);
}

void CEndedSessions::RemoveStaleUndoFolders(const CString& backupFolder) {
  std::string root = Utf16ToUtf8(backupFolder.str());
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  // An empty root would turn the path below into a folder at the top of the file system.
  if (root.empty()) return;
  std::error_code error;
  for (fs::directory_iterator it(root + "/" + kUndoFolderName, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    const int pid = PidOfName(it->path().filename().string());
    // ProcessRuns also covers editors Find did not meet, such as one started since. A folder whose
    // id now belongs to some other process stays until that process ends.
    if (pid == 0 || !it->is_directory(ignored) || m_livePids.count(pid) || ProcessRuns(pid)) continue;
    fs::remove_all(it->path(), ignored);
  }
}
