#include "foundation/BackupFiles.h"

#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "foundation/FindData.h"
#include "foundation/HtmlFile.h"
#include "foundation/Settings.h"
#include "platform/mfc/FileFind.h"
#include "platform/win/ShellFolder.h"
#include "platform/win/Timer.h"
#include "text/StrArray.h"

namespace {

// Process-wide values of the overwrite backup and the temporary names (UI thread only).
int g_overwriteCapacity = 100;  // megabytes
CString g_overwriteFolder;
int g_tempCounter = 0;
CString g_tempFolder;

int FileNameStart(const CString& path) {
  for (int i = path.GetLength() - 1; i >= 0; --i)
    if (path[i] == u'/' || path[i] == u'\\') return i + 1;
  return 0;
}

// Whether anything (a file or a folder) has the path.
bool Exists(const CString& path) {
  CFileFind find;
  return find.FindFile(LongPath(path)) != FALSE;
}

CString WithoutTrailingSeparator(CString folder) {
  while (folder.GetLength() > 1 && (folder[folder.GetLength() - 1] == u'/' || folder[folder.GetLength() - 1] == u'\\'))
    folder = folder.Left(folder.GetLength() - 1);
  return folder;
}

CString WithoutFileName(const CString& path) { return WithoutTrailingSeparator(path.Left(FileNameStart(path))); }

// Makes the folder (its parent must exist) readable by the user alone: backups hold the texts
// of pages that may be private. A folder of backups only is made private when it already
// exists; the root, which the user may have pointed at a folder of their own, only when new.
void MakePrivateFolder(const CString& folder, bool backupsOnly) {
  const std::string path = folder.ToUtf8();
  if (::mkdir(path.c_str(), 0700) != 0 && errno == EEXIST && backupsOnly) ::chmod(path.c_str(), 0700);
}

ULONGLONG AgeOf(const CFindData& record) {
  return std::max(record.GetLastAccessTime().Ticks(), record.GetLastWriteTime().Ticks());
}

int NumberOf(const CFindData& record) {
  int number = 0;
  IsBackupFileName(record.GetFileName(), &number);
  return number;
}

}  // namespace

// ---- names -----------------------------------------------------------------------------------

CString BackupFileName(LPCWSTR path, int number) {
  const CString full(path);
  const CString fileName = full.Mid(FileNameStart(full));
  // Title and extension both come from the file name, never from a dotted folder above it.
  const int dot = fileName.ReverseFind(u'.');
  const CString title = dot < 0 ? CString() : fileName.Left(dot);
  const CString extension = dot < 0 ? CString() : fileName.Mid(dot + 1);
  CString name;
  name.Format(u"%s(back%d).%s", title.GetString(), number, extension.GetString());
  return name;
}

bool IsBackupFileName(const CString& name, int* number) {
  const int dot = name.ReverseFind(u'.');
  if (dot < 1 || name[dot - 1] != u')') return false;
  int digits = dot - 1;
  while (digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9') --digits;
  if (digits == dot - 1 || digits < 5 || name.Mid(digits - 5, 5) != u"(back") return false;
  if (number) {
    long long value = 0;
    for (int i = digits; i < dot - 1 && value < 1000000000; ++i) value = value * 10 + (name[i] - u'0');
    *number = static_cast<int>(value);
  }
  return true;
}

CString FirstFreeBackupPath(LPCWSTR folder, LPCWSTR path) {
  const CString base = CString(folder) + u"/";
  for (int number = 1;; ++number) {
    const CString candidate = base + BackupFileName(path, number);
    if (!Exists(candidate)) return candidate;
  }
}

// ---- folders ---------------------------------------------------------------------------------

CString TimedBackupFolderFromSettings() {
  const CString root = WithoutTrailingSeparator(GetSettings().GetBackupFolder());
  return root.IsEmpty() ? CString() : root + u"/TimedBackup";
}

CString OverwriteBackupFolderFromSettings() {
  const CString root = WithoutTrailingSeparator(GetSettings().GetBackupFolder());
  return root.IsEmpty() ? CString() : root + u"/OverwriteBackup";
}

void PrepareBackupFolder() {
  const CString root = WithoutTrailingSeparator(GetSettings().GetBackupFolder());
  if (root.IsEmpty()) return;
  if (!Exists(root)) SHCreateDirectory(nullptr, LongPath(WithoutFileName(root)));
  MakePrivateFolder(root, false);
  for (const CString& folder : {TimedBackupFolderFromSettings(), OverwriteBackupFolderFromSettings()})
    MakePrivateFolder(folder, true);
  SetOverwriteBackupFolder(OverwriteBackupFolderFromSettings());
  SetTempFolder(root);
}

// ---- timed backups ---------------------------------------------------------------------------

void CTimedBackup::StartTimedBackup() {
  GetSettings().GetNumber(u"TimedBackupMinute", m_minutes);
  GetSettings().GetNumber(u"TimedBackupCapacity", m_capacity);
  m_folder = TimedBackupFolderFromSettings();
  if (m_minutes > 0 && m_capacity > 0) StartTimedBackupTimer();
}

void CTimedBackup::StartTimedBackupTimer() {
  HWND window = m_owner ? m_owner->GetBackupTimerWindow() : nullptr;
  if (!window) return;
  // Minutes beyond what a timer's milliseconds hold are held at the longest interval.
  const long long ms = std::min<long long>(static_cast<long long>(m_minutes) * 60000LL, 0x7FFFFFFFLL);
  ::SetTimer(window, kTimerId, static_cast<UINT>(ms), nullptr);
}

void CTimedBackup::OnTimedBackupTimer(UINT_PTR id) {
  if (id == kTimerId) WriteTimedBackup();
}

bool CTimedBackup::HasDocumentPath() const { return m_owner && !m_owner->GetBackupDocumentPath().IsEmpty(); }

void CTimedBackup::NextBackupFileName(CString& path) const {
  path.Empty();
  if (!HasDocumentPath() || m_folder.IsEmpty()) return;
  path = FirstFreeBackupPath(m_folder, m_owner->GetBackupDocumentPath());
}

BOOL CTimedBackup::WriteTimedBackup(CString* written) {
  if (written) written->Empty();
  CString path;
  NextBackupFileName(path);
  if (path.IsEmpty()) return FALSE;
  // The folder may have been removed while the editor ran; it is made again inside the
  // backup folder, never with a chain of folders above it.
  if (!Exists(m_folder) && Exists(m_folder.Left(FileNameStart(m_folder)))) MakePrivateFolder(m_folder, true);
  if (!m_owner->WriteBackupTextTo(path)) return FALSE;
  // The backup is as private as the page it keeps.
  struct stat page {};
  if (::stat(m_owner->GetBackupDocumentPath().ToUtf8().c_str(), &page) == 0)
    ::chmod(path.ToUtf8().c_str(), page.st_mode & 0777);
  if (written) *written = path;
  // The folder stays within its capacity while the editor runs, not only once it closes.
  PruneFolderByCount(m_capacity, m_folder, path);
  return TRUE;
}

void CTimedBackup::StopTimedBackup() {
  if (HWND window = m_owner ? m_owner->GetBackupTimerWindow() : nullptr) ::KillTimer(window, kTimerId);
  PruneTimedBackups();
}

void CTimedBackup::PruneTimedBackups() {
  if (m_folder.IsEmpty()) m_folder = TimedBackupFolderFromSettings();
  PruneFolderByCount(m_capacity, m_folder);
}

// ---- overwrite backups -----------------------------------------------------------------------

void ReadOverwriteBackupCapacity() { GetSettings().GetNumber(u"OverwriteBackupCapacity", g_overwriteCapacity); }

int GetOverwriteBackupCapacity() { return g_overwriteCapacity; }

void GetOverwriteBackupFolder(CString& path) { path = g_overwriteFolder; }

void SetOverwriteBackupFolder(LPCWSTR folder) { g_overwriteFolder = WithoutTrailingSeparator(CString(folder)); }

void MakeOverwriteBackup(LPCWSTR path) {
  if (!path || !*path || g_overwriteFolder.IsEmpty() || !Exists(g_overwriteFolder)) return;
  const CString target = FirstFreeBackupPath(g_overwriteFolder, path);
  // The copy itself must not be backed up again.
  if (CHtmlFile().CopyFileContentsWriteThrough(LongPath(CString(path)), LongPath(target)))
    PruneFolderBySize(g_overwriteCapacity, g_overwriteFolder, target);
}

void InstallOverwriteBackup() {
  CHtmlFile::SetOverwriteBackupHook([](const CString& path) {
    // The design working copies are the program's own files, rewritten at every update;
    // copies of them would only push the user's backups out of the folder.
    if (path.Mid(FileNameStart(path)).Left(19) == u"(~-~)quorvane-back~") return;
    MakeOverwriteBackup(path);
  });
}

void PruneOverwriteBackups() {
  if (g_overwriteFolder.IsEmpty()) return;
  PruneFolderBySize(g_overwriteCapacity, g_overwriteFolder);
}

// ---- pruning ---------------------------------------------------------------------------------

void ListBackupsOldestFirst(CFindDataArray& backups, LPCWSTR folder) {
  CFindDataArray all;
  ListFolderFiles(all, folder);
  std::vector<CFindData> found;
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (IsBackupFileName(all[i].GetFileName())) found.push_back(all[i]);
  std::stable_sort(found.begin(), found.end(), [](const CFindData& a, const CFindData& b) {
    const ULONGLONG ageA = AgeOf(a), ageB = AgeOf(b);
    if (ageA != ageB) return ageA < ageB;
    return NumberOf(a) < NumberOf(b);
  });
  backups.RemoveAll();
  for (const CFindData& record : found) backups.Add(record);
}

namespace {

// The backups of the folder, oldest first, without the one to keep.
void ListPrunable(CFindDataArray& backups, LPCWSTR folder, LPCWSTR keep) {
  ListBackupsOldestFirst(backups, folder);
  if (!keep || !*keep) return;
  const CString kept = CString(keep).Mid(FileNameStart(CString(keep)));
  for (INT_PTR i = backups.GetSize() - 1; i >= 0; --i)
    if (backups[i].GetFileName() == kept) backups.RemoveAt(i);
}

}  // namespace

void PruneFolderBySize(int megabytes, LPCWSTR folder, LPCWSTR keep) {
  if (megabytes < 0 || !folder || !*folder) return;
  // The kept file counts towards the size, but is not deleted.
  CFindDataArray all, backups;
  ListBackupsOldestFirst(all, folder);
  ListPrunable(backups, folder, keep);
  ULONGLONG total = 0;
  for (INT_PTR i = 0; i < all.GetSize(); ++i) total += all[i].GetSize();
  const ULONGLONG limit = static_cast<ULONGLONG>(megabytes) * 1024ULL * 1024ULL;
  while (total > limit && !backups.IsEmpty()) {
    DeleteFileW(LongPath(CString(folder) + u"/" + backups[0].GetFileName()));
    total -= backups[0].GetSize();
    backups.RemoveAt(0);
  }
}

void PruneFolderByCount(int count, LPCWSTR folder, LPCWSTR keep) {
  if (!folder || !*folder) return;
  CFindDataArray backups;
  ListPrunable(backups, folder, keep);
  // The kept file takes one of the places.
  const INT_PTR places = std::max(count, 0) - (keep && *keep ? 1 : 0);
  while (backups.GetSize() > std::max<INT_PTR>(places, 0)) {
    DeleteFileW(LongPath(CString(folder) + u"/" + backups[0].GetFileName()));
    backups.RemoveAt(0);
  }
}

// ---- working copies --------------------------------------------------------------------------

void AddWorkingCopy(CStrArray& list, LPCWSTR path) {
  CString trimmed(path);
  trimmed.Trim();
  if (trimmed.IsEmpty()) return;
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == trimmed) return;
  list.AddStr(trimmed);
}

void DeleteWorkingCopies(const CStrArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) DeleteFileW(LongPath(list[i]));
}

// ---- temporary names -------------------------------------------------------------------------

void NextTempFileName(CString& name) { name.Format(u"duvra_back%d.tmp", g_tempCounter++); }

bool TempFileExists(LPCWSTR name) { return Exists(g_tempFolder + u"/" + name); }

void NextUnusedTempFileName(CString& name) {
  do NextTempFileName(name);
  while (TempFileExists(name));
}

void GetTempFolder(CString& path) { path = g_tempFolder; }

void SetTempFolder(LPCWSTR folder) { g_tempFolder = WithoutTrailingSeparator(CString(folder)); }

void NextTempFilePath(CString& path) {
  CString name;
  NextUnusedTempFileName(name);
  path = g_tempFolder + u"/" + name;
}
