/*
 * Translates words through a constant string table and finds which table word occurs in a text.
 * Both mapping directions run through Lookup and both searches through FindEntry. Walks stop at
 * the first empty entry, and having no table counts as having no match.
 */
#include "css/StrPairTable.h"

#include "text/HtmlStr.h"

void CStrPairTable::MapLeftToRight(LPCWSTR text, CString& out, int* found) const {
  const int r = Lookup(text, 0, 1, 2, out);
  if (found) *found = r;
}

void CStrPairTable::MapRightToLeft(LPCWSTR text, CString& out, int* found) const {
  const int r = Lookup(text, 1, -1, 2, out);
  if (found) *found = r;
}

// Answers 1 for a match even when its partner is the terminator, which leaves out empty. text may
// point into out, since it is copied before out is written.
int CStrPairTable::Lookup(LPCWSTR text, int first, int partnerOffset, int step,
                          CString& out) const {
  const CString sought(text);
  if (m_table && step > 0) {
    // A pair table may end on either column; the walk stops at the first empty entry it
    // passes, so a column-1 walk must not step over the terminator in column 0.
    for (int i = 0; i <= first; ++i)
      if (IsEnd(i)) {
        out = sought;
        return 0;
      }
    for (int i = first;; i += step) {
      if (IsEnd(i)) break;
      if (sought.Compare(m_table[i]) == 0) {
        const int partner = i + partnerOffset;
        out = (partner >= 0 && !IsEnd(partner)) ? CString(m_table[partner]) : CString();
        return 1;
      }
      // With entries a, b, c, d and the terminator, a column-1 walk tests 1 and 3, then meets the
      // end at 4 instead of reading 5.
      bool ended = false;
      for (int k = i + 1; k < i + step; ++k)
        if (IsEnd(k)) ended = true;
      if (ended) break;
    }
  }
  out = sought;
  return 0;
}

int CStrPairTable::FindEntry(LPCWSTR text, int start, int* position, bool exact) const {
  if (!m_table) return -1;
  const CHtmlStr buffer(text);
  // Table order decides, not text order: entries b, a in the text "a b" give index 0, position 2.
  for (int i = 0; !IsEnd(i); ++i) {
    const int at = exact ? buffer.GetText().Find(m_table[i], start < 0 ? 0 : start)
                         : buffer.FindFrom(start, m_table[i]);
    if (at >= 0) {
      if (position) *position = at;
      return i;
    }
  }
  return -1;
}

int CStrPairTable::FindEntryInText(LPCWSTR text, int start, int* position) const {
  return FindEntry(text, start, position, false);
}

int CStrPairTable::FindEntryInTextExact(LPCWSTR text, int start, int* position) const {
  return FindEntry(text, start, position, true);
}

void CStrPairTable::EntryAt(int index, CString& out) const {
  out.Empty();
  if (!m_table || index < 0) return;
  for (int i = 0; i <= index; ++i)
    if (IsEnd(i)) return;
  out = m_table[index];
}
