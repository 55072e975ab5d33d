#pragma once
// CComBSTR owns one BSTR and frees it. CString converts from it (platform/mfc/String.h).
#include "platform/base/Bstr.h"

class CComBSTR {
 public:
  CComBSTR() = default;
  CComBSTR(const char16_t* text) : m_str(text ? SysAllocString(text) : nullptr) {}
  CComBSTR(int length, const char16_t* text) : m_str(SysAllocStringLen(text, static_cast<UINT>(length))) {}
  CComBSTR(const CComBSTR& other) : m_str(other.Copy()) {}
  CComBSTR(CComBSTR&& other) noexcept : m_str(other.m_str) { other.m_str = nullptr; }
  ~CComBSTR() { SysFreeString(m_str); }

  CComBSTR& operator=(const CComBSTR& other);
  CComBSTR& operator=(CComBSTR&& other) noexcept;
  CComBSTR& operator=(const char16_t* text);

  operator BSTR() const { return m_str; }
  // The address of the held string, for an out-parameter; a string still held is freed first.
  BSTR* operator&() {
    Empty();
    return &m_str;
  }
  bool operator!() const { return m_str == nullptr; }

  UINT Length() const { return SysStringLen(m_str); }
  void Empty() {
    SysFreeString(m_str);
    m_str = nullptr;
  }
  void Attach(BSTR text) {
    SysFreeString(m_str);
    m_str = text;
  }
  BSTR Detach() {
    BSTR s = m_str;
    m_str = nullptr;
    return s;
  }
  BSTR Copy() const { return m_str ? SysAllocStringLen(m_str, SysStringLen(m_str)) : nullptr; }
  HRESULT CopyTo(BSTR* out) const;
  HRESULT Append(const char16_t* text, int length);

  BSTR m_str = nullptr;
};
