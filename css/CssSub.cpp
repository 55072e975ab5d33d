// Tokens and the splitting of a declaration value into sub-tokens.
#include <algorithm>

#include "css/ColRangeA.h"
#include "css/CssSub.h"
#include "css/NestingLevel.h"
#include "platform/base/SmallCharSet.h"
#include "css/TextIndex.h"
#include "text/StrArray.h"

using Dic = CMildCss::CAreaDic;
using CSub = Dic::CSub;
using CSub_Val = Dic::CSub_Val;

const WCHAR* const g_cssTokenDelimiters = u" #;(),'\"-|~{}[]:&%*@/\\<>=?";

namespace {

WCHAR Ch(const CHtmlStr* text, int i) {
  return (i >= 0 && i < text->GetLength()) ? text->GetText().GetString()[i] : 0;
}

bool IsDelimiter(WCHAR c) {
  for (const WCHAR* p = g_cssTokenDelimiters; *p; ++p)
    if (*p == c) return true;
  return false;
}

bool IsHex(WCHAR c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The first delimiter in [from, last] of the text, -1 when none.
int FindDelimiter(const CHtmlStr* text, int from, int last) {
  last = std::min(last, text->GetLength() - 1);
  for (int i = std::max(from, 0); i <= last; ++i)
    if (IsDelimiter(Ch(text, i))) return i;
  return -1;
}

// The first index in [from, last] of the text that holds the character, -1 when none.
int FindCharBetween(const CHtmlStr* text, WCHAR sought, int from, int last) {
  last = std::min(last, text->GetLength() - 1);
  for (int i = std::max(from, 0); i <= last; ++i)
    if (Ch(text, i) == sought) return i;
  return -1;
}

// How many brackets and function calls the value being split on this thread is inside; each
// thread splits its own values and keeps its own count.
thread_local int t_argumentDepth = 0;
// No real sheet nests brackets nearly this deep (see CSub_Val::ParseArguments).
constexpr int kDeepestArguments = 64;

// The end and next index of a character reference whose delimiter search found `found`
// (a ';' belongs to the reference, any other delimiter ends it before).
void EndAtDelimiter(const CHtmlStr* text, int found, int fallbackEnd, int& end, int& next) {
  if (found < 0) {
    end = fallbackEnd;
    next = end + 1;
  } else if (Ch(text, found) == u';') {
    end = found;
    next = found + 1;
  } else {
    end = found - 1;
    next = found;
  }
}

}  // namespace

// ---- CSub -----------------------------------------------------------------------------------

CSub::~CSub() = default;

void CSub::GetText(CString& out) const {
  const int length = m_text ? m_text->GetLength() : 0;
  if (start < 0 || end < start || start >= length) {
    out.Empty();
    return;
  }
  out = m_text->GetText().Mid(start, std::min(end, length - 1) - start + 1);
}

CSub* CSub::FindInnermostAt(int offset) {
  const INT_PTR i = FirstReaching(subs, offset);
  if (i < subs.GetSize() && subs[i]->Contains(offset)) return subs[i]->FindInnermostAt(offset);
  return this;
}

int CSub::DescribeAt(int offset, CString& text, CString* preceding, CSub** token) {
  const CSub* before = nullptr;
  const int answer = Describe(offset, &text, preceding ? &before : nullptr, token);
  if (before) before->GetText(*preceding);
  return answer;
}

int CSub::Describe(int offset, CString* text, const CSub** preceding, CSub** token) {
  const INT_PTR i = FirstReaching(subs, offset);
  if (i < subs.GetSize() && subs[i]->Contains(offset)) {
    const int answer = subs[i]->Describe(offset, text, preceding, token);
    if (i > 0 && preceding) *preceding = subs[i - 1].Get();
    return answer;
  }
  if (text) GetText(*text);
  if (token) *token = this;
  return code;
}

void CSub::Shift(int delta) {
  ShiftTextRange(start, end, delta);
  for (CSubPtr& s : subs) s->Shift(delta);
}

INT_PTR CSub::CountColourMarks() const {
  INT_PTR count = 2;
  for (const CSubPtr& s : subs) count += s->CountColourMarks();
  return count;
}

void CSub::AddColourRanges(ColRangeA& marks) const {
  marks.AddAround(start, end, code, [&] {
    for (const CSubPtr& s : subs) s->AddColourRanges(marks);
  });
}

void CSub::ListSubTexts(CStrArray& out) const {
  CString t;
  if (subs.IsEmpty()) {
    GetText(t);
    out.Add(t);
    return;
  }
  for (const CSubPtr& s : subs) {
    s->GetText(t);
    out.Add(t);
  }
}

void CSub::CopyFrom(CSub& other) {
  if (&other == this) return;
  start = other.start;
  end = other.end;
  code = other.code;
  subs = other.subs;
}

// ---- CSub_Val -------------------------------------------------------------------------------

CSub_Val::CSub_Val(CHtmlStr* text, int first, int last) : CSub(text) {
  code = kCssValue;
  start = first;
  end = last;
  int next = last + 1;
  CSub_Val::Parse(first, last, next);
}

void CSub_Val::Parse(int first, int last, int& next) {
  next = last + 1;
  if (last < first) return;
  end = last;
  const SubTokenGathering gathering(subs);
  int i = m_text->SkipBlanks(first);
  while (i <= last) i = AddSubTokenAt(i, last);
}

int CSub_Val::AddSubTokenAt(int i, int last) {
  if (IsColourFunctionAt(i)) return Add<CSub_Rgb>(i, last);
  if (IsUrlAt(i)) {
    int next = last + 1;
    SubTokenGathering::Add(subs, new CSub_Url(m_text, i, last, next));
    return next;
  }
  if (IsFunctionCallAt(i, last)) return Add<CSub_Val_OtherFunc>(i, last);
  switch (Ch(m_text, i)) {
    case u' ':
    case 0xA0: return i + 1;
    case u'"':
    case u'\'': return Add<CSub_Val_Quot>(i, last);
    case u'#': return Add<CSub_Sharp>(i, last);
    case u'&': return AddAmpersandToken(i, last);
    case u'(': return Add<CSub_Val_Brace>(i, last);
    case u'*':
    case u'+':
    case u',':
    case u'-':
    case u'/':
    case u'<':
    case u'>': return Add<CSub_Val_Operator>(i, last);
    default:
      // A stray ')' lands here too and becomes a fragment of its own.
      return Add<CSub_Val_OtherFragment>(i, last);
  }
}

bool CSub_Val::IsColourFunctionAt(int index) const {
  const WCHAR c = Ch(m_text, index);
  if (c != u'r' && c != u'R' && c != u'h' && c != u'H') return false;
  for (LPCWSTR f : {u"rgb(", u"rgba(", u"hsl(", u"hsla("})
    if (m_text->StartsWithAt(index, f)) return true;
  return false;
}

bool CSub_Val::IsUrlAt(int index) const {
  const WCHAR c = Ch(m_text, index);
  return (c == u'u' || c == u'U') && m_text->StartsWithAt(index, u"url(");
}

bool CSub_Val::IsFunctionCallAt(int index, int limit) const {
  // The identifier must reach the next '(' directly: reading it stops at its first
  // character that is not an identifier character, which must be that '('.
  if (!CHtmlStr::IsIdentStartChar(Ch(m_text, index))) return false;
  int i = index + 1;
  while (i < m_text->GetLength() && CHtmlStr::IsIdentChar(Ch(m_text, i))) ++i;
  return Ch(m_text, i) == u'(' && i <= limit;
}

int CSub_Val::AddAmpersandToken(int first, int last) {
  if (first + 1 >= last) return last + 1;
  if (Ch(m_text, first + 1) != u'#') return Add<CSub_Amp>(first, last);
  if (first + 2 >= last) return last + 1;
  const WCHAR c = Ch(m_text, first + 2);
  if (c == u'x' || c == u'X') return Add<CSub_AmpSharpX>(first, last);
  return Add<CSub_AmpSharp>(first, last);
}

void CSub_Val::ParseArguments(int from, int last, int& next) {
  // Every level of brackets takes a frame of the stack here and in every walk of the tokens
  // (counting, colouring, moving, deleting), so a value of many thousands of '(' ran the
  // stack out: past a depth no real sheet reaches, the rest of the value stays in one token.
  if (t_argumentDepth >= kDeepestArguments) {
    end = last;
    next = last + 1;
    return;
  }
  const NestingLevel level(t_argumentDepth);
  const SubTokenGathering gathering(subs);
  int i = from;
  while (i <= last) {
    if (Ch(m_text, i) == u')') {
      end = i;
      next = i + 1;
      return;
    }
    i = AddSubTokenAt(i, last);
  }
  end = last;
  next = last + 1;
}

// ---- Sub-tokens ---------------------------------------------------------------------------

#define QV_CSS_SUBTOKEN_CTOR(Name, Code)                                   \
  Dic::Name::Name(CHtmlStr* text, int first, int last, int& next)          \
      : CSub_Val(text, first, Code, true) {                                \
    Name::Parse(first, last, next);                                        \
  }

QV_CSS_SUBTOKEN_CTOR(CSub_Rgb, kCssColourFunction)
QV_CSS_SUBTOKEN_CTOR(CSub_Sharp, kCssHashColour)
QV_CSS_SUBTOKEN_CTOR(CSub_Amp, kCssValue)
QV_CSS_SUBTOKEN_CTOR(CSub_AmpSharp, kCssValue)
QV_CSS_SUBTOKEN_CTOR(CSub_AmpSharpX, kCssValue)
QV_CSS_SUBTOKEN_CTOR(CSub_Val_OtherFunc, kCssValue)
QV_CSS_SUBTOKEN_CTOR(CSub_Val_Brace, kCssValue)
QV_CSS_SUBTOKEN_CTOR(CSub_Val_Quot, kCssValue)
QV_CSS_SUBTOKEN_CTOR(CSub_Val_Operator, kCssValue)
QV_CSS_SUBTOKEN_CTOR(CSub_Val_OtherFragment, kCssValue)

#undef QV_CSS_SUBTOKEN_CTOR

void Dic::CSub_Rgb::Parse(int first, int last, int& next) {
  // The search stops at the value's end: searching the rest of the sheet made every colour
  // function left open cost the length of the sheet after it.
  const int close = FindCharBetween(m_text, u')', first, last);
  end = close >= 0 ? close : last;
  next = end + 1;
}

void Dic::CSub_Val_OtherFunc::Parse(int first, int last, int& next) {
  const int open = m_text->GetText().Find(u'(', first);
  if (open < 0 || open > last) {
    end = last;
    next = last + 1;
    return;
  }
  ParseArguments(open + 1, last, next);
}

void Dic::CSub_Val_Brace::Parse(int first, int last, int& next) {
  ParseArguments(first + 1, last, next);
}

void Dic::CSub_Val_Quot::Parse(int first, int last, int& next) {
  const WCHAR quote = Ch(m_text, first);
  int i = first + 1;
  while (i <= last) {
    const WCHAR c = Ch(m_text, i);
    if (c == quote) {
      end = i;
      next = i + 1;
      return;
    }
    i += c == u'\\' ? 2 : 1;
  }
  end = last;
  next = last + 1;
}

void Dic::CSub_Sharp::Parse(int first, int last, int& next) {
  const int n = std::min(last - first, 6);
  for (int k = 1; k <= n; ++k) {
    const WCHAR c = Ch(m_text, first + k);
    if (IsHex(c)) continue;
    if (c == u';') {
      end = first + k;
      next = end + 1;
    } else {
      end = first + k - 1;
      next = first + k;
    }
    return;
  }
  end = first + std::max(n, 0);
  next = end + 1;
}

void Dic::CSub_AmpSharp::Parse(int first, int last, int& next) {
  const int n = std::min(last - first, 11);
  EndAtDelimiter(m_text, FindDelimiter(m_text, first + 2, first + n), first + n, end, next);
}

void Dic::CSub_AmpSharpX::Parse(int first, int last, int& next) {
  const int n = std::min(last - first, 11);
  EndAtDelimiter(m_text, FindDelimiter(m_text, first + 3, first + n), first + n, end, next);
}

void Dic::CSub_Amp::Parse(int first, int last, int& next) {
  EndAtDelimiter(m_text, FindDelimiter(m_text, first + 1, last), last, end, next);
}

void Dic::CSub_Val_Operator::Parse(int first, int last, int& next) {
  const WCHAR c = Ch(m_text, first);
  end = first;
  if ((c == u'<' || c == u'>') && first < last && Ch(m_text, first + 1) == u'=') end = first + 1;
  next = end + 1;
}

void Dic::CSub_Val_OtherFragment::Parse(int first, int last, int& next) {
  // The search starts after the first character, so a fragment always holds one: a ')'
  // outside any bracket is consumed as a fragment of its own instead of stalling the split.
  static constexpr SmallCharSet kFragmentEnds(u" \"#&'()*+,-/<>\u00A0");
  const int stop = std::min(last, m_text->GetLength() - 1);
  const char16_t* const chars = m_text->GetText().GetString();
  for (int i = std::max(first + 1, 0); i <= stop; ++i) {
    if (kFragmentEnds.Has(chars[i])) {
      end = i - 1;
      next = i;
      return;
    }
  }
  end = last;
  next = last + 1;
}

// ---- CSub_Url -------------------------------------------------------------------------------

Dic::CSub_Url::CSub_Url(CHtmlStr* text, int first, int last, int& next) : CSub(text) {
  start = first;
  code = kCssUrl;
  CSub_Url::Parse(first, last, next);
}

void Dic::CSub_Url::CopyScratch(CHtmlStr& scratch, int last) const {
  // What lies inside a comment or a quoted stretch up to `last` depends only on the text
  // up to a few characters beyond it (the longest region opener is "<comment"), so the
  // copy stops there instead of taking the whole rest of the text for every reference.
  const int length = m_text->GetLength();
  const int stop = std::min(length, std::max(last, start) + 16);
  scratch.SetText(m_text->GetText().Mid(start, std::max(stop - start, 0)).GetString());
}

int Dic::CSub_Url::FindOutsideRegions(LPCWSTR sought, int last) const {
  if (start < 0 || start >= m_text->GetLength()) return -1;
  // The copy grows until it holds what is sought: copying up to `last` at once cost every
  // reference the length of the rest of its declaration, the square of their number in a
  // long list of them. A find at or before the copy's own `last` is what the whole stretch
  // gives, as CopyScratch reads on beyond it.
  const int whole = std::max(last, start);
  for (int reach = 64;; reach *= 2) {
    const int upTo = whole - start <= reach ? whole : start + reach;
    CHtmlStr scratch;
    CopyScratch(scratch, upTo);
    const int at = scratch.FindInPlainText(0, sought);
    if (upTo == whole) return at < 0 ? -1 : at + start;
    if (at >= 0 && at + start <= upTo) return at + start;
  }
}

BOOL Dic::CSub_Url::IsInRegionAt(int index) const {
  if (start < 0 || index < start) return FALSE;
  CHtmlStr scratch;
  CopyScratch(scratch, index);
  return scratch.IsInRegion(index - start);
}

void Dic::CSub_Url::Parse(int first, int last, int& next) {
  const int close = FindOutsideRegions(u")", last);
  end = (close >= 0 && close <= last) ? close : last;
  next = end + 1;
}
