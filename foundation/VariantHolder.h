#pragma once
// CVariantHolder: one owned VARIANT, with an emptiness test and a conversion to text.
//
// Threads: any, one holder per thread.
#include "platform/base/Variant.h"
#include "platform/mfc/String.h"

struct IDispatch;

class CVariantHolder {
 public:
  CVariantHolder();
  explicit CVariantHolder(LPCWSTR text);
  explicit CVariantHolder(IDispatch* object);
  ~CVariantHolder();
  CVariantHolder(const CVariantHolder&) = delete;
  CVariantHolder& operator=(const CVariantHolder&) = delete;

  // Holds the object (with a reference); nothing when it already holds that one. A failed
  // release of the old value is thrown as the HRESULT.
  CVariantHolder& operator=(IDispatch* object);

  // Empty, null, an error or no type at all.
  bool IsEmpty() const;
  // The value as text; empty when it is empty or cannot be turned into text.
  CString ToString();

  VARIANT& Get() { return m_value; }
  const VARIANT& Get() const { return m_value; }

 private:
  VARIANT m_value;
};
