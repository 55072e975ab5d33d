/*
 * Keeps each string in one heap block: a four-byte length, the data, then zero bytes. Callers hold
 * a pointer to the data, so freeing and measuring step back over the prefix. The stored count
 * gives the length, not the terminator, so embedded NULs are kept.
 */
#include "platform/base/Bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);

std::size_t Length(const char16_t* s) {
  std::size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// For "ab" bytes is 4, so 4 + 4 + 3 = 11 bytes are taken and the result points at offset 4. A null
// src gives zeroed data of the requested size.
BSTR AllocBytes(const void* src, std::size_t bytes) {
  // Room for the prefix, the bytes and a two-byte NUL (plus one for an odd byte count).
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + bytes + 3));
  if (!block) return nullptr;
  const auto stored = static_cast<std::uint32_t>(bytes);
  std::memcpy(block, &stored, kPrefix);
  unsigned char* data = block + kPrefix;
  if (src)
    std::memcpy(data, src, bytes);
  else
    std::memset(data, 0, bytes);
  data[bytes] = data[bytes + 1] = data[bytes + 2] = 0;
  return reinterpret_cast<BSTR>(data);
}

}  // namespace

BSTR SysAllocString(const char16_t* psz) {
  if (!psz) return nullptr;
  return AllocBytes(psz, Length(psz) * sizeof(char16_t));
}

BSTR SysAllocStringLen(const char16_t* pch, UINT cch) { return AllocBytes(pch, std::size_t{cch} * sizeof(char16_t)); }

BSTR SysAllocStringByteLen(const char* psz, UINT len) { return AllocBytes(psz, len); }

void SysFreeString(BSTR bstr) {
  if (bstr) std::free(reinterpret_cast<unsigned char*>(bstr) - kPrefix);
}

int SysReAllocString(BSTR* pbstr, const char16_t* psz) {
  if (!pbstr) return FALSE;
  // The new string is made before the old one is freed, so psz may point into the old one, and a
  // failed allocation leaves *pbstr as it was.
  BSTR fresh = SysAllocString(psz ? psz : u"");
  if (!fresh) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}

int SysReAllocStringLen(BSTR* pbstr, const char16_t* psz, UINT cch) {
  if (!pbstr) return FALSE;
  // A null psz gives cch zero characters here, not an empty string.
  BSTR fresh = SysAllocStringLen(psz, cch);
  if (!fresh) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = fresh;
  return TRUE;
}

UINT SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  std::uint32_t bytes;
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(bstr) - kPrefix, kPrefix);
  return bytes;
}

// The division drops an odd last byte: 5 bytes count as 2 characters.
UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(char16_t); }
