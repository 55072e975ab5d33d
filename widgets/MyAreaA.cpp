#include "widgets/MyAreaA.h"

#include "widgets/MyArea.h"

CMyAreaA::~CMyAreaA() { RemoveAll(); }

void CMyAreaA::RemoveAt(INT_PTR i, INT_PTR count) {
  if (i < 0 || count < 0 || i + count > GetSize()) AfxThrowInvalidArgException();
  // Taken out of the array before they are deleted: a destructor that looks at its siblings
  // sees the array without them.
  std::vector<CMyAreaPtr> removed(m_data.begin() + i, m_data.begin() + i + count);
  CArray::RemoveAt(i, count);
  for (const CMyAreaPtr& entry : removed)
    if (entry.owned) delete entry.area;
}

void CMyAreaA::SetSize(INT_PTR newSize, INT_PTR growBy) {
  if (newSize < 0) AfxThrowInvalidArgException();
  if (newSize < GetSize()) RemoveAt(newSize, GetSize() - newSize);
  CArray::SetSize(newSize, growBy);
}
