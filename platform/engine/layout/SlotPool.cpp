#include "platform/engine/layout/SlotPool.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>

// A free slot is poisoned, so that the address sanitizer reports a use of a freed object.
#include "platform/base/Sanitizer.h"

namespace engine {

// The head of a block, before its slots.
struct SlotPool::Block {
  Block *prev = nullptr, *next = nullptr;
  void* freeSlots = nullptr;  // freed slots, each holding the next
  uint32_t live = 0;          // slots in use
  uint32_t cut = 0;           // slots cut so far, in order; those past it were never used
  uint32_t slots = 0;         // how many it holds
  bool open = true;           // listed among the blocks with a slot to give
};

namespace {

// The room of a block's head: its slots start 16-aligned after it.
constexpr size_t kHead = 48;

}  // namespace

void SlotPool::link(Block*& list, Block* b) {
  b->prev = nullptr;
  b->next = list;
  if (list) list->prev = b;
  list = b;
}

void SlotPool::unlink(Block*& list, Block* b) {
  if (b->prev) b->prev->next = b->next;
  else list = b->next;
  if (b->next) b->next->prev = b->prev;
  b->prev = b->next = nullptr;
}

SlotPool::Block* SlotPool::fresh() {
  static_assert(sizeof(Block) <= kHead);
  m_byAddress.reserve(m_byAddress.size() + 1);  // before the block, which it would lose if it threw
  void* memory = std::malloc(kBlockBytes);
  if (!memory) throw std::bad_alloc();
  Block* b = new (memory) Block;
  b->slots = static_cast<uint32_t>((kBlockBytes - kHead) / m_slotBytes);
  QV_POISON(static_cast<char*>(memory) + kHead, kBlockBytes - kHead);
  m_byAddress.insert(std::upper_bound(m_byAddress.begin(), m_byAddress.end(), b, std::less<>()), b);
  ++m_blocks;
  link(m_open, b);
  return b;
}

SlotPool::Block* SlotPool::blockOf(void* p) const {
  // The last block that starts at or before p.
  const auto after = std::upper_bound(m_byAddress.begin(), m_byAddress.end(), static_cast<Block*>(p),
                                      [](const Block* a, const Block* b) { return std::less<>()(a, b); });
  return *(after - 1);
}

SlotPool::~SlotPool() {
  for (Block* list : {m_open, m_full})
    while (list) {
      Block* b = list;
      list = b->next;
      QV_UNPOISON(b, kBlockBytes);
      std::free(b);
    }
}

void* SlotPool::allocate() {
  std::lock_guard lock(m_mutex);
  Block* b = m_open ? m_open : fresh();
  void* slot;
  if (b->freeSlots) {
    slot = b->freeSlots;
    QV_UNPOISON(slot, m_slotBytes);
    b->freeSlots = *static_cast<void**>(slot);
  } else {
    slot = reinterpret_cast<char*>(b) + kHead + size_t{b->cut++} * m_slotBytes;
    QV_UNPOISON(slot, m_slotBytes);
  }
  ++b->live, ++m_live;
  if (!b->freeSlots && b->cut == b->slots) {
    unlink(m_open, b);
    link(m_full, b);
    b->open = false;
  }
  return slot;
}

void SlotPool::free(void* p) {
  if (!p) return;
  std::lock_guard lock(m_mutex);
  Block* b = blockOf(p);
  --b->live, --m_live;
  if (b->live == 0 && (m_open != b || b->next)) {
    // Emptied, and not the one block left to cut from: its room goes back to the heap.
    unlink(b->open ? m_open : m_full, b);
    m_byAddress.erase(std::lower_bound(m_byAddress.begin(), m_byAddress.end(), b, std::less<>()));
    --m_blocks;
    b->~Block();
    QV_UNPOISON(b, kBlockBytes);
    std::free(b);
    return;
  }
  *static_cast<void**>(p) = b->freeSlots;
  b->freeSlots = p;
  QV_POISON(p, m_slotBytes);
  if (!b->open) {
    unlink(m_full, b);
    link(m_open, b);
    b->open = true;
  }
}

size_t SlotPool::heldBytes() const {
  std::lock_guard lock(m_mutex);
  return m_blocks * kBlockBytes;
}

size_t SlotPool::liveSlots() const {
  std::lock_guard lock(m_mutex);
  return m_live;
}

}  // namespace engine
