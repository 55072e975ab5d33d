/*
 * Keeps the search one entry ahead: m_next holds the match already fetched and m_current the one
 * the getters read, which is how FindNextFile knows whether another follows.
 */
#include "platform/mfc/FileFind.h"

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() = default;

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close() {
  if (m_find != INVALID_HANDLE_VALUE) FindClose(m_find);
  m_find = INVALID_HANDLE_VALUE;
  m_hasNext = FALSE;
  m_started = FALSE;
}

BOOL CFileFind::FindFile(LPCWSTR pattern, DWORD) {
  Close();
  m_current = WIN32_FIND_DATAW{};
  m_find = FindFirstFileW(pattern ? pattern : u"*.*", &m_next);
  m_hasNext = m_find != INVALID_HANDLE_VALUE;
  m_started = m_hasNext;
  return m_hasNext;
}

BOOL CFileFind::FindNextFile() {
  // Once the last match has been handed over, further calls return FALSE and leave m_current on
  // it.
  if (!m_started || !m_hasNext) return FALSE;
  m_current = m_next;
  m_hasNext = FindNextFileW(m_find, &m_next);
  return m_hasNext;
}

CString CFileFind::GetFileName() const { return CString(m_current.cFileName); }

ULONGLONG CFileFind::GetLength() const {
  // Widened before the shift, since the high half is only 32 bits.
  return (static_cast<ULONGLONG>(m_current.nFileSizeHigh) << 32) | m_current.nFileSizeLow;
}

BOOL CFileFind::IsDots() const {
  const WCHAR* name = m_current.cFileName;
  return IsDirectory() && name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}
