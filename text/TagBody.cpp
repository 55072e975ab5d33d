#include "text/TagBody.h"

#include <algorithm>

namespace {

bool IsLineBreak(WCHAR c) { return c == u'\n' || c == u'\r' || c == u'\f'; }

}  // namespace

bool CTagBody::HidesEndTagAt(int index) {
  const int length = m_text.GetLength();
  while (m_next <= index && m_next < length) m_next = ReadAt(m_next);
  auto it = std::upper_bound(m_stretches.begin(), m_stretches.end(), index,
                             [](int i, const Stretch& s) { return i < s.start; });
  if (it == m_stretches.begin()) return false;
  --it;
  return it->end >= index && it->hides;
}

int CTagBody::Add(int start, int end, bool hides) {
  m_stretches.push_back(Stretch{start, end, hides});
  return end + 1;
}

int CTagBody::ReadString(int index) {
  const CString& s = m_text.GetText();
  const int length = s.GetLength();
  const WCHAR quote = s.GetAt(index);
  for (int j = index + 1; j < length; ++j) {
    const WCHAR c = s.GetAt(j);
    if (c == u'\\') {
      ++j;  // an escaped character, a line break too, stays in the string
      continue;
    }
    if (c == quote) {
      m_read = std::max(m_read, j);
      return Add(index, j, true);
    }
    if (IsLineBreak(c)) {
      m_read = std::max(m_read, j);
      return index + 1;
    }
  }
  m_read = length - 1;
  return index + 1;
}

int CTagBody::ReadAt(int index) {
  const CString& s = m_text.GetText();
  const int length = s.GetLength();
  const bool css = m_language == Language::kCss;
  const WCHAR c = s.GetAt(index);
  if (c == u'"' || c == u'\'') return ReadString(index);
  if (m_text.StartsWithAt(index, u"<!--")) {
    // Searched from the '<' itself, as the region dictionary does.
    const int close = s.Find(u"-->", index);
    m_read = close < 0 ? length - 1 : std::max(m_read, close + 2);
    return close < 0 ? Add(index, length - 1, false) : Add(index, close + 2, true);
  }
  if (c != u'/' || index + 1 >= length) return index + 1;
  const WCHAR next = s.GetAt(index + 1);
  if (next == u'*') {
    // In CSS "/*/" is a whole comment, as the CSS parser reads it.
    const int close = s.Find(u"*/", css ? index : index + 2);
    // Whether a script comment ends at all changes no answer inside it.
    if (css) m_read = close < 0 ? length - 1 : std::max(m_read, close + 1);
    return close < 0 ? Add(index, length - 1, false) : Add(index, close + 1, css);
  }
  if (next == u'/' && !css) {
    int end = index + 2;
    while (end < length && !IsLineBreak(s.GetAt(end))) ++end;
    return Add(index, end - 1, false);
  }
  return index + 1;
}
