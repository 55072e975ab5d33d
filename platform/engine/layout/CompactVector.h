#pragma once
// A vector of at most 2^32 - 1 elements that keeps its size and capacity in 32 bits each: 16
// bytes where std::vector takes 24. The box tree holds one in every box (its children), in
// every box with a layout state (its lines) and in every line (its fragments); a page of tens
// of thousands of boxes keeps them small. It grows as std::vector does; its elements are
// moved, never copied, when it grows. An element no larger than a pointer, alone, stands in
// the vector itself instead of a block of the heap: many boxes hold one child only (a link's
// text, a paragraph's). Moving such a vector then moves its element.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class CompactVector {
 public:
  using value_type = T;
  using size_type = size_t;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<T*>;
  using const_reverse_iterator = std::reverse_iterator<const T*>;

  CompactVector() = default;
  CompactVector(const CompactVector&) = delete;
  CompactVector& operator=(const CompactVector&) = delete;
  CompactVector(CompactVector&& o) noexcept { take(o); }
  CompactVector& operator=(CompactVector&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  // Takes the elements of a std::vector built elsewhere.
  explicit CompactVector(std::vector<T>&& v) { assign(std::move(v)); }
  CompactVector& operator=(std::vector<T>&& v) {
    clear();
    assign(std::move(v));
    return *this;
  }
  ~CompactVector() { release(); }

  size_t size() const { return m_size; }
  size_t capacity() const { return m_capacity; }
  bool empty() const { return m_size == 0; }
  // Whether the elements stand in a block of the heap of their own (what the memory
  // benchmark counts).
  bool onHeap() const { return m_capacity > 0 && !inlined(); }
  T* data() { return inlined() ? std::launder(reinterpret_cast<T*>(m_store.one)) : m_store.heap; }
  const T* data() const { return const_cast<CompactVector*>(this)->data(); }
  T* begin() { return data(); }
  T* end() { return data() + m_size; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + m_size; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T& front() { return data()[0]; }
  const T& front() const { return data()[0]; }
  T& back() { return data()[m_size - 1]; }
  const T& back() const { return data()[m_size - 1]; }

  void reserve(size_t n) {
    if (n > m_capacity) reallocate(n);
  }
  void shrink_to_fit() {
    if (m_size < m_capacity) reallocate(m_size);
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (m_size == m_capacity) reallocate(grown(m_size + 1));
    T* at = ::new (static_cast<void*>(data() + m_size)) T(std::forward<Args>(args)...);
    ++m_size;
    return *at;
  }
  void push_back(T&& v) { emplace_back(std::move(v)); }
  void push_back(const T& v) { emplace_back(v); }
  void pop_back() { std::destroy_at(data() + --m_size); }
  void clear() {
    std::destroy(begin(), end());
    m_size = 0;
  }
  void resize(size_t n) {
    if (n < m_size) {
      std::destroy(begin() + n, end());
      m_size = static_cast<uint32_t>(n);
      return;
    }
    reserve(n);
    std::uninitialized_value_construct(end(), data() + n);
    m_size = static_cast<uint32_t>(n);
  }
  T* insert(const T* pos, T&& v) {
    const size_t at = static_cast<size_t>(pos - data());
    emplace_back(std::move(v));
    std::rotate(data() + at, end() - 1, end());
    return data() + at;
  }
  // Moves the elements of [first, last) in before pos.
  template <class It>
  T* insert(const T* pos, It first, It last) {
    const size_t at = static_cast<size_t>(pos - data()), old = m_size;
    reserve(grown(m_size + static_cast<size_t>(std::distance(first, last))));
    for (; first != last; ++first) emplace_back(std::move(*first));
    std::rotate(data() + at, data() + old, end());
    return data() + at;
  }
  // Puts n copies of v in before pos.
  T* insert(const T* pos, size_t n, const T& v) {
    const size_t at = static_cast<size_t>(pos - data()), old = m_size;
    const T value = v;  // v may stand in this vector, which growing moves
    reserve(grown(m_size + n));
    for (size_t i = 0; i < n; ++i) emplace_back(value);
    std::rotate(data() + at, data() + old, end());
    return data() + at;
  }
  T* erase(const T* pos) { return erase(pos, pos + 1); }
  T* erase(const T* first, const T* last) {
    T* from = data() + (first - data());
    T* to = data() + (last - data());
    T* kept = std::move(to, end(), from);
    std::destroy(kept, end());
    m_size = static_cast<uint32_t>(kept - data());
    return from;
  }
  void swap(CompactVector& o) noexcept {
    CompactVector was(std::move(o));
    o = std::move(*this);
    *this = std::move(was);
  }

 private:
  static constexpr size_t kMax = UINT32_MAX;
  // Whether one element may stand in the vector itself.
  static constexpr bool kOneInside = sizeof(T) <= sizeof(T*) && alignof(T) <= alignof(T*);
  bool inlined() const { return kOneInside && m_capacity == 1; }

  size_t grown(size_t needed) const {
    if (needed > kMax) throw std::length_error("CompactVector");
    if (needed <= m_capacity) return m_capacity;
    return std::max(needed, std::min(kMax, std::max<size_t>(2 * size_t{m_capacity}, 1)));
  }
  // Moves the elements to room for n (n >= m_size): the vector itself for one element that
  // fits there, else a block of the heap.
  void reallocate(size_t n) {
    if (n > kMax) throw std::length_error("CompactVector");
    T* old = data();
    const bool wasInside = inlined();
    if (kOneInside && n == 1) {
      // From none or a block of the heap, whose address is kept aside before the element
      // takes the place of it.
      T* block = old;
      if (m_size) {
        ::new (static_cast<void*>(m_store.one)) T(std::move(block[0]));
        std::destroy_at(block);
      }
      ::operator delete(block);
      m_capacity = 1;
      return;
    }
    T* block = n ? static_cast<T*>(::operator new(n * sizeof(T))) : nullptr;
    std::uninitialized_move(old, old + m_size, block);
    std::destroy(old, old + m_size);
    if (!wasInside) ::operator delete(old);
    m_store.heap = block;
    m_capacity = static_cast<uint32_t>(n);
  }
  void assign(std::vector<T>&& v) {
    reserve(v.size());
    std::uninitialized_move(v.begin(), v.end(), data());
    m_size = static_cast<uint32_t>(v.size());
    v.clear();
  }
  // Takes o's elements, leaving it empty.
  void take(CompactVector& o) noexcept {
    if (o.inlined()) {
      if (o.m_size) {
        T* theirs = o.data();
        ::new (static_cast<void*>(m_store.one)) T(std::move(*theirs));
        std::destroy_at(theirs);
      }
      o.m_store.heap = nullptr;
    } else {
      m_store.heap = std::exchange(o.m_store.heap, nullptr);
    }
    m_size = std::exchange(o.m_size, 0);
    m_capacity = std::exchange(o.m_capacity, 0);
  }
  void release() {
    clear();
    if (!inlined()) ::operator delete(m_store.heap);
    m_store.heap = nullptr;
    m_capacity = 0;
  }

  // The room of a pointer: an element stands in it only where it fits (kOneInside).
  union Store {
    T* heap;
    alignas(T*) unsigned char one[sizeof(T*)];
  } m_store{nullptr};
  uint32_t m_size = 0, m_capacity = 0;
};

}  // namespace engine
