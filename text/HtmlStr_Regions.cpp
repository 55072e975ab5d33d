// The region dictionary: a division of the text into comments, comment elements, scripts,
// quoted values, style blocks and other text, extended lazily as questions need it.
//
// Two modes record into the one dictionary. Full mode finds every kind; quote-only mode
// (used on the text of one tag) finds quoted values and records everything else as other
// text. Whichever mode first covers an index decides how that part of the text is divided;
// the tag analyser's script and style rules rely on exactly this sharing.
#include <algorithm>

#include "platform/base/SmallCharSet.h"
#include "text/HtmlStr.h"
#include "text/HtmlStr_Match.h"

using Dic = CHtmlStr::CParseCom::dic;
using Entry = CHtmlStr::CParseCom::dic_element;
using Kind = CHtmlStr::CParseCom::Kind;

// ---- Classification and scanners ------------------------------------------------------------

int CHtmlStr::CParseCom::Classify(const CHtmlStr& text, int index) {
  if (index < 0 || index >= text.GetLength()) return kNone;
  const WCHAR c = text.At(index);
  if (c == u'"' || c == u'\'') return kQuote;
  if (c != u'<') return kOther;
  // Most tags open no region: the second character rules them out at once.
  const WCHAR next = text.At(index + 1);
  if (next != u's' && next != u'S' && next != u'c' && next != u'C' && next != u'!') return kOther;
  // The prefixes are tested without looking at what follows: "<scripts" opens a script too.
  if (text.StartsWithAt(index, u"<script")) return kScript;
  if (text.StartsWithAt(index, u"<style")) return kStyle;
  if (text.StartsWithAt(index, u"<comment")) return kCommentElement;
  if (text.StartsWithAt(index, u"<!--")) return kComment;
  return kOther;
}

int CHtmlStr::CParseCom::CSkipComment::FindEnd(int start) const {
  // Searching from the '<' itself lets "<!-->" and "<!--->" end where they begin.
  const int i = Text().GetText().Find(u"-->", start);
  return i < 0 ? -1 : i + 2;
}

int CHtmlStr::CParseCom::CSkipComment2::FindEnd(int start) const {
  const int i = Text().FindFrom(start, u"</comment>");
  return i < 0 ? -1 : i + 9;
}

int CHtmlStr::CParseCom::CSkipScript::FindEnd(int start) const {
  const CHtmlStr& t = Text();
  const CString& s = t.GetText();
  int p = start;
  for (;;) {
    const int a = s.Find(u'<', p);
    if (a < 0) return -1;
    if (t.StartsWithAt(a, u"<!--")) {
      // A comment inside a script hides a "</script>" written in it.
      const int c = s.Find(u"-->", a);
      if (c < 0) return -1;
      p = c;
    } else if (t.StartsWithAt(a, u"</script>")) {
      return a + 8;
    } else {
      p = a + 1;
    }
  }
}

int CHtmlStr::CParseCom::CSkipQuote::FindEnd(int start) const {
  const CString& s = Text().GetText();
  if (start < 0 || start >= s.GetLength()) return -1;
  return s.Find(s.GetAt(start), start + 1);
}

int CHtmlStr::CParseCom::CSkipStyle::FindEnd(int start) const {
  const CHtmlStr& t = Text();
  const CString& s = t.GetText();
  static constexpr SmallCharSet kMarks(u"/<");
  int p = start;
  for (;;) {
    const int a = kMarks.FindIn(s.str(), p);
    if (a < 0) return -1;
    if (s.GetAt(a) == u'/' && t.At(a + 1) == u'*') {
      // A CSS comment hides a "</style>" written in it; "/*/" is a whole comment.
      const int c = s.Find(u"*/", a);
      if (c < 0) return -1;
      p = c + 2;
    } else if (t.StartsWithAt(a, u"</style>")) {
      return a + 7;
    } else {
      p = a + 1;
    }
  }
}

int CHtmlStr::CParseCom::CSkipOther::FindEnd(int start) const {
  const CHtmlStr& t = Text();
  static constexpr SmallCharSet kOpeners(u"<\"'");
  int p = start;
  for (;;) {
    const int a = kOpeners.FindIn(t.GetText().str(), p);
    if (a < 0) return -1;
    // A quote or a '<' that opens a region ends the stretch of other text.
    if (Classify(t, a) != kOther) return a - 1;
    p = a + 1;
  }
}

int CHtmlStr::CParseCom::CSkipOther::FindEndBeforeQuote(int start) const {
  static constexpr SmallCharSet kQuotes(u"\"'");
  const int a = kQuotes.FindIn(Text().GetText().str(), start);
  return a < 0 ? -1 : a - 1;
}

// ---- The dictionary ---------------------------------------------------------------------------

void Dic::CopyFrom(const dic& other) {
  if (this == &other) return;
  m_data = other.m_data;
}

int Dic::Lookup(int index, dic_element* entry) const {
  // Entries are ordered by start and do not overlap, so the only candidate is the last entry
  // that starts at or before the index.
  auto it = std::upper_bound(m_data.begin(), m_data.end(), index,
                             [](int i, const dic_element& e) { return i < e.start; });
  if (it == m_data.begin()) return kNone;
  --it;
  if (it->end < index) return kNone;
  if (entry) *entry = *it;
  return it->kind;
}

int Dic::LastEnd() const { return m_data.empty() ? -1 : m_data.back().end; }

int Dic::GetKindAt(int index, int* start, int* end) { return Extend(index, false, start, end); }

int Dic::GetQuoteKindAt(int index, int* start, int* end) {
  return Extend(index, true, start, end);
}

int Dic::Extend(int index, bool quoteOnly, int* start, int* end) {
  if (index < 0) return kNone;
  dic_element found;
  const int known = Lookup(index, &found);
  if (known != kNone) {
    if (start) *start = found.start;
    if (end) *end = found.end;
    return known;
  }
  const CHtmlStr& text = *m_owner;
  const int length = text.GetLength();
  int p = LastEnd() + 1;
  for (;;) {
    int kind = Classify(text, p);
    if (kind == kNone) return kNone;
    int e;
    if (quoteOnly && kind != kQuote) {
      kind = kOther;
      e = CSkipOther(*this).FindEndBeforeQuote(p);
    } else {
      switch (kind) {
        case kComment: e = CSkipComment(*this).FindEnd(p); break;
        case kCommentElement: e = CSkipComment2(*this).FindEnd(p); break;
        case kScript: e = CSkipScript(*this).FindEnd(p); break;
        case kQuote: e = CSkipQuote(*this).FindEnd(p); break;
        case kStyle: e = CSkipStyle(*this).FindEnd(p); break;
        default: e = CSkipOther(*this).FindEnd(p); break;
      }
    }
    if (e < 0) e = length - 1;  // a region without its end runs to the end of the text
    Add(dic_element{p, e, kind});
    if (e >= index) {
      if (start) *start = p;
      if (end) *end = e;
      return kind;
    }
    p = e + 1;
  }
}

int Dic::FindRegion(int index, dic_element* entry) {
  int kind = Lookup(index, entry);
  if (kind != kNone) return kind;
  GetKindAt(index);
  return Lookup(index, entry);
}

BOOL Dic::IsContiguous(const dic_element& entry) const {
  if (m_data.empty()) return entry.start == 0 ? TRUE : FALSE;
  int touching = 0;
  for (const dic_element& e : m_data) {
    if (e.end >= entry.start) return FALSE;
    if (e.end == entry.start - 1) ++touching;
  }
  return touching == 1 ? TRUE : FALSE;
}

void Dic::AddIfContiguous(const dic_element& entry) {
  // An entry that covers no character is not a region; keeping it out keeps the entries
  // ordered and the last entry's end the greatest.
  if (entry.end < entry.start) return;
  if (IsContiguous(entry)) Add(entry);
}

// ---- Questions on the buffer --------------------------------------------------------------------

BOOL CHtmlStr::IsInRegion(int index) { return m_dic.GetKindAt(index) != Kind::kOther; }

BOOL CHtmlStr::IsInComment(int index) { return m_dic.GetKindAt(index) == Kind::kComment; }

BOOL CHtmlStr::IsInScript(int index) { return m_dic.GetKindAt(index) == Kind::kScript; }

BOOL CHtmlStr::IsInQuote(int index) { return m_dic.GetKindAt(index) == Kind::kQuote; }

BOOL CHtmlStr::IsInQuoteOnly(int index) {
  return m_dic.GetQuoteKindAt(index) == Kind::kQuote;
}

int CHtmlStr::GetRegionEnd(int index) {
  if (index < 0 || index >= GetLength()) return -1;
  Entry entry;
  const int kind = m_dic.FindRegion(index, &entry);
  if (kind == Kind::kNone || kind == Kind::kOther) return -1;
  return entry.end;
}

int CHtmlStr::GetScriptEnd(int index) {
  int end = -1;
  return m_dic.GetKindAt(index, nullptr, &end) == Kind::kScript ? end : -1;
}

BOOL CHtmlStr::IsInCssComment(int index) {
  int p = 0;
  if (m_dic.GetKindAt(index, &p) != Kind::kStyle) return FALSE;
  for (;;) {
    const int open = m_text.Find(u"/*", p);
    if (open < 0 || open > index) return FALSE;
    const int close = m_text.Find(u"*/", open);
    if (close < 0 || index < close + 2) return TRUE;
    p = close + 2;
  }
}

namespace {

// Steps of the search outside regions: after a rejected occurrence the search resumes at the
// previous start plus the sought length, as often as needed to pass the occurrence. The
// steps are taken at once here; each step in between would find the same occurrence again.
int NextStart(int start, int step, int rejected) {
  return start + step * ((rejected - start) / step + 1);
}

}  // namespace

int CHtmlStr::FindInPlainText(int start, LPCWSTR sought, int limit) {
  if (!sought) return -1;
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  if (limit >= 0 && limit < start) return -1;
  // An empty sought string matches at every start; step one so the search always moves on.
  const int step = std::max(htmlstr_detail::Len(sought), 1);
  const CNoCaseNeedle needle(sought);
  // The search itself stops at the limit: callers search small stretches of long texts, and
  // looking through the rest of the text first made their parses quadratic.
  int lastStart = GetLength() - needle.Length();
  if (limit >= 0) lastStart = std::min(lastStart, limit);
  for (;;) {
    if (start >= GetLength()) return -1;
    const int m = needle.FindForward(m_text.str(), start, lastStart);
    if (m < 0) return -1;
    if (!IsInRegion(m)) return m;
    start = NextStart(start, step, m);
  }
}

int CHtmlStr::FindOutsideCssComment(int start, LPCWSTR sought) {
  if (!sought) return -1;
  if (start < 0) start = 0;
  const int step = std::max(htmlstr_detail::Len(sought), 1);
  for (;;) {
    const int m = FindFrom(start, sought);
    if (m < 0) return -1;
    if (!IsInCssComment(m)) return m;
    start = NextStart(start, step, m);
  }
}
