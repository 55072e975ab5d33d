/*
 * SetText records the position of each space in ascending order, and ToTextIndex relies on that
 * order to stop early.
 */
#include "text/SpaceInfo.h"

int CSpaceInfo::SetText(LPCWSTR text) {
  m_text.SetText(text);
  m_spaces.RemoveAll();
  const CString& s = m_text.GetText();
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] == 0x20 || s[i] == 0xA0) m_spaces.Add(txt_r{i, 1});
  return -1;
}

// With "a b c" the spaces are at 1 and 3: index 2 passes the first (1 < 2), stops at the second (3
// < 3 fails) and gives 3.
int CSpaceInfo::ToTextIndex(int index) const {
  int k = 0;
  while (k < m_spaces.GetSize() && m_spaces[k].start < index + k) ++k;
  return index + k;
}

int CSpaceInfo::FromTextIndex(int index) const {
  int before = 0;
  for (const txt_r& space : m_spaces)
    if (space.start <= index) ++before;
  return index - before < 0 ? 0 : index - before;
}

int CSpaceInfo::NonSpaceCount() const { return m_text.GetLength() - static_cast<int>(m_spaces.GetSize()); }
