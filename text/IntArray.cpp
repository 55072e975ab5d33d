/*
 * Sorts, fills, searches and parses a list of ints. Text goes from ParseList through the comma
 * split to FromStrings, which makes each piece a number with ToInt. The sorted inserts rely on the
 * list being ascending already and do not check it.
 */
#include "text/IntArray.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/base/CharClass.h"
#include "text/StrArray.h"

namespace {

// Base 10 with leading white space and one sign; stops at the first non-digit, 0 without
// digits. Values beyond the integer range are clamped.
int ToInt(const CString& s) {
  const std::u16string& t = s.str();
  std::size_t i = 0;
  while (i < t.size() && CharIsWideSpace(t[i])) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
  long long value = 0;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
    value = value * 10 + (t[i] - u'0');
    // Capping at each digit keeps the product within 64 bits however long the digit run. The extra
    // 1 lets -2147483648 through; a positive 2147483648 is clamped to 2147483647 below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

CIntArray& CIntArray::operator=(const CIntArray& other) {
  Copy(other);
  return *this;
}

void CIntArray::Sort(int ascending) {
  if (ascending > 0)
    std::sort(m_data.begin(), m_data.end());
  else
    std::sort(m_data.begin(), m_data.end(), std::greater<int>());
}

void CIntArray::SortUnique() {
  std::sort(m_data.begin(), m_data.end());
  std::vector<int> kept;
  int last = -1;
  for (int v : m_data) {
    // Starting from -1, this keeps rising values from 0 up: -3, 2, 2, 5 becomes 2, 5.
    if (v > last) {
      kept.push_back(v);
      last = v;
    }
  }
  m_data.swap(kept);
}

void CIntArray::Fill(int value, int n) { m_data.assign(static_cast<std::size_t>(std::max(n, 0)), value); }

void CIntArray::FillRange(int value, int start, int n) {
  // Added in 64 bits so the sum cannot wrap. An overrunning range is refused whole, not clipped:
  // start 3 with n 3 in a list of 5 changes nothing.
  if (start < 0 || n < 0 || static_cast<long long>(start) + n > GetSize()) return;
  std::fill_n(m_data.begin() + start, n, value);
}

int CIntArray::Find(int value) const {
  const auto it = std::find(m_data.begin(), m_data.end(), value);
  return it == m_data.end() ? -1 : static_cast<int>(it - m_data.begin());
}

void CIntArray::ParseList(LPCWSTR text) {
  CStrArray pieces;
  pieces.SplitCommas(text);
  FromStrings(pieces);
}

void CIntArray::FromStrings(const CStrArray& list) {
  RemoveAll();
  // A piece without digits adds 0, so numbers keep the positions of their strings.
  for (const CString& s : list) Add(ToInt(s));
}

int CIntArray::ToRect(CRect& rect) const {
  if (GetSize() != 4) return 0;
  rect.SetRect(m_data[0], m_data[1], m_data[2], m_data[3]);
  return 1;
}

void CIntArray::InsertSorted(int value) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (m_data[i] > value) {
      InsertAt(i, value);
      return;
    }
  }
  Add(value);
}

void CIntArray::InsertSortedUnique(int value) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (m_data[i] == value) return;
    if (m_data[i] > value) {
      InsertAt(i, value);
      return;
    }
  }
  Add(value);
}

void InsertSortedInt(CIntArray& array, int value) {
  const INT_PTR size = array.GetSize();
  if (size == 0) {
    array.Add(value);
    return;
  }
  if (size == 1) {
    if (array[0] > value)
      array.InsertAt(0, value);
    else
      array.Add(value);
    return;
  }
  INT_PTR s = 0, e = size - 1;
  while (e - s > 1) {
    const INT_PTR m = (s + e) / 2;
    if (array[m] <= value)
      s = m;
    else
      e = m;
  }
  // The two bounds are now neighbours around the insertion point. For 25 in 10, 20, 30, 40 the
  // search ends with s at 1 and e at 2, and 25 goes in at index 2.
  if (value < array[s])
    array.InsertAt(s, value);
  else if (value <= array[e])
    array.InsertAt(e, value);
  else if (e == size - 1)
    array.Add(value);
  else
    array.InsertAt(e + 1, value);
}
