#pragma once
// CGapVector: a sequence held in one array with a gap of spare slots at the place last edited.
// Putting elements in or taking them out at the gap moves none of the others, and moving the
// gap moves only the elements between its old place and the new one. A text edited at one place
// (a line added or removed by a key, on any page) so costs the same whatever its length, where a
// vector would move every element after the place at each edit.
//
// The gap's slots hold default-made or moved-from elements that nobody reads. Indices count the
// elements only. Growing, when the gap is used up, takes a quarter more room than needed.
//
// Threads: one object belongs to one thread at a time, as a vector does.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

template <typename T>
class CGapVector {
 public:
  CGapVector() = default;
  explicit CGapVector(std::size_t count) : m_items(count) {}
  // Holds the first `used` of `items`, the rest being the gap.
  CGapVector(std::vector<T>&& items, std::size_t used)
      : m_items(std::move(items)), m_gapStart(std::min(used, m_items.size())), m_gapEnd(m_items.size()) {}

  std::size_t size() const { return m_items.size() - GapSize(); }
  T& operator[](std::size_t index) { return m_items[Slot(index)]; }
  const T& operator[](std::size_t index) const { return m_items[Slot(index)]; }

  // The room a vector of `count` elements is given for more: a quarter more, and some.
  static std::size_t Room(std::size_t count) { return count / 4 + 64; }

  // Takes the elements [first, last) out.
  void erase(std::size_t first, std::size_t last) {
    if (first >= last) return;
    MoveGap(first);
    // The elements taken out are the first after the gap; they join it emptied, so that what
    // they held is freed now.
    for (std::size_t i = m_gapEnd; i < m_gapEnd + (last - first); ++i) m_items[i] = T();
    m_gapEnd += last - first;
  }
  // Room for `count` elements in all, the gap at the end: a sequence about to be filled to a
  // known size moves its elements once, now, instead of at every growth on the way.
  void reserve(std::size_t count) {
    if (count > m_items.size()) Reallocate(size(), count - size());
  }
  // Moves the elements of [first, last) in before index `at`.
  template <typename It>
  void insert(std::size_t at, It first, It last) {
    const auto count = static_cast<std::size_t>(std::distance(first, last));
    if (count == 0) return;
    MoveGapAndMakeRoom(at, count);
    for (; first != last; ++first) m_items[m_gapStart++] = std::move(*first);
  }

 private:
  std::size_t GapSize() const { return m_gapEnd - m_gapStart; }
  std::size_t Slot(std::size_t index) const { return index < m_gapStart ? index : index + GapSize(); }

  // Makes the gap start before index `at`.
  void MoveGap(std::size_t at) {
    if (GapSize() == 0) {
      m_gapStart = m_gapEnd = at;
      return;
    }
    if (at < m_gapStart) {
      const std::size_t count = m_gapStart - at;
      std::move_backward(m_items.begin() + static_cast<std::ptrdiff_t>(at),
                         m_items.begin() + static_cast<std::ptrdiff_t>(m_gapStart),
                         m_items.begin() + static_cast<std::ptrdiff_t>(m_gapEnd));
      m_gapStart -= count;
      m_gapEnd -= count;
    } else if (at > m_gapStart) {
      const std::size_t count = at - m_gapStart;
      std::move(m_items.begin() + static_cast<std::ptrdiff_t>(m_gapEnd),
                m_items.begin() + static_cast<std::ptrdiff_t>(m_gapEnd + count),
                m_items.begin() + static_cast<std::ptrdiff_t>(m_gapStart));
      m_gapStart += count;
      m_gapEnd += count;
    }
  }

  // Makes the gap start before index `at` with room for `count` elements at least.
  void MoveGapAndMakeRoom(std::size_t at, std::size_t count) {
    if (GapSize() >= count) {
      MoveGap(at);
      return;
    }
    Reallocate(at, count + Room(size() + count));
  }

  // Moves the elements once into a new array with a gap of `gap` slots before index `at`.
  void Reallocate(std::size_t at, std::size_t gap) {
    const std::size_t used = size();
    std::vector<T> items;
    items.reserve(used + gap);
    for (std::size_t i = 0; i < at; ++i) items.push_back(std::move((*this)[i]));
    items.resize(at + gap);
    for (std::size_t i = at; i < used; ++i) items.push_back(std::move((*this)[i]));
    m_items = std::move(items);
    m_gapStart = at;
    m_gapEnd = at + gap;
  }

  std::vector<T> m_items;  // the elements and the gap's slots
  std::size_t m_gapStart = 0;
  std::size_t m_gapEnd = 0;
};
