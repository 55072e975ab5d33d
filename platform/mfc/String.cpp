/*
 * Implements a UTF-16 string on top of std::u16string, with int lengths and indexes counted in
 * code units. Pointer arguments mostly pass through View, which reads null as empty text. Searches
 * answer -1 when nothing is found and the cutting methods clamp their ranges, but GetAt, SetAt and
 * Truncate throw on a bad position. The Format family shares FormatInto, a printf reader that
 * handles text itself and leaves numbers to snprintf. GetBuffer hands out the string's own
 * storage, so a ReleaseBuffer call must follow to set the real length.
 */
#include "platform/mfc/String.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/base/CharClass.h"
#include "platform/base/Utf.h"
#include "platform/mfc/Exception.h"
#include "platform/win/Resource.h"

namespace {

std::size_t Length(const char16_t* s) {
  if (!s) return 0;
  std::size_t n = 0;
  while (s[n]) ++n;
  return n;
}

std::u16string_view View(const char16_t* s) { return {s ? s : u"", Length(s)}; }

// A null or empty set contains nothing, so callers that skip members stop at once and callers that
// look for one run to the end.
bool InSet(char16_t c, const char16_t* set) {
  for (; set && *set; ++set)
    if (*set == c) return true;
  return false;
}

// Maps each code point (surrogate pairs together) through fn; simple mappings keep the length.
template <typename Fn>
void MapCodePoints(std::u16string& s, Fn fn) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    // A high surrogate counts as a pair only when a low one follows. D801 DC00 gives 0x10000 +
    // 0x400 + 0 = U+10400; if fn maps that to U+10428, D801 DC28 is written back.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      const char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      const char32_t m = fn(cp);
      // A mapping that would leave the two-unit range is dropped, since storing it would change
      // the length. Lone surrogates are skipped for good as well: neither branch touches them.
      if (m >= 0x10000) {
        s[i] = static_cast<char16_t>(0xD800 + ((m - 0x10000) >> 10));
        s[i + 1] = static_cast<char16_t>(0xDC00 + ((m - 0x10000) & 0x3FF));
      }
      ++i;
    } else if (c < 0xD800 || c > 0xDFFF) {
      const char32_t m = fn(c);
      if (m <= 0xFFFF) s[i] = static_cast<char16_t>(m);
    }
  }
}

std::u16string Folded(std::u16string_view v) {
  std::u16string s(v);
  MapCodePoints(s, CharFoldCase);
  return s;
}

// Reduces a comparison result to -1, 0 or 1, because the library promises only its sign.
int Sign(int v) { return (v > 0) - (v < 0); }

// Orders by code unit value, not by language rules, so surrogate pairs sort before U+E000 and
// above.
int CompareUnits(std::u16string_view a, std::u16string_view b) { return Sign(a.compare(b)); }

// Reads the printf format at fmt and appends the result to out.
void FormatInto(std::u16string& out, const char16_t* fmt, va_list args) {
  if (!fmt) return;
  for (const char16_t* p = fmt; *p;) {
    if (*p != u'%') {
      out += *p++;
      continue;
    }
    ++p;
    if (*p == u'%') {
      out += u'%';
      ++p;
      continue;
    }
    // flags, width, precision, length
    std::string conversion = "%";
    bool left = false;
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') {
      if (*p == u'-') left = true;
      conversion += static_cast<char>(*p++);
    }
    int width = -1;
    if (*p == u'*') {
      // A starred width takes its own int argument, ahead of the value it applies to.
      width = va_arg(args, int);
      if (width < 0) left = true, width = -width;
      conversion += std::to_string(width);
      ++p;
    } else {
      while (*p >= u'0' && *p <= u'9') {
        width = (width < 0 ? 0 : width * 10) + (*p - u'0');
        conversion += static_cast<char>(*p++);
      }
    }
    int precision = -1;
    if (*p == u'.') {
      conversion += '.';
      ++p;
      // A dot with no digits means precision 0, which for text gives an empty body; -1 stands for
      // no precision at all.
      precision = 0;
      if (*p == u'*') {
        precision = va_arg(args, int);
        conversion += std::to_string(precision);
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') {
          precision = precision * 10 + (*p - u'0');
          conversion += static_cast<char>(*p++);
        }
      }
    }
    // Two l's add up to 2, so %lld and %I64d end up the same. The size letters z, j and t are read
    // as 64-bit too.
    int longness = 0;  // 0 int, 1 long, 2 long long, -1 short
    for (;;) {
      if (*p == u'l') { ++longness; ++p; }
      else if (*p == u'h') { longness = -1; ++p; }
      else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') { longness = 2; p += 3; }
      else if (*p == u'z' || *p == u'j' || *p == u't') { longness = 2; ++p; }
      else break;
    }
    const char16_t conv = *p;
    // A format that ends inside a conversion stops here, and the unfinished piece is not output.
    if (!conv) break;
    ++p;
    // Fills with spaces up to the width, on the right when left is set. A body already as wide as
    // the width is kept whole.
    auto pad = [&](std::u16string_view body) {
      const int fill = width > static_cast<int>(body.size()) ? width - static_cast<int>(body.size()) : 0;
      if (!left) out.append(fill, u' ');
      out += body;
      if (left) out.append(fill, u' ');
    };
    char buf[512];
    switch (conv) {
      // Takes UTF-16 text whatever length prefix was given; null prints as empty. Precision cuts
      // before padding, so %-6.3s with abcdef gives abc and three spaces.
      case u's': {
        std::u16string_view s = View(va_arg(args, const char16_t*));
        if (precision >= 0 && static_cast<int>(s.size()) > precision) s = s.substr(0, precision);
        pad(s);
        break;
      }
      // The narrow counterpart reads its argument as UTF-8. Precision is applied after conversion,
      // so it counts UTF-16 units, not bytes.
      case u'S': {
        const char* narrow = va_arg(args, const char*);
        std::u16string s = Utf8ToUtf16(narrow ? narrow : "");
        if (precision >= 0 && static_cast<int>(s.size()) > precision) s.resize(precision);
        pad(s);
        break;
      }
      case u'c': {
        // Small integer types reach a variadic function promoted to int, so the character is read
        // as int and narrowed.
        const char16_t c = static_cast<char16_t>(va_arg(args, int));
        pad(std::u16string_view(&c, 1));
        break;
      }
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': {
        conversion += (longness >= 2) ? "ll" : "";
        conversion += static_cast<char>(conv);
        if (longness >= 2) {
          std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, long long));
        } else if (longness == 1) {
          // LONG and DWORD are 32-bit here; %ld takes them.
          std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, int));
        } else {
          int v = va_arg(args, int);
          // The h prefix keeps the low 16 bits, signed for d and i and unsigned for the rest:
          // 70000 with %hd prints 4464, and -1 with %hu prints 65535.
          if (longness < 0) v = (conv == u'd' || conv == u'i') ? static_cast<short>(v) : static_cast<unsigned short>(v);
          std::snprintf(buf, sizeof buf, conversion.c_str(), v);
        }
        out += Utf8ToUtf16(buf);
        break;
      }
      case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A': {
        conversion += static_cast<char>(conv);
        std::snprintf(buf, sizeof buf, conversion.c_str(), va_arg(args, double));
        out += Utf8ToUtf16(buf);
        break;
      }
      case u'p': {
        std::snprintf(buf, sizeof buf, "%p", va_arg(args, void*));
        pad(Utf8ToUtf16(buf));
        break;
      }
      default:
        // An unknown conversion is copied as written.
        out += u'%';
        out += conv;
        break;
    }
  }
}

}  // namespace

CString::CString(const char16_t* s) : m_str(View(s)) {}
// Copies exactly length units, so embedded NULs survive. A null pointer or a length of zero or
// less gives an empty string.
CString::CString(const char16_t* s, int length) {
  if (s && length > 0) m_str.assign(s, length);
}
CString::CString(char16_t ch, int repeat) {
  if (repeat > 0) m_str.assign(repeat, ch);
}
CString::CString(const char* utf8) : m_str(Utf8ToUtf16(utf8 ? utf8 : "")) {}

// The valid range ends at GetLength() - 1; asking for the position of the terminator throws.
char16_t CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  return m_str[index];
}

void CString::SetAt(int index, char16_t ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  m_str[index] = ch;
}

std::string CString::ToUtf8() const { return Utf16ToUtf8(m_str); }
CString CString::FromUtf8(std::string_view utf8) { return CString(Utf8ToUtf16(utf8)); }

CString& CString::operator=(const char16_t* s) {
  m_str.assign(View(s));
  return *this;
}
CString& CString::operator=(char16_t ch) {
  m_str.assign(1, ch);
  return *this;
}
CString& CString::operator+=(const char16_t* s) {
  m_str += View(s);
  return *this;
}
void CString::Append(const char16_t* s, int length) {
  if (s && length > 0) m_str.append(s, length);
}
void CString::SetString(const char16_t* s, int length) {
  if (s && length > 0)
    m_str.assign(s, length);
  else
    m_str.clear();
}

int CString::Compare(const char16_t* s) const { return CompareUnits(m_str, View(s)); }
int CString::CompareNoCase(const char16_t* s) const {
  // The ASCII prefix is compared in place. Up to the first character outside ASCII both
  // texts fold equal, so comparing the folded rests answers as comparing the folded wholes.
  const std::u16string_view a = m_str, b = View(s);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = a[i], y = b[i];
    // All units before i are ASCII, so cutting at i cannot split a surrogate pair.
    if (x >= 0x80 || y >= 0x80) return CompareUnits(Folded(a.substr(i)), Folded(b.substr(i)));
    // Folds towards lower case, which decides the order against the characters between Z and a: an
    // underscore sorts before A here, though after it in Compare.
    const char16_t fx = (x >= u'A' && x <= u'Z') ? x + 32 : x;
    const char16_t fy = (y >= u'A' && y <= u'Z') ? y + 32 : y;
    if (fx != fy) return fx < fy ? -1 : 1;
  }
  // One text is a prefix of the other, so the shorter sorts first: abc against abcd gives -1.
  return Sign(static_cast<int>(a.size()) - static_cast<int>(b.size()));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }
// A negative first moves to 0 without shortening count, so Mid(-2, 3) of abcdef is abc. Count is
// limited to what remains by subtraction, so a huge count cannot overflow a sum.
CString CString::Mid(int first, int count) const {
  first = std::max(first, 0);
  count = std::max(count, 0);
  if (first >= GetLength()) return {};
  count = std::min(count, GetLength() - first);
  return CString(m_str.substr(first, count));
}
CString CString::Left(int count) const { return Mid(0, count); }
CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(GetLength() - count));
}
// With a null set the result is empty; SpanExcluding then returns the whole text.
CString CString::SpanIncluding(const char16_t* set) const {
  int i = 0;
  while (i < GetLength() && InSet(m_str[i], set)) ++i;
  return Left(i);
}
CString CString::SpanExcluding(const char16_t* set) const {
  int i = 0;
  while (i < GetLength() && !InSet(m_str[i], set)) ++i;
  return Left(i);
}
// Skips leading separators, so empty tokens are never returned. For a,,b split at commas, start
// goes from 0 to 2 with a, then to 5 with b, and the next call sets it to -1 and returns an empty
// string. Callers should loop until start is -1.
CString CString::Tokenize(const char16_t* tokens, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return {};
  }
  int i = start;
  while (i < GetLength() && InSet(m_str[i], tokens)) ++i;
  if (i >= GetLength()) {
    start = -1;
    return {};
  }
  int j = i;
  while (j < GetLength() && !InSet(m_str[j], tokens)) ++j;
  // Steps over the separator that ended the token. After the last token this lies past the end,
  // which the next call's range check catches.
  start = j + 1;
  return Mid(i, j - i);
}

int CString::Find(char16_t ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const auto pos = m_str.find(ch, start);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}
int CString::Find(const char16_t* sub, int start) const {
  // Unlike the character search, start may equal the length, so an empty sub is found there:
  // searching for it from 3 in abc returns 3.
  if (!sub || start < 0 || start > GetLength()) return -1;
  const auto pos = m_str.find(View(sub), start);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}
int CString::ReverseFind(char16_t ch) const {
  const auto pos = m_str.rfind(ch);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}
int CString::FindOneOf(const char16_t* set) const {
  for (int i = 0; i < GetLength(); ++i)
    if (InSet(m_str[i], set)) return i;
  return -1;
}

CString& CString::MakeUpper() {
  MapCodePoints(m_str, CharToUpper);
  return *this;
}
CString& CString::MakeLower() {
  MapCodePoints(m_str, CharToLower);
  return *this;
}
CString& CString::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

// The right end is cut first, so the left cut has fewer characters to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft() {
  std::size_t i = 0;
  while (i < m_str.size() && CharIsWideSpace(m_str[i])) ++i;
  m_str.erase(0, i);
  return *this;
}
CString& CString::TrimRight() {
  std::size_t n = m_str.size();
  while (n > 0 && CharIsWideSpace(m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}
CString& CString::Trim(char16_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::TrimLeft(char16_t ch) {
  // Builds a one-character set for the set overload. A zero ch makes the set empty, and nothing is
  // trimmed.
  const char16_t set[2] = {ch, 0};
  return TrimLeft(set);
}
CString& CString::TrimRight(char16_t ch) {
  const char16_t set[2] = {ch, 0};
  return TrimRight(set);
}
CString& CString::Trim(const char16_t* set) { return TrimRight(set).TrimLeft(set); }
CString& CString::TrimLeft(const char16_t* set) {
  std::size_t i = 0;
  while (i < m_str.size() && InSet(m_str[i], set)) ++i;
  m_str.erase(0, i);
  return *this;
}
CString& CString::TrimRight(const char16_t* set) {
  std::size_t n = m_str.size();
  while (n > 0 && InSet(m_str[n - 1], set)) --n;
  m_str.resize(n);
  return *this;
}

int CString::Replace(char16_t from, char16_t to) {
  int count = 0;
  for (auto& c : m_str)
    if (c == from) c = to, ++count;
  return count;
}
// Scans left to right and never looks again at text it has put in: replacing aa by a in aaaa gives
// aa and returns 2. An empty from returns 0 early, since it would match at every position without
// advancing.
int CString::Replace(const char16_t* from, const char16_t* to) {
  const std::u16string_view f = View(from), t = View(to);
  if (f.empty()) return 0;
  int count = 0;
  std::u16string out;
  std::size_t pos = 0;
  for (;;) {
    const auto hit = m_str.find(f, pos);
    if (hit == std::u16string::npos) break;
    out.append(m_str, pos, hit - pos);
    out += t;
    pos = hit + f.size();
    ++count;
  }
  // The result is built aside, so to may point into this string; without a hit the string is left
  // untouched.
  if (count) {
    out.append(m_str, pos);
    m_str.swap(out);
  }
  return count;
}
int CString::Remove(char16_t ch) {
  const auto before = m_str.size();
  m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
  return static_cast<int>(before - m_str.size());
}
// An index out of range is clamped, so a negative one inserts at the front and a large one
// appends. The result is the new length.
int CString::Insert(int index, char16_t ch) {
  index = std::clamp(index, 0, GetLength());
  m_str.insert(m_str.begin() + index, ch);
  return GetLength();
}
int CString::Insert(int index, const char16_t* s) {
  index = std::clamp(index, 0, GetLength());
  m_str.insert(index, View(s));
  return GetLength();
}
int CString::Delete(int index, int count) {
  // A negative index becomes 0 while count stays as given, and a count past the end removes just
  // the rest.
  index = std::max(index, 0);
  if (count > 0 && index < GetLength()) m_str.erase(index, std::min(count, GetLength() - index));
  return GetLength();
}
void CString::Truncate(int length) {
  // Can only shorten; asking for more than the current length throws instead of padding.
  if (length < 0 || length > GetLength()) AfxThrowInvalidArgException();
  m_str.resize(length);
}

void CString::Format(const char16_t* format, ...) {
  // Formatting goes to a separate string and is swapped in at the end, so the string's own text
  // may be one of the arguments.
  std::u16string out;
  va_list args;
  va_start(args, format);
  FormatInto(out, format, args);
  va_end(args);
  m_str.swap(out);
}
void CString::AppendFormat(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatInto(m_str, format, args);
  va_end(args);
}

CString FormatString(const char16_t* format, ...) {
  std::u16string out;
  va_list args;
  va_start(args, format);
  FormatInto(out, format, args);
  va_end(args);
  return CString(std::move(out));
}

// Grows the string to minLength with NULs but never shrinks it, and GetLength reports the grown
// size until ReleaseBuffer. The pointer holds only until the string is next resized or reassigned.
char16_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_str.resize(minLength);
  return m_str.data();
}
char16_t* CString::GetBufferSetLength(int length) {
  m_str.resize(std::max(length, 0));
  return m_str.data();
}
// A negative newLength cuts at the first NUL: after GetBuffer(10) on an empty string and writing
// hello, the length becomes 5. With no NUL found, the full length stays.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    const auto nul = m_str.find(u'\0');
    if (nul != std::u16string::npos) m_str.resize(nul);
  } else {
    // Releasing cannot lengthen the text beyond what GetBuffer made room for.
    m_str.resize(std::min(newLength, GetLength()));
  }
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const char16_t* b) { return CString(a.str() + std::u16string(View(b))); }
CString operator+(const char16_t* a, const CString& b) { return CString(std::u16string(View(a)) + b.str()); }
CString operator+(const CString& a, char16_t b) { return CString(a.str() + b); }
CString operator+(char16_t a, const CString& b) { return CString(a + b.str()); }
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, const char16_t* b) { return a.str() == View(b); }
bool operator==(const char16_t* a, const CString& b) { return View(a) == b.str(); }
bool operator==(const CString& a, char16_t b) { return a.GetLength() == 1 && a.str()[0] == b; }
// Plain code unit order, the same as Compare, so sorted containers and Compare agree.
bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }

BOOL CString::LoadString(UINT id) {
  // Asked with no room, the table hands out its own read-only text and its length.
  const char16_t* text = nullptr;
  int length = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
  // The pointer stays null when nothing was found; the old text is then cleared, not kept.
  if (!text) {
    Empty();
    return FALSE;
  }
  // Copies by the returned length, because string table text need not end in a NUL.
  m_str.assign(text, static_cast<size_t>(length));
  return TRUE;
}
