/*
 * Runs file searches and deletion on POSIX calls. FindFirstFileW reads the whole folder once and
 * keeps the matching names; it and FindNextFileW then hand them out one at a time through Advance,
 * which looks up each file's details only at that moment. The handle is the search object's
 * address and the key of the table that owns it until FindClose. The lock covers the table, not a
 * search in use, so one handle must not be used or closed by two threads at once.
 */
#include "platform/win/FileFind.h"

#include <dirent.h>
#include <errno.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/win/Error.h"

namespace {

struct FindSearch {
  std::string folder;              // with a final '/'
  std::vector<std::string> names;  // matches, in the order the folder lists them
  // Index of the next name to try; names that were skipped count as well.
  size_t next = 0;
};

// Searches may be run by any thread; the table is guarded, a search itself belongs to the
// thread that uses its handle.
std::mutex g_lock;
std::unordered_map<HANDLE, std::unique_ptr<FindSearch>>& Searches() {
  // Allocated once and not destroyed, so it still works for calls made while the process exits.
  static auto* searches = new std::unordered_map<HANDLE, std::unique_ptr<FindSearch>>;
  return *searches;
}

// Folds ASCII letters only; bytes of longer UTF-8 sequences are compared exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// '*' matches any run of bytes, '?' one character (a whole UTF-8 sequence).
bool Matches(const char* pattern, const char* name) {
  for (; *pattern; ++pattern) {
    if (*pattern == '*') {
      while (pattern[1] == '*') ++pattern;
      if (!pattern[1]) return true;
      // Tries the rest of the pattern at each later position of the name. The empty tail needs no
      // try: what follows the star here wants at least one character.
      for (const char* rest = name; *rest; ++rest)
        if (Matches(pattern + 1, rest)) return true;
      return false;
    }
    if (!*name) return false;
    if (*pattern == '?') {
      // Steps over the first byte and then its continuation bytes (10xxxxxx), so one '?' takes a
      // two-byte letter whole.
      ++name;
      while ((static_cast<unsigned char>(*name) & 0xC0) == 0x80) ++name;
      continue;
    }
    if (Lower(*pattern) != Lower(*name)) return false;
    ++name;
  }
  return !*name;
}

bool Fill(const FindSearch& search, const std::string& name, WIN32_FIND_DATAW* data) {
  const std::u16string wide = Utf8ToUtf16(name);
  // The name needs room for its terminator, which the zeroed record supplies.
  if (wide.size() >= MAX_PATH) return false;
  struct stat info {};
  // stat follows a link to its target; if that is gone, lstat describes the link itself.
  if (stat((search.folder + name).c_str(), &info) != 0 && lstat((search.folder + name).c_str(), &info) != 0)
    return false;
  *data = WIN32_FIND_DATAW{};
  data->dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (!(info.st_mode & S_IWUSR)) data->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") data->dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN;
  // This attribute stands for having no others, so it is set only when none was found.
  if (data->dwFileAttributes == 0) data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
  data->ftLastWriteTime = FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
  data->ftLastAccessTime = FileTimeFromUnix(info.st_atim.tv_sec, info.st_atim.tv_nsec);
  // No creation time is read here, so the last write stands in for it.
  data->ftCreationTime = data->ftLastWriteTime;
  const std::uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::uint64_t>(info.st_size);
  // A size of 5368709120 bytes is stored as high 1 and low 1073741824.
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  std::copy(wide.begin(), wide.end(), data->cFileName);
  return true;
}

// Hands out the search's next match that fits the record.
bool Advance(FindSearch& search, WIN32_FIND_DATAW* data) {
  // A name that is too long, or whose file has vanished since the folder was read, is passed over
  // without ending the search.
  while (search.next < search.names.size())
    if (Fill(search, search.names[search.next++], data)) return true;
  return false;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string text(pattern);
  // Removes the four-character "\\?\" prefix, which has no meaning in a POSIX path.
  if (text.rfind(u"\\\\?\\", 0) == 0) text.erase(0, 4);
  std::replace(text.begin(), text.end(), u'\\', u'/');
  const std::string path = Utf16ToUtf8(text);
  const size_t slash = path.rfind('/');
  auto search = std::make_unique<FindSearch>();
  // The '/' stays with the folder, so "/x*" searches "/" and names can be appended directly.
  search->folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* folder = opendir(search->folder.c_str());
  if (!folder) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // A pattern ending in ".*" also finds names without an extension ("*.*" finds every name),
  // as patterns written for the platform expect.
  const bool anyExtension = last.size() >= 2 && last.compare(last.size() - 2, 2, ".*") == 0;
  // For "*.*" this is "*", which matches every name.
  const std::string bare = anyExtension ? last.substr(0, last.size() - 2) : std::string();
  while (const dirent* entry = readdir(folder)) {
    if (Matches(last.c_str(), entry->d_name) || (anyExtension && Matches(bare.c_str(), entry->d_name)))
      search->names.emplace_back(entry->d_name);
  }
  closedir(folder);
  if (!Advance(*search, data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Taken before the move below, which leaves `search` null.
  HANDLE handle = search.get();
  std::lock_guard<std::mutex> guard(g_lock);
  Searches().emplace(handle, std::move(search));
  return handle;
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data) {
  FindSearch* search = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = Searches().find(find);
    if (it != Searches().end()) search = it->second.get();
  }
  if (!search || !data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!Advance(*search, data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  std::lock_guard<std::mutex> guard(g_lock);
  // Erasing frees the search. Its address may return as a later search's handle, so a closed
  // handle must not be kept.
  if (Searches().erase(find) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::u16string text(path);
  if (text.rfind(u"\\\\?\\", 0) == 0) text.erase(0, 4);
  std::replace(text.begin(), text.end(), u'\\', u'/');
  const std::string name = Utf16ToUtf8(text);
  struct stat info {};
  // lstat does not follow links, so a link to a folder is removed as a link while a real folder is
  // refused.
  if (lstat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (::unlink(name.c_str()) == 0) return TRUE;
  SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
  return FALSE;
}
