/*
 * Holds the CComBSTR operations that allocate. New text is always made before the held string is
 * freed, so text that points into the held string can be assigned or appended.
 */
#include "platform/com/ComBSTR.h"

#include <memory>
#include <string>

#include "platform/base/HResult.h"

CComBSTR& CComBSTR::operator=(const CComBSTR& other) {
  // The class's own operator& empties the string, so taking the address of other needs
  // std::addressof.
  if (this != std::addressof(other)) Attach(other.Copy());
  return *this;
}

CComBSTR& CComBSTR::operator=(CComBSTR&& other) noexcept {
  if (this != std::addressof(other)) {
    SysFreeString(m_str);
    m_str = other.m_str;
    other.m_str = nullptr;
  }
  return *this;
}

CComBSTR& CComBSTR::operator=(const char16_t* text) {
  Attach(text ? SysAllocString(text) : nullptr);
  return *this;
}

HRESULT CComBSTR::CopyTo(BSTR* out) const {
  if (!out) return E_POINTER;
  *out = Copy();
  // A null copy means failure only if there was a string to copy.
  return (m_str && !*out) ? E_OUTOFMEMORY : S_OK;
}

HRESULT CComBSTR::Append(const char16_t* text, int length) {
  if (length < 0) return E_INVALIDARG;
  // Tested before the pointer, so null text with length zero succeeds.
  if (length == 0) return S_OK;
  if (!text) return E_POINTER;
  std::u16string joined(m_str ? m_str : u"", Length());
  joined.append(text, static_cast<size_t>(length));
  BSTR s = SysAllocStringLen(joined.data(), static_cast<UINT>(joined.size()));
  if (!s) return E_OUTOFMEMORY;
  Attach(s);
  return S_OK;
}
