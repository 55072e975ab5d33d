// Charset declarations in a page's text: the content-type form
// (content='text/html; charset=X') and the quoted form (charset="X"), read and written.
#include <algorithm>

#include "text/HtmlStr.h"
#include "text/TagAnal.h"

namespace {

const char16_t kDefaultMetaCharset[] =
    u"<META http-equiv=Content-Type content='text/html; charset=utf-8'>";
// Left open at the value: InsertMetaCharset appends the name and the closing quote and bracket.
const char16_t kMetaCharsetStart[] = u"<META http-equiv=Content-Type content='text/html; charset=";

bool IsCharsetQuote(WCHAR ch) { return ch == u'"' || ch == u'\''; }

// The declared name with the blanks around it removed; true when something is left.
BOOL TrimmedValue(const CString& text, const CHtmlStr::Range& range, CString& charset) {
  CHtmlStr value(text.Mid(range.start, range.length).GetString());
  value.TrimBlanksAndNbsp();
  charset = value.GetText();
  return charset.IsEmpty() ? FALSE : TRUE;
}

}  // namespace

// Steps through the declaration from the first "text/html" only, allowing blanks between the
// parts. In "text/html; charset=utf-8'" the semicolon is at 9, "charset" at 11, "=" at 18 and the
// value at 19; the quote at 24 ends it, giving {19, 5}. A value that opens with a quote ends where
// it starts, so the result is TRUE with length 0.
BOOL CHtmlStr::FindContentTypeCharsetRange(Range& range) const {
  range = Range();
  const int a = FindFrom(0, u"text/html");
  if (a < 0) return FALSE;
  const int i = SkipBlanks(a + 9);
  if (i >= GetLength() || At(i) != u';') return FALSE;
  const int l = SkipBlanks(i + 1);
  if (!StartsWithAt(l, u"charset")) return FALSE;
  const int e = SkipBlanks(l + 7);
  if (e >= GetLength() || At(e) != u'=') return FALSE;
  const int b = SkipBlanks(e + 1);
  const int r = FindAnyOf(u" \"'>/<;", b);
  // A value that runs to the end of the text is not a finished declaration.
  if (r < 0) return FALSE;
  range.start = b;
  range.length = r - b;
  return TRUE;
}

// For charset="utf-8" the opening quote is at 8 and the closing one at 14, giving {9, 5}, without
// the quotes. Only the first "charset" in the text is tried.
BOOL CHtmlStr::FindQuotedCharsetRange(Range& range) const {
  range = Range();
  const int a = FindFrom(0, u"charset");
  if (a < 0) return FALSE;
  const int e = SkipBlanks(a + 7);
  if (e >= GetLength() || At(e) != u'=') return FALSE;
  const int q = SkipBlanks(e + 1);
  if (q >= GetLength() || !IsCharsetQuote(At(q))) return FALSE;
  // Either kind of quote closes the value.
  const int r = FindAnyOf(u"\"'", q + 1);
  if (r < 0) return FALSE;
  range.start = q + 1;
  range.length = r - q - 1;
  return TRUE;
}

// The quoted form is tried only when the first search fails; an empty content-type range counts as
// found and ends the search here.
BOOL CHtmlStr::FindCharsetRange(Range& range) const {
  return FindContentTypeCharsetRange(range) || FindQuotedCharsetRange(range);
}

BOOL CHtmlStr::GetContentTypeCharset(CString& charset) const {
  Range range;
  if (!FindContentTypeCharsetRange(range)) return FALSE;
  return TrimmedValue(m_text, range, charset);
}

BOOL CHtmlStr::GetQuotedCharset(CString& charset) const {
  Range range;
  if (!FindQuotedCharsetRange(range)) return FALSE;
  return TrimmedValue(m_text, range, charset);
}

// Unlike FindCharsetRange, this goes on to the quoted form when the content-type value is empty
// after trimming, since TrimmedValue then returns FALSE.
BOOL CHtmlStr::GetCharsetFromText(CString& charset) const {
  return GetContentTypeCharset(charset) || GetQuotedCharset(charset);
}

BOOL CHtmlStr::ReadCharsetParameter(CString& charset) const {
  const int b = FindNoCaseInRange(0, u"charset", GetLength() - 1);
  // "charset" at index 0 counts as not found: the parameter has to follow other text.
  if (b <= 0) return FALSE;
  const int c = m_text.Find(u'=', b + 7);
  if (c < 0) return FALSE;
  const int d = SkipBlanks(c + 1);
  int e = FindValueEnd(d);
  // Here a value may run to the end of the text: in "text/html; charset=utf-8" it starts at 19, e
  // becomes 24 and five characters are read.
  if (e < 0) e = GetLength();
  // At least the character at d: a value that starts with a quote reads as that quote.
  const int last = std::max(d, e - 1);
  charset = m_text.Mid(d, last - d + 1);
  return TRUE;
}

// Gives the nearer of the first no-break space and the first other delimiter, or -1 when neither
// follows.
int CHtmlStr::FindValueEnd(int start) const {
  const int nbsp = m_text.Find(static_cast<char16_t>(0xA0), std::max(start, 0));
  const int other = FindAnyOf(u"'\" ;>", start);
  if (nbsp < 0) return other;
  if (other < 0) return nbsp;
  return std::min(nbsp, other);
}

BOOL CHtmlStr::FindMetaCharsetAndHead(CString& charset, int& afterHeadStartTag) const {
  CTagAnal2 analyser;
  analyser.AnalyzeUpToHeadEnd(m_text.GetString());
  int record = -1;
  const bool declared = analyser.GetMetaCharset(record, charset) != nullptr;
  const CTagAnal::CFinder* head = analyser.FindElement(u"head");
  // Returning before the write leaves afterHeadStartTag as the caller set it, which is how
  // GetOrInsertMetaCharset recognises a page without a head.
  if (!head || head->stag.last < 0) return FALSE;
  afterHeadStartTag = head->stag.last + 1;
  return declared ? TRUE : FALSE;
}

void CHtmlStr::GetOrInsertMetaCharset(CString& charset) {
  CString declared;
  int afterHead = -1;
  if (FindMetaCharsetAndHead(declared, afterHead)) {
    charset = declared;
    return;
  }
  // Reached without a declaration: the default goes in just after the head start tag, or the text
  // stays as it is when there is no head. In both cases charset keeps the caller's value.
  if (afterHead >= 0) InsertAt(kDefaultMetaCharset, afterHead);
}

// Changes nothing unless the head has both a start and an end tag. It does not look for an
// existing declaration, so a second call adds a second one; a null charset gives an empty name.
void CHtmlStr::InsertMetaCharset(LPCWSTR charset) {
  int s = 0;
  if (!FindStartTag(u"head", s)) return;
  if (FindEndTag(u"head", s) < 0) return;
  const int g = m_text.Find(u'>', s);
  if (g < 0) return;
  CString declaration(kMetaCharsetStart);
  declaration += charset ? charset : u"";
  declaration += u"'>";
  InsertAt(declaration.GetString(), g + 1);
}

void CHtmlStr::RemoveShiftJisSuffix() { ReplaceAllNoCase(u"_shift_jis", u""); }
