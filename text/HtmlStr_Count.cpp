// Counting as the page shows characters, splitting into lists, whole words, and the number
// and unit parts of a CSS value.
#include <algorithm>
#include <charconv>
#include <string>

#include "text/HtmlStr.h"
#include "text/HtmlStr_Match.h"
#include "text/StrArray.h"

using htmlstr_detail::InSet;
using htmlstr_detail::Len;

// ---- Counting ------------------------------------------------------------------------------

int CHtmlStr::CountCharsEntityAsOne(int first, int last) const {
  const int length = GetLength();
  if (length == 0) return 0;
  // A negative end means index 0, not the end of the text, so the first character is still
  // counted.
  if (last < 0) last = 0;
  if (last >= length) last = length - 1;
  first = std::max(first, 0);
  if (first > last) return 0;
  // A reference is '&' through the next ';'; one left open at the end of the range runs to
  // its last index and counts as no character at all.
  int saved = 0;
  bool lastOpen = false;
  for (int p = first; p <= last;) {
    const int e = m_text.Find(u'&', p);
    if (e < 0 || e > last) break;
    int s = m_text.Find(u';', e);
    lastOpen = s < 0 || s > last;
    if (lastOpen) s = last;
    // A reference of k characters saves k - 1. In "a&lt;b" the '&' is at 1 and the ';' at 4, so 3
    // are saved and 6 - 3 = 3 characters remain. Whether the text between is a known entity is not
    // checked.
    saved += s - e;
    p = s + 1;
  }
  // For "a&lt" the open reference saves 2 of its 3 characters, and the extra 1 removes the last: 4
  // - 2 - 1 = 1.
  return last - first + 1 - saved - (lastOpen ? 1 : 0);
}

int CHtmlStr::CountCharsNoControls() {
  // Changes the buffer itself, not a copy; the count applies to what is left.
  StripControlChars();
  return CountCharsEntityAsOne(0, GetLength() - 1);
}

int CHtmlStr::CountVisibleChars() {
  StripControlChars();
  m_text.Remove(u' ');
  m_text.Remove(0xA0);
  // Must come before the count, which would otherwise take each of these entities for one visible
  // character.
  RemoveNbspEntities();
  return CountCharsEntityAsOne(0, GetLength() - 1);
}

int CHtmlStr::StepBackOverSpace(int index) const {
  if (index < 0 || index >= GetLength()) return -1;
  if (IsSpaceChar(At(index))) return index;
  // The entity has six characters, so the one ending at this index starts five before it.
  if (IsNbspEntityEndAt(index)) return index - 5;
  return -1;
}

int CHtmlStr::CountTrailingSpaces() const {
  int count = 0;
  // Each round jumps over one space or one whole entity: "a &nbsp;" goes from 7 to 1 and then to
  // 0, giving 2. The break skips the increment, so the character that stops the walk is not
  // counted.
  for (int i = GetLength() - 1; i >= 0; ++count) {
    const int s = StepBackOverSpace(i);
    if (s < 0) break;
    i = s - 1;
  }
  return count;
}

int CHtmlStr::CountControlChars(int first, int last) const {
  if (last >= GetLength()) last = GetLength() - 1;
  int count = 0;
  for (int i = std::max(first, 0); i <= last; ++i)
    if (IsControlChar(At(i))) ++count;
  return count;
}

// ---- Splitting --------------------------------------------------------------------------------

void CHtmlStr::SplitAtRunsOf(LPCWSTR separators, CStrArray& out) const {
  // A run of separators counts as one cut, but text edges still yield empty pieces: "\r\na\r\n"
  // gives an empty piece, a, and another empty piece. An empty text gives one empty piece.
  int p = 0;
  for (;;) {
    const int a = p < GetLength() ? FindAnyOf(separators, p, -1) : -1;
    if (a < 0) {
      out.AddStr(m_text.Mid(p).GetString());
      return;
    }
    out.AddStr(m_text.Mid(p, a - p).GetString());
    const int d = FindNotAnyOf(separators, a);
    if (d < 0) {
      out.AddStr(u"");
      return;
    }
    p = d;
  }
}

// Cuts at every separator, so n of them give n + 1 pieces, and "a,,b" keeps its empty middle one.
// GetField depends on this for its numbering.
void CHtmlStr::SplitAtEachOf(LPCWSTR separators, CStrArray& out) const {
  int p = 0;
  for (int i = 0; i < GetLength(); ++i) {
    if (InSet(At(i), separators)) {
      out.AddStr(m_text.Mid(p, i - p).GetString());
      p = i + 1;
    }
  }
  out.AddStr(m_text.Mid(p).GetString());
}

void CHtmlStr::SplitLines(CStrArray& out) const { SplitAtRunsOf(u"\r\n", out); }

// ---- Words --------------------------------------------------------------------------------------

BOOL CHtmlStr::IsWordSeparator(WCHAR ch) {
  // The gap at 0x5F makes the underscore part of a word. Everything from 0x7F up counts as a word
  // character too, including the no-break space.
  return (ch <= 0x2F || (ch >= 0x3A && ch <= 0x40) || (ch >= 0x5B && ch <= 0x5E) || ch == 0x60 ||
          (ch >= 0x7B && ch <= 0x7E))
             ? TRUE
             : FALSE;
}

BOOL CHtmlStr::IsWordStartAt(int index) const {
  if (index <= 0) return TRUE;
  return IsWordSeparator(At(index - 1));
}

BOOL CHtmlStr::IsWordEndAt(int index) const {
  if (GetLength() == 0 || index >= GetLength() - 1) return TRUE;
  return IsWordSeparator(At(index + 1));
}

int CHtmlStr::FindWordEnd(int start) const {
  if (start < 0 || start >= GetLength()) return GetLength() - 1;
  // Needs no bound, because IsWordEndAt is true at the last index.
  for (int i = start;; ++i)
    if (IsWordEndAt(i)) return i;
}

BOOL CHtmlStr::IsWholeWordAt(int index, int length) const {
  // Only the two edges are tested, so a sought phrase may contain separators. The length test
  // comes first because an empty match has no last character.
  return (length != 0 && IsWordStartAt(index) && IsWordEndAt(index + length - 1)) ? TRUE : FALSE;
}

int CHtmlStr::FindWholeWord(LPCWSTR sought, BOOL caseSensitive, int start) const {
  const int n = Len(sought);
  if (n == 0) return -1;
  for (int p = start;;) {
    const int m = FindCase(sought, caseSensitive, p);
    if (m < 0) return -1;
    if (IsWholeWordAt(m, n)) return m;
    // Moves on by one character and not by the length of the match, so an overlapping occurrence
    // is not missed.
    p = m + 1;
  }
}

int CHtmlStr::FindWithOptions(LPCWSTR sought, BOOL caseSensitive, BOOL wholeWord,
                              int start) const {
  if (!sought) return -1;
  return wholeWord ? FindWholeWord(sought, caseSensitive, start)
                   : FindCase(sought, caseSensitive, start);
}

int CHtmlStr::FindWholeWordNoCase(int start, LPCWSTR sought) const {
  const int n = Len(sought);
  if (n == 0) return -1;
  for (int p = start;;) {
    const int m = FindFrom(p, sought);
    if (m < 0) return -1;
    if (IsWholeWordAt(m, n)) return m;
    p = m + 1;
  }
}

BOOL CHtmlStr::IsBlankDelimitedAt(LPCWSTR word, int index, int length) const {
  if (index < 0) return FALSE;
  // Stricter than the whole-word test: only a space or an edge of the text delimits, so red is not
  // found in "red,blue".
  if (index > 0 && !IsSpaceChar(At(index - 1))) return FALSE;
  if (index + length == GetLength()) return TRUE;
  return IsSpaceChar(At(index + length)) ? TRUE : FALSE;
}

BOOL CHtmlStr::ContainsWord(LPCWSTR word) const {
  const int n = Len(word);
  if (n == 0 || GetLength() == 0) return FALSE;
  for (int p = 0;;) {
    const int m = m_text.Find(word, p);
    if (m < 0) return FALSE;
    if (IsBlankDelimitedAt(word, m, n)) return TRUE;
    p = m + 1;
  }
}

// ---- Numbers and units ------------------------------------------------------------------------

namespace {
// Blanks belong to the number, so "10 px" splits into "10 " and "px" and the unit has no leading
// blank.
bool IsNumberChar(WCHAR c) {
  return c == u' ' || c == 0xA0 || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' ||
         c == u'+';
}
}  // namespace

int CHtmlStr::FindNumberEnd(int start) const {
  for (int i = std::max(start, 0); i < GetLength(); ++i)
    if (!IsNumberChar(At(i))) return i;
  // Means that the number runs to the end of the text, so GetNumberPart returns all of it and
  // GetUnitPart nothing.
  return -1;
}

CString CHtmlStr::GetNumberPart() const {
  const int end = FindNumberEnd(0);
  return end < 0 ? m_text : m_text.Left(end);
}

CString CHtmlStr::GetUnitPart() const {
  const int end = FindNumberEnd(0);
  return end < 0 ? CString() : m_text.Mid(end);
}

double CHtmlStr::GetNumberValue() const {
  // The standard decimal reading: leading white space, a sign, then as much of a decimal
  // number as there is. Number parts hold only ASCII, so they read the same in any locale.
  const CString part = GetNumberPart();
  std::string ascii;
  for (char16_t c : part.str()) ascii += c < 0x80 ? static_cast<char>(c) : ' ';
  std::size_t i = 0;
  while (i < ascii.size() && (ascii[i] == ' ' || (ascii[i] >= '\t' && ascii[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < ascii.size() && (ascii[i] == '-' || ascii[i] == '+')) negative = ascii[i++] == '-';
  // from_chars would accept a minus here, so without this test "+-5" would be read as a number.
  if (i < ascii.size() && (ascii[i] == '-' || ascii[i] == '+')) return 0;  // a second sign
  double value = 0;
  const char* begin = ascii.data() + i;
  // The fixed format takes no exponent, and reading stops at the first character that does not
  // fit: "1.5 2" gives 1.5.
  const auto result = std::from_chars(begin, ascii.data() + ascii.size(), value,
                                      std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr == begin) return 0;
  return negative ? -value : value;
}
