/*
 * Keeps accelerator tables in one process-wide map from handle to entries, and turns matching key
 * messages into WM_COMMAND. Tables made from a caller's array and those loaded from resources are
 * both stored as copies under a newly numbered handle. One mutex guards the map, and a handle is
 * looked up afresh on each call, so an unknown or destroyed one yields 0.
 */
#include "platform/win/Accelerator.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace {

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}
std::unordered_map<HACCEL, std::vector<ACCEL>>& Tables() {
  static std::unordered_map<HACCEL, std::vector<ACCEL>> tables;
  return tables;
}

HACCEL NewTable(std::vector<ACCEL> entries) {
  // Changed only under the lock. Handles run 0x20000, 0x20004 and so on, and destroying a table
  // does not free its number, so a stale handle does not find a newer table.
  static UINT_PTR next = 0x20000;
  std::lock_guard<std::mutex> guard(TableLock());
  HACCEL handle = reinterpret_cast<HACCEL>(next);
  next += 4;
  Tables()[handle] = std::move(entries);
  return handle;
}

bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count) {
  if (!entries || count <= 0) return nullptr;
  return NewTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard<std::mutex> guard(TableLock());
  return Tables().erase(table) ? TRUE : FALSE;
}

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const std::vector<ACCEL>* table =
      AfxFindAcceleratorTable(static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)));
  if (!table || table->empty()) return nullptr;
  return NewTable(*table);
}

int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count) {
  std::lock_guard<std::mutex> guard(TableLock());
  auto it = Tables().find(table);
  if (it == Tables().end()) return 0;
  if (!entries) return static_cast<int>(it->second.size());
  int n = std::min<int>(count, static_cast<int>(it->second.size()));
  for (int i = 0; i < n; ++i) entries[i] = it->second[static_cast<size_t>(i)];
  return n;
}

int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!msg || !IsWindow(hwnd)) return 0;
  UINT m = msg->message;
  bool keyDown = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  bool character = m == WM_CHAR || m == WM_SYSCHAR;
  if (!keyDown && !character) return 0;
  // Copied so that the lock is released before SendMessageW: the window procedure may itself
  // create or destroy tables, and this mutex cannot be taken twice by one thread.
  std::vector<ACCEL> entries;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    auto it = Tables().find(table);
    if (it == Tables().end()) return 0;
    entries = it->second;
  }
  BYTE modifiers = (Down(VK_SHIFT) ? FSHIFT : 0) | (Down(VK_CONTROL) ? FCONTROL : 0) |
                   (Down(VK_MENU) ? FALT : 0);
  for (const ACCEL& a : entries) {
    bool match = false;
    // A virtual-key entry needs exactly its own modifiers: with Ctrl and Shift down, one asking
    // for FCONTROL alone does not match. A character entry compares only Alt, since Shift and Ctrl
    // already shaped the character.
    if (a.fVirt & FVIRTKEY)
      match = keyDown && a.key == msg->wParam &&
              (a.fVirt & (FSHIFT | FCONTROL | FALT)) == modifiers;
    else
      match = character && a.key == msg->wParam &&
              ((a.fVirt & FALT) != 0) == ((modifiers & FALT) != 0);
    if (!match) continue;
    // The first match in table order wins, and the window's answer is ignored.
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
