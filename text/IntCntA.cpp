/*
 * Keeps counts by key with a linear search; AddKeys must enter a key before AddToCount can change
 * it, as an unknown key is refused, not created.
 */
#include "text/IntArray.h"

int CIntArray::CIntCntA::IndexOfKey(int key) const {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i)
    if (m_data[i].key == key) return static_cast<int>(i);
  return -1;
}

int CIntArray::CIntCntA::AddToCount(int key, int amount) {
  const int i = IndexOfKey(key);
  if (i < 0) return 0;
  m_data[i].count += amount;
  return 1;
}

int CIntArray::CIntCntA::GetCount(int key) const {
  const int i = IndexOfKey(key);
  return i < 0 ? -1 : m_data[i].count;
}

void CIntArray::CIntCntA::AddKeys(int first, int n) {
  for (int k = 0; k < n; ++k) Add(CIntCnt{first + k, 0});
}

int CIntArray::CIntCntA::AllCountsEqual() const {
  // An empty table counts as equal, and front() is then never reached.
  for (const CIntCnt& e : *this)
    if (e.count != m_data.front().count) return 0;
  return 1;
}
