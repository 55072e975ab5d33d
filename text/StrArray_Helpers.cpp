// The string list operations that rest on the text buffer's field, number and time helpers.
#include <algorithm>

#include "text/HtmlStr.h"
#include "text/StrArray.h"

void CStrArray::AddFieldOfEach(LPCWSTR separators, int field, const CStrArray& list) {
  // Copied first: the other list may be this one.
  const CStrArray source(list);
  for (const CString& entry : source) AddStr(CHtmlStr(entry).GetField(separators, field));
}

int CStrArray::FindNumberEntry(int start) const {
  for (INT_PTR i = std::max(start, 0); i < GetSize(); ++i)
    if (CHtmlStr(m_data[i]).HasNumber()) return static_cast<int>(i);
  return -1;
}

int CStrArray::FindTimeEntry(int start) const {
  for (INT_PTR i = std::max(start, 0); i < GetSize(); ++i)
    if (CHtmlStr(m_data[i]).IsTimeValue()) return static_cast<int>(i);
  return -1;
}

int CStrArray::FindNonTimeEntry(int start) const {
  for (INT_PTR i = std::max(start, 0); i < GetSize(); ++i)
    if (!CHtmlStr(m_data[i]).IsTimeValue()) return static_cast<int>(i);
  return -1;
}
