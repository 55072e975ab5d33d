#pragma once
// A table from nodes to what the layout keeps of each (its box, its style): open addressing
// with linear probing over one array, so that the tens of thousands of entries of a large page
// cost no allocation each and a look-up reads one or two neighbouring slots. Removal moves the
// entries after a freed slot back, so that no marks of removed entries pile up. A reference
// into the table lasts until the next insertion.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class Key, class Value>
class NodeTable {
 public:
  Value* find(const Key* key) {
    if (m_slots.empty() || !key) return nullptr;
    for (size_t i = home(key);; i = (i + 1) & mask()) {
      Slot& s = m_slots[i];
      if (s.key == key) return &s.value;
      if (!s.key) return nullptr;
    }
  }
  const Value* find(const Key* key) const { return const_cast<NodeTable*>(this)->find(key); }
  bool contains(const Key* key) const { return find(key) != nullptr; }

  // The entry of key, made with a default value when missing.
  Value& operator[](const Key* key) {
    if (Value* v = find(key)) return *v;
    if ((m_size + 1) * 10 > m_slots.size() * 7) grow();
    size_t i = home(key);
    while (m_slots[i].key) i = (i + 1) & mask();
    m_slots[i].key = key;
    ++m_size;
    return m_slots[i].value;
  }

  void erase(const Key* key) {
    if (m_slots.empty() || !key) return;
    size_t i = home(key);
    while (m_slots[i].key != key) {
      if (!m_slots[i].key) return;
      i = (i + 1) & mask();
    }
    m_slots[i] = Slot();
    --m_size;
    // Entries after the freed slot that would no longer be found past it move back into it.
    for (size_t j = (i + 1) & mask(); m_slots[j].key; j = (j + 1) & mask()) {
      const size_t h = home(m_slots[j].key);
      // j's entry stays where its home lies cyclically in (i, j].
      const bool stays = i <= j ? (h > i && h <= j) : (h > i || h <= j);
      if (stays) continue;
      m_slots[i] = std::move(m_slots[j]);
      m_slots[j] = Slot();
      i = j;
    }
  }

  void clear() {
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_size = 0;
  }
  size_t size() const { return m_size; }

 private:
  struct Slot {
    const Key* key = nullptr;  // null: free
    Value value{};
  };

  size_t mask() const { return m_slots.size() - 1; }
  size_t home(const Key* key) const {
    // Fibonacci hashing of the address: nodes lie at least 16 bytes apart.
    const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & mask();
  }
  void grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots = std::vector<Slot>(old.empty() ? 64 : old.size() * 2);
    for (Slot& s : old) {
      if (!s.key) continue;
      size_t i = home(s.key);
      while (m_slots[i].key) i = (i + 1) & mask();
      m_slots[i] = std::move(s);
    }
  }

  std::vector<Slot> m_slots;  // a power of two of them, at most 70 % full
  size_t m_size = 0;
};

}  // namespace engine
