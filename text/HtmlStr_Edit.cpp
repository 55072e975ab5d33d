// In-place editing of the buffer. None of these touches the region dictionary or the task
// list: a caller that edits after asking region questions clears the analysis itself.
#include <algorithm>
#include <string>

#include "text/HtmlStr.h"
#include "text/HtmlStr_Match.h"

using htmlstr_detail::Len;

// An index outside the text is pulled to the nearer end, so a negative one inserts at the front
// and a large one appends.
void CHtmlStr::InsertAt(LPCWSTR text, int index) {
  if (!text) return;
  index = std::clamp(index, 0, GetLength());
  m_text.str().insert(static_cast<std::size_t>(index), text);
}

void CHtmlStr::InsertBeforeCharAt(int index, LPCWSTR text) { InsertAt(text, index); }

// The start is clamped first because the count is limited by what follows it: with length 5, start
// 3 and count 10 replace two characters. A null text deletes the range.
void CHtmlStr::ReplaceRange(int start, int count, LPCWSTR text) {
  const int length = GetLength();
  start = std::clamp(start, 0, length);
  count = std::clamp(count, 0, length - start);
  m_text.str().replace(static_cast<std::size_t>(start), static_cast<std::size_t>(count),
                       text ? text : u"");
}

// The explicit length lets the replacement be part of a longer string, with no terminator of its
// own. A null text or a negative length deletes the range.
void CHtmlStr::ReplaceRange(int start, int count, const char16_t* text, int textLength) {
  const int length = GetLength();
  start = std::clamp(start, 0, length);
  count = std::clamp(count, 0, length - start);
  m_text.str().replace(static_cast<std::size_t>(start), static_cast<std::size_t>(count),
                       std::u16string_view(text ? text : u"", text ? std::max(textLength, 0) : 0));
}

// Both ends are inclusive, unlike the start and count of ReplaceRange. Ends are clamped into the
// text and last is raised to first, so a call on a nonempty text erases at least one character.
void CHtmlStr::DeleteRange(int first, int last) {
  const int length = GetLength();
  if (length == 0) return;
  first = std::clamp(first, 0, length - 1);
  last = std::clamp(last, 0, length - 1);
  if (last < first) first = last;
  m_text.str().erase(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
}

// Counts forward from index only; nothing goes if another character stands there or maximum is not
// positive.
void CHtmlStr::DeleteRunOf(int index, WCHAR ch, int maximum) {
  if (index < 0 || index >= GetLength()) return;
  int n = 0;
  while (n < maximum && At(index + n) == ch && index + n < GetLength()) ++n;
  m_text.str().erase(static_cast<std::size_t>(index), static_cast<std::size_t>(n));
}

void CHtmlStr::StripControlChars() {
  std::u16string& s = m_text.str();
  s.erase(std::remove_if(s.begin(), s.end(), [](char16_t c) { return IsControlChar(c); }),
          s.end());
}

void CHtmlStr::StripControlCharsOutsideValues() {
  std::u16string out;
  char16_t quote = 0;
  for (char16_t c : m_text.str()) {
    // Only the mark that opened a value closes it, so an apostrophe between double quotes is plain
    // text.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    }
    if (!IsControlChar(c)) {
      out += c;
    } else if (quote && (c == u'\t' || c == u'\n')) {
      out += c;
    } else if (quote) {
      // Inside a value the character is kept as a decimal reference, so a carriage return becomes
      // "&#13;"; tabs and line feeds stay as they are, and outside values all control characters
      // are dropped.
      out += u"&#";
      for (char digit : std::to_string(static_cast<int>(c))) out += static_cast<char16_t>(digit);
      out += u';';
    }
  }
  m_text = std::move(out);
}

BOOL CHtmlStr::CutAtControlChar() {
  const int i = FindControlChar(0);
  if (i < 0) return FALSE;
  m_text.Truncate(i);
  return TRUE;
}

void CHtmlStr::ReplaceAllNoCase(LPCWSTR sought, LPCWSTR replacement) {
  // An empty sought string would match everywhere without ever moving on.
  if (!sought || !*sought) return;
  const int replacementLength = Len(replacement);
  int p = 0;
  for (;;) {
    const int m = FindFrom(p, sought);
    if (m < 0) return;
    ReplaceRange(m, Len(sought), replacement);
    // Resuming behind the inserted text keeps a replacement that contains the sought string from
    // being replaced again, as with "a" turned into "aa".
    p = m + replacementLength;
  }
}

void CHtmlStr::RemoveNbspEntities() { m_text.Replace(u"&nbsp;", u""); }

// "&amp;" is left alone, so "&amp;lt;" does not change.
void CHtmlStr::DecodeLtGt() {
  m_text.Replace(u"&lt;", u"<");
  m_text.Replace(u"&gt;", u">");
}

// "1.500" becomes "1.5" and "2.00" becomes "2", the bare point going too. Without a point nothing
// changes, so "100" keeps its zeros.
void CHtmlStr::TrimTrailingZeros() {
  std::u16string& s = m_text.str();
  const auto dot = s.rfind(u'.');
  if (dot == std::u16string::npos) return;
  std::size_t n = s.size();
  while (n > dot + 1 && s[n - 1] == u'0') --n;
  if (n == dot + 1) --n;
  s.resize(n);
}
