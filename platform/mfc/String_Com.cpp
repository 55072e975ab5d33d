// CString from the COM holders' strings and variants.
#include "platform/base/HResult.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/mfc/String.h"

namespace {

// SysStringLen gives the stored length, so embedded NULs are copied too; a null BSTR becomes an
// empty string.
std::u16string TextOf(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

}  // namespace

CString::CString(const CComBSTR& text) : m_str(TextOf(text.m_str)) {}

CString::CString(const VARIANT& value) {
  if (value.vt == VT_BSTR) {
    m_str = TextOf(value.bstrVal);
    return;
  }
  if (value.vt == VT_EMPTY || value.vt == VT_NULL || value.vt == VT_ERROR) return;
  CComVariant text;
  // The converted string is freed with its holder on return, so its characters are copied out
  // first.
  if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)) && text.vt == VT_BSTR) m_str = TextOf(text.bstrVal);
}
