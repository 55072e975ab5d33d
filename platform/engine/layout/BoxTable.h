#pragma once
// The boxes of a page's nodes, found by their node: open addressing with linear probing over
// one array of the boxes themselves, each slot keyed by its box's own `node`, so that a slot
// takes a pointer rather than a node and a box (a page's tens of thousands of boxes cost half
// the room). A slot keeps three bits of its node's hash in the low bits of the box's address
// (boxes stand at least 8 bytes apart): a probe reads a box whose node it may be looking for
// only when those agree. Every box in the table must outlive its entry: a box is taken out
// (erase) before it goes, and a box's node is never changed while it is in.
// As NodeTable, removal moves the entries after a freed slot back, and the array may hold any
// number of slots so that a table filled once is fitted to what it holds (nodetable::).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/dom/NodeTable.h"
#include "platform/engine/layout/LayoutBox.h"

namespace engine {

class BoxTable {
 public:
  LayoutBox* find(const Node* node) const {
    if (m_slots.empty() || !node) return nullptr;
    const uint64_t h = Hash(node);
    const uintptr_t tag = Tag(h);
    for (size_t i = home(h);; i = after(i)) {
      const uintptr_t s = m_slots[i];
      if (!s) return nullptr;
      if ((s & kTagBits) == tag && BoxOf(s)->node == node) return BoxOf(s);
    }
  }
  bool contains(const Node* node) const { return find(node) != nullptr; }

  // Enters box under its node, in place of the box entered for that node before.
  void put(LayoutBox* box) {
    const uint64_t h = Hash(box->node);
    const uintptr_t entry = reinterpret_cast<uintptr_t>(box) | Tag(h);
    if (!m_slots.empty())
      for (size_t i = home(h); m_slots[i]; i = after(i))
        if ((m_slots[i] & kTagBits) == Tag(h) && BoxOf(m_slots[i])->node == box->node) {
          m_slots[i] = entry;
          return;
        }
    if ((m_size + 1) * 10 > m_slots.size() * 7) grow();
    size_t i = home(h);
    while (m_slots[i]) i = after(i);
    m_slots[i] = entry;
    ++m_size;
  }

  void erase(const Node* node) {
    if (m_slots.empty() || !node) return;
    const uint64_t h = Hash(node);
    size_t i = home(h);
    for (;; i = after(i)) {
      if (!m_slots[i]) return;
      if ((m_slots[i] & kTagBits) == Tag(h) && BoxOf(m_slots[i])->node == node) break;
    }
    m_slots[i] = 0;
    --m_size;
    nodetable::CloseGap(m_slots, i, [](uintptr_t s) { return s != 0; },
                        [this](uintptr_t s) { return home(Hash(BoxOf(s)->node)); });
  }

  // As NodeTable::fit (nodetable::FittedSlots).
  void fit() {
    const size_t want = nodetable::FittedSlots(m_size);
    if (want < m_slots.size()) rehash(want);
  }

  void clear() {
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_size = 0;
  }
  size_t size() const { return m_size; }
  size_t slotBytes() const { return m_slots.capacity() * sizeof(uintptr_t); }

 private:
  static constexpr size_t kLeast = 64;
  static constexpr uintptr_t kTagBits = 7;
  static_assert(alignof(LayoutBox) > kTagBits);

  static LayoutBox* BoxOf(uintptr_t slot) { return reinterpret_cast<LayoutBox*>(slot & ~kTagBits); }
  // Fibonacci hashing of the address: its high bits place the entry, its low bits tag it.
  static uint64_t Hash(const Node* node) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(node)) * 0x9E3779B97F4A7C15ull;
  }
  static uintptr_t Tag(uint64_t h) { return static_cast<uintptr_t>(h >> 20) & kTagBits; }

  size_t after(size_t i) const { return i + 1 == m_slots.size() ? 0 : i + 1; }
  size_t home(uint64_t h) const { return static_cast<size_t>((static_cast<unsigned __int128>(h) * m_slots.size()) >> 64); }
  void grow() { rehash(m_slots.empty() ? kLeast : m_slots.size() * 2); }
  void rehash(size_t slots) {
    std::vector<uintptr_t> old = std::move(m_slots);
    m_slots = std::vector<uintptr_t>(slots);
    for (const uintptr_t s : old) {
      if (!s) continue;
      size_t i = home(Hash(BoxOf(s)->node));
      while (m_slots[i]) i = after(i);
      m_slots[i] = s;
    }
  }

  std::vector<uintptr_t> m_slots;  // 0: free; else a box's address with its tag; at most 70 % full
  size_t m_size = 0;
};

}  // namespace engine
