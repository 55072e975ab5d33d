/*
 * Finds the first colour entry by asking the given buffer; a negative start counts as 0.
 */
#include <algorithm>

#include "text/HtmlStr.h"
#include "text/StrArray.h"

int CStrArray::FindColorValue(const CHtmlStr& colors, int start) const {
  for (INT_PTR i = std::max(start, 0); i < GetSize(); ++i)
    if (colors.IsColorValue(GetAt(i).GetString())) return static_cast<int>(i);
  return -1;
}
