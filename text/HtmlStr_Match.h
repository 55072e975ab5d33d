#pragma once
// Private to the CHtmlStr sources: the buffer's case-insensitive matching (text/NoCaseNeedle.h)
// and small helpers on sought strings and sets.
#include "platform/base/Types.h"
#include "text/NoCaseNeedle.h"

namespace htmlstr_detail {

inline int Len(LPCWSTR s) {
  int n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

inline bool InSet(char16_t c, LPCWSTR set) {
  for (const char16_t* p = set; p && *p; ++p)
    if (*p == c) return true;
  return false;
}

}  // namespace htmlstr_detail
