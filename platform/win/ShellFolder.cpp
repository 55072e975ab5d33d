/*
 * Finds the user's special folders, creates folders, and deletes files or moves them to the
 * desktop's trash. Folder lookups try the environment, then for user folders the user-dirs.dirs
 * file, then a default below the home folder. Paths from callers of the create and delete
 * functions pass through Normalised, which turns them into UTF-8 with forward slashes, and must
 * then be absolute. System failures are translated by ErrnoToError into Windows error codes.
 */
#include "platform/win/ShellFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/win/Error.h"
#include "platform/win/MessageBox.h"

namespace fs = std::filesystem;

namespace {

// A relative value is treated like an unset one, so callers that get an empty string fall back to
// their default.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value == '/' ? std::string(value) : std::string();
}

std::string Home() {
  std::string home = Env("HOME");
  return home.empty() ? std::string("/") : home;
}

std::string ConfigHome() {
  std::string dir = Env("XDG_CONFIG_HOME");
  return dir.empty() ? Home() + "/.config" : dir;
}

// A user folder: its environment variable, else its line in user-dirs.dirs
// (XDG_DOCUMENTS_DIR="$HOME/Documents"), else the default below the home folder.
std::string UserDir(const char* key, const char* fallback) {
  std::string dir = Env(key);
  if (!dir.empty()) return dir;
  std::ifstream file(ConfigHome() + "/user-dirs.dirs");
  const std::string prefix = std::string(key) + "=\"";
  for (std::string line; std::getline(file, line);) {
    // The name must start the line, which also skips commented lines. The length test keeps the
    // opening quote from being taken for the closing one when nothing follows it.
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
    // With a home of /home/me, "$HOME/Docs" becomes /home/me/Docs. A value that is still not
    // absolute is passed over and the search goes on.
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return Home() + "/" + fallback;
}

std::string FolderOf(int folder) {
  // The flags share the integer with the folder number: 0x8005 is CSIDL_PERSONAL with
  // CSIDL_FLAG_CREATE.
  switch (folder & ~CSIDL_FLAG_MASK) {
    case CSIDL_PERSONAL: return UserDir("XDG_DOCUMENTS_DIR", "Documents");
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return UserDir("XDG_DESKTOP_DIR", "Desktop");
    case CSIDL_MYPICTURES: return UserDir("XDG_PICTURES_DIR", "Pictures");
    case CSIDL_APPDATA: return ConfigHome();
    case CSIDL_LOCAL_APPDATA: {
      std::string dir = Env("XDG_DATA_HOME");
      return dir.empty() ? Home() + "/.local/share" : dir;
    }
    case CSIDL_PROFILE: return Home();
    default: return {};
  }
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string Normalised(LPCWSTR path) {
  std::u16string text(path);
  // The long-path prefix has no meaning here.
  if (text.rfind(u"\\\\?\\", 0) == 0) text.erase(0, 4);
  // Comes after the prefix test, which looks for backslashes.
  std::replace(text.begin(), text.end(), u'\\', u'/');
  return Utf16ToUtf8(text);
}

LONG ErrnoToError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    default: return ERROR_PATH_NOT_FOUND;
  }
}

std::string TrashHome() {
  std::string dir = Env("XDG_DATA_HOME");
  return (dir.empty() ? Home() + "/.local/share" : dir) + "/Trash";
}

// Moves a file or folder into the desktop's trash folder, with the .trashinfo record (original
// path and deletion time) its file managers read to put it back. Fails rather than copying
// across file systems.
LONG MoveToTrash(const std::string& path) {
  const std::string trash = TrashHome();
  std::error_code error;
  // Errors are not examined here; if a folder is missing, opening the record or the rename below
  // fails and reports it.
  fs::create_directories(trash + "/files", error);
  fs::create_directories(trash + "/info", error);
  const std::string base = fs::path(path).filename().string();
  // A second "a.txt" is tried as "a.txt.2", then "a.txt.3", up to "a.txt.999"; after that the
  // deletion is refused.
  for (int n = 1; n < 1000; ++n) {
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const std::string info = trash + "/info/" + name + ".trashinfo";
    // O_EXCL claims the name, so two deletions never pick the same one.
    FILE* record = std::fopen(info.c_str(), "wx");
    if (!record) {
      if (errno == EEXIST) continue;
      return ErrnoToError(errno);
    }
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    std::fprintf(record, "[Trash Info]\nPath=%s\nDeletionDate=%s\n", path.c_str(), when);
    const bool written = std::fclose(record) == 0;
    // The record is written before the move. rename does not cross file systems, so in that case
    // the file stays where it was.
    if (written && std::rename(path.c_str(), (trash + "/files/" + name).c_str()) == 0) return ERROR_SUCCESS;
    // Saved first because std::remove may change errno. Removing the record leaves none behind for
    // a file that was not moved.
    const int cause = errno;
    std::remove(info.c_str());
    return ErrnoToError(cause);
  }
  return ERROR_ACCESS_DENIED;
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  if (!path) return E_INVALIDARG;
  // Callers find an empty string after any later failure, including a path that is too long.
  path[0] = 0;
  const std::string dir = FolderOf(folder);
  if (dir.empty()) return E_INVALIDARG;
  if (!IsFolder(dir)) {
    std::error_code error;
    if (!(folder & CSIDL_FLAG_CREATE) || !fs::create_directories(dir, error))
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  const std::u16string wide = Utf8ToUtf16(dir);
  // Leaves space for the terminator, so the path may have at most MAX_PATH - 1 characters.
  if (wide.size() >= MAX_PATH) return E_FAIL;
  std::copy(wide.begin(), wide.end(), path);
  path[wide.size()] = 0;
  return S_OK;
}

BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create) {
  // Every failure of SHGetFolderPathW, whatever its code, becomes FALSE here.
  return SUCCEEDED(SHGetFolderPathW(owner, folder | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, path)) ? TRUE : FALSE;
}

int SHCreateDirectoryExW(HWND, LPCWSTR path, const void*) {
  if (!path || !*path) return ERROR_BAD_PATHNAME;
  const std::string dir = Normalised(path);
  if (dir[0] != '/') return ERROR_BAD_PATHNAME;
  struct stat info {};
  // stat follows links, so a link to a folder counts as an existing folder.
  if (stat(dir.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) return ErrnoToError(error.value());
  return ERROR_SUCCESS;
}

int SHCreateDirectory(HWND owner, LPCWSTR path) { return SHCreateDirectoryExW(owner, path, nullptr); }

int SHFileOperationW(SHFILEOPSTRUCTW* op) {
  if (!op || !op->pFrom) return ERROR_INVALID_PARAMETER;
  op->fAnyOperationsAborted = FALSE;
  if (op->wFunc != FO_DELETE) return ERROR_NOT_SUPPORTED;
  std::vector<std::string> names;
  // Each step skips a name and its zero; the empty name at the end stops the loop. A list lacking
  // that final zero would be read past its end.
  for (LPCWSTR at = op->pFrom; *at; at += std::char_traits<char16_t>::length(at) + 1) names.push_back(Normalised(at));
  if (names.empty()) return ERROR_SUCCESS;
  if (!(op->fFlags & FOF_NOCONFIRMATION)) {
    std::u16string question = names.size() == 1 ? u"「" + Utf8ToUtf16(names[0]) + u"」を削除しますか?"
                                                 : std::u16string(u"選択された項目を削除しますか?");
    // One question covers the whole list, and it comes before anything is touched, so a refusal
    // leaves every file in place.
    if (MessageBoxW(op->hwnd, question.c_str(), u"削除の確認", MB_YESNO | MB_ICONQUESTION) != IDYES) {
      op->fAnyOperationsAborted = TRUE;
      return ERROR_CANCELLED;
    }
  }
  int result = ERROR_SUCCESS;
  for (const std::string& name : names) {
    struct stat info {};
    LONG error = ERROR_SUCCESS;
    // lstat looks at a link itself, so a link whose target is gone can still be deleted, and a
    // link to a folder is not treated as a folder by FOF_FILESONLY.
    if (name.empty() || name[0] != '/' || lstat(name.c_str(), &info) != 0) {
      error = ERROR_FILE_NOT_FOUND;
    } else if ((op->fFlags & FOF_FILESONLY) && S_ISDIR(info.st_mode)) {
      // A folder skipped this way does not count as a failure.
      continue;
    } else if (op->fFlags & FOF_ALLOWUNDO) {
      error = MoveToTrash(name);
    } else {
      std::error_code removeError;
      fs::remove_all(name, removeError);
      if (removeError) error = ErrnoToError(removeError.value());
    }
    // Keeps the first error while the loop goes on, so one failing name does not stop the others
    // from being deleted.
    if (error != ERROR_SUCCESS && result == ERROR_SUCCESS) result = error;
  }
  return result;
}
