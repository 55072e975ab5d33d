// The properties of form controls, read from and written to their live state.
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"

namespace engine {

namespace {

// An empty text becomes an allocated BSTR of length 0, not a null one.
BSTR Alloc(std::u16string_view s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }
// A null BSTR counts as the empty string, so setting a null value clears the text.
std::u16string_view View(BSTR s) { return std::u16string_view(s ? s : u"", SysStringLen(s)); }

}  // namespace

// The live value belongs to the page host's form state, apart from the default value, which has
// its own pair of calls below.
HRESULT Element::get_value(BSTR* p) {
  if (!p) return E_POINTER;
  *p = Alloc(ownerDocument()->host().forms().value(this));
  return S_OK;
}

HRESULT Element::put_value(BSTR v) {
  ownerDocument()->host().forms().setValue(this, View(v));
  return S_OK;
}

HRESULT Element::get_defaultValue(BSTR* p) {
  if (!p) return E_POINTER;
  *p = Alloc(ownerDocument()->host().forms().defaultValue(this));
  return S_OK;
}

HRESULT Element::put_defaultValue(BSTR v) {
  ownerDocument()->host().forms().setDefaultValue(this, View(v));
  return S_OK;
}

HRESULT Element::get_checked(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = ownerDocument()->host().forms().checked(this) ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Element::put_checked(VARIANT_BOOL v) {
  ownerDocument()->host().forms().setChecked(this, v != VARIANT_FALSE);
  return S_OK;
}

// status is a second name for checked: both read and write the same live state.
HRESULT Element::get_status(VARIANT_BOOL* p) { return get_checked(p); }
HRESULT Element::put_status(VARIANT_BOOL v) { return put_checked(v); }

// Only the presence of the attribute counts, so checked="false" also reads as true. The live state
// is read by get_checked instead.
HRESULT Element::get_defaultChecked(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = hasAttribute(u"checked") ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT Element::put_defaultChecked(VARIANT_BOOL v) {
  if (v != VARIANT_FALSE) setAttribute(u"checked", u"checked");
  else removeAttribute(u"checked");
  return S_OK;
}

// The painter takes a negative index to mean that no option is chosen.
HRESULT Element::get_selectedIndex(LONG* p) {
  if (!p) return E_POINTER;
  *p = ownerDocument()->host().forms().selectedIndex(this);
  return S_OK;
}

// The index is handed on unchecked; what happens out of range is up to the form state.
HRESULT Element::put_selectedIndex(LONG v) {
  ownerDocument()->host().forms().setSelectedIndex(this, static_cast<int>(v));
  return S_OK;
}

}  // namespace engine
