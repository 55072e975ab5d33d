#pragma once
// CWorkingCopyLock: keeps two editors from sharing one design working copy. The working copy
// of a page lies beside it under a fixed name, so two editors on pages of one folder would
// write, load and at close delete the same file. Each name an editor uses is locked (flock on
// a lock file of its own in the user's cache, named after the working copy's path) for as long
// as the editor runs; an editor that finds the fixed name locked by another takes the next
// free one ("…back~d-2.htm", "-3", …). A lock goes with its process, however it ends.
//
// Threads: UI thread only (a member of the main frame).
#include <map>
#include <string>

#include "platform/mfc/String.h"

class CWorkingCopyLock {
 public:
  CWorkingCopyLock() = default;
  ~CWorkingCopyLock();
  CWorkingCopyLock(const CWorkingCopyLock&) = delete;
  CWorkingCopyLock& operator=(const CWorkingCopyLock&) = delete;

  // The working copy in the folder (ending in its separator, or empty for the current folder)
  // under the fixed name, or the first numbered name no other editor holds; the name is then
  // held by this editor. When no lock can be taken at all (no cache folder) the fixed name.
  CString Take(const CString& folder, LPCWSTR fixedName);
  // Lets every name go (at close, after the working copies were deleted).
  void ReleaseAll();
  bool Holds(const CString& path) const { return m_held.count(path.ToUtf8()) != 0; }

  // The folder of the lock files: $QUORVANE_HOME/Locks, else $XDG_CACHE_HOME/Quorvane/Locks,
  // else ~/.cache/Quorvane/Locks; empty without a home folder.
  static CString DefaultLocksFolder();
  // The numbered form of the fixed name: n 1 is the name itself, n 2 "(…)-2.htm".
  static CString NumberedName(LPCWSTR fixedName, int n);

 private:
  // The descriptor holding the lock, or -1 when another editor holds it; -2 when no lock file
  // could be made.
  int TryLock(const std::string& path);

  std::map<std::string, int> m_held;  // working copy path -> descriptor of its lock file
};
