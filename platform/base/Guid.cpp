/*
 * Compares GUIDs field by field and writes them as text, formatting in narrow characters first and
 * widening the result.
 */
#include "platform/base/Guid.h"

#include <cstdio>
#include <cstring>

bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

int StringFromGUID2(REFGUID g, char16_t* buf, int cchMax) {
  // 39 is the 38 characters and the NUL; a shorter buffer is left untouched.
  if (!buf || cchMax < 39) return 0;
  char narrow[40];
  std::snprintf(narrow, sizeof narrow, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  // The text is pure ASCII, so a cast widens it; the last round copies the NUL.
  for (int i = 0; i < 39; ++i) buf[i] = static_cast<char16_t>(narrow[i]);
  return 39;
}
