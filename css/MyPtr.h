#pragma once
// CMyPtr: the program's owning pointer, a pointer with an owned flag.
//
// Copying hands the ownership over: the copy owns the object and the source keeps the
// pointer without owning it. That is what lets a CArray of CMyPtr own its elements: adding
// a pointer to the array gives the array's element the ownership, removing elements and
// destroying the array delete every owned element, and new slots are empty and unowned.
// Moving takes the pointer away altogether (the array uses it while it shifts elements).

template <typename T>
class CMyPtr {
 public:
  CMyPtr() = default;
  explicit CMyPtr(T* p, int owned = 1) : m_p(p), m_owned(p ? owned : 0) {}
  CMyPtr(const CMyPtr& other) : m_p(other.m_p), m_owned(other.m_owned) { other.m_owned = 0; }
  CMyPtr(CMyPtr&& other) noexcept : m_p(other.m_p), m_owned(other.m_owned) {
    other.m_p = nullptr;
    other.m_owned = 0;
  }
  CMyPtr& operator=(const CMyPtr& other) {
    if (this == &other) return *this;
    Take(other.m_p, other.m_owned);
    other.m_owned = 0;
    return *this;
  }
  CMyPtr& operator=(CMyPtr&& other) noexcept {
    if (this == &other) return *this;
    Take(other.m_p, other.m_owned);
    other.m_p = nullptr;
    other.m_owned = 0;
    return *this;
  }
  ~CMyPtr() { Reset(); }

  // Deletes the owned object and clears the pointer.
  void Reset() {
    if (m_owned && m_p) delete m_p;
    m_p = nullptr;
    m_owned = 0;
  }
  // Holds a new object (owned unless told otherwise), deleting the one held before.
  void Set(T* p, int owned = 1) { Take(p, p ? owned : 0); }
  // Gives the object up without deleting it.
  T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    m_owned = 0;
    return p;
  }

  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  int IsOwned() const { return m_owned; }

 private:
  void Take(T* p, int owned) {
    if (p == m_p) {
      m_owned = (m_owned || owned) ? 1 : 0;
      return;
    }
    Reset();
    m_p = p;
    m_owned = owned;
  }

  mutable T* m_p = nullptr;
  mutable int m_owned = 0;
};
