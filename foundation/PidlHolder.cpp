/*
 * Owns at most one shell item: SetFromPath, Attach and CopyFrom each free the held one first, so a
 * failed SetFromPath leaves the holder empty.
 */
#include "foundation/PidlHolder.h"

BOOL CPidlHolder::SetFromPath(LPCWSTR path) {
  Free();
  PIDLIST_ABSOLUTE item = nullptr;
  if (FAILED(SHILCreateFromPath(path, &item, nullptr))) return FALSE;
  m_item = item;
  return TRUE;
}

void CPidlHolder::Attach(PIDLIST_ABSOLUTE item) {
  Free();
  m_item = item;
}

// The item passes to the caller, who must free it with ILFree.
PIDLIST_ABSOLUTE CPidlHolder::Detach() {
  PIDLIST_ABSOLUTE item = m_item;
  m_item = nullptr;
  return item;
}

void CPidlHolder::CopyFrom(PCIDLIST_ABSOLUTE item) {
  Free();
  m_item = ILClone(item);
}

CString CPidlHolder::GetPath() const {
  WCHAR path[MAX_PATH] = {};
  if (!m_item || !SHGetPathFromIDListW(m_item, path)) return CString();
  return CString(path);
}

void CPidlHolder::Free() {
  if (m_item) ILFree(m_item);
  m_item = nullptr;
}
