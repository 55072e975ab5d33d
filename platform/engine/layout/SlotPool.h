#pragma once
// Memory for objects of one size that a page holds in tens of thousands: its boxes, their
// layout states and their edges. They are cut in slots of exactly their size from blocks of
// kBlockBytes of the general heap (below the size it maps apart, so that the heap's own figures
// count them), and a slot finds its block among the blocks in order of address: it takes
// neither a header of the general heap's nor its rounding up. A freed slot is used
// again by the next object made (a partial relayout makes the boxes of a run where those it
// dropped stood); a block whose slots are all free goes back to the general heap, so that a
// page's full relayout, or a page closed, gives its blocks back.
//
// A pool may be used from any thread: each call takes its lock.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class SlotPool {
 public:
  static constexpr size_t kBlockBytes = 64 * 1024;

  // slotBytes: the objects' size, a multiple of their alignment (at most 16).
  explicit constexpr SlotPool(size_t slotBytes) : m_slotBytes(slotBytes) {}
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;
  // Gives its blocks back: no object cut from it may live on. (The pools of the boxes live as
  // long as the program.)
  ~SlotPool();

  void* allocate();
  void free(void* p);

  size_t slotBytes() const { return m_slotBytes; }
  // What the pool holds of the general heap (its blocks), and how many objects live in it.
  size_t heldBytes() const;
  size_t liveSlots() const;

 private:
  struct Block;
  void link(Block*& list, Block* b);
  void unlink(Block*& list, Block* b);
  Block* fresh();
  Block* blockOf(void* p) const;

  const size_t m_slotBytes;
  mutable std::mutex m_mutex;
  Block* m_open = nullptr;  // blocks with a slot to give
  Block* m_full = nullptr;  // the others
  std::vector<Block*> m_byAddress;  // every block, in order of address
  size_t m_blocks = 0, m_live = 0;
};

}  // namespace engine
