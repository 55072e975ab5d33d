/*
 * Gives each running instance its own working copy path by holding an exclusive file lock for it.
 * Take tries numbered names in turn, and TryLock locks a file named after the path's hash in a
 * common folder. Descriptors stay open in m_held, because closing one gives up its lock.
 */
#include "app/WorkingCopyLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// The lock file's name: a hash of the working copy's path (any length, any character).
std::string LockFileName(const std::string& path) {
  // Instances must compute the same name for the same path, so these constants have to match
  // between them.
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : path) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "wc-%016llx", static_cast<unsigned long long>(hash));
  return name;
}

constexpr int kMostNames = 100;

}  // namespace

CWorkingCopyLock::~CWorkingCopyLock() { ReleaseAll(); }

CString CWorkingCopyLock::DefaultLocksFolder() {
  if (const char* home = std::getenv("QUORVANE_HOME"); home && *home == '/') return CString(home) + CString(u"/Locks");
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    return CString(cache) + CString(u"/Quorvane/Locks");
  const char* user = std::getenv("HOME");
  if (!user || *user != '/') return CString();
  return CString(user) + CString(u"/.cache/Quorvane/Locks");
}

// For n = 2, "page.htm" becomes "page-2.htm" and a name without a dot gets "-2" at its end.
CString CWorkingCopyLock::NumberedName(LPCWSTR fixedName, int n) {
  const CString name(fixedName);
  if (n <= 1) return name;
  const int dot = name.ReverseFind(u'.');
  const CString number = CString(u"-") + CString::FromUtf8(std::to_string(n));
  return dot < 0 ? name + number : name.Left(dot) + number + name.Mid(dot);
}

// Returns an open descriptor that holds the lock, -1 when another holder has it, or -2 when no
// lock file can be opened.
int CWorkingCopyLock::TryLock(const std::string& path) {
  const CString folder = DefaultLocksFolder();
  if (folder.IsEmpty()) return -2;
  std::error_code error;
  std::filesystem::create_directories(folder.ToUtf8(), error);
  const std::string file = folder.ToUtf8() + "/" + LockFileName(path);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -2;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

CString CWorkingCopyLock::Take(const CString& folder, LPCWSTR fixedName) {
  for (int n = 1; n <= kMostNames; ++n) {
    const CString path = folder + NumberedName(fixedName, n);
    const std::string key = path.ToUtf8();
    // Must come before TryLock: a second open of the same file would conflict with this object's
    // own lock.
    if (m_held.count(key)) return path;
    const int fd = TryLock(key);
    if (fd == -2) return folder + fixedName;  // no locks here: as without them
    if (fd >= 0) {
      m_held[key] = fd;
      return path;
    }
  }
  return folder + fixedName;
}

void CWorkingCopyLock::ReleaseAll() {
  for (auto& [path, fd] : m_held) ::close(fd);
  m_held.clear();
}
