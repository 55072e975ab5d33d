// Plain searches of the buffer, and the tests for blanks and control characters.
#include <algorithm>
#include <cstring>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/HtmlStr.h"
#include "text/HtmlStr_Match.h"

using htmlstr_detail::InSet;
using htmlstr_detail::Len;

// The blocks are aligned, so a load never reaches into a page the text does not; the last one
// may read past the terminating zero within its block, which the address checker would
// report, so it does not look at this function.
__attribute__((no_sanitize("address"))) std::size_t CHtmlStr::MeasureText(LPCWSTR text) {
  // A null text measures as empty, so callers need no test of their own.
  if (!text) return 0;
  const char16_t* p = text;
#if defined(__SSE2__)
  // The aligned load below needs an address divisible by 16, so up to seven units are tested
  // singly first; a zero among them ends the count here.
  while (reinterpret_cast<std::uintptr_t>(p) % sizeof(__m128i) != 0) {
    if (*p == 0) return static_cast<std::size_t>(p - text);
    ++p;
  }
  const __m128i zero = _mm_setzero_si128();
  for (;; p += sizeof(__m128i) / sizeof(char16_t)) {
    const __m128i block = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    // The mask holds two bits for each 16-bit unit, so the lowest set bit is halved to get the
    // unit: a zero in unit 3 sets bits 6 and 7, and 6 / 2 = 3. The count of trailing zeros is
    // undefined for a zero mask, hence the test before it.
    const int zeros = _mm_movemask_epi8(_mm_cmpeq_epi16(block, zero));
    if (zeros != 0)
      return static_cast<std::size_t>(p - text) + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(zeros))) / 2;
  }
#else
  while (*p) ++p;
  return static_cast<std::size_t>(p - text);
#endif
}

// Ignores case. The limit handed to the needle is the last start at which it still fits: in a text
// of 10 a needle of 3 can start no later than 7.
int CHtmlStr::FindFrom(int start, LPCWSTR sought) const {
  const int length = GetLength();
  if (!sought || length == 0 || start >= length) return -1;
  if (start < 0) start = 0;
  const CNoCaseNeedle needle(sought);
  return needle.FindForward(m_text.str(), start, length - needle.Length());
}

// The null test must come before the needle is built from the text.
int CHtmlStr::FindNoCaseInRange(int start, LPCWSTR sought, int last) const {
  if (!sought) return -1;
  return FindNoCaseInRange(start, CNoCaseNeedle(sought), last);
}

// Both bounds are inclusive and the whole occurrence must lie within them: for the range 5 to 9
// and a needle of 3, the last start tried is 9 - 3 + 1 = 7.
int CHtmlStr::FindNoCaseInRange(int start, const CNoCaseNeedle& sought, int last) const {
  const int length = GetLength();
  if (start >= length || last < start) return -1;
  if (start < 0) start = 0;
  if (last >= length) last = length - 1;
  return sought.FindForward(m_text.str(), start, last - sought.Length() + 1);
}

// The stop text is matched exactly, the sought text without regard to case. With a stop at 8 and a
// needle of 3, the last start is 5, filling 5 to 7. A null, empty or absent stop leaves the search
// open to the end of the text.
int CHtmlStr::FindNoCaseBefore(int start, LPCWSTR sought, LPCWSTR stop) const {
  const int length = GetLength();
  if (!sought || start >= length) return -1;
  if (start < 0) start = 0;
  int end = length;  // occurrences must end at or before this index (exclusive)
  if (stop && *stop) {
    const int s = m_text.Find(stop, start);
    if (s >= 0) end = s;
  }
  const CNoCaseNeedle needle(sought);
  return needle.FindForward(m_text.str(), start, end - needle.Length());
}

int CHtmlStr::FindCase(LPCWSTR sought, BOOL caseSensitive, int start) const {
  if (!sought) return -1;
  if (caseSensitive) return m_text.Find(sought, start);
  return FindFrom(start, sought);
}

// A text that runs out before the sought one does gives FALSE, so callers may pass an index at or
// past the end.
BOOL CHtmlStr::StartsWithAt(int index, LPCWSTR sought) const {
  if (!sought || index < 0) return FALSE;
  // Compared in place, as the needle would, without building one for a few characters, and
  // without measuring the sought text first: most calls fail at its first character.
  const std::u16string& text = m_text.str();
  const std::size_t length = text.size();
  std::size_t at = static_cast<std::size_t>(index);
  for (; *sought; ++sought, ++at) {
    if (at >= length) return FALSE;
    const char16_t c = text[at];
    // The sought character is folded both ways and the text's own is left as it is, so either case
    // may be passed in.
    if (c != *sought && c != CharToLower16(*sought) && c != CharToUpper16(*sought)) return FALSE;
  }
  // An empty sought text never advances the position and so answers FALSE, not a match of nothing.
  return at > static_cast<std::size_t>(index);
}

// The last index is inclusive, and a negative one means the end of the text, as GetFirstTagName
// uses it. A null or empty set matches nothing.
int CHtmlStr::FindAnyOf(LPCWSTR set, int start, int last) const {
  const int length = GetLength();
  if (length == 0 || start >= length) return -1;
  if (start < 0) start = 0;
  if (last < 0 || last >= length) last = length - 1;
  // The sets are a few markup characters: ASCII members are tested as bits.
  std::uint64_t low = 0, high = 0;
  bool beyondAscii = false;
  // Two words cover codes 0 to 63 and 64 to 127: '>' is 62 and sets bit 62 of the low one, 'a' is
  // 97 and sets bit 33 of the high one.
  for (LPCWSTR p = set; p && *p; ++p) {
    if (*p < 64)
      low |= std::uint64_t{1} << *p;
    else if (*p < 128)
      high |= std::uint64_t{1} << (*p - 64);
    else
      beyondAscii = true;
  }
  const std::u16string& text = m_text.str();
  for (int i = start; i <= last; ++i) {
    const char16_t c = text[static_cast<std::size_t>(i)];
    // The set itself is scanned just for a character beyond ASCII, and then only if the set has
    // such a member.
    if (c < 64 ? (low >> c) & 1 : c < 128 ? (high >> (c - 64)) & 1 : beyondAscii && InSet(c, set)) return i;
  }
  return -1;
}

int CHtmlStr::FindNotAnyOf(LPCWSTR set, int start) const {
  const int length = GetLength();
  // An empty set answers -1 here, although any character would lie outside it.
  if (length == 0 || start >= length || Len(set) == 0) return -1;
  if (start < 0) start = 0;
  for (int i = start; i < length; ++i)
    if (!InSet(At(i), set)) return i;
  return -1;
}

// Returns the index of the first difference, -2 when the texts agree from start to their common
// end, and -1 when start lies outside both. Two empty texts therefore give -1.
int CHtmlStr::FindFirstDifference(int start, LPCWSTR other) const {
  const int length = GetLength();
  const int otherLength = Len(other);
  const int shorter = std::min(length, otherLength);
  const int longer = std::max(length, otherLength);
  if (start < 0 || start >= longer) return -1;
  // From here on just one of the texts has characters, so start itself is the difference.
  if (start >= shorter) return start;
  // Equal blocks are passed over a block at a time: the texts are whole pages, and an edit
  // is usually far from their start.
  constexpr int kBlock = 1024;
  const char16_t* mine = m_text.GetString();
  int i = start;
  while (i + kBlock <= shorter && std::memcmp(mine + i, other + i, kBlock * sizeof(char16_t)) == 0) i += kBlock;
  // Reached with a differing block or with fewer than 1024 units left. From start 0, a difference
  // at 2500 is found by passing two blocks and walking on from 2048.
  for (; i < shorter; ++i)
    if (mine[i] != other[i]) return i;
  // When one text is the beginning of the other they part at the shorter length: "abc" against
  // "abcde" gives 3.
  return length == otherLength ? -2 : shorter;
}

// ---- Backward searches ---------------------------------------------------------------------

int CHtmlStr::ReverseFindChar(int start, WCHAR ch, int lowerBound) const {
  const int length = GetLength();
  if (length == 0) return -1;
  // A negative start means the last character, not "nothing left". A caller stepping back past
  // index 0 must stop by itself, as FindEnclosingTagStart does, or the search would begin again
  // from the end.
  if (start < 0 || start >= length) start = length - 1;
  if (lowerBound < 0) lowerBound = 0;
  for (int i = start; i >= lowerBound; --i)
    if (At(i) == ch) return i;
  return -1;
}

// Unlike ReverseFindChar, a start past the end is refused, and a negative one finds nothing
// because the loop never runs.
int CHtmlStr::ReverseFindAnyOf(LPCWSTR set, int start, int lowerBound) const {
  const int length = GetLength();
  if (length == 0 || start >= length) return -1;
  if (lowerBound < 0) lowerBound = 0;
  for (int i = start; i >= lowerBound; --i)
    if (InSet(At(i), set)) return i;
  return -1;
}

// Start and lowerBound both limit where an occurrence begins, so a match may extend beyond start.
// Bounds that do not fit are refused, not clamped.
int CHtmlStr::ReverseFindNoCaseInRange(int start, LPCWSTR sought, int lowerBound) const {
  const int n = Len(sought);
  if (n == 0 || GetLength() == 0 || start < 0 || lowerBound < 0 || start + n > GetLength())
    return -1;
  const CNoCaseNeedle needle(sought);
  for (int s = start; s >= lowerBound; --s)
    if (needle.MatchesAt(m_text.str(), s)) return s;
  return -1;
}

int CHtmlStr::ReverseFindExactInRange(int start, LPCWSTR sought, int lowerBound) const {
  const int n = Len(sought);
  if (n == 0 || GetLength() == 0 || start < 0 || lowerBound < 0 || start + n > GetLength())
    return -1;
  const std::u16string& s = m_text.str();
  // The check above keeps start + n within the text, so each comparison covers n whole characters.
  for (int i = start; i >= lowerBound; --i)
    if (s.compare(static_cast<std::size_t>(i), static_cast<std::size_t>(n), sought) == 0) return i;
  return -1;
}

int CHtmlStr::ReverseFindNoCase(LPCWSTR sought, int lowerBound) const {
  const int n = Len(sought);
  if (n == 0 || GetLength() == 0 || lowerBound >= GetLength()) return -1;
  // A sought text longer than the buffer makes this start negative, which the range search answers
  // with -1.
  return ReverseFindNoCaseInRange(GetLength() - n, sought, lowerBound);
}

int CHtmlStr::ReverseFindExact(LPCWSTR sought, int lowerBound) const {
  const int n = Len(sought);
  if (n == 0 || GetLength() == 0 || lowerBound >= GetLength()) return -1;
  return ReverseFindExactInRange(GetLength() - n, sought, lowerBound);
}

// ---- Blanks and control characters ------------------------------------------------------------

int CHtmlStr::SkipBlanks(int start) const {
  // Returns the length, not -1, when nothing but blanks remains; callers compare the result with
  // the length before reading there.
  const int length = GetLength();
  if (start < 0) start = 0;
  for (int i = start; i < length; ++i)
    if (!IsBlankChar(At(i))) return i;
  return length;
}

int CHtmlStr::SkipBlanksBack(int start) const {
  if (start >= GetLength()) start = GetLength() - 1;
  // Index 0 itself is never examined, so "none found" and "index 0" answer alike.
  for (int i = start; i >= 1; --i)
    if (!IsBlankChar(At(i))) return i;
  return 0;
}

int CHtmlStr::FindSpace(int start) const {
  if (start < 0) start = 0;
  for (int i = start; i < GetLength(); ++i)
    if (IsSpaceChar(At(i))) return i;
  return -1;
}

// The limit serves as the fallback too: a missing space, or one beyond the limit, gives the limit
// itself.
int CHtmlStr::FindSpaceBefore(int start, int limit) const {
  const int i = FindSpace(start);
  return (i >= 0 && i <= limit) ? i : limit;
}

BOOL CHtmlStr::IsSpaceAt(int index) const {
  return (index >= 0 && index < GetLength() && IsSpaceChar(At(index))) ? TRUE : FALSE;
}

int CHtmlStr::FindControlChar(int start) const {
  if (start < 0) start = 0;
  for (int i = start; i < GetLength(); ++i)
    if (IsControlChar(At(i))) return i;
  return -1;
}

int CHtmlStr::FindNonControlChar(int start) const {
  if (start < 0) start = 0;
  for (int i = start; i < GetLength(); ++i)
    if (!IsControlChar(At(i))) return i;
  return -1;
}

BOOL CHtmlStr::IsHexDigitAt(int index) const {
  if (index < 0 || index >= GetLength()) return FALSE;
  const WCHAR c = At(index);
  return ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))
             ? TRUE
             : FALSE;
}

// Both ends are inclusive. An index outside the text fails through IsHexDigitAt, while an empty
// range, with last below first, is TRUE.
BOOL CHtmlStr::AreHexDigits(int first, int last) const {
  for (int i = first; i <= last; ++i)
    if (!IsHexDigitAt(i)) return FALSE;
  return TRUE;
}

// The index is that of the semicolon, so the five characters before it must exist: in "&nbsp;"
// alone it is 5 and the comparison covers 0 to 4. Case matters, so "&NBSP;" does not count.
BOOL CHtmlStr::IsNbspEntityEndAt(int index) const {
  if (index < 5 || index >= GetLength() || At(index) != u';') return FALSE;
  return m_text.str().compare(static_cast<std::size_t>(index - 5), 5, u"&nbsp") == 0 ? TRUE
                                                                                      : FALSE;
}

// Line feeds still count: "a\r\nb" has length 4 and gives 3.
int CHtmlStr::LengthWithoutCR() const {
  return GetLength() - static_cast<int>(std::count(m_text.str().begin(), m_text.str().end(), u'\r'));
}
