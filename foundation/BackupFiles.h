#pragma once
// Backups, backup folders and temporary names.
//
// - Timed backups (CTimedBackup, owned by the main frame): every few minutes on timer 10 of
//   the frame's window, and when Open starts, at close and after a crash, the page's source
//   text is written under a free numbered name into the timed-backup folder.
// - Overwrite backups: before a create-mode open of the file object overwrites an existing
//   file, its bytes are copied under a free numbered name into the overwrite-backup folder.
// - The timed-backup folder is kept to a number of files and the overwrite-backup folder to a
//   total size, least recently used first: after each backup written into it, and at close.
//
// A backup of index.htm is named index(back1).htm, index(back2).htm, ...; the first free
// number is taken. Both backup folders are sub-folders of the setting BackupFolder that hold
// nothing else, and pruning deletes only files named as backups, so a backup folder set to a
// folder of the user's own files never loses them.
//
// "Least recently used": Linux often keeps no access time (noatime) and never a creation
// time, so a backup's age is the later of its access and modification times; equal times go
// by the backup's number, lowest first.
//
// Threads: UI thread only (the process-wide values below included).
#include "platform/base/Types.h"
#include "platform/mfc/String.h"
#include "platform/win/WinTypes.h"

class CStrArray;
class CFindDataArray;

// What the timed backup needs of its owner, the main frame.
class ITimedBackupOwner {
 public:
  virtual ~ITimedBackupOwner() = default;
  // The window that carries timer 10; null while there is none.
  virtual HWND GetBackupTimerWindow() const = 0;
  // The open document's path; empty before the first page is open.
  virtual CString GetBackupDocumentPath() const = 0;
  // Writes the page's source text to the path in the page's declared charset.
  virtual BOOL WriteBackupTextTo(LPCWSTR path) = 0;
};

class CTimedBackup {
 public:
  static constexpr UINT_PTR kTimerId = 10;

  CTimedBackup() = default;
  ~CTimedBackup() = default;
  void SetOwner(ITimedBackupOwner* owner) { m_owner = owner; }

  // Reads TimedBackupMinute and TimedBackupCapacity and starts timer 10 when both are above 0.
  void StartTimedBackup();
  void StartTimedBackupTimer();
  // The frame's WM_TIMER: id 10 writes a backup.
  void OnTimedBackupTimer(UINT_PTR id);
  // Writes the source text under the next free backup name; nothing without a document path.
  // The path written (empty when none) goes to `written` when asked for.
  BOOL WriteTimedBackup(CString* written = nullptr);
  // The first free backup path in the timed-backup folder for the document; empty without a
  // document path.
  void NextBackupFileName(CString& path) const;
  // Kills timer 10 and prunes the folder.
  void StopTimedBackup();
  void PruneTimedBackups();
  bool HasDocumentPath() const;
  void GetTimedBackupFolder(CString& path) const { path = m_folder; }

  int GetMinutes() const { return m_minutes; }
  int GetCapacity() const { return m_capacity; }

 private:
  ITimedBackupOwner* m_owner = nullptr;
  int m_minutes = 5;
  int m_capacity = 10;
  CString m_folder;  // set by StartTimedBackup (the settings' backup folder is known then)
};

// ---- names -----------------------------------------------------------------------------------
// title + "(back" + number + ")." + extension, from the file name of the path (its last part):
// title = the file name up to its last "." (empty without one), extension = the text after it.
CString BackupFileName(LPCWSTR path, int number);
// Whether a file name has the form of a backup name; its number goes to `number`.
bool IsBackupFileName(const CString& name, int* number = nullptr);
// The first free path folder + "/" + BackupFileName(path, N), N from 1.
CString FirstFreeBackupPath(LPCWSTR folder, LPCWSTR path);

// ---- folders ---------------------------------------------------------------------------------
// The two backup folders under the setting BackupFolder.
CString TimedBackupFolderFromSettings();
CString OverwriteBackupFolderFromSettings();
// Makes the backup folder and its two backup sub-folders when missing, and makes the backup
// folder the temporary folder.
void PrepareBackupFolder();

// ---- overwrite backups -----------------------------------------------------------------------
// Reads OverwriteBackupCapacity (megabytes) into the process-wide capacity.
void ReadOverwriteBackupCapacity();
int GetOverwriteBackupCapacity();
void GetOverwriteBackupFolder(CString& path);
// Sets the overwrite-backup folder (tests, and PrepareBackupFolder).
void SetOverwriteBackupFolder(LPCWSTR folder);
// Copies the existing file at path to the first free backup path of the overwrite-backup
// folder; an empty or unreadable file, or a missing folder, makes nothing.
void MakeOverwriteBackup(LPCWSTR path);
// Lets every create-mode open of the file object make its overwrite backup here.
void InstallOverwriteBackup();
void PruneOverwriteBackups();

// ---- pruning ---------------------------------------------------------------------------------
// Deletes the backups of the folder, oldest first, while they total more than the megabytes
// (negative: no limit). The file `keep` (the backup just written) is never deleted.
void PruneFolderBySize(int megabytes, LPCWSTR folder, LPCWSTR keep = nullptr);
// Deletes the backups of the folder, oldest first, until at most `count` remain (besides
// `keep`, when it is one of them).
void PruneFolderByCount(int count, LPCWSTR folder, LPCWSTR keep = nullptr);
// The backups of the folder (files named as backups), oldest first.
void ListBackupsOldestFirst(CFindDataArray& backups, LPCWSTR folder);

// ---- working copies --------------------------------------------------------------------------
// Adds the trimmed path unless the list holds it already.
void AddWorkingCopy(CStrArray& list, LPCWSTR path);
// Deletes every listed file; failures are ignored.
void DeleteWorkingCopies(const CStrArray& list);

// ---- temporary names -------------------------------------------------------------------------
// "duvra_back" + the counter + ".tmp"; the counter goes up by one per name (0 first).
void NextTempFileName(CString& name);
// NextTempFileName until the name is free in the temporary folder.
void NextUnusedTempFileName(CString& name);
bool TempFileExists(LPCWSTR name);
void GetTempFolder(CString& path);
void SetTempFolder(LPCWSTR folder);
void NextTempFilePath(CString& path);
