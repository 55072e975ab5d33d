#pragma once
// CStrAr: a list of string holders whose job is to concatenate many strings with a single
// allocation. Destroying or shrinking it deletes the strings its holders own.
#include "platform/mfc/Array.h"
#include "text/StrPtr.h"

class CStrAr : public CArray<CStrPtr> {
 public:
  CStrAr() = default;
  // A copy would leave two owners of every owned string.
  CStrAr(const CStrAr&) = delete;
  CStrAr& operator=(const CStrAr&) = delete;

  // The borrowed string must outlive the list or its use.
  INT_PTR AddRef(CString* s);
  INT_PTR AddCopy(LPCWSTR text);
  int TotalLength() const;
  void Concatenate(CString& out) const;
};
