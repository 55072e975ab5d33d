#include "platform/win/ShellExecute.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/base/Utf.h"
#include "platform/win/Error.h"

extern char** environ;

ServiceSlot<ShellOpenProgram> g_shellOpenProgram("shell open program");

namespace {

bool HasScheme(const std::u16string& text) {
  // "scheme:" of two letters or more, so that a drive-like "c:" is not taken for one.
  const size_t colon = text.find(u':');
  if (colon == std::u16string::npos || colon < 2) return false;
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'-' || c == u'.';
  });
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int) {
  auto answer = [](int code) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code)); };
  if (verb && *verb) {
    std::u16string name(verb);
    for (char16_t& c : name) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if (name != u"open") return answer(SE_ERR_NOASSOC);
  }
  if (!file || !*file || (parameters && *parameters)) return answer(!file || !*file ? SE_ERR_FNF : SE_ERR_NOASSOC);
  std::u16string target(file);
  if (!HasScheme(target)) {
    std::replace(target.begin(), target.end(), u'\\', u'/');
    if (target[0] != u'/' && directory && *directory) {
      std::u16string folder(directory);
      std::replace(folder.begin(), folder.end(), u'\\', u'/');
      target = folder + (folder.back() == u'/' ? u"" : u"/") + target;
    }
    struct stat info {};
    if (stat(Utf16ToUtf8(target).c_str(), &info) != 0) return answer(SE_ERR_FNF);
  }
  const char* program = g_shellOpenProgram.Get();
  if (!program) program = "xdg-open";
  std::string argument = Utf16ToUtf8(target);
  char* argv[] = {const_cast<char*>(program), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return answer(SE_ERR_NOASSOC);
  // The opener usually hands the target to a running program and exits at once; collect it
  // so that it does not stay behind as a zombie.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return answer(42);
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
  path.resize(static_cast<size_t>(length));
  const std::u16string wide = Utf8ToUtf16(path);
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
