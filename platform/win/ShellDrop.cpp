#include "platform/win/ShellDrop.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Utf.h"

namespace {

// The names of a drop, read from a copy of its block so that a malformed block (no final
// zero, an offset past the end) can never lead a read outside it.
bool ReadNames(HDROP drop, std::vector<std::u16string>& names) {
  HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
  const SIZE_T size = GlobalSize(memory);
  if (size < sizeof(DROPFILES)) return false;
  const auto* base = static_cast<const BYTE*>(GlobalLock(memory));
  if (!base) return false;
  std::vector<BYTE> bytes(base, base + size);
  GlobalUnlock(memory);
  DROPFILES header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.pFiles < sizeof(DROPFILES) || header.pFiles > size) return false;
  size_t at = header.pFiles;
  if (header.fWide) {
    for (;;) {
      std::u16string name;
      for (;; at += 2) {
        if (at + 2 > size) return false;
        char16_t c;
        std::memcpy(&c, bytes.data() + at, 2);
        if (c == 0) break;
        name.push_back(c);
      }
      at += 2;
      if (name.empty()) return true;
      names.push_back(std::move(name));
    }
  }
  for (;;) {
    std::string name;
    for (;; ++at) {
      if (at >= size) return false;
      if (bytes[at] == 0) break;
      name.push_back(static_cast<char>(bytes[at]));
    }
    ++at;
    if (name.empty()) return true;
    // Eight-bit names come from this system's own file names, which are UTF-8.
    names.push_back(Utf8ToUtf16(name));
  }
}

}  // namespace

UINT DragQueryFileW(HDROP drop, UINT iFile, LPWSTR file, UINT cch) {
  std::vector<std::u16string> names;
  if (!ReadNames(drop, names)) return 0;
  if (iFile == 0xFFFFFFFF) return static_cast<UINT>(names.size());
  if (iFile >= names.size()) return 0;
  const std::u16string& name = names[iFile];
  if (file && cch > 0) {
    const size_t count = std::min<size_t>(name.size(), cch - 1);
    std::copy_n(name.begin(), count, file);
    file[count] = 0;
    return static_cast<UINT>(count);
  }
  return static_cast<UINT>(name.size());
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
  if (!point || GlobalSize(memory) < sizeof(DROPFILES)) return FALSE;
  DROPFILES header;
  std::memcpy(&header, GlobalLock(memory), sizeof header);
  GlobalUnlock(memory);
  *point = header.pt;
  return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP drop) { GlobalFree(reinterpret_cast<HGLOBAL>(drop)); }
