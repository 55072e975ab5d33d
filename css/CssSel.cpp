// The CSS parser's selector lists, and the url(...) reference search and rewriting.
#include <algorithm>

#include "css/ColRangeA.h"
#include "css/CssSel.h"
#include "css/SelectorSearch.h"

using Dic = CMildCss::CAreaDic;

int SelectorTypeToClassCode(int type) {
  using csub = CCascade::csub;
  switch (type) {
    case csub::kId: return kCssIdSelector;
    case csub::kClass: return kCssClassSelector;
    case csub::kTag: return kCssTypeSelector;
    case csub::kPseudoClass: return kCssPseudoClass;
    case csub::kPseudoElement: return kCssPseudoElement;
    case csub::kAttr: return kCssAttributeSelector;
    case csub::kCombinatorDescription: return kCssCombinator;
    default: return kCssNoClass;
  }
}

// ---- context --------------------------------------------------------------------------------

int Dic::context::Parse(int first, int last) {
  start = end = -1;
  step.Clear();
  CHtmlStr& text = m_dic->Text();
  const int i = text.SkipBlanks(first);
  if (i > last) return last + 1;
  start = i;
  end = last;
  const int next = step.Parse(&text, start, last);
  end = step.last();
  return next;
}

int Dic::context::TypeAt(int offset, CString* out) const {
  return SelectorTypeToClassCode(step.DescribeAt(offset, out));
}

void Dic::context::AddColourRanges(ColRangeA& marks) const {
  // While collecting, the step's marks are appended after the others, and their selector
  // types become class codes there.
  const bool outermost = marks.BeginCollecting();
  const INT_PTR from = marks.GetSize();
  step.ReportRanges(marks);
  for (INT_PTR i = from; i < marks.GetSize(); ++i) marks[i].type = SelectorTypeToClassCode(marks[i].type);
  if (outermost) marks.EndCollecting();
}

void Dic::context::Shift(int delta) {
  ShiftTextRange(start, end, delta);
  step.Shift(delta);
}

// ---- sel_el ---------------------------------------------------------------------------------

void Dic::sel_el::Reset() {
  RemoveAll();
  start = end = -1;
}

void Dic::sel_el::Parse(int first, int last) {
  Reset();
  if (last < first) return;
  const CHtmlStr& text = m_dic->Text();
  const int firstNonBlank = text.SkipBlanks(first);
  if (firstNonBlank > last) return;
  start = firstNonBlank;
  end = last;
  // The steps' searches run to the selector's end and are answered once for all of them.
  const SelectorSearch::Scope searches;
  // Each step is parsed in its place in the array: copying a step clones every simple
  // selector in it (a growing array moves its steps, which clones nothing).
  int i = first;
  for (;;) {
    // Blanks alone make no step: the blanks after a selector's last step ("a.b {") would
    // otherwise grow the array by a step only to take it off again, for nearly every rule.
    if (text.SkipBlanks(i) > last) break;
    m_data.emplace_back(m_dic);
    context& compound = m_data.back();
    const int next = compound.Parse(i, last);
    if (next < 0 || next > last) break;
    if (compound.end < compound.start) {
      m_data.pop_back();
      return;
    }
    i = next;
  }
  if (m_data.back().IsEmpty()) m_data.pop_back();
}

int Dic::sel_el::TypeAt(int offset, CString* out) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).Contains(offset)) return GetAt(i).TypeAt(offset, out);
  if (out) out->Empty();
  return 0;
}

void Dic::sel_el::AddColourRanges(ColRangeA& marks) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).AddColourRanges(marks);
}

void Dic::sel_el::Shift(int delta) {
  ShiftTextRange(start, end, delta);
  for (INT_PTR i = 0; i < GetSize(); ++i) ElementAt(i).Shift(delta);
}

INT_PTR Dic::sel_el::CountColourMarks() const {
  INT_PTR count = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) count += GetAt(i).CountColourMarks();
  return count;
}

void Dic::sel_el::Format(CString& out) const {
  out.Empty();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CString t;
    GetAt(i).step.Text(t);
    out += u' ';
    out += t;
  }
}

// ---- sel ------------------------------------------------------------------------------------

void Dic::sel::Reset() {
  RemoveAll();
  start = end = -1;
}

void Dic::sel::Parse(int first, int last) {
  Reset();
  start = first;
  end = last;
  const CString& text = m_dic->Text().GetText();
  // The search stops at the selector's end: searching the rest of the sheet for every
  // selector made parsing quadratic in the sheet's length.
  const int stop = std::min(last, text.GetLength() - 1);
  // Each selector is parsed in its place, in an array that never grows: copying one
  // clones every simple selector in it.
  const char16_t* const chars = text.GetString();
  std::size_t commas = 0;
  for (int k = std::max(first, 0); k <= stop; ++k) commas += chars[k] == u',';
  m_data.reserve(commas + 1);
  int i = first;
  for (;;) {
    int comma = std::max(i, 0);
    while (comma <= stop && chars[comma] != u',') ++comma;
    if (comma > stop) break;
    m_data.emplace_back(m_dic);
    m_data.back().Parse(i, comma - 1);
    i = comma + 1;
    if (i > last) return;  // a trailing comma adds no empty selector
  }
  m_data.emplace_back(m_dic);
  m_data.back().Parse(i, last);
}

int Dic::sel::TypeAt(int offset, CString* out) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).Contains(offset)) return GetAt(i).TypeAt(offset, out);
  if (out) out->Empty();
  return 0;
}

void Dic::sel::AddColourRanges(ColRangeA& marks) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).AddColourRanges(marks);
}

void Dic::sel::Shift(int delta) {
  ShiftTextRange(start, end, delta);
  for (INT_PTR i = 0; i < GetSize(); ++i) ElementAt(i).Shift(delta);
}

INT_PTR Dic::sel::CountColourMarks() const {
  INT_PTR count = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) count += GetAt(i).CountColourMarks();
  return count;
}

void Dic::sel::Format(CString& out) const {
  out.Empty();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CString t;
    GetAt(i).Format(t);
    if (i > 0) out += u" , ";
    out += t;
  }
}

// ---- url references -------------------------------------------------------------------------

namespace {

// A character that may stand in a name, so that "url(" after it is part of another word.
bool IsNameChar(WCHAR c) {
  return CHtmlStr::IsIdentChar(c) || c == u'-' || c >= 0x80;
}

bool IsBlank(WCHAR c) { return CHtmlStr::IsBlankChar(c); }

}  // namespace

void Dic::context::range::FindUrls(const CString& text, range_a& out) const {
  if (start < 0 || end < start || start >= text.GetLength()) return;
  const int last = std::min(end, text.GetLength() - 1);
  // Regions up to `last` depend only on the text up to a few characters beyond it.
  CHtmlStr scratch(text.Left(std::min(text.GetLength(), last + 16)).GetString());
  int i = start;
  while (i <= last) {
    const int found = scratch.FindInPlainText(i, u"url(", last);
    if (found < 0 || found + 3 > last) return;
    // "url(" counts after anything that cannot be part of a longer name: a blank, ':',
    // and also ',' or '(' (the second and later layers of a background).
    if (found > 0 && IsNameChar(text.GetAt(found - 1))) {
      i = found + 1;
      continue;
    }
    const int close = scratch.FindInPlainText(found, u")", last);
    if (close < 0) return;
    out.AddSorted(range(found, close));
    i = close + 1;
  }
}

void Dic::context::range::RewriteUrlsRelative(CString& text) const { RewriteUrls(text, true); }

void Dic::context::range::RewriteUrlsAbsolute(CString& text) const { RewriteUrls(text, false); }

void Dic::context::range::RewriteUrls(CString& text, bool relative) const {
  range_a refs;
  FindUrls(text, refs);
  for (INT_PTR k = refs.GetSize() - 1; k >= 0; --k) {
    const int u = refs[k].start;
    const int v = refs[k].end;
    CString inner = text.Mid(u + 4, v - u - 4);
    // Blanks around the quotes are not part of the reference: «url( "a.png" )».
    int a = 0, b = inner.GetLength() - 1;
    while (a <= b && IsBlank(inner.GetAt(a))) ++a;
    while (b >= a && IsBlank(inner.GetAt(b))) --b;
    inner = inner.Mid(a, b - a + 1);
    inner.Trim(u"\"'");
    CString result = inner;
    const CHtmlStr ref(inner.GetString());
    if (relative) {
      if (CHtmlStr::IsLocalFileReference(inner.GetString())) ref.MakeRelativeToDocument(result);
    } else {
      if (!CHtmlStr::IsLocalFileReference(inner.GetString()))
        ref.CombineWithDocumentUrl(inner.GetString(), result);
    }
    // Single quotes as a rule; double quotes for a reference holding an apostrophe, and an
    // escaped apostrophe when it holds both.
    WCHAR quote = u'\'';
    if (result.Find(u'\'') >= 0) {
      if (result.Find(u'"') < 0)
        quote = u'"';
      else
        result.Replace(u"'", u"\\'");
    }
    text = text.Left(u + 4) + quote + result + quote + text.Mid(v);
  }
}

void Dic::context::range::ToColourEntries(c_range& startMark, c_range& endMark) const {
  startMark = c_range{start, end, 1, code};
  endMark = c_range{end, start, 0, code};
}

void Dic::context::range_a::AddSorted(const range& r) {
  INT_PTR i = GetSize();
  while (i > 0 && GetAt(i - 1).start >= r.start) --i;
  InsertAt(i, r);
}

void Dic::context::range_a::RewriteAllRelative(CString& text) const {
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) GetAt(i).RewriteUrlsRelative(text);
}

void Dic::context::range_a::RewriteAllAbsolute(CString& text) const {
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) GetAt(i).RewriteUrlsAbsolute(text);
}

void Dic::context::range_a::AddColourRanges(ColRangeA& marks) const {
  for (const range& r : *this) marks.AddRange(r);
}
