#pragma once
// CArray: the class library's typed array. Indexes out of range throw the
// invalid-argument exception; new slots are default-constructed (value-initialised).
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/base/Types.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  // The destructor is defined out of the class, and the other special members stay implicit,
  // so an array of a class may be a member of that class: the element type need be complete
  // only where the array is used, not where it is declared.
  ~CArray() override;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_data.empty(); }
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
    if (newSize < 0) AfxThrowInvalidArgException();
    m_data.resize(static_cast<std::size_t>(newSize));
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  const TYPE& GetAt(INT_PTR i) const { return m_data[Checked(i)]; }
  TYPE& GetAt(INT_PTR i) { return m_data[Checked(i)]; }
  void SetAt(INT_PTR i, ARG_TYPE value) { m_data[Checked(i)] = value; }
  TYPE& ElementAt(INT_PTR i) { return m_data[Checked(i)]; }
  const TYPE& ElementAt(INT_PTR i) const { return m_data[Checked(i)]; }
  const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
  TYPE& operator[](INT_PTR i) { return ElementAt(i); }
  const TYPE* GetData() const { return m_data.data(); }
  TYPE* GetData() { return m_data.data(); }

  void SetAtGrow(INT_PTR i, ARG_TYPE value) {
    if (i < 0) AfxThrowInvalidArgException();
    if (i >= GetSize()) m_data.resize(static_cast<std::size_t>(i) + 1);
    m_data[static_cast<std::size_t>(i)] = value;
  }
  INT_PTR Add(ARG_TYPE value) {
    m_data.push_back(value);
    return GetSize() - 1;
  }
  INT_PTR Append(const CArray& src) {
    const INT_PTR old = GetSize();
    m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    return old;
  }
  void Copy(const CArray& src) {
    if (this != &src) m_data = src.m_data;
  }
  void InsertAt(INT_PTR i, ARG_TYPE value, INT_PTR count = 1) {
    if (i < 0 || count < 0) AfxThrowInvalidArgException();
    // Inserting beyond the end grows the array first, as the class library does.
    if (i > GetSize()) m_data.resize(static_cast<std::size_t>(i));
    TYPE copy = value;  // value may live in this array
    m_data.insert(m_data.begin() + i, static_cast<std::size_t>(count), copy);
  }
  void InsertAt(INT_PTR start, const CArray* src) {
    if (!src || start < 0) AfxThrowInvalidArgException();
    if (start > GetSize()) m_data.resize(static_cast<std::size_t>(start));
    std::vector<TYPE> copy = src->m_data;
    m_data.insert(m_data.begin() + start, copy.begin(), copy.end());
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    if (i < 0 || count < 0 || i + count > GetSize()) AfxThrowInvalidArgException();
    m_data.erase(m_data.begin() + i, m_data.begin() + i + count);
  }

  // Standard iteration, for code of our own.
  auto begin() { return m_data.begin(); }
  auto end() { return m_data.end(); }
  auto begin() const { return m_data.begin(); }
  auto end() const { return m_data.end(); }

 protected:
  std::vector<TYPE> m_data;

 private:
  std::size_t Checked(INT_PTR i) const {
    if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<std::size_t>(i);
  }
};

template <typename TYPE, typename ARG_TYPE>
CArray<TYPE, ARG_TYPE>::~CArray() {}

using CStringArray = CArray<CString, const char16_t*>;
using CByteArray = CArray<BYTE, BYTE>;
using CWordArray = CArray<WORD, WORD>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
using CPtrArray = CArray<void*, void*>;
using CObArray = CArray<CObject*, CObject*>;
