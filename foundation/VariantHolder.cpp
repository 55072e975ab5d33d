/*
 * Keeps one VARIANT that starts zeroed, takes its own copy of a text or its own reference to an
 * object, and gives it up through VariantClear.
 */
#include "foundation/VariantHolder.h"

#include <cstring>

#include "platform/base/Bstr.h"
#include "platform/base/Dispatch.h"

CVariantHolder::CVariantHolder() {
  std::memset(&m_value, 0, sizeof m_value);
  VariantInit(&m_value);
}

CVariantHolder::CVariantHolder(LPCWSTR text) : CVariantHolder() {
  m_value.vt = VT_BSTR;
  m_value.bstrVal = SysAllocString(text ? text : u"");
}

CVariantHolder::CVariantHolder(IDispatch* object) : CVariantHolder() {
  // A null object still sets VT_DISPATCH, so IsEmpty answers false for it.
  m_value.vt = VT_DISPATCH;
  m_value.pdispVal = object;
  if (object) object->AddRef();
}

CVariantHolder::~CVariantHolder() { VariantClear(&m_value); }

CVariantHolder& CVariantHolder::operator=(IDispatch* object) {
  // Clearing first could drop the last reference to this same object before AddRef ran.
  if (m_value.vt == VT_DISPATCH && m_value.pdispVal == object) return *this;
  const HRESULT cleared = VariantClear(&m_value);
  if (FAILED(cleared)) throw cleared;
  m_value.vt = VT_DISPATCH;
  m_value.pdispVal = object;
  if (object) object->AddRef();
  return *this;
}

bool CVariantHolder::IsEmpty() const {
  return m_value.vt == VT_EMPTY || m_value.vt == VT_NULL || m_value.vt == VT_ERROR || m_value.vt == 0xFFFF;
}

CString CVariantHolder::ToString() {
  if (IsEmpty()) return CString();
  // Converts in place: a held integer 42 becomes the string "42", and Get returns a VT_BSTR from
  // then on.
  if (FAILED(VariantChangeType(&m_value, &m_value, 0, VT_BSTR)) || m_value.vt != VT_BSTR) return CString();
  return CString(m_value.bstrVal ? m_value.bstrVal : u"");
}
