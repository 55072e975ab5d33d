// Tags, elements and attributes found directly in a text, without the tag analyser: in a
// whole page (outside comments, scripts, styles and quoted values) and in the text of one
// tag or one element's outer HTML (where only quoted values matter).
#include <algorithm>
#include <vector>

#include "platform/base/CharClass.h"
#include "text/HtmlStr.h"
#include "text/HtmlStr_Match.h"
#include "text/IntArray.h"

using htmlstr_detail::InSet;
using htmlstr_detail::Len;
using Kind = CHtmlStr::CParseCom::Kind;

namespace {

bool IsQuote(WCHAR c) { return c == u'"' || c == u'\''; }

// A tab or a line break ends a tag name as a space does.
bool EndsTagName(WCHAR c) {
  return c == u' ' || c == u'>' || c == 0xA0 || c == u'\t' || c == u'\r' || c == u'\n';
}

}  // namespace

// ---- Tags in a page text -------------------------------------------------------------------

BOOL CHtmlStr::IsTagNameEndAt(int index) const {
  return (index >= 0 && index < GetLength() && EndsTagName(At(index))) ? TRUE : FALSE;
}

BOOL CHtmlStr::FindStartTag(LPCWSTR name, int& position) {
  if (!name) return FALSE;
  const int n = Len(name);
  for (;;) {
    const int a = m_text.Find(u'<', std::max(position, 0));
    if (a < 0) return FALSE;
    if (IsInRegion(a)) {
      position = GetRegionEnd(a) + 1;
      if (position <= a || position >= GetLength()) return FALSE;
      continue;
    }
    if (!StartsWithAt(a + 1, name)) {
      position = a + 1;
      if (position >= GetLength()) return FALSE;
      continue;
    }
    if (IsTagNameEndAt(a + n + 1)) {
      position = a;
      return TRUE;
    }
    position = a + n + 1;
  }
}

int CHtmlStr::FindEndTag(LPCWSTR name, int position) {
  if (!name) return -1;
  const int n = Len(name);
  int p = std::max(position, 0);
  for (;;) {
    const int a = m_text.Find(u"</", p);
    if (a < 0) return -1;
    if (IsInRegion(a)) {
      p = GetRegionEnd(a) + 1;
      if (p <= a || p >= GetLength()) return -1;
      continue;
    }
    const int s = SkipBlanks(a + 2);
    if (!StartsWithAt(s, name)) {
      p = s;
      continue;
    }
    if (IsTagNameEndAt(s + n)) return a;
    p = s + n;
  }
}

int CHtmlStr::FindTagEnd(int index) {
  for (int i = m_text.Find(u'>', std::max(index, 0)); i >= 0; i = m_text.Find(u'>', i + 1))
    if (!IsInQuote(i)) return i;
  return -1;
}

int CHtmlStr::GetElementRange(LPCWSTR name, Range& range, int position) {
  range = Range();
  if (!name) return -1;
  int p = position;
  if (!FindStartTag(name, p)) return p;
  const int endTag = FindEndTag(name, p);
  if (endTag < 0) return p;
  const int close = FindTagEnd(endTag);
  if (close < 0) return p;
  range.start = p;
  range.length = close - p + 1;
  return p;
}

int CHtmlStr::GetElementContentRange(LPCWSTR name, Range& range, int position) {
  range = Range();
  if (!name) return -1;
  int p = position;
  if (!FindStartTag(name, p)) return -1;
  const int close = FindTagEnd(p);
  if (close < 0) return -1;
  const int endTag = FindEndTag(name, close + 1);
  if (endTag >= 0) {
    range.start = close + 1;
    range.length = endTag - close - 1;
  }
  return close;
}

int CHtmlStr::GetHeadRange(Range& range) { return GetElementRange(u"head", range, 0); }

BOOL CHtmlStr::FindHeadStartTag(int& position) { return FindStartTag(u"head", position); }

int CHtmlStr::FindHeadEndTag(int position) { return FindEndTag(u"head", position); }

void CHtmlStr::GetHtmlContent(CHtmlStr& out) {
  Range range;
  GetElementContentRange(u"html", range, 0);
  out.SetText(range.start < 0 ? u"" : m_text.Mid(range.start, range.length).GetString());
}

BOOL CHtmlStr::IsSameHtmlContent(CHtmlStr& other) {
  CHtmlStr mine, theirs;
  GetHtmlContent(mine);
  other.GetHtmlContent(theirs);
  mine.StripControlChars();
  theirs.StripControlChars();
  return mine.EqualsNoCase(theirs);
}

BOOL CHtmlStr::FindEnclosingTagStart(int index, int& tagStart) {
  const int length = GetLength();
  if (length == 0) return FALSE;
  if (index >= length) index = length - 1;
  if (index < 0) return FALSE;
  int j = index;
  int lt;
  for (;;) {
    lt = ReverseFindChar(j, u'<', 0);
    if (lt < 0) return FALSE;
    if (!IsInRegion(lt)) break;
    j = lt - 1;
    if (j < 0) return FALSE;
  }
  // The '>' that closes a tag is itself outside the tag.
  for (int k = index;;) {
    const int gt = ReverseFindChar(k, u'>', lt);
    if (gt < 0) break;
    if (!IsInRegion(gt)) return FALSE;
    k = gt - 1;
    if (k < lt) break;
  }
  tagStart = lt;
  return TRUE;
}

BOOL CHtmlStr::IsInStartTagOf(LPCWSTR name, int index, int* tagStart) {
  int lt = -1;
  if (!FindEnclosingTagStart(index, lt) || !StartsWithAt(lt + 1, name)) return FALSE;
  if (tagStart) *tagStart = lt;
  return TRUE;
}

BOOL CHtmlStr::IsSlashBefore(int index) const {
  return (GetLength() > 0 && index >= 1 && index <= GetLength() - 1 && At(index - 1) == u'/')
             ? TRUE
             : FALSE;
}

int CHtmlStr::FindLastTagStartIfClosed() const {
  if (GetLength() == 0 || At(GetLength() - 1) != u'>') return -1;
  return m_text.ReverseFind(u'<');
}

namespace {

// Index just after the tag that begins at the '<' at index a, judging quotes only from the
// tag's own text; the length when the tag is not closed.
int SkipTag(const std::u16string& s, std::size_t a) {
  char16_t quote = 0;
  for (std::size_t i = a + 1; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      // A quote opens a value only after '='; elsewhere it is a stray character.
      std::size_t k = i;
      while (k > a && CHtmlStr::IsBlankChar(s[k - 1])) --k;
      if (k > a && s[k - 1] == u'=') quote = c;
    } else if (c == u'>') {
      return static_cast<int>(i + 1);
    }
  }
  return static_cast<int>(s.size());
}

bool TagNameIs(const CHtmlStr& text, int a, LPCWSTR name) {
  const int n = Len(name);
  return text.StartsWithAt(a + 1, name) && text.IsTagNameEndAt(a + 1 + n);
}

}  // namespace

void CHtmlStr::RemoveBodyContentEditable() {
  // The editing attribute is the program's own and must never reach a saved file, so the body
  // start tag is found by reading the page as a browser does: comments, scripts and style
  // blocks are skipped, and quotes count only inside tags. An apostrophe in running text
  // (a title "Bob's page") does not hide the body tag.
  const std::u16string& s = m_text.str();
  const int length = GetLength();
  for (int i = 0; i < length;) {
    const int a = m_text.Find(u'<', i);
    if (a < 0) return;
    if (StartsWithAt(a, u"<!--")) {
      const int close = m_text.Find(u"-->", a + 4);
      if (close < 0) return;
      i = close + 3;
    } else if (TagNameIs(*this, a, u"script") || TagNameIs(*this, a, u"style")) {
      const bool script = TagNameIs(*this, a, u"script");
      const int close = FindFrom(SkipTag(s, static_cast<std::size_t>(a)),
                                 script ? u"</script" : u"</style");
      if (close < 0) return;
      i = close + 2;
    } else if (TagNameIs(*this, a, u"body")) {
      const int end = SkipTag(s, static_cast<std::size_t>(a));
      CHtmlStr tag(m_text.Mid(a, end - a).GetString());
      for (int p = 0;;) {
        const int k = tag.FindFrom(p, u"contentEditable");
        if (k < 0) return;
        int last = -1;
        if (IsBlankChar(tag.At(k - 1)) && !tag.IsInQuote(k) &&
            tag.FindAttributeValueRange(k, last) >= 0) {
          SetText((m_text.Left(a + k) + m_text.Mid(a + last + 1)).GetString());
          return;
        }
        p = k + 1;
      }
    } else if (At(a + 1) == u'/' || CharIsAlpha(At(a + 1)) || At(a + 1) == u'!' ||
               At(a + 1) == u'?') {
      i = SkipTag(s, static_cast<std::size_t>(a));
    } else {
      i = a + 1;
    }
  }
}

void CHtmlStr::RemoveControlCharsAroundTags() {
  CIntArray indexes;
  const int length = GetLength();
  for (int i = 0; i < length; ++i) {
    if (At(i) == u'>') {
      for (int k = i + 1; k < length && At(k) <= 0x20; ++k)
        if (At(k) != u' ') indexes.Add(k);
    } else if (At(i) == u'<') {
      for (int k = i - 1; k >= 0 && At(k) <= 0x20; --k)
        if (At(k) != u' ') indexes.Add(k);
    }
  }
  indexes.SortUnique();
  RemoveCharsAt(indexes);
}

void CHtmlStr::RemoveControlCharsAroundTagsKeepingPreformatted() {
  // The contents to keep, as open intervals between a start tag's '>' and its end tag's '<'.
  std::u16string lower = m_text.str();
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  std::vector<std::pair<std::size_t, std::size_t>> kept;
  for (std::u16string_view name : {u"pre", u"textarea", u"listing", u"xmp", u"plaintext", u"script", u"style"}) {
    const std::u16string open = u"<" + std::u16string(name);
    const std::u16string close = u"</" + std::u16string(name);
    for (std::size_t at = lower.find(open); at != std::u16string::npos; at = lower.find(open, at + 1)) {
      const std::size_t after = at + open.size();
      if (after < lower.size() && lower[after] != u'>' && lower[after] != u'/' && lower[after] > 0x20) continue;
      const std::size_t startEnd = lower.find(u'>', after);
      if (startEnd == std::u16string::npos) break;
      std::size_t endStart = lower.find(close, startEnd);
      if (endStart == std::u16string::npos) endStart = lower.size();
      kept.emplace_back(startEnd, endStart);
      at = endStart == lower.size() ? endStart - 1 : endStart;
    }
  }
  const auto isKept = [&](int index) {
    for (const auto& [from, to] : kept)
      if (static_cast<std::size_t>(index) > from && static_cast<std::size_t>(index) < to) return true;
    return false;
  };
  CIntArray indexes;
  const int length = GetLength();
  for (int i = 0; i < length; ++i) {
    if (At(i) == u'>') {
      for (int k = i + 1; k < length && At(k) <= 0x20; ++k)
        if (At(k) != u' ' && !isKept(k)) indexes.Add(k);
    } else if (At(i) == u'<') {
      for (int k = i - 1; k >= 0 && At(k) <= 0x20; --k)
        if (At(k) != u' ' && !isKept(k)) indexes.Add(k);
    }
  }
  indexes.SortUnique();
  RemoveCharsAt(indexes);
}

void CHtmlStr::RemoveStrayControlCharsAroundTags() {
  const auto stray = [](char16_t c) { return c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n'; };
  CIntArray indexes;
  const int length = GetLength();
  for (int i = 0; i < length; ++i) {
    if (At(i) == u'>') {
      for (int k = i + 1; k < length && At(k) <= 0x20; ++k)
        if (stray(At(k))) indexes.Add(k);
    } else if (At(i) == u'<') {
      for (int k = i - 1; k >= 0 && At(k) <= 0x20; --k)
        if (stray(At(k))) indexes.Add(k);
    }
  }
  indexes.SortUnique();
  RemoveCharsAt(indexes);
}

void CHtmlStr::RemoveCharsAt(const CIntArray& sortedIndexes) {
  // Nothing to remove, a page's usual case, leaves the text uncopied: a save of a large page
  // passes here more than once.
  if (sortedIndexes.GetSize() == 0) return;
  std::u16string out;
  const std::u16string& s = m_text.str();
  out.reserve(s.size());
  INT_PTR next = 0;
  for (int i = 0; i < GetLength(); ++i) {
    while (next < sortedIndexes.GetSize() && sortedIndexes[next] < i) ++next;
    if (next < sortedIndexes.GetSize() && sortedIndexes[next] == i) continue;
    out += s[static_cast<std::size_t>(i)];
  }
  m_text = std::move(out);
}

void CHtmlStr::SetBaseHref(LPCWSTR path, CString& previousTag) {
  previousTag.Empty();
  CString folder(path);
  const auto separator = folder.str().find_last_of(u"/\\");
  if (separator != std::u16string::npos) folder.Truncate(static_cast<int>(separator) + 1);
  const CString tag = u"<base href='" + folder + u"'/>";
  int p = 0;
  if (FindStartTag(u"base", p)) {
    const int close = m_text.Find(u'>', p);
    if (close >= 0) {
      previousTag = m_text.Mid(p, close - p + 1);
      ReplaceRange(p, close - p + 1, tag.GetString());
      return;
    }
  }
  // Without a base tag the new one follows the title; a page without a title is left alone.
  const int title = FindEndTag(u"title", 0);
  if (title >= 0) InsertAt(tag.GetString(), title + 8);
}

// ---- A text that begins with a tag -------------------------------------------------------------

int CHtmlStr::FindLeadingTagEnd() {
  if (GetLength() == 0) return -1;
  for (int i = m_text.Find(u'>', 0); i >= 0; i = m_text.Find(u'>', i + 1))
    if (!IsInQuoteOnly(i)) return i;
  return GetLength() - 1;
}

namespace {

// A tab or line break between the tag name and what follows separates them as a space does;
// removing it with the other control characters would join them ("<div\nclass=x>").
void SeparateTagName(CString& text) {
  std::u16string& s = text.str();
  const auto lt = s.find(u'<');
  if (lt == std::u16string::npos) return;
  std::size_t i = lt + 1;
  while (i < s.size() && s[i] > 0x20 && s[i] != 0xA0 && s[i] != u'>') ++i;
  if (i == lt + 1 || i >= s.size() || !CHtmlStr::IsControlChar(s[i])) return;
  std::size_t j = i;
  while (j < s.size() && CHtmlStr::IsControlChar(s[j])) ++j;
  s.replace(i, j - i, u" ");
}

}  // namespace

CString CHtmlStr::GetLeadingStartTag() {
  SeparateTagName(m_text);
  StripControlChars();
  const int end = FindLeadingTagEnd();
  return m_text.Left(end + 1);
}

CString CHtmlStr::GetInnerText() {
  const int end = FindLeadingTagEnd();
  const int lt = m_text.ReverseFind(u'<');
  if (end < 0 || lt <= end) return CString();
  return m_text.Mid(end + 1, lt - end - 1);
}

CString CHtmlStr::GetStartTagAttributes() {
  SeparateTagName(m_text);
  StripControlChars();
  m_text.Trim();
  const int space = FindSpace(0);
  const int end = FindLeadingTagEnd();
  if (space < 0 || space >= end) return CString();
  return m_text.Mid(space + 1, end - space - 1);
}

CString CHtmlStr::GetTagNameOfStartTag() {
  SeparateTagName(m_text);
  StripControlChars();
  m_text.Trim();
  const int end = FindLeadingTagEnd();
  if (end < 0) return CString();
  const int space = FindSpace(0);
  const int stop = (space >= 0 && space < end) ? space : end;
  return m_text.Mid(1, stop - 1);
}

CString CHtmlStr::GetFirstTagName() const {
  const int lt = m_text.Find(u'<', 0);
  if (lt < 0) return CString();
  const int stop = FindAnyOf(u"> ", lt + 1, -1);
  if (stop < 0) return CString();
  return m_text.Mid(lt + 1, stop - lt - 1);
}

CString CHtmlStr::GetTypeAttributeText() const {
  const int type = FindFrom(0, u"type=");
  const int gt = m_text.Find(u'>', 0);
  if (type < 0 || gt < 0 || gt < type + 5) return CString();
  return m_text.Mid(type + 5, gt - type - 5);
}

BOOL CHtmlStr::IsXmlNamespacePI() const { return StartsWithAt(0, u"<?xml:namespace"); }

void CHtmlStr::RemoveXmlNamespacePI() {
  if (!IsXmlNamespacePI()) return;
  const int end = FindLeadingTagEnd();
  m_text.Delete(0, end + 1);
}

int CHtmlStr::GetStartTagForm() { return FindLeadingTagEnd() == GetLength() ? 2 : 1; }

// ---- Attributes ----------------------------------------------------------------------------------

int CHtmlStr::FindAttributeValueRange(int nameIndex, int& valueLast) {
  // Any blank, a line break too, ends the name and a bare value, as it does when a browser
  // reads the tag: the attribute on the next line is never taken for part of this one.
  int d = -1;
  for (int i = std::max(nameIndex, 0); i < GetLength() && d < 0; ++i) {
    const WCHAR c = At(i);
    if (IsBlankChar(c) || c == u'>' || c == u'<' || c == u'=' || IsQuote(c)) d = i;
  }
  if (d < 0) return -1;
  const WCHAR dc = At(d);
  if (dc == u'>' || dc == u'<' || IsQuote(dc)) return -1;
  const int e = SkipBlanks(d);
  if (At(e) != u'=' || e + 1 >= GetLength()) return -1;
  const int v = SkipBlanks(e + 1);
  if (IsQuote(At(v))) {
    int start = -1, end = -1;
    if (m_dic.GetKindAt(v, &start, &end) != Kind::kQuote) return -1;
    valueLast = end;
    return start;
  }
  int w = -1;
  for (int i = v; i < GetLength() && w < 0; ++i) {
    const WCHAR c = At(i);
    if (IsBlankChar(c) || c == u'/' || c == u'>') w = i;
  }
  if (w < 0) return -1;
  valueLast = w - 1;
  return v;
}

int CHtmlStr::FindBareValueEnd(int valueStart) const {
  const int length = GetLength();
  for (int i = std::max(valueStart, 0); i < length; ++i) {
    const WCHAR c = At(i);
    // Any blank ends the value: a line break before the next attribute does as a space does.
    if (IsBlankChar(c) || c == u'>' || c == u'<' || IsQuote(c)) return i - 1;
    if (c == u'/' && At(i + 1) == u'>' && i + 1 < length) return i - 1;
  }
  return length - 1;
}

int CHtmlStr::SkipAttributeToken(int start) {
  for (int i = std::max(start, 0); i < GetLength(); ++i) {
    const WCHAR c = At(i);
    // Stops at any blank, a line break too, so the attribute after an unreadable one is kept.
    if ((IsBlankChar(c) || c == u'/' || c == u'>' || c == u'<') && !IsInQuote(i))
      return i;
  }
  return GetLength();
}

namespace {

// Reads a value from the index: a quoted region or a bare value. False when there is none.
bool ReadValue(CHtmlStr& text, int from, int& valueFirst, int& valueLast) {
  const int v = text.SkipBlanks(from);
  if (v >= text.GetLength()) return false;
  valueFirst = v;
  const WCHAR c = text.GetText().GetAt(v);
  if (c == u'"' || c == u'\'') {
    valueLast = text.GetRegionEnd(v);
    return valueLast >= 0;
  }
  valueLast = text.FindBareValueEnd(v);
  return valueLast >= 0 && valueLast < text.GetLength();
}

}  // namespace

int CHtmlStr::ParseAttributeAt(int start, int& nameFirst, int& nameLast, int& valueFirst,
                               int& valueLast, int& next) {
  const int length = GetLength();
  if (start >= length || SkipBlanks(start) >= length) {
    next = length;
    return -2;
  }
  int i = SkipBlanks(start);
  if (IsInQuoteOnly(i)) {
    next = SkipBlanks(GetRegionEnd(i) + 1);
    return -1;
  }
  nameFirst = i;
  int equals = -1;
  for (int k = i; k < length; ++k) {
    const WCHAR c = At(k);
    if (c == u'<' || c == u'>' || c == u',' || IsQuote(c)) break;
    // Any blank ends the name: a line break between attributes separates them as a space does.
    if (IsBlankChar(c) || c == u'=') {
      nameLast = k - 1;
      if (c == u'=') {
        equals = k;
      } else {
        const int n = SkipBlanks(k);
        if (n < length && At(n) == u'=') equals = n;
      }
      break;
    }
  }
  if (equals < 0) {
    next = SkipAttributeToken(i);
    return -1;
  }
  if (!ReadValue(*this, equals + 1, valueFirst, valueLast)) return -1;
  next = SkipBlanks(valueLast + 1);
  return next;
}

int CHtmlStr::ParseAttributeToken(int start, int& nameFirst, int& nameLast, int& valueFirst,
                                  int& valueLast, int& next) {
  const int L = GetLength();
  if (start >= L || SkipBlanks(start) >= L) {
    nameFirst = nameLast = valueFirst = valueLast = L - 1;
    next = L;
    return -2;
  }
  const int i = SkipBlanks(start);
  if (IsInQuoteOnly(i)) {
    const int c = GetRegionEnd(i);
    nameFirst = nameLast = valueFirst = i;
    valueLast = c;
    next = SkipBlanks(c + 1);
    return next;
  }
  const WCHAR first = At(i);
  if (first == u'?' || first == u'>' || first == u'<') {
    nameFirst = nameLast = valueFirst = valueLast = i;
    next = i + 1;
    return -2;
  }
  nameFirst = i;
  if (first == u'/') {
    nameLast = valueFirst = valueLast = i;
    if (i + 1 >= L) {
      next = L;
      return -3;
    }
    if (At(i + 1) == u'>') {
      next = std::min(i + 2, L);
      return -3;
    }
    next = i + 1;
    return -1;
  }
  enum { kFailure, kBareName, kValue } outcome = kFailure;
  int valueFrom = -1;
  nameLast = L - 1;
  for (int k = i; k < L; ++k) {
    const WCHAR c = At(k);
    if (c == u'<' || c == u'>' || c == u',' || IsQuote(c) || c == u'/' || c == u'?') {
      nameLast = k - 1;
      valueFrom = k;
      outcome = kValue;
      break;
    }
    // Any blank ends the name: a line break between attributes separates them as a space does.
    if (IsBlankChar(c)) {
      nameLast = k - 1;
      const int n = SkipBlanks(k);
      if (n >= L) {
        outcome = kFailure;
      } else if (At(n) == u'=') {
        valueFrom = n + 1;
        outcome = kValue;
      } else {
        outcome = kBareName;
      }
      break;
    }
    if (c == u'=') {
      nameLast = k - 1;
      valueFrom = k + 1;
      outcome = kValue;
      break;
    }
  }
  if (outcome == kFailure) {
    next = SkipAttributeToken(i);
    valueFirst = valueLast = std::min(nameLast + 1, L);
    return -1;
  }
  if (outcome == kBareName) {
    valueFirst = valueLast = nameLast;
    next = nameLast + 1;
    return next;
  }
  if (!ReadValue(*this, valueFrom, valueFirst, valueLast)) {
    valueFirst = valueLast = L;
    return -1;
  }
  next = SkipBlanks(valueLast + 1);
  return next;
}

BOOL CHtmlStr::GetAttributeNameOfValue(int index, CString* name, int* nameStart,
                                       int* afterDelimiter) {
  int regionStart = -1;
  const int kind = m_dic.GetKindAt(index, &regionStart);
  if ((kind != Kind::kQuote && kind != Kind::kOther) || regionStart <= 0) return FALSE;
  const int d = ReverseFindAnyOf(u" =<>\"'", regionStart - 1, 0);
  if (d < 0 || (At(d) != u' ' && At(d) != u'=')) return FALSE;
  const int e = SkipBlanksBack(d);
  if (e <= 0 || At(e) != u'=') return FALSE;
  if (afterDelimiter) *afterDelimiter = d + 1;
  const int f = SkipBlanksBack(e - 1);
  const int g = ReverseFindAnyOf(u" <", f, 0);
  if (nameStart) *nameStart = g + 1;
  if (name) *name = m_text.Mid(g + 1, f - g);
  return TRUE;
}
