#include "platform/engine/dom/NodeHeap.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/base/Sanitizer.h"

namespace engine::nodeheap {

namespace {

// The head of a block: how many cuts of it are alive, plus one while a thread still cuts
// from it.
struct BlockHead {
  std::size_t live;
};

static_assert(sizeof(BlockHead) % kAlignment == 0 && (kBlockBytes & (kBlockBytes - 1)) == 0);

// The block a cut lies in: no cut starts at its block's first byte, where the head is.
BlockHead* BlockOf(void* cut) {
  return reinterpret_cast<BlockHead*>(reinterpret_cast<std::uintptr_t>(cut) & ~(kBlockBytes - 1));
}

void Drop(BlockHead* block) {
  if (--block->live == 0) std::free(block);
}

// The block this thread cuts from.
struct Cutter {
  BlockHead* block = nullptr;
  std::size_t used = 0;
  Cutter() = default;
  Cutter(const Cutter&) = delete;
  Cutter& operator=(const Cutter&) = delete;
  // Cuts still alive keep the block; it goes with the last of them.
  ~Cutter() {
    if (block) Drop(block);
  }
};

thread_local Cutter t_cutter;

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kLargestCut) return ::operator new(size);
  // At least one unit: a cut of nothing at a block's end would lie in the next block.
  const std::size_t total = size == 0 ? kAlignment : (size + kAlignment - 1) / kAlignment * kAlignment;
  Cutter& c = t_cutter;
  if (!c.block || kBlockBytes - c.used < total) {
    void* fresh = std::aligned_alloc(kBlockBytes, kBlockBytes);
    if (!fresh) throw std::bad_alloc();
    if (c.block) Drop(c.block);
    c.block = new (fresh) BlockHead{1};
    c.used = sizeof(BlockHead);
  }
  void* cut = reinterpret_cast<char*>(c.block) + c.used;
  c.used += total;
  ++c.block->live;
  return cut;
}

void Free(void* p, std::size_t size) {
  if (!p) return;
  if (size > kLargestCut) {
    ::operator delete(p);
    return;
  }
  Drop(BlockOf(p));
}

#if defined(QV_ADDRESS_SANITIZER)
void* AllocateForTree(std::size_t size) { return ::operator new(size); }
void FreeForTree(void* p, std::size_t) { ::operator delete(p); }
#else
void* AllocateForTree(std::size_t size) { return Allocate(size); }
void FreeForTree(void* p, std::size_t size) { Free(p, size); }
#endif

}  // namespace engine::nodeheap
