/*
 * Collects owned or borrowed string pointers, then adds up their lengths so that Concatenate can
 * reserve once and append.
 */
#include "text/StrAr.h"

#include <algorithm>

INT_PTR CStrAr::AddRef(CString* s) {
  const INT_PTR index = GetSize();
  SetSize(index + 1);
  ElementAt(index).SetRef(s);
  return index;
}

INT_PTR CStrAr::AddCopy(LPCWSTR text) {
  CStrPtr local;
  local.SetCopy(text);
  const INT_PTR index = GetSize();
  SetSize(index + 1);
  // The cast picks the copying assignment, which leaves both holders owning the string.
  ElementAt(index) = static_cast<const CStrPtr&>(local);
  // Without this the local's destructor would delete the string the list now holds.
  local.Detach();
  return index;
}

int CStrAr::TotalLength() const {
  int total = 0;
  for (const CStrPtr& p : *this)
    if (p.str) total += p.str->GetLength();
  return total;
}

void CStrAr::Concatenate(CString& out) const {
  const int total = TotalLength();
  if (total == 0) {
    out.Empty();
    return;
  }
  // Copy through a separate buffer: a held string may be the out text itself.
  std::u16string buffer;
  buffer.reserve(static_cast<std::size_t>(total));
  for (const CStrPtr& p : *this)
    if (p.str) buffer += p.str->str();
  out = CString(std::move(buffer));
}
