#pragma once
// CComVariant owns one VARIANT: it frees its string or releases its object. CString reads it
// as text (platform/mfc/String.h).
#include "platform/base/Variant.h"

class CComVariant : public VARIANT {
 public:
  CComVariant() { VariantInit(this); }
  CComVariant(const VARIANT& other);
  CComVariant(const CComVariant& other) : CComVariant(static_cast<const VARIANT&>(other)) {}
  CComVariant(const char16_t* text);
  CComVariant(bool value);
  CComVariant(int value);
  CComVariant(LONG value, VARTYPE type);  // VT_I4, VT_I2, VT_ERROR …
  CComVariant(double value);
  CComVariant(IDispatch* object);
  CComVariant(IUnknown* object);
  ~CComVariant() { VariantClear(this); }

  CComVariant& operator=(const CComVariant& other);
  CComVariant& operator=(const VARIANT& other);

  HRESULT Clear() { return VariantClear(this); }
  HRESULT Copy(const VARIANT* source);
  // Hands the value to a raw VARIANT that the caller will clear, leaving this empty.
  HRESULT Detach(VARIANT* dest);
  HRESULT ChangeType(VARTYPE type, const VARIANT* source = nullptr);
};
