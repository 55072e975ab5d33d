/*
 * Builds, searches, compares and edits a list of strings held in m_data. Most searches are linear
 * scans with exact comparison, and the sorted inserts count on the order that Sort produces.
 * Splitting and adding append to what is already there and clear nothing. Loops that remove
 * entries mostly run from the end, so that a removal does not shift the entries still to be
 * visited. Join hands borrowed pointers to a CStrAr, which builds the result in one buffer.
 */
#include "text/StrArray.h"

#include <algorithm>

#include "text/IntArray.h"
#include "text/StrAr.h"

namespace {

bool ExactLess(const CString& a, const CString& b) { return a.str() < b.str(); }
bool ExactEqual(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }

}  // namespace

CStrArray::CStrArray(LPCWSTR t1, LPCWSTR t2, LPCWSTR t3, LPCWSTR t4, LPCWSTR t5, LPCWSTR t6) {
  AddStr(t1);
  for (LPCWSTR t : {t2, t3, t4, t5, t6})
    if (t) AddStr(t);
}

// The self test is needed because RemoveAll would empty the source before it is appended.
CStrArray& CStrArray::operator=(const CStrArray& other) {
  if (this != &other) {
    RemoveAll();
    Append(other);
  }
  return *this;
}

INT_PTR CStrArray::AddStr(LPCWSTR text) { return Add(CString(text)); }

void CStrArray::AddUnique(LPCWSTR text) {
  if (!text || Find(text) >= 0) return;
  AddStr(text);
}

void CStrArray::AddUniqueFrom(const CStrArray& other) {
  if (this == &other) return;
  for (const CString& s : other) AddUnique(s);
}

// The list must already be in Sort order: the scan stops at the first greater entry and inserts
// there, so in an unsorted list an equal entry further on would be missed.
void CStrArray::InsertSortedUnique(LPCWSTR text) {
  if (!text) return;
  const std::u16string_view t(text);
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    const std::u16string_view e(m_data[i].str());
    if (e == t) return;
    if (e > t) {
      InsertAt(i, text);
      return;
    }
  }
  AddStr(text);
}

// Needs the same order as InsertSortedUnique, but keeps duplicates: the new text goes before the
// first entry that is not smaller, so ahead of its equals.
void CStrArray::InsertSortedDup(LPCWSTR text) {
  if (!text) return;
  const std::u16string_view t(text);
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    if (!(std::u16string_view(m_data[i].str()) < t)) {
      InsertAt(i, text);
      return;
    }
  }
  AddStr(text);
}

// Takes the lowest free number from 1 up: with "x1" and "x3" in the list, base "x" gives "x2",
// which is both added and returned in out.
void CStrArray::AddNumberedName(CString& out, LPCWSTR base) {
  const CString stem(base);
  for (int n = 1;; ++n) {
    CString name;
    name.Format(u"%s%d", stem.GetString(), n);
    if (Find(name) < 0) {
      out = name;
      AddStr(name);
      return;
    }
  }
}

void CStrArray::AddMultiString(LPCWSTR texts) {
  if (!texts) return;
  while (*texts) {
    const std::u16string_view piece(texts);
    AddStr(texts);
    // Steps over the text and its terminator: for "a", "bc" and the closing empty text the pointer
    // moves by 2, then by 3, and the loop ends on the empty one.
    texts += piece.size() + 1;
  }
}

// Appends one entry more than there are separators, empty pieces included: "a,,b" gives "a", ""
// and "b". Null or empty text adds a single empty entry.
void CStrArray::Split(LPCWSTR text, WCHAR separator) {
  const std::u16string_view t = text ? std::u16string_view(text) : std::u16string_view();
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = t.find(separator, start);
    if (at == std::u16string_view::npos) {
      Add(CString(t.substr(start)));
      return;
    }
    Add(CString(t.substr(start, at - start)));
    start = at + 1;
  }
}

// Sorts the whole list, including entries present before the call; empty pieces from repeated
// spaces come first.
void CStrArray::SplitSpacesSorted(LPCWSTR text) {
  Split(text, u' ');
  Sort();
}

CString CStrArray::Join(LPCWSTR separator) const {
  CString sep(separator);
  CStrAr parts;
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    // One separator string is borrowed for every gap, so it must live until Concatenate has run.
    if (i > 0) parts.AddRef(&sep);
    // The list only borrows the entries for the length of this call.
    parts.AddRef(const_cast<CString*>(&m_data[i]));
  }
  CString result;
  parts.Concatenate(result);
  return result;
}

CString CStrArray::JoinWithSpaces() const {
  CString result;
  for (const CString& s : *this) {
    result += u' ';
    result += s;
  }
  // Drops the leading space added before the first entry, along with white space at the outer ends
  // of the first and last entries.
  result.Trim();
  return result;
}

// Walks backwards so that the outermost element opens first: b, p, body, html gives "<p><b>", and
// MakeCloseTags gives the matching "</b></p>".
void CStrArray::MakeOpenTags(CString& out) const {
  CString result;
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
    const CString& name = m_data[i];
    if (name.CompareNoCase(u"body") == 0 || name.CompareNoCase(u"html") == 0) continue;
    result += u'<';
    result += name;
    result += u'>';
  }
  out = result;
}

void CStrArray::MakeCloseTags(CString& out) const {
  CString result;
  for (const CString& name : *this) {
    // Entries from body outwards are left out, so the html behind it is never reached.
    if (name.CompareNoCase(u"body") == 0) break;
    result += u"</";
    result += name;
    result += u'>';
  }
  out = result;
}

int CStrArray::Find(LPCWSTR text) const {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i)
    if (ExactEqual(m_data[i], text)) return static_cast<int>(i);
  return -1;
}

// Skipping one index lets a caller look for a second copy of an entry it already holds.
int CStrArray::FindOther(LPCWSTR text, int skip) const {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i)
    if (i != skip && ExactEqual(m_data[i], text)) return static_cast<int>(i);
  return -1;
}

int CStrArray::FindNoCase(LPCWSTR text) const {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i)
    if (m_data[i].CompareNoCase(text) == 0) return static_cast<int>(i);
  return -1;
}

int CStrArray::CountNonEmpty() const {
  return static_cast<int>(
      std::count_if(begin(), end(), [](const CString& s) { return !s.IsEmpty(); }));
}

int CStrArray::HasSameEntries(const CStrArray& other) const {
  if (GetSize() != other.GetSize()) return 0;
  for (const CString& s : *this)
    if (other.Find(s) < 0) return 0;
  return 1;
}

// Order counts. Only a copy of this list is trimmed; the other is compared as it stands, so a
// padded or empty entry there gives 0.
int CStrArray::IsSameListTrimmed(const CStrArray& other) const {
  CStrArray copy(*this);
  copy.TrimAndRemoveEmpty();
  if (copy.GetSize() != other.GetSize()) return 0;
  const INT_PTR count = copy.GetSize();
  for (INT_PTR i = 0; i < count; ++i)
    if (copy.m_data[i].str() != other.m_data[i].str()) return 0;
  return 1;
}

// Changes both lists: they stay trimmed and sorted afterwards. Sorting makes the order irrelevant,
// but repeated entries still count.
int CStrArray::IsSameSet(CStrArray& other) {
  TrimAll();
  Sort();
  if (&other != this) {
    other.TrimAll();
    other.Sort();
  }
  return IsSameListTrimmed(other);
}

void CStrArray::GetCommonTail(const CStrArray& a, const CStrArray& b) {
  // Copies first: this list may be a or b.
  const CStrArray first(a), second(b);
  const INT_PTR n = std::min(first.GetSize(), second.GetSize());
  for (INT_PTR k = 1; k <= n; ++k) {
    const CString& x = first.m_data[first.GetSize() - k];
    if (x.str() != second.m_data[second.GetSize() - k].str()) break;
    // Walking from the end and inserting at the front keeps the original order: a, b, c and x, b,
    // c give b, c. Entries already in this list stay behind them.
    InsertAt(0, x);
  }
}

void CStrArray::Sort() { std::sort(m_data.begin(), m_data.end(), ExactLess); }

void CStrArray::SortUnique() {
  Sort();
  for (INT_PTR i = GetSize() - 1; i >= 1; --i)
    if (m_data[i].str() == m_data[i - 1].str()) RemoveAt(i);
}

// Keeps the first of equal entries and the order of the rest, unlike SortUnique, at the price of
// comparing each entry with those before it.
void CStrArray::RemoveDuplicates() {
  INT_PTR i = 1;
  while (i < GetSize()) {
    bool earlier = false;
    for (INT_PTR j = 0; j < i && !earlier; ++j) earlier = m_data[j].str() == m_data[i].str();
    if (earlier)
      RemoveAt(i);  // the next entry moves into i and is tested next
    else
      ++i;
  }
}

void CStrArray::SortAndCount(CIntArray& counts) {
  Sort();
  // Counts line up with entries by index, so the count list starts empty.
  counts.RemoveAll();
  for (INT_PTR i = 0; i < GetSize(); ++i) counts.Add(1);
  for (INT_PTR i = GetSize() - 1; i >= 1; --i) {
    if (m_data[i].str() == m_data[i - 1].str()) {
      // The running count moves to the earlier twin before the later one goes. For b, a, b the
      // sorted list a, b, b has counts 1, 1, 1; at i = 2 the middle count becomes 2, leaving a
      // with 1 and b with 2.
      counts[i - 1] = counts[i] + 1;
      RemoveAt(i);
      counts.RemoveAt(i);
    }
  }
}

// Needs a count for every entry, matched by index, as SortAndCount leaves them.
void CStrArray::AppendCounts(const CIntArray& counts) {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i) m_data[i].AppendFormat(u" (%d)", counts[i]);
}

void CStrArray::TrimAndRemoveEmpty() {
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
    m_data[i].Trim();
    if (m_data[i].IsEmpty()) RemoveAt(i);
  }
}

void CStrArray::TrimAll() {
  for (CString& s : *this) {
    s.Trim();
    s.Trim(u'\u3000');
  }
}

void CStrArray::MakeUpperAll() {
  for (CString& s : *this) s.MakeUpper();
}

void CStrArray::PrefixAll(LPCWSTR prefix) {
  // Copied first, since the prefix may point into an entry that the loop changes.
  const CString p(prefix);
  for (CString& s : *this) s = p + s;
}

// Returns the number of entries in the list, not of characters removed; DeleteAtAll does the same.
int CStrArray::RemoveCharAll(WCHAR ch) {
  for (CString& s : *this) s.Remove(ch);
  return CountEntries();
}

int CStrArray::DeleteAtAll(int index, int count) {
  for (CString& s : *this) s.Delete(index, count);
  return CountEntries();
}

// Each deletion pulls the next character into the index, so a run is removed up to times long:
// "00012" with index 0, '0' and 2 becomes "012".
void CStrArray::RemoveCharAtEach(int index, WCHAR ch, int times) {
  if (index < 0) return;
  for (CString& s : *this) {
    // An entry shorter than the index has nothing there to remove.
    for (int k = 0; k < times && index < s.GetLength() && s[index] == ch; ++k) s.Delete(index, 1);
  }
}

// Every entry is found in the list itself, so that case empties it without searching.
void CStrArray::RemoveFoundIn(const CStrArray& other) {
  if (this == &other) {
    RemoveAll();
    return;
  }
  for (INT_PTR i = GetSize() - 1; i >= 0; --i)
    if (other.Find(m_data[i]) >= 0) RemoveAt(i);
}
