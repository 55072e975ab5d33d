#pragma once
// A vector of at most 2^32 - 1 elements that keeps its size and capacity in 32 bits each: 16
// bytes where std::vector takes 24. The box tree holds one in every box (its children), in
// every box with a layout state (its lines) and in every line (its fragments); a page of tens
// of thousands of boxes keeps them small. It grows as std::vector does; its elements are
// moved, never copied, when it grows.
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
  CompactVector(CompactVector&& o) noexcept
      : m_data(std::exchange(o.m_data, nullptr)), m_size(std::exchange(o.m_size, 0)), m_capacity(std::exchange(o.m_capacity, 0)) {}
  CompactVector& operator=(CompactVector&& o) noexcept {
    if (this != &o) {
      release();
      m_data = std::exchange(o.m_data, nullptr);
      m_size = std::exchange(o.m_size, 0);
      m_capacity = std::exchange(o.m_capacity, 0);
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
  T* data() { return m_data; }
  const T* data() const { return m_data; }
  T* begin() { return m_data; }
  T* end() { return m_data + m_size; }
  const T* begin() const { return m_data; }
  const T* end() const { return m_data + m_size; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  T& operator[](size_t i) { return m_data[i]; }
  const T& operator[](size_t i) const { return m_data[i]; }
  T& front() { return m_data[0]; }
  const T& front() const { return m_data[0]; }
  T& back() { return m_data[m_size - 1]; }
  const T& back() const { return m_data[m_size - 1]; }

  void reserve(size_t n) {
    if (n > m_capacity) reallocate(n);
  }
  void shrink_to_fit() {
    if (m_size < m_capacity) reallocate(m_size);
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (m_size == m_capacity) reallocate(grown(m_size + 1));
    T* at = ::new (static_cast<void*>(m_data + m_size)) T(std::forward<Args>(args)...);
    ++m_size;
    return *at;
  }
  void push_back(T&& v) { emplace_back(std::move(v)); }
  void push_back(const T& v) { emplace_back(v); }
  void pop_back() { std::destroy_at(m_data + --m_size); }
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
    std::uninitialized_value_construct(end(), m_data + n);
    m_size = static_cast<uint32_t>(n);
  }
  T* insert(const T* pos, T&& v) {
    const size_t at = static_cast<size_t>(pos - m_data);
    emplace_back(std::move(v));
    std::rotate(m_data + at, end() - 1, end());
    return m_data + at;
  }
  // Moves the elements of [first, last) in before pos.
  template <class It>
  T* insert(const T* pos, It first, It last) {
    const size_t at = static_cast<size_t>(pos - m_data), old = m_size;
    reserve(grown(m_size + static_cast<size_t>(std::distance(first, last))));
    for (; first != last; ++first) emplace_back(std::move(*first));
    std::rotate(m_data + at, m_data + old, end());
    return m_data + at;
  }
  // Puts n copies of v in before pos.
  T* insert(const T* pos, size_t n, const T& v) {
    const size_t at = static_cast<size_t>(pos - m_data), old = m_size;
    const T value = v;  // v may stand in this vector, which growing moves
    reserve(grown(m_size + n));
    for (size_t i = 0; i < n; ++i) emplace_back(value);
    std::rotate(m_data + at, m_data + old, end());
    return m_data + at;
  }
  T* erase(const T* pos) { return erase(pos, pos + 1); }
  T* erase(const T* first, const T* last) {
    T* from = m_data + (first - m_data);
    T* to = m_data + (last - m_data);
    T* kept = std::move(to, end(), from);
    std::destroy(kept, end());
    m_size = static_cast<uint32_t>(kept - m_data);
    return from;
  }
  void swap(CompactVector& o) noexcept {
    std::swap(m_data, o.m_data);
    std::swap(m_size, o.m_size);
    std::swap(m_capacity, o.m_capacity);
  }

 private:
  static constexpr size_t kMax = UINT32_MAX;
  size_t grown(size_t needed) const {
    if (needed > kMax) throw std::length_error("CompactVector");
    if (needed <= m_capacity) return m_capacity;
    return std::max(needed, std::min(kMax, std::max<size_t>(2 * size_t{m_capacity}, 1)));
  }
  void reallocate(size_t n) {
    if (n > kMax) throw std::length_error("CompactVector");
    T* block = n ? static_cast<T*>(::operator new(n * sizeof(T))) : nullptr;
    std::uninitialized_move(begin(), end(), block);
    std::destroy(begin(), end());
    ::operator delete(m_data);
    m_data = block;
    m_capacity = static_cast<uint32_t>(n);
  }
  void assign(std::vector<T>&& v) {
    reserve(v.size());
    std::uninitialized_move(v.begin(), v.end(), m_data);
    m_size = static_cast<uint32_t>(v.size());
    v.clear();
  }
  void release() {
    clear();
    ::operator delete(m_data);
    m_data = nullptr;
    m_capacity = 0;
  }

  T* m_data = nullptr;
  uint32_t m_size = 0, m_capacity = 0;
};

}  // namespace engine
