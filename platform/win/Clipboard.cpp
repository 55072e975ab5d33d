/*
 * Holds a clipboard in process memory behind the Win32 calls. A thread opens it, empties it, sets
 * blocks by format and closes it; a reader opens it, fetches or enumerates and closes it. One
 * state object under one mutex carries the blocks, the registered names, the opening thread and a
 * sequence number. CloseClipboard compares that number with the one noted at opening and tells the
 * display backend only when they differ.
 */
#include "platform/win/Clipboard.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win/DisplayBackend.h"


namespace {

struct ClipboardState {
  std::vector<std::pair<UINT, HGLOBAL>> formats;  // in the order they were set
  std::vector<std::u16string> registered;         // format QV_FIRST_REGISTERED_FORMAT + index
  bool open = false;
  std::thread::id openedBy;
  // Set by EmptyClipboard and cleared by open and close, so blocks are taken only after an empty
  // within the same opening.
  bool emptiedByOpener = false;
  DWORD sequence = 1;
  DWORD sequenceAtOpen = 1;
};

// Any thread may use the clipboard; the lock guards the whole state.
std::mutex g_lock;
// Allocated once and never deleted, so static destruction at exit cannot pull it from under a
// running thread. Hold g_lock while using the reference.
ClipboardState& State() {
  static auto* state = new ClipboardState;
  return *state;
}

// openedBy keeps its old value after a close, so open must be tested with it.
bool OpenedHere(const ClipboardState& s) { return s.open && s.openedBy == std::this_thread::get_id(); }

// Sizes are compared first because std::equal reads b for the whole length of a.
bool SameName(const std::u16string& a, const std::u16string& b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

void FreeAll(ClipboardState& s) {
  for (auto& entry : s.formats) GlobalFree(entry.second);
  s.formats.clear();
}

}  // namespace

BOOL OpenClipboard(HWND) {
  std::lock_guard<std::mutex> guard(g_lock);
  ClipboardState& s = State();
  // The same thread may open again. Openings are not counted: one close ends them all.
  if (s.open && !OpenedHere(s)) return FALSE;
  s.open = true;
  s.openedBy = std::this_thread::get_id();
  s.emptiedByOpener = false;
  s.sequenceAtOpen = s.sequence;
  return TRUE;
}

BOOL CloseClipboard() {
  bool changed = false;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    ClipboardState& s = State();
    if (!OpenedHere(s)) return FALSE;
    s.open = false;
    s.emptiedByOpener = false;
    // Kept in a local because the backend is called after the lock is gone.
    changed = s.sequence != s.sequenceAtOpen;
  }
  // Told once the copy is whole and the lock free: the display takes its snapshot at once
  // instead of looking for changes on a timer.
  if (changed)
    if (IDisplayBackend* backend = g_displayBackend.Get()) backend->OnClipboardChanged();
  return TRUE;
}

BOOL EmptyClipboard() {
  std::lock_guard<std::mutex> guard(g_lock);
  ClipboardState& s = State();
  if (!OpenedHere(s)) return FALSE;
  FreeAll(s);
  s.emptiedByOpener = true;
  ++s.sequence;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  ClipboardState& s = State();
  // On a null answer nothing was stored, so the block still belongs to the caller.
  if (!OpenedHere(s) || !s.emptiedByOpener || format == 0 || !memory || GlobalSize(memory) == 0) return nullptr;
  auto it = std::find_if(s.formats.begin(), s.formats.end(), [&](const auto& e) { return e.first == format; });
  if (it != s.formats.end()) {
    // Setting the same handle again must not free it, or the entry would name a freed block.
    if (it->second != memory) GlobalFree(it->second);
    it->second = memory;
  } else {
    s.formats.emplace_back(format, memory);
  }
  ++s.sequence;
  return memory;
}

HANDLE GetClipboardData(UINT format) {
  std::lock_guard<std::mutex> guard(g_lock);
  ClipboardState& s = State();
  if (!OpenedHere(s)) return nullptr;
  for (const auto& entry : s.formats)
    if (entry.first == format) return entry.second;
  return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::lock_guard<std::mutex> guard(g_lock);
  for (const auto& entry : State().formats)
    if (entry.first == format) return TRUE;
  return FALSE;
}

int CountClipboardFormats() {
  std::lock_guard<std::mutex> guard(g_lock);
  return static_cast<int>(State().formats.size());
}

// With formats 13 and 1 set in that order, 0 answers 13, 13 answers 1 and 1 answers 0. A format
// that is not present also answers 0.
UINT EnumClipboardFormats(UINT format) {
  std::lock_guard<std::mutex> guard(g_lock);
  ClipboardState& s = State();
  if (!OpenedHere(s)) return 0;
  size_t next = 0;
  if (format != 0) {
    auto it = std::find_if(s.formats.begin(), s.formats.end(), [&](const auto& e) { return e.first == format; });
    if (it == s.formats.end()) return 0;
    next = static_cast<size_t>(it - s.formats.begin()) + 1;
  }
  return next < s.formats.size() ? s.formats[next].first : 0;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
  if (!name || !*name) return 0;
  std::u16string wanted(name);
  std::lock_guard<std::mutex> guard(g_lock);
  auto& registered = State().registered;
  // Names are never removed, so an index stays a valid number: the third name is 0xC002 for good.
  for (size_t i = 0; i < registered.size(); ++i)
    if (SameName(registered[i], wanted)) return QV_FIRST_REGISTERED_FORMAT + static_cast<UINT>(i);
  if (registered.size() >= 0x4000) return 0;  // the numbers registered formats may take
  registered.push_back(std::move(wanted));
  return QV_FIRST_REGISTERED_FORMAT + static_cast<UINT>(registered.size() - 1);
}

int GetClipboardFormatNameW(UINT format, LPWSTR name, int size) {
  if (!name || size <= 0) return 0;
  std::lock_guard<std::mutex> guard(g_lock);
  auto& registered = State().registered;
  // The lower bound is tested first because the unsigned subtraction would wrap below it.
  if (format < QV_FIRST_REGISTERED_FORMAT || format - QV_FIRST_REGISTERED_FORMAT >= registered.size()) return 0;
  const std::u16string& text = registered[format - QV_FIRST_REGISTERED_FORMAT];
  // One place is kept for the terminator: a size of 5 cuts an 8-character name to 4, and 4 is
  // returned.
  const int count = std::min(static_cast<int>(text.size()), size - 1);
  std::copy_n(text.begin(), count, name);
  name[count] = 0;
  return count;
}

DWORD GetClipboardSequenceNumber() {
  std::lock_guard<std::mutex> guard(g_lock);
  return State().sequence;
}
