// The registry API over the in-memory tree, kept in step with its file.
#include "platform/win/Registry.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/base/Utf.h"
#include "platform/win/RegistryText.h"

using namespace registry;

namespace {

// The state shared by all registry calls. The helpers that take a Store do no locking themselves
// and expect the caller to hold `lock`.
struct Store {
  std::mutex lock;
  bool loaded = false;
  std::string path;
  // Time and size of the file as last read or written, used to notice another process's change;
  // size -1 means there was no file.
  struct timespec mtime {};
  off_t size = -1;
  Roots roots;
  std::vector<std::string> loose;  // kept lines of the file outside any key
  // A handle maps to a path, not to a Key pointer, because a reload frees the whole tree. The path
  // is looked up again on each use, so handles survive reloads.
  std::unordered_map<HKEY, std::vector<std::u16string>> handles;  // folded path of each key
  uintptr_t nextHandle = 0x10000;
  RegistryWriteHook hook = nullptr;
  int batchDepth = 0;   // open write batches
  bool unsaved = false;  // changes a batch holds back
};

// The store is never destroyed, so registry calls made while static objects are being torn down at
// exit still find it.
Store& S() {
  static auto* store = new Store;
  return *store;
}

// Also serves as the test for a predefined key: null means the handle is not one of the four
// roots.
const char16_t* RootName(HKEY key) {
  switch (reinterpret_cast<uintptr_t>(key)) {
    case 0x80000000u: return u"HKEY_CLASSES_ROOT";
    case 0x80000001u: return u"HKEY_CURRENT_USER";
    case 0x80000002u: return u"HKEY_LOCAL_MACHINE";
    case 0x80000003u: return u"HKEY_USERS";
    default: return nullptr;
  }
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    out.append(buffer, static_cast<size_t>(got));
    // A registry file larger than this is not ours; stop rather than exhaust memory.
    if (out.size() > (64u << 20)) break;
  }
  ::close(fd);
  return true;
}

// Runs after a load and after a save, so that the process's own write is not taken for a change by
// someone else.
void Remember(Store& s) {
  struct stat info {};
  if (::stat(s.path.c_str(), &info) == 0) {
    s.mtime = info.st_mtim;
    s.size = info.st_size;
  } else {
    s.mtime = {};
    s.size = -1;
  }
}

// Reads the file when it is not read yet or has changed underneath (another process).
void EnsureLoaded(Store& s) {
  // The path is worked out on each call because it depends on environment variables; a different
  // path leads to a fresh read.
  std::string path = RegistryFilePath();
  // Changes a write batch holds back stay: the batch's write replaces the file anyway.
  if (s.loaded && path == s.path && s.unsaved) return;
  if (s.loaded && path == s.path) {
    struct stat info {};
    bool exists = ::stat(path.c_str(), &info) == 0;
    // Unchanged means either still missing, or present with the same size and the same time down
    // to the nanosecond.
    if ((!exists && s.size < 0) ||
        (exists && info.st_size == s.size && info.st_mtim.tv_sec == s.mtime.tv_sec &&
         info.st_mtim.tv_nsec == s.mtime.tv_nsec))
      return;
  }
  s.path = path;
  // This frees the Key objects, so a Key pointer obtained before EnsureLoaded must not be used
  // after it. The API calls therefore load first and look up the key second.
  s.roots.clear();
  s.loose.clear();
  std::string text;
  if (ReadWholeFile(path, text)) ParseText(text, s.roots, s.loose);
  // The predefined keys always exist.
  for (uintptr_t root = 0x80000000u; root <= 0x80000003u; ++root) {
    const char16_t* name = RootName(reinterpret_cast<HKEY>(root));
    // Slots are indexed by the folded name while Key::name keeps the spelling to show. A root that
    // came from the file is left as it is.
    auto& slot = s.roots[Fold(name)];
    if (!slot) {
      slot = std::make_unique<Key>();
      slot->name = name;
    }
  }
  Remember(s);
  s.loaded = true;
}

// write may accept only part of the text, so the loop goes on from `done`; a call interrupted by a
// signal is simply repeated.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// Removes the temporary files ("<file>.tmp<pid>") that writes of processes no longer
// running left behind when they were cut off; a running process's write is left alone.
void RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::string prefix = path.filename().string() + ".tmp";
  std::error_code error;
  // With the error argument, a directory that cannot be opened gives no entries instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // At most nine digits keeps the number below 1,000,000,000, so std::stol cannot throw and the
    // value fits a 32-bit pid_t. For "registry.reg.tmp1234" the digits are "1234".
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Signal 0 delivers nothing and only asks whether the process exists. Just ESRCH counts as
    // gone: a refusal for lack of permission means the process is running. A file with our own pid
    // is a leftover too, because Save opens its temporary file after this cleanup.
    if (pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH)) {
      std::error_code ignored;
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}

// Writes the whole tree to a temporary file beside the registry, flushes it to disk and
// renames it over the registry file: readers see the old file or the new, never a mix.
LONG Save(Store& s) {
  std::error_code error;
  std::filesystem::path path(s.path);
  // A failure here is not checked, since opening the temporary file then fails and reports
  // ERROR_CANTWRITE.
  std::filesystem::create_directories(path.parent_path(), error);
  RemoveStaleTemporaries(path);
  std::string temporary = s.path + ".tmp" + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return ERROR_CANTWRITE;
  // The contents must reach the disk before the rename; otherwise a power cut could leave the new
  // name on an incomplete file.
  bool ok = WriteAll(fd, FormatText(s.roots, s.loose)) && ::fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is released even when writing
  // failed, and its own error counts as a failed save.
  ok = (::close(fd) == 0) && ok;
  if (ok && s.hook) s.hook(temporary.c_str());
  if (!ok || ::rename(temporary.c_str(), s.path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return ERROR_CANTWRITE;
  }
  // Flushing the directory makes the rename itself durable. Failure is ignored because the new
  // file is already in place.
  int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  Remember(s);
  return ERROR_SUCCESS;
}

// After a failed save the tree goes back to what the file holds, so memory never claims what
// the disk does not.
LONG Commit(Store& s) {
  // Inside a batch success means only that the change is in memory; the result of the write comes
  // from RegistryEndBatch.
  if (s.batchDepth > 0) {
    s.unsaved = true;
    return ERROR_SUCCESS;
  }
  LONG result = Save(s);
  if (result != ERROR_SUCCESS) {
    // Clearing `loaded` forces the read: the file has not changed, so its time and size alone
    // would let EnsureLoaded keep the failed change. Key pointers held by the caller are invalid
    // afterwards.
    s.loaded = false;
    EnsureLoaded(s);
  }
  return result;
}

// Splits at backslashes and drops empty parts, so leading, doubled and trailing separators do not
// matter: "\A\\B\" gives "A" and "B". A null or empty path gives no parts, which callers see as
// the key itself.
std::vector<std::u16string> SplitPath(LPCWSTR subKey) {
  std::vector<std::u16string> parts;
  if (!subKey) return parts;
  std::u16string current;
  for (const char16_t* p = subKey; *p; ++p) {
    if (*p == u'\\') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

// The path of an open or predefined key; false for an unknown handle.
bool BasePath(Store& s, HKEY key, std::vector<std::u16string>& path) {
  if (const char16_t* root = RootName(key)) {
    path = {Fold(root)};
    return true;
  }
  auto it = s.handles.find(key);
  if (it == s.handles.end()) return false;
  path = it->second;
  return true;
}

// Walks down from the root named by the first part. The parts must already be folded, as the maps
// are indexed by folded names. The tree keeps ownership of the Key returned.
Key* Resolve(Store& s, const std::vector<std::u16string>& folded) {
  if (folded.empty()) return nullptr;
  auto it = s.roots.find(folded[0]);
  if (it == s.roots.end()) return nullptr;
  Key* at = it->second.get();
  for (size_t i = 1; i < folded.size(); ++i) {
    auto sub = at->subkeys.find(folded[i]);
    if (sub == at->subkeys.end()) return nullptr;
    at = sub->second.get();
  }
  return at;
}

// The key behind a handle; ERROR_KEY_DELETED when it was deleted while open.
LONG KeyOf(Store& s, HKEY handle, Key*& key, bool create = false) {
  std::vector<std::u16string> path;
  if (!BasePath(s, handle, path)) return ERROR_INVALID_HANDLE;
  key = Resolve(s, path);
  if (!key && create && path.size() == 1) {
    auto& slot = s.roots[path[0]];
    slot = std::make_unique<Key>();
    slot->name = RootName(handle);
    key = slot.get();
  }
  // A predefined handle cannot have been deleted, so it answers "not found". For an opened one the
  // path no longer resolves; if the key is created again at that path, the old handle works again.
  if (!key) return RootName(handle) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
  return ERROR_SUCCESS;
}

// Opening the same key twice gives two handles, each to be closed separately. The counter only
// moves forward, so the value of a closed handle is not soon given to another key.
HKEY NewHandle(Store& s, std::vector<std::u16string> path) {
  s.nextHandle += 4;
  HKEY handle = reinterpret_cast<HKEY>(s.nextHandle);
  s.handles[handle] = std::move(path);
  return handle;
}

// A null name and an empty one both mean the key's unnamed value. Stored names keep their case, so
// both sides are folded for the comparison.
Value* FindValue(Key& key, LPCWSTR name) {
  std::u16string folded = Fold(name ? name : u"");
  for (Value& v : key.values)
    if (Fold(v.name) == folded) return &v;
  return nullptr;
}

// Without `size` there is no way to know the room in `out`, so that is accepted only when `out` is
// null too. With 10 bytes of data and *size 4, the buffer stays untouched, *size becomes 10 and
// the answer is ERROR_MORE_DATA.
LONG CopyOut(const std::vector<BYTE>& data, LPBYTE out, LPDWORD size) {
  if (!size) return out ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD need = static_cast<DWORD>(data.size());
  if (!out) {
    *size = need;
    return ERROR_SUCCESS;
  }
  if (*size < need) {
    *size = need;
    return ERROR_MORE_DATA;
  }
  if (need) std::memcpy(out, data.data(), need);
  *size = need;
  return ERROR_SUCCESS;
}

}  // namespace

std::string RegistryFilePath() {
  // A variable that is set but empty counts as unset, here and in the fallbacks below.
  if (const char* home = std::getenv("QUORVANE_HOME"); home && *home)
    return std::string(home) + "/registry.reg";
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::string(config) + "/Quorvane/registry.reg";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/Quorvane/registry.reg";
}

void RegistryBeginBatch() {
  std::lock_guard<std::mutex> guard(S().lock);
  ++S().batchDepth;
}

LONG RegistryEndBatch() {
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.batchDepth == 0) return ERROR_INVALID_PARAMETER;
  // Only the outermost end writes, and only if something changed: with two batches open, the first
  // end just lowers the depth to 1.
  if (--s.batchDepth > 0 || !s.unsaved) return ERROR_SUCCESS;
  // Cleared before the commit, because while it is set EnsureLoaded keeps the tree in memory and
  // ignores changes to the file.
  s.unsaved = false;
  return Commit(s);
}

void RegistryReload() {
  std::lock_guard<std::mutex> guard(S().lock);
  S().loaded = false;
}

// Save runs the hook while the store's lock is held, so a hook must not call back into the
// registry: the mutex is not recursive.
void SetRegistryWriteHook(RegistryWriteHook hook) {
  std::lock_guard<std::mutex> guard(S().lock);
  S().hook = hook;
}

// Options and access rights are ignored, so a handle opened for reading can also write. An empty
// `subKey` gives a second handle to the same key.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureLoaded(s);
  std::vector<std::u16string> path;
  if (!BasePath(s, key, path)) return ERROR_INVALID_HANDLE;
  for (const std::u16string& part : SplitPath(subKey)) path.push_back(Fold(part));
  // The lookup only checks that the key exists; the handle stores the path. A subkey of a key
  // deleted while open answers ERROR_FILE_NOT_FOUND here.
  if (!Resolve(s, path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(s, std::move(path));
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, void*, PHKEY result,
                     LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureLoaded(s);
  Key* at = nullptr;
  if (LONG error = KeyOf(s, key, at, true)) return error;
  std::vector<std::u16string> path;
  // The result needs no check: KeyOf has just accepted the same handle under the same lock.
  BasePath(s, key, path);
  bool created = false;
  for (const std::u16string& part : SplitPath(subKey)) {
    std::u16string folded = Fold(part);
    path.push_back(folded);
    // The lookup inserts an empty slot for a missing part, which is filled at once, so missing
    // parent keys are created on the way down. An existing key keeps the spelling it has.
    auto& slot = at->subkeys[folded];
    if (!slot) {
      slot = std::make_unique<Key>();
      slot->name = part;
      created = true;
    }
    at = slot.get();
  }
  // One commit covers all the parts created. It comes before the handle is made, so a failed save
  // leaves *result null and no handle behind.
  if (created) {
    if (LONG error = Commit(s)) return error;
  }
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(s, std::move(path));
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  // Predefined keys have no entry in the handle table, so closing one succeeds and changes
  // nothing.
  if (RootName(key)) return ERROR_SUCCESS;
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureLoaded(s);
  Key* at = nullptr;
  if (LONG error = KeyOf(s, key, at)) return error;
  Value* value = FindValue(*at, name);
  if (!value) return ERROR_FILE_NOT_FOUND;
  // The type is given even when the data does not fit, so a caller asking for the size learns both
  // in one call.
  if (type) *type = value->type;
  return CopyOut(value->data, data, dataSize);
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  // Null data with size 0 is allowed and stores an empty value.
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureLoaded(s);
  Key* at = nullptr;
  if (LONG error = KeyOf(s, key, at, true)) return error;
  std::vector<BYTE> bytes(data, data + dataSize);
  if (Value* existing = FindValue(*at, name)) {
    // Writing a value again keeps its place in the enumeration order.
    existing->type = type;
    existing->data = std::move(bytes);
  } else {
    at->values.push_back(Value{name ? name : u"", type, std::move(bytes)});
  }
  // Outside a batch each call rewrites the whole file, so callers that set many values should open
  // one.
  return Commit(s);
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD dataSize) {
  if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureLoaded(s);
  Key* at = nullptr;
  if (LONG error = KeyOf(s, key, at)) return error;
  // The index is a position in the list: deleting value 0 moves value 1 to position 0, so a loop
  // that deletes while counting up skips values.
  if (index >= at->values.size()) return ERROR_NO_MORE_ITEMS;
  const Value& value = at->values[index];
  // On entry the length includes room for the terminator, on return it does not: a five-letter
  // name needs at least 6 and comes back as 5. When the name is too long the length is left
  // unchanged.
  if (*nameLength <= value.name.size()) return ERROR_MORE_DATA;
  std::copy(value.name.begin(), value.name.end(), name);
  name[value.name.size()] = 0;
  *nameLength = static_cast<DWORD>(value.name.size());
  if (type) *type = value.type;
  return CopyOut(value.data, data, dataSize);
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR keyClass,
                   LPDWORD classLength, FILETIME*) {
  if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureLoaded(s);
  Key* at = nullptr;
  if (LONG error = KeyOf(s, key, at)) return error;
  if (index >= at->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  auto it = at->subkeys.begin();
  std::advance(it, index);
  // The position follows the folded names in the map, but the name handed out has the key's own
  // spelling.
  const std::u16string& subName = it->second->name;
  if (*nameLength <= subName.size()) return ERROR_MORE_DATA;
  std::copy(subName.begin(), subName.end(), name);
  name[subName.size()] = 0;
  *nameLength = static_cast<DWORD>(subName.size());
  // Key classes are not stored, so the class comes back as an empty string.
  if (keyClass && classLength && *classLength) keyClass[0] = 0;
  if (classLength) *classLength = 0;
  return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureLoaded(s);
  Key* at = nullptr;
  if (LONG error = KeyOf(s, key, at)) return error;
  std::u16string folded = Fold(name ? name : u"");
  auto it = std::find_if(at->values.begin(), at->values.end(),
                         [&](const Value& v) { return Fold(v.name) == folded; });
  if (it == at->values.end()) return ERROR_FILE_NOT_FOUND;
  at->values.erase(it);
  return Commit(s);
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureLoaded(s);
  std::vector<std::u16string> path;
  if (!BasePath(s, key, path)) return ERROR_INVALID_HANDLE;
  std::vector<std::u16string> parts = SplitPath(subKey);
  // Without a subkey there is nothing to delete below `key`. This also protects the roots, since
  // the path now has at least two parts and the parent path at least one.
  if (parts.empty()) return ERROR_INVALID_PARAMETER;
  for (const std::u16string& part : parts) path.push_back(Fold(part));
  std::vector<std::u16string> parentPath(path.begin(), path.end() - 1);
  Key* parent = Resolve(s, parentPath);
  Key* target = Resolve(s, path);
  if (!parent || !target) return ERROR_FILE_NOT_FOUND;
  if (!target->subkeys.empty()) return ERROR_ACCESS_DENIED;
  // Erasing the entry frees the Key, so `target` is invalid from here on. Handles still open on it
  // keep their path and get ERROR_KEY_DELETED from KeyOf.
  parent->subkeys.erase(path.back());
  return Commit(s);
}

// Name lengths are in characters without the terminator and data lengths in bytes. For a longest
// name of 5, a buffer passed to RegEnumValueW or RegEnumKeyExW needs 6.
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                      LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptor, FILETIME*) {
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  EnsureLoaded(s);
  Key* at = nullptr;
  if (LONG error = KeyOf(s, key, at)) return error;
  if (keyClass && classLength && *classLength) keyClass[0] = 0;
  if (classLength) *classLength = 0;
  if (maxClassLength) *maxClassLength = 0;
  if (securityDescriptor) *securityDescriptor = 0;
  if (subKeys) *subKeys = static_cast<DWORD>(at->subkeys.size());
  if (maxSubKeyLength) {
    size_t longest = 0;
    for (const auto& [folded, sub] : at->subkeys) longest = std::max(longest, sub->name.size());
    *maxSubKeyLength = static_cast<DWORD>(longest);
  }
  if (values) *values = static_cast<DWORD>(at->values.size());
  size_t longestName = 0, longestData = 0;
  for (const Value& v : at->values) {
    longestName = std::max(longestName, v.name.size());
    longestData = std::max(longestData, v.data.size());
  }
  if (maxValueNameLength) *maxValueNameLength = static_cast<DWORD>(longestName);
  if (maxValueLength) *maxValueLength = static_cast<DWORD>(longestData);
  return ERROR_SUCCESS;
}

// Only checks the handle, because outside a batch a change is written before its call returns.
// Changes held by an open batch stay held.
LONG RegFlushKey(HKEY key) {
  Store& s = S();
  std::lock_guard<std::mutex> guard(s.lock);
  std::vector<std::u16string> path;
  return BasePath(s, key, path) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
