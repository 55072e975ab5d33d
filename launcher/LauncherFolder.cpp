#include "launcher/LauncherFolder.h"

#include <vector>

#include "platform/win/ShellExecute.h"

std::u16string FolderOf(const std::u16string& programFile) {
  const size_t last = programFile.find_last_of(u"/\\");
  return last == std::u16string::npos ? std::u16string() : programFile.substr(0, last + 1);
}

std::u16string LauncherFolder() {
  // A name cut to a buffer would give a folder that is not the launcher's, and a program of
  // the same name in it would be started: the buffer grows until the whole name fits.
  for (DWORD size = 1000; size <= 32768; size *= 2) {
    std::vector<char16_t> buffer(size);
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (length == 0) return {};
    if (length < size) return FolderOf(std::u16string(buffer.data(), length));
  }
  return {};
}
