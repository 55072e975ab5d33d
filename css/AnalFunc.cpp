/*
 * Cuts out or replaces an inclusive stretch of a string, and hands out a notation object only when
 * its Parse returns 0 or more.
 */
#include "css/AnalFunc.h"

void CAnalFunc::span::GetText(CString& out) const {
  out.Empty();
  if (!m_text || start < 0 || end < start) return;
  out = m_text->Mid(start, end - start + 1);
}

void CAnalFunc::span::Replace(CString& target, LPCWSTR replacement) const {
  if (start < 0 || end < start || start > target.GetLength()) return;
  // Both ends are inclusive, so 2..4 removes three characters.
  target.Delete(start, end - start + 1);
  target.Insert(start, replacement ? replacement : u"");
}

CAnalFunc::CFn* CAnalFunc::Create(int index) {
  CFn* fn = new CFn;
  if (fn->Parse(index) < 0) {
    delete fn;
    return nullptr;
  }
  return fn;
}
