#include "platform/win/GlobalMemory.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/win/Error.h"

namespace {

struct GlobalBlock {
  std::vector<BYTE> bytes;
  UINT locks = 0;
};

// Blocks pass between threads with the messages and data objects that carry them, so every
// access to the table takes the lock. The bytes themselves belong to whoever holds the lock
// count, as on the platform.
std::mutex g_lock;
std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>>& Blocks() {
  static auto* blocks = new std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>>;
  return *blocks;
}

GlobalBlock* Find(HGLOBAL memory) {
  auto it = Blocks().find(memory);
  return it == Blocks().end() ? nullptr : it->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto block = std::make_unique<GlobalBlock>();
  try {
    // The vector zeroes what it makes, so GMEM_ZEROINIT is always honoured. A zero-sized
    // block keeps room for a byte so that locking it still answers an address.
    block->bytes.reserve(bytes ? bytes : 1);
    block->bytes.resize(bytes);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HGLOBAL handle = block.get();
  std::lock_guard<std::mutex> guard(g_lock);
  Blocks().emplace(handle, std::move(block));
  return handle;
}

LPVOID GlobalLock(HGLOBAL memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  GlobalBlock* block = Find(memory);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++block->locks;
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  GlobalBlock* block = Find(memory);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (block->locks > 0) --block->locks;
  SetLastError(ERROR_SUCCESS);
  return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  GlobalBlock* block = Find(memory);
  return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT) {
  std::lock_guard<std::mutex> guard(g_lock);
  GlobalBlock* block = Find(memory);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // A locked block keeps its address: growing it past its room would move the bytes under
  // the holder of the lock.
  if (block->locks > 0 && bytes > block->bytes.capacity()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  try {
    block->bytes.resize(bytes);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return memory;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (Blocks().erase(memory) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  return nullptr;
}

HGLOBAL GlobalDuplicate(HGLOBAL memory) {
  std::vector<BYTE> copy;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    GlobalBlock* block = Find(memory);
    if (!block) return nullptr;
    copy = block->bytes;
  }
  HGLOBAL duplicate = GlobalAlloc(GMEM_MOVEABLE, copy.size());
  if (!duplicate) return nullptr;
  if (!copy.empty()) std::memcpy(GlobalLock(duplicate), copy.data(), copy.size());
  GlobalUnlock(duplicate);
  return duplicate;
}
