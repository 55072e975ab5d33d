/*
 * Manages the life of tagged values and converts them from one type to another. Clearing acts on
 * the tag to free a string or release an object, and copying takes a new string or reference
 * before it clears the destination. Conversion to a number or boolean goes through a double: the
 * source is read or parsed into it, rounded for integer targets, checked against the target's
 * range and stored. Results are built in a local and reach the destination last, so a failed call
 * leaves it as it was.
 */
#include "platform/base/Variant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/base/Dispatch.h"

const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Overwrites without freeing, so it suits raw storage or a value whose ownership has moved
// elsewhere. On a variant that still owns a string or object it would leak; VariantClear is for
// that.
void VariantInit(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  switch (v->vt) {
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->Release();
      break;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->Release();
      break;
    default:
      break;
  }
  // Resetting the tag makes a second clear harmless, since no freed pointer stays behind.
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  // The bitwise copy is enough for plain numbers; the branches below replace or add a reference to
  // what the copy must own.
  VARIANT copy = *src;
  if (src->vt == VT_BSTR && src->bstrVal) {
    copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  } else if (src->vt == VT_UNKNOWN && src->punkVal) {
    src->punkVal->AddRef();
  } else if (src->vt == VT_DISPATCH && src->pdispVal) {
    src->pdispVal->AddRef();
  }
  // Cleared only after the new reference is held, because dest may own the last reference that
  // keeps the source's object alive.
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

namespace {

bool IsNumeric(VARTYPE vt) {
  switch (vt) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_BOOL: case VT_I1: case VT_UI1:
    case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT: case VT_EMPTY:
      return true;
    default:
      return false;
  }
}

// Booleans count as -1 or 0, and VT_EMPTY falls to the default and counts as 0, which is why
// IsNumeric admits it.
double NumberOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    case VT_BOOL: return v.boolVal ? -1 : 0;
    case VT_I1: return v.cVal;
    case VT_UI1: return v.bVal;
    case VT_UI2: return v.uiVal;
    case VT_UI4: return v.ulVal;
    case VT_I8: return static_cast<double>(v.llVal);
    case VT_UI8: return static_cast<double>(v.ullVal);
    case VT_INT: return v.intVal;
    case VT_UINT: return v.uintVal;
    default: return 0;
  }
}

// True for every tag but the two reals, so callers deal with booleans and other special tags
// themselves.
bool IsInteger(VARTYPE vt) { return vt != VT_R4 && vt != VT_R8; }

// The text of a number as the platform writes it: integers plainly, reals with up to 15 digits.
std::string TextOf(const VARIANT& v, USHORT flags) {
  char buf[64];
  if (v.vt == VT_EMPTY) return {};
  if (v.vt == VT_BOOL) {
    if (flags & VARIANT_ALPHABOOL) return v.boolVal ? "True" : "False";
    return v.boolVal ? "-1" : "0";
  }
  // The 64-bit types are printed directly, because a double holds integers exactly only up to 2^53
  // and would change the last digits of larger ones.
  if (v.vt == VT_I8) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v.llVal));
  } else if (v.vt == VT_UI8) {
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v.ullVal));
  } else if (IsInteger(v.vt)) {
    std::snprintf(buf, sizeof buf, "%.0f", NumberOf(v));
  } else {
    // A float carries about seven digits. Printed with 15, a float of 0.1 would show as
    // 0.100000001490116 instead of 0.1.
    std::snprintf(buf, sizeof buf, v.vt == VT_R4 ? "%.7G" : "%.15G", NumberOf(v));
  }
  return buf;
}

// Parses a whole string (surrounding blanks allowed) as a number.
bool ParseNumber(BSTR s, double& out) {
  std::string narrow;
  for (UINT i = 0, n = SysStringLen(s); i < n; ++i) {
    // Refusing everything beyond ASCII keeps the narrowing cast on the next line lossless.
    if (s[i] > 0x7F) return false;
    narrow += static_cast<char>(s[i]);
  }
  const char* begin = narrow.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  // A string of blanks is no number and fails here, unlike VT_EMPTY, which converts to 0.
  if (!*begin) return false;
  char* end = nullptr;
  out = std::strtod(begin, &end);
  while (*end == ' ' || *end == '\t') ++end;
  // Trailing text makes the parse fail, so "12 " passes and "12x" does not. The finite check turns
  // away "inf", "nan" and values such as "1e999" that strtod overflows to infinity.
  return *end == 0 && std::isfinite(out);
}

// Accepts true and false in any ASCII case, then falls back to a number, so "2" also counts as
// true. The words must stand without blanks around them.
bool ParseBool(BSTR s, double& out) {
  std::u16string text(s ? s : u"", SysStringLen(s));
  for (auto& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  if (text == u"true") { out = -1; return true; }
  if (text == u"false") { out = 0; return true; }
  return ParseNumber(s, out);
}

template <typename T>
bool Fits(double d) {
  return d >= static_cast<double>(std::numeric_limits<T>::min()) &&
         d <= static_cast<double>(std::numeric_limits<T>::max());
}

// Integer conversion rounds half to even, as the platform's coercion does.
double RoundForInteger(double d) { return std::nearbyint(d); }

}  // namespace

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  VARIANT result;
  VariantInit(&result);
  result.vt = vt;

  // Taken before any conversion, so a value that already has the wanted type is copied even if its
  // type is not one handled below.
  if (src->vt == vt) return VariantCopy(dest, src);
  if (src->vt == VT_NULL) return vt == VT_EMPTY ? (VariantClear(dest), S_OK) : DISP_E_TYPEMISMATCH;

  if (vt == VT_BSTR) {
    if (!IsNumeric(src->vt)) return DISP_E_TYPEMISMATCH;
    const std::string text = TextOf(*src, flags);
    // TextOf yields only ASCII, so each byte widens to one UTF-16 unit.
    std::u16string wide(text.begin(), text.end());
    result.bstrVal = SysAllocStringLen(wide.c_str(), static_cast<UINT>(wide.size()));
    if (!result.bstrVal) return E_OUTOFMEMORY;
  } else if (vt == VT_EMPTY) {
    // nothing to carry
  } else {
    double d = 0;
    if (src->vt == VT_BSTR) {
      if (!(vt == VT_BOOL ? ParseBool(src->bstrVal, d) : ParseNumber(src->bstrVal, d))) return DISP_E_TYPEMISMATCH;
    } else if (IsNumeric(src->vt)) {
      d = NumberOf(*src);
    } else {
      return DISP_E_TYPEMISMATCH;
    }
    // Rounded before the range check, so for VT_I2 the value 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and overflows. 2.5 gives 2 and 3.5 gives 4.
    if (IsInteger(vt) && vt != VT_BOOL) d = RoundForInteger(d);
    switch (vt) {
      case VT_I2: if (!Fits<SHORT>(d)) return DISP_E_OVERFLOW; result.iVal = static_cast<SHORT>(d); break;
      case VT_I4: if (!Fits<LONG>(d)) return DISP_E_OVERFLOW; result.lVal = static_cast<LONG>(d); break;
      case VT_INT: if (!Fits<INT>(d)) return DISP_E_OVERFLOW; result.intVal = static_cast<INT>(d); break;
      case VT_I1: if (!Fits<signed char>(d)) return DISP_E_OVERFLOW; result.cVal = static_cast<CHAR>(d); break;
      case VT_UI1: if (!Fits<BYTE>(d)) return DISP_E_OVERFLOW; result.bVal = static_cast<BYTE>(d); break;
      case VT_UI2: if (!Fits<USHORT>(d)) return DISP_E_OVERFLOW; result.uiVal = static_cast<USHORT>(d); break;
      case VT_UI4: if (!Fits<ULONG>(d)) return DISP_E_OVERFLOW; result.ulVal = static_cast<ULONG>(d); break;
      case VT_UINT: if (!Fits<UINT>(d)) return DISP_E_OVERFLOW; result.uintVal = static_cast<UINT>(d); break;
      case VT_I8: if (!Fits<LONGLONG>(d)) return DISP_E_OVERFLOW; result.llVal = static_cast<LONGLONG>(d); break;
      case VT_UI8: if (!Fits<ULONGLONG>(d)) return DISP_E_OVERFLOW; result.ullVal = static_cast<ULONGLONG>(d); break;
      case VT_R4: result.fltVal = static_cast<FLOAT>(d); break;
      case VT_R8: result.dblVal = d; break;
      case VT_BOOL: result.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
      default: return DISP_E_TYPEMISMATCH;
    }
  }
  // The source has been read in full by now, which is what lets dest and src be the same variant.
  VariantClear(dest);
  *dest = result;
  return S_OK;
}
