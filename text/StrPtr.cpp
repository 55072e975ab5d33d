/*
 * Manages a string pointer whose owns flag decides whether Release deletes the string; setters and
 * assignments release the old string before taking the new.
 */
#include "text/StrPtr.h"

void CStrPtr::Release() {
  if (owns == 1) delete str;
  Detach();
}

// Both holders end up with the same flag and pointer; an owning source must be detached
// afterwards.
CStrPtr& CStrPtr::operator=(const CStrPtr& other) {
  if (this == &other) return *this;
  Release();
  owns = other.owns;
  str = other.str;
  return *this;
}

CStrPtr& CStrPtr::operator=(CStrPtr&& other) noexcept {
  if (this == &other) return *this;
  Release();
  owns = other.owns;
  str = other.str;
  other.Detach();
  return *this;
}

void CStrPtr::SetRef(CString* s) {
  Release();
  owns = 0;
  str = s;
}

void CStrPtr::SetCopy(LPCWSTR text) {
  // The text may be the string this holder is about to release.
  CString* copy = new CString(text);
  Release();
  owns = 1;
  str = copy;
}

void CStrPtr::SetCopy(const CStrPtr& other) {
  // A null source gives an owned empty string.
  CString* copy = other.str ? new CString(*other.str) : new CString();
  Release();
  owns = 1;
  str = copy;
}
