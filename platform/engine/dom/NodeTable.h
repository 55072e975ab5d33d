#pragma once
// A table from nodes to what the layout and the cascade keep of each (its style): open addressing
// with linear probing over one array, so that the tens of thousands of entries of a large page
// cost no allocation each and a look-up reads one or two neighbouring slots. Removal moves the
// entries after a freed slot back, so that no marks of removed entries pile up. A reference
// into the table lasts until the next insertion or fit().
// The array may hold any number of slots (a key's home is its hash scaled to the size), so
// that a table filled once, as by a page's first layout, is fitted to what it holds instead of
// keeping the doubled array its last growth left, up to twice what it needs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// What the open-addressed tables from nodes (NodeTable, the layout's BoxTable) share: linear
// probing over one array that may hold any number of slots.
namespace nodetable {

// Slot i of slots was freed: the entries after it that would no longer be found past it move
// back into it. occupied(slot): whether a slot holds an entry; homeOf(slot): where the probe
// for its key starts.
template <class Slot, class Occupied, class HomeOf>
void CloseGap(std::vector<Slot>& slots, size_t i, Occupied occupied, HomeOf homeOf) {
  auto after = [&](size_t k) { return k + 1 == slots.size() ? 0 : k + 1; };
  for (size_t j = after(i); occupied(slots[j]); j = after(j)) {
    const size_t h = homeOf(slots[j]);
    // j's entry stays where its home lies cyclically in (i, j].
    const bool stays = i <= j ? (h > i && h <= j) : (h > i || h <= j);
    if (stays) continue;
    slots[i] = std::move(slots[j]);
    slots[j] = Slot();
    i = j;
  }
}

// The fewest slots that keep entries at most 70 % full with room for a sixty-fourth more (at
// least 64): the few boxes the next edits make then fit without doubling the array, which for
// a large page costs the first key a copy of the whole table.
inline size_t FittedSlots(size_t entries) {
  const size_t room = entries / 64 + 64;
  return std::max<size_t>(64, (entries + room) * 10 / 7 + 1);
}

}  // namespace nodetable

template <class Key, class Value>
class NodeTable {
 public:
  Value* find(const Key* key) {
    if (m_slots.empty() || !key) return nullptr;
    for (size_t i = home(key);; i = after(i)) {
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
    while (m_slots[i].key) i = after(i);
    m_slots[i].key = key;
    ++m_size;
    return m_slots[i].value;
  }

  void erase(const Key* key) {
    if (m_slots.empty() || !key) return;
    size_t i = home(key);
    while (m_slots[i].key != key) {
      if (!m_slots[i].key) return;
      i = after(i);
    }
    m_slots[i] = Slot();
    --m_size;
    nodetable::CloseGap(m_slots, i, [](const Slot& s) { return s.key != nullptr; },
                        [this](const Slot& s) { return home(s.key); });
  }

  // Moves the entries into the fewest slots that keep the table as full as it may be
  // (nodetable::FittedSlots).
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
  size_t slotBytes() const { return m_slots.capacity() * sizeof(Slot); }

 private:
  struct Slot {
    const Key* key = nullptr;  // null: free
    Value value{};
  };

  static constexpr size_t kLeast = 64;

  size_t after(size_t i) const { return i + 1 == m_slots.size() ? 0 : i + 1; }
  size_t home(const Key* key) const {
    // Fibonacci hashing of the address (nodes lie at least 16 bytes apart), its high bits
    // scaled to the number of slots.
    const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>((static_cast<unsigned __int128>(h) * m_slots.size()) >> 64);
  }
  void grow() { rehash(m_slots.empty() ? kLeast : m_slots.size() * 2); }
  void rehash(size_t slots) {
    std::vector<Slot> old = std::move(m_slots);
    m_slots = std::vector<Slot>(slots);
    for (Slot& s : old) {
      if (!s.key) continue;
      size_t i = home(s.key);
      while (m_slots[i].key) i = after(i);
      m_slots[i] = std::move(s);
    }
  }

  std::vector<Slot> m_slots;  // at most 70 % full
  size_t m_size = 0;
};

}  // namespace engine
