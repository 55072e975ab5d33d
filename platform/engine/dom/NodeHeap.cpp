#include "platform/engine/dom/NodeHeap.h"

#include <cstdlib>
#include <new>

namespace engine::nodeheap {

namespace {

// The head of a block: how many cuts of it are alive, plus one while a thread still cuts
// from it.
struct BlockHead {
  std::size_t live;
};

// Before each cut: its block.
struct CutHead {
  BlockHead* block;
};

static_assert(sizeof(BlockHead) % kAlignment == 0 && sizeof(CutHead) % kAlignment == 0);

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
  const std::size_t total = sizeof(CutHead) + (size + kAlignment - 1) / kAlignment * kAlignment;
  Cutter& c = t_cutter;
  if (!c.block || kBlockBytes - c.used < total) {
    void* fresh = std::malloc(kBlockBytes);
    if (!fresh) throw std::bad_alloc();
    if (c.block) Drop(c.block);
    c.block = new (fresh) BlockHead{1};
    c.used = sizeof(BlockHead);
  }
  auto* head = new (reinterpret_cast<char*>(c.block) + c.used) CutHead{c.block};
  c.used += total;
  ++c.block->live;
  return head + 1;
}

void Free(void* p, std::size_t size) {
  if (!p) return;
  if (size > kLargestCut) {
    ::operator delete(p);
    return;
  }
  Drop((static_cast<CutHead*>(p) - 1)->block);
}

}  // namespace engine::nodeheap
