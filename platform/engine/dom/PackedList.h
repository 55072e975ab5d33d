#pragma once
// A list read as a vector is read, held in one pointer (null while it has never held an item)
// to a block with the count, the room and the items. Most of a page's elements hold a child or
// two and an attribute or none: a vector's three words each would weigh more than its items,
// and a block of the general heap its header. The blocks are cut from the node heap, made
// and freed as the nodes whose lists they are.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/engine/dom/NodeHeap.h"

namespace engine {

template <class T>
class PackedList {
 public:
  PackedList() = default;
  PackedList(const PackedList& other) { *this = other; }
  PackedList& operator=(const PackedList& other) {
    if (this == &other) return *this;
    clear();
    reserve(other.size());
    for (const T& item : other) push_back(item);
    return *this;
  }
  ~PackedList() { clear(); }

  // What a list with room spends besides its items.
  static constexpr std::size_t kHeadBytes = 2 * sizeof(std::uint32_t);

  size_t size() const { return m_block ? m_block->size : 0; }
  size_t capacity() const { return m_block ? m_block->capacity : 0; }
  bool empty() const { return size() == 0; }
  const T* begin() const { return m_block ? m_block->items() : nullptr; }
  const T* end() const { return begin() + size(); }
  T* begin() { return m_block ? m_block->items() : nullptr; }
  T* end() { return begin() + size(); }
  const T& operator[](size_t index) const { return begin()[index]; }
  T& operator[](size_t index) { return begin()[index]; }
  const T& front() const { return *begin(); }
  const T& back() const { return end()[-1]; }

  void reserve(size_t count) {
    if (count > capacity()) regrow(count);
  }
  void insert(size_t index, T item) {
    const size_t n = size();
    if (n == capacity()) regrow(n == 0 ? 1 : 2 * n);
    T* items = m_block->items();
    new (items + n) T();
    for (size_t i = n; i > index; --i) items[i] = std::move(items[i - 1]);
    items[index] = std::move(item);
    ++m_block->size;
  }
  void push_back(T item) { insert(size(), std::move(item)); }
  void erase(size_t index) {
    const size_t n = size();
    T* items = m_block->items();
    // The item goes last, once the list no longer holds it.
    T going = std::move(items[index]);
    for (size_t i = index; i + 1 < n; ++i) items[i] = std::move(items[i + 1]);
    items[n - 1].~T();
    --m_block->size;
  }
  // Moves every item to the end of out and leaves the list empty, its room freed.
  void moveInto(std::vector<T>& out) {
    out.reserve(out.size() + size());
    for (T& item : *this) out.push_back(std::move(item));
    clear();
  }
  // The items of list, in the room they need.
  void assign(std::vector<T>&& list) {
    clear();
    reserve(list.size());
    for (T& item : list) push_back(std::move(item));
  }
  void clear() {
    if (!m_block) return;
    T* items = m_block->items();
    for (size_t i = 0; i < m_block->size; ++i) items[i].~T();
    nodeheap::FreeForTree(m_block, BlockBytes(m_block->capacity));
    m_block = nullptr;
  }

 private:
  struct Block {
    std::uint32_t size;
    std::uint32_t capacity;
    T* items() { return reinterpret_cast<T*>(this + 1); }
  };

  static size_t BlockBytes(size_t capacity) { return sizeof(Block) + capacity * sizeof(T); }

  void regrow(size_t capacity) {
    static_assert(sizeof(Block) == kHeadBytes && kHeadBytes % alignof(T) == 0 && alignof(T) <= nodeheap::kAlignment);
    if (capacity > UINT32_MAX) throw std::bad_alloc();
    auto* grown = static_cast<Block*>(nodeheap::AllocateForTree(BlockBytes(capacity)));
    grown->size = 0;
    grown->capacity = static_cast<std::uint32_t>(capacity);
    if (m_block) {
      T* from = m_block->items();
      for (size_t i = 0; i < m_block->size; ++i) {
        new (grown->items() + i) T(std::move(from[i]));
        from[i].~T();
      }
      grown->size = m_block->size;
      nodeheap::FreeForTree(m_block, BlockBytes(m_block->capacity));
    }
    m_block = grown;
  }

  Block* m_block = nullptr;
};

}  // namespace engine
