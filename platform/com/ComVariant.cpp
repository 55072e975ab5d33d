/*
 * Builds, copies and converts variants that clean up after themselves. Constructors initialise the
 * inherited fields first and then set the tag with its matching value; both assignments end in
 * Copy.
 */
#include "platform/com/ComVariant.h"

#include "platform/base/Dispatch.h"

CComVariant::CComVariant(const VARIANT& other) {
  // VariantCopy clears its destination, and on raw storage that could free a garbage pointer.
  VariantInit(this);
  VariantCopy(this, &other);
}

CComVariant::CComVariant(const char16_t* text) {
  VariantInit(this);
  vt = VT_BSTR;
  // Null text becomes an empty string, not a null one.
  bstrVal = SysAllocString(text ? text : u"");
}

CComVariant::CComVariant(bool value) {
  VariantInit(this);
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

CComVariant::CComVariant(int value) {
  VariantInit(this);
  vt = VT_I4;
  lVal = value;
}

CComVariant::CComVariant(LONG value, VARTYPE type) {
  VariantInit(this);
  vt = type;
  switch (type) {
    case VT_I2:
      iVal = static_cast<SHORT>(value);
      break;
    case VT_ERROR:
      scode = value;
      break;
    case VT_BOOL:
      boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    default:
      // Any other type asked for is stored as VT_I4, so the tag always matches the field that was
      // set.
      vt = VT_I4;
      lVal = value;
      break;
  }
}

CComVariant::CComVariant(double value) {
  VariantInit(this);
  vt = VT_R8;
  dblVal = value;
}

CComVariant::CComVariant(IDispatch* object) {
  VariantInit(this);
  vt = VT_DISPATCH;
  pdispVal = object;
  if (object) object->AddRef();
}

CComVariant::CComVariant(IUnknown* object) {
  VariantInit(this);
  vt = VT_UNKNOWN;
  punkVal = object;
  if (object) object->AddRef();
}

// The cast selects the VARIANT overload; without it this operator would call itself.
CComVariant& CComVariant::operator=(const CComVariant& other) { return *this = static_cast<const VARIANT&>(other); }

CComVariant& CComVariant::operator=(const VARIANT& other) {
  if (this != &other) Copy(&other);
  return *this;
}

HRESULT CComVariant::Copy(const VARIANT* source) {
  if (!source) return E_POINTER;
  if (source == this) return S_OK;
  // Copying into a local first keeps the old value if the copy fails.
  CComVariant copy;
  HRESULT hr = VariantCopy(&copy, source);
  if (FAILED(hr)) return hr;
  VariantClear(this);
  *static_cast<VARIANT*>(this) = copy;
  // Ownership has moved to this object, so the local is reset without freeing; otherwise its
  // destructor would free the same string or object.
  VariantInit(&copy);
  return S_OK;
}

HRESULT CComVariant::Detach(VARIANT* dest) {
  if (!dest) return E_POINTER;
  // Reads the tag of dest, which must therefore be an initialised variant.
  VariantClear(dest);
  *dest = *static_cast<VARIANT*>(this);
  VariantInit(this);
  return S_OK;
}

HRESULT CComVariant::ChangeType(VARTYPE type, const VARIANT* source) {
  // Without a source the value is converted in place. With flags of 0, true becomes the text "-1",
  // not "True".
  return VariantChangeType(this, source ? source : this, 0, type);
}
