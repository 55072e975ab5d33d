/*
 * Starts programs, hands documents and addresses to the desktop's opener, and finds the path of
 * the running executable. ShellExecuteW first sorts its target: text with a scheme skips the file
 * checks, while anything else becomes a local path that must exist. An executable regular file is
 * spawned directly with its split parameters; the rest goes to the opener. Both routes end in
 * Spawn, which reports only whether the process started, not how it ended.
 */
#include "platform/win/ShellExecute.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/win/Error.h"

extern char** environ;

ServiceSlot<ShellOpenProgram> g_shellOpenProgram("shell open program");

namespace {

bool HasScheme(const std::u16string& text) {
  // "scheme:" of two letters or more, so that a drive-like "c:" is not taken for one.
  const size_t colon = text.find(u':');
  if (colon == std::u16string::npos || colon < 2) return false;
  // A slash before the colon fails this test, so "a/b:c" counts as a path.
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'-' || c == u'.';
  });
}

// The parameters as a program's arguments: blanks separate them, a double-quoted run (which may
// hold blanks) belongs to the argument it stands in, its quotes dropped.
std::vector<std::string> SplitParameters(const std::u16string& parameters) {
  std::vector<std::string> out;
  std::u16string current;
  // `any` records that an argument has begun even if it is empty: a "" b gives three arguments,
  // and a "b c"d gives two, the second being b cd. An unclosed quote runs to the end of the text.
  bool quoted = false, any = false;
  for (char16_t c : parameters) {
    if (c == u'"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == u' ' || c == u'\t')) {
      if (any) out.push_back(Utf16ToUtf8(current));
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) out.push_back(Utf16ToUtf8(current));
  return out;
}

// Starts the program (or the opener) and collects its exit on a helper thread, so that it
// does not stay behind as a zombie; false when it could not be started.
bool Spawn(const char* program, const std::vector<std::string>& arguments, bool searchPath) {
  std::vector<std::string> storage;
  storage.reserve(arguments.size() + 1);
  storage.emplace_back(program);
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `storage`, so they are taken only once it is complete;
  // adding a string later could move them.
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // These calls return an error number instead of setting errno. Only the opener is looked up on
  // PATH.
  const int failed = searchPath ? posix_spawnp(&child, program, nullptr, nullptr, argv.data(), environ)
                                : posix_spawn(&child, program, nullptr, nullptr, argv.data(), environ);
  if (failed != 0) return false;
  std::thread([child] {
    int status = 0;
    // A signal can interrupt the wait, which must then be repeated or the child would stay
    // uncollected.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int) {
  auto answer = [](int code) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code)); };
  if (verb && *verb) {
    std::u16string name(verb);
    for (char16_t& c : name) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if (name != u"open") return answer(SE_ERR_NOASSOC);
  }
  if (!file || !*file) return answer(SE_ERR_FNF);
  const bool withParameters = parameters && *parameters;
  std::u16string target(file);
  if (!HasScheme(target)) {
    std::replace(target.begin(), target.end(), u'\\', u'/');
    // Folder "\data\docs" and file "a.txt" give "/data/docs/a.txt". With no directory, a relative
    // name is resolved against the process's current folder.
    if (target[0] != u'/' && directory && *directory) {
      std::u16string folder(directory);
      std::replace(folder.begin(), folder.end(), u'\\', u'/');
      target = folder + (folder.back() == u'/' ? u"" : u"/") + target;
    }
    struct stat info {};
    const std::string local = Utf16ToUtf8(target);
    if (stat(local.c_str(), &info) != 0) return answer(SE_ERR_FNF);
    // Folders usually carry the execute bit too, so the regular file test is what sends them to
    // the opener.
    if (S_ISREG(info.st_mode) && access(local.c_str(), X_OK) == 0)
      return answer(Spawn(local.c_str(), SplitParameters(withParameters ? parameters : u""), false) ? 42 : SE_ERR_NOASSOC);
  }
  if (withParameters) return answer(SE_ERR_NOASSOC);
  const char* program = g_shellOpenProgram.Get();
  if (!program) program = "xdg-open";
  return answer(Spawn(program, {Utf16ToUtf8(target)}, true) ? 42 : SE_ERR_NOASSOC);
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR fileName, DWORD size) {
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) {
    fileName[0] = 0;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  // readlink writes no terminator, so its returned length is what ends the path.
  path.resize(static_cast<size_t>(length));
  const std::u16string wide = Utf8ToUtf16(path);
  // Equal length is already too long, because the terminator needs a place: a size of 10 holds at
  // most 9 characters.
  if (wide.size() >= size) {
    std::copy_n(wide.begin(), size - 1, fileName);
    fileName[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::copy(wide.begin(), wide.end(), fileName);
  fileName[wide.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(wide.size());
}
