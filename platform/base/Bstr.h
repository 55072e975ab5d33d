#pragma once
// BSTR: a UTF-16 string with its byte length stored just before the characters
// and a terminating NUL after them. A null BSTR reads as the empty string.
#include "platform/base/Types.h"

using OLECHAR = char16_t;
using BSTR = char16_t*;
using LPOLESTR = char16_t*;
using LPCOLESTR = const char16_t*;

BSTR SysAllocString(const char16_t* psz);
BSTR SysAllocStringLen(const char16_t* pch, UINT cch);
BSTR SysAllocStringByteLen(const char* psz, UINT len);
int SysReAllocString(BSTR* pbstr, const char16_t* psz);
int SysReAllocStringLen(BSTR* pbstr, const char16_t* psz, UINT cch);
void SysFreeString(BSTR bstr);
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);
