// Parsing selector text into simple, compound and complex selectors and selector lists, and
// the texts, descriptions, colour ranges, collections and renaming built on that tree.
#include <algorithm>

#include "css/Cascade.h"
#include "css/ColRangeA.h"
#include "css/NestingLevel.h"
#include "css/SelectorSearch.h"
#include "platform/base/SmallCharSet.h"
#include "text/StrArray.h"

// Turns selector text into a tree and answers questions from it. A sel holds one sel_el for each
// comma-separated part, a sel_el holds context steps that are either a compound or a lone
// combinator, and a compound holds csub pieces. The nodes store index ranges into one CHtmlStr
// owned by the sel, so Rebind and Shift must follow when that text is copied or moved. A Parse
// that returns an index tells where reading goes on, and a result past lastIndex means the range
// is used up. Renaming leaves the source alone and stores an override that Text prefers.
IMPLEMENT_DYNAMIC(CCascade, CObject)

namespace {

// Characters that end an id, class, type or plain pseudo selector.
constexpr SmallCharSet kEndSet(u"#.:[]{}+>~; \u00A0");
// Characters before which an unclosed functional pseudo-class ends.
constexpr SmallCharSet kBreakSet(u"{}[]:;=+>~");
// Characters that end an attribute selector's name.
constexpr SmallCharSet kAttrNameEnd(u"|~^$*=] \u00A0{};:#.+>\"'");

// How many ":not(" the selector being parsed on this thread is inside; each thread parses its
// own selectors and keeps its own count.
thread_local int t_notDepth = 0;
// No real selector nests ":not(" nearly this deep (see csub_pseudoclass::Parse).
constexpr int kDeepestNot = 32;

// An index outside the text reads as 0, so callers can look one character ahead or behind without
// checking bounds.
WCHAR Ch(const CHtmlStr* text, int i) {
  return (text && i >= 0 && i < text->GetLength()) ? text->GetText().str()[static_cast<std::size_t>(i)] : 0;
}

// The first index in [from, last] holding a character of the set; -1 when none.
int FindAnyIn(const CHtmlStr* text, const SmallCharSet& set, int from, int last) {
  if (!text) return -1;
  if (from < 0) from = 0;
  last = std::min(last, text->GetLength() - 1);
  const char16_t* const chars = text->GetText().GetString();
  for (int i = from; i <= last; ++i)
    if (set.Has(chars[i])) return i;
  return -1;
}

// Both ends are inclusive: 2 to 4 of "a.box" gives "box". A last index beyond the text is cut
// back, and a range whose last lies before its first, as empty pieces have, gives an empty string.
CString Range(const CHtmlStr* text, int first, int last) {
  if (!text || first < 0 || last < first || first >= text->GetLength()) return CString();
  last = std::min(last, text->GetLength() - 1);
  return text->GetText().Mid(first, last - first + 1);
}

CString Trimmed(const CString& s) {
  CHtmlStr t(s.GetString());
  t.TrimAllBlanks();
  return t.GetText();
}

}  // namespace

// ---- csub -----------------------------------------------------------------------------------

CCascade::csub::csub() = default;

// The assignment operator does not copy type, so the copy has to set it here.
CCascade::csub::csub(const csub& other) : type(other.type) { *this = other; }

CCascade::csub& CCascade::csub::operator=(const csub& other) {
  if (this == &other) return *this;
  first = other.first;
  last = other.last;
  m_text = other.m_text;
  m_parseText = other.m_parseText;
  m_override = other.m_override;
  // The argument of ":not(" is owned by its piece and is copied in depth. The text pointers are
  // only copied, so the new piece reads the other's text until Rebind is called.
  if (other.m_not)
    m_not.Set(new context(*other.m_not));
  else
    m_not.Reset();
  return *this;
}

CCascade::csub::~csub() = default;

void CCascade::csub::Text(CString& out) const {
  if (!m_override.IsEmpty())
    out = m_override;
  else
    SourceText(out);
}

void CCascade::csub::SourceText(CString& out) const { out = Range(m_text, first, last); }

void CCascade::csub::ArgumentText(CString& out) const {
  CString s;
  SourceText(s);
  // The first opening and the last closing bracket are taken, so brackets inside the argument stay
  // part of it: ":not(:nth-child(2))" gives ":nth-child(2)". If either bracket is missing the
  // argument is empty.
  const int open = s.Find(u'(');
  const int close = s.ReverseFind(u')');
  out = (open < 0 || close < 0 || close < open) ? CString() : s.Mid(open + 1, close - open - 1);
}

// Only the pointers change. The indexes stay, so the new text must hold the same characters at the
// same positions. An argument keeps pointers of its own and has to follow.
void CCascade::csub::Rebind(CHtmlStr* text) {
  m_text = text;
  m_parseText = text;
  if (m_not) m_not->Rebind(text);
}

void CCascade::csub::Shift(int delta) {
  ShiftTextRange(first, last, delta);
  if (m_not) m_not->Shift(delta);
}

// The search starts at from, not pos, because the piece's own leading character may itself be an
// end character. The end character is not consumed: for "#nav.top" at 0 the range becomes 0 to 3
// and 4 is returned, where the class begins.
int CCascade::csub::ParseToEnd(CHtmlStr* text, int pos, int from, int lastIndex) {
  m_text = m_parseText = text;
  first = pos;
  const int e = FindAnyIn(text, kEndSet, from, lastIndex);
  if (e < 0) {
    last = lastIndex;
    return lastIndex + 1;
  }
  last = e - 1;
  return e;
}

int CCascade::csub_id::Parse(CHtmlStr* text, int pos, int lastIndex) {
  return ParseToEnd(text, pos, pos + 1, lastIndex);
}

int CCascade::csub_class::Parse(CHtmlStr* text, int pos, int lastIndex) {
  return ParseToEnd(text, pos, pos + 1, lastIndex);
}

int CCascade::csub_tag::Parse(CHtmlStr* text, int pos, int lastIndex) {
  return ParseToEnd(text, pos, pos + 1, lastIndex);
}

int CCascade::csub_pseudoelement::Parse(CHtmlStr* text, int pos, int lastIndex) {
  // With "::" the second colon is also an end character, so the search must begin after it or the
  // piece would stop after one colon.
  const int from = Ch(text, pos + 1) == u':' ? pos + 2 : pos + 1;
  return ParseToEnd(text, pos, from, lastIndex);
}

int CCascade::csub_pseudoclass::Parse(CHtmlStr* text, int pos, int lastIndex) {
  m_text = m_parseText = text;
  first = pos;
  // Each ":not(" parses its argument inside its own frame of the stack, as do the copies and
  // walks of the argument, so thousands of them nested ran the stack out: past a depth no
  // real selector reaches, ":not(" is read as a plain pseudo-class.
  const bool isNot = text->StartsWithAt(pos, u":not(") && t_notDepth < kDeepestNot;
  const bool isNth = !isNot && text->StartsWithAt(pos, u":nth-");
  const bool isLang = !isNot && !isNth && text->StartsWithAt(pos, u":lang(");
  if (!isNot && !isNth && !isLang) {
    kind = kOther;
    return ParseToEnd(text, pos, pos + 1, lastIndex);
  }
  int from = pos;
  int breakFrom = pos + 1;
  if (isNot) {
    kind = kNot;
    context* argument = new context;
    int d = 0;
    {
      const NestingLevel level(t_notDepth);
      // The five characters of ":not(" are passed over. The argument is parsed in the same text,
      // so its indexes are positions in the whole selector and not in the argument.
      d = argument->Parse(text, pos + 5, lastIndex);
    }
    // Set after the parse, since context::Parse assigns combinator itself and would overwrite an
    // earlier value.
    argument->combinator = context::kNotArgument;
    m_not.Set(argument);
    from = breakFrom = d;
  } else {
    // ":lang(" shares kOther with the plain pseudo-classes, so kind cannot tell them apart;
    // IsLangFunction looks at the text instead.
    kind = isNth ? kNth : kOther;
  }
  const int close = SelectorSearch::NextClose(text, from, lastIndex);
  if (close >= 0) {
    last = close;
    return close + 1;
  }
  // Without a closing bracket the piece ends before the next break character. For ":nth-child(2>a"
  // the ">" is at 12, so the range is 0 to 11 and 12 is returned, which leaves the combinator for
  // the next step. The piece's own colon is a break character too, which is why breakFrom lies
  // beyond pos.
  const int stop = FindAnyIn(text, kBreakSet, breakFrom, lastIndex);
  if (stop >= 0) {
    last = stop - 1;
    return stop;
  }
  last = lastIndex;
  return lastIndex + 1;
}

int CCascade::csub_attr::Parse(CHtmlStr* text, int pos, int lastIndex) {
  m_text = m_parseText = m_nameText = text;
  first = pos;
  op = kPlain;
  valueFirst = valueLast = -1;
  m_valueText = nullptr;
  const int e = FindAnyIn(text, kAttrNameEnd, pos + 1, lastIndex);
  // Neither "=" nor "]" follows, as both are in the set, so the whole rest is the name: "[title"
  // gives the name 1 to 5.
  if (e < 0) {
    last = nameLast = lastIndex;
    nameFirst = pos + 1;
    return lastIndex + 1;
  }
  const int c = SelectorSearch::NextPlain(text, u'=', pos + 1, lastIndex);
  if (c < 0) {
    // Without "=" there is a name only. "[title]" gives the range 0 to 6 with the name 1 to 5, and
    // 7 is returned. m_valueText stays null to mark the missing value.
    const int g = SelectorSearch::NextPlain(text, u']', pos + 1, lastIndex);
    nameFirst = pos + 1;
    if (g >= 0) {
      last = g;
      nameLast = g - 1;
      return g + 1;
    }
    last = nameLast = e - 1;
    return e;
  }
  // The operator is recognised by the character just before "=". In "[href^=a]" the "=" is at 6
  // and "^" at 5, so op is kPrefix, the name is 1 to 4 and the value 7 to 7. A two-character
  // operator takes one more character off the name's end.
  switch (Ch(text, c - 1)) {
    case u'~': op = kWord; break;
    case u'^': op = kPrefix; break;
    case u'$': op = kSuffix; break;
    case u'*': op = kSubstring; break;
    case u'|': op = kDash; break;
    default: op = kPlain; break;
  }
  nameFirst = pos + 1;
  nameLast = op == kPlain ? c - 1 : c - 2;
  m_valueText = text;
  valueFirst = c + 1;
  const int g = SelectorSearch::NextPlain(text, u']', c + 1, lastIndex);
  if (g >= 0) {
    valueLast = g - 1;
    last = g;
    return g + 1;
  }
  // An unclosed value ends before the next end character: "[a=b .c" gives the value 3 to 3 and
  // returns 4, the blank.
  const int e2 = FindAnyIn(text, kAttrNameEnd, c + 1, lastIndex);
  if (e2 >= 0) {
    valueLast = last = e2 - 1;
    return e2;
  }
  valueLast = last = lastIndex;
  return lastIndex + 1;
}

void CCascade::csub_attr::Rebind(CHtmlStr* text) {
  csub::Rebind(text);
  m_nameText = text;
  // A null value pointer means that the selector has no value, so it must stay null or GetParts
  // would read a range that was never set.
  if (m_valueText) m_valueText = text;
}

void CCascade::csub_attr::Shift(int delta) {
  csub::Shift(delta);
  ShiftTextRange(nameFirst, nameLast, delta);
  ShiftTextRange(valueFirst, valueLast, delta);
}

void CCascade::csub_attr::GetParts(CString& name, CString& value, int& opOut) const {
  // The parse leaves blanks inside the name and value ranges; they are trimmed here, and the
  // stored ranges stay as they are.
  CHtmlStr n(Range(m_nameText, nameFirst, nameLast).GetString());
  n.TrimBlanksAndNbsp();
  name = n.GetText();
  CHtmlStr v(m_valueText ? Range(m_valueText, valueFirst, valueLast).GetString() : u"");
  v.TrimBlanksAndNbsp();
  value = v.GetText();
  opOut = op;
}

void CCascade::csub_id::IdName(CString& out) const {
  CString s;
  SourceText(s);
  out = Trimmed(s).Mid(1);
}

void CCascade::csub_class::ClassName(CString& out) const {
  // After a rename the override is the current name, while the source text still holds the old
  // one.
  if (!m_override.IsEmpty()) {
    out = Trimmed(m_override).Mid(1);
    return;
  }
  CString s;
  SourceText(s);
  out = Trimmed(s).Mid(1);
}

// The comparison is exact, with case, and made against the current name. After renaming "a" to "b"
// the override is ".b", so a further rename must ask for "b"; asking for "a" returns 0.
int CCascade::csub_class::RenameClass(LPCWSTR oldName, LPCWSTR newName) {
  CString name;
  ClassName(name);
  if (name.Compare(oldName ? oldName : u"") != 0) return 0;
  m_override = CString(u".") + CString(newName);
  return 1;
}

// "svg|rect" gives "svg". Both "rect" and "|rect" give an empty prefix, and only
// HasSpecificNamespace tells these two apart.
void CCascade::csub_tag::NamespacePrefix(CString& out) const {
  CString s;
  SourceText(s);
  s = Trimmed(s);
  const int bar = s.Find(u'|');
  out = bar < 0 ? CString() : s.Left(bar);
}

void CCascade::csub_tag::LocalName(CString& out) const {
  CString s;
  SourceText(s);
  s = Trimmed(s);
  const int bar = s.Find(u'|');
  out = bar < 0 ? s : s.Mid(bar + 1);
}

// True when a "|" is present and the prefix is not "*": "svg|a" and "|a" qualify, "*|a" and "a" do
// not.
BOOL CCascade::csub_tag::HasSpecificNamespace() const {
  CString s;
  SourceText(s);
  s = Trimmed(s);
  if (s.Find(u'|') < 0) return FALSE;
  CString prefix;
  NamespacePrefix(prefix);
  return prefix.Compare(u"*") != 0;
}

namespace {

bool SourceStartsWith(const CCascade::csub& s, LPCWSTR prefix) {
  CString text;
  s.SourceText(text);
  return CHtmlStr(text.GetString()).StartsWithAt(0, prefix) != FALSE;
}

}  // namespace

BOOL CCascade::csub_pseudoclass::IsDynamic() const {
  for (LPCWSTR p : {u":link", u":visited", u":active", u":hover", u":focus"})
    if (SourceStartsWith(*this, p)) return TRUE;
  return FALSE;
}

BOOL CCascade::csub_pseudoclass::IsNthFunction() const {
  // The opening bracket belongs to each prefix, so ":nth-child" without an argument list does not
  // count as a function.
  for (LPCWSTR p : {u":nth-child(", u":nth-last-child(", u":nth-of-type(", u":nth-last-of-type("})
    if (SourceStartsWith(*this, p)) return TRUE;
  return FALSE;
}

BOOL CCascade::csub_pseudoclass::IsLangFunction() const {
  return SourceStartsWith(*this, u":lang(") ? TRUE : FALSE;
}

namespace {

// An optionally signed decimal integer filling the whole text; false otherwise.
bool ReadInteger(const CString& s, int& out) {
  if (s.IsEmpty()) return false;
  int i = 0;
  bool negative = false;
  if (s.GetAt(0) == u'+' || s.GetAt(0) == u'-') {
    negative = s.GetAt(0) == u'-';
    i = 1;
  }
  // A sign alone is not a number.
  if (i >= s.GetLength()) return false;
  long long value = 0;
  for (; i < s.GetLength(); ++i) {
    const WCHAR c = s.GetAt(i);
    if (c < u'0' || c > u'9') return false;
    // Capping at each digit keeps the product far inside 64 bits and the result inside an int,
    // however many digits there are. The loop still runs on, so a stray letter after a huge number
    // is rejected.
    value = std::min<long long>(value * 10 + (c - u'0'), 1LL << 30);
  }
  out = static_cast<int>(negative ? -value : value);
  return true;
}

}  // namespace

// Reads the "an+b" form and the two keywords: "2n+1" gives 2 and 1, "-n+3" gives -1 and 3, "odd"
// gives 2 and 1. When the result is FALSE, a and b have not been touched.
BOOL CCascade::csub_pseudoclass::ParseNthArgument(int& a, int& b) const {
  CString arg;
  ArgumentText(arg);
  arg = Trimmed(arg);
  // Inner blanks go too, so that "2n + 1" reads like "2n+1"; ReadInteger would refuse "+ 1".
  arg.Remove(u' ');
  arg.Remove(static_cast<char16_t>(0xA0));
  CString lower = arg;
  lower.MakeLower();
  const int n = lower.Find(u'n');
  // "even" contains an "n" itself, so the keywords have to be ruled out before the text is split
  // there.
  if (n < 0 || lower.Find(u"even") >= 0 || lower.Find(u"odd") >= 0) {
    if (lower.Find(u"odd") >= 0) {
      a = 2;
      b = 1;
      return TRUE;
    }
    if (lower.Find(u"even") >= 0) {
      a = 2;
      b = 0;
      return TRUE;
    }
    return FALSE;
  }
  const CString before = arg.Left(n);
  const CString after = arg.Mid(n + 1);
  // A missing multiplier stands for 1, or -1 after a minus sign. ReadInteger leaves its output
  // unset on failure, so an unreadable part is set to 0 explicitly.
  if (before.IsEmpty() || before == u"+")
    a = 1;
  else if (before == u"-")
    a = -1;
  else if (!ReadInteger(before, a))
    a = 0;
  if (after.IsEmpty())
    b = 0;
  else if (!ReadInteger(after, b))
    b = 0;
  return TRUE;
}

// ---- csubA ----------------------------------------------------------------------------------

CCascade::csubA::csubA(const csubA& other) : CArray<csubPtr>() { *this = other; }

CCascade::csubA& CCascade::csubA::operator=(const csubA& other) {
  if (this == &other) return *this;
  RemoveAll();
  // Clone makes a separate piece of the same derived type, so the two arrays share no pieces.
  // m_text still points at the other's text, and the owner of the copy has to call Rebind.
  for (const csubPtr& s : other) Add(csubPtr(s->Clone()));
  m_text = other.m_text;
  first = other.first;
  last = other.last;
  return *this;
}

// ---- context --------------------------------------------------------------------------------

void CCascade::context::Clear() {
  subs.RemoveAll();
  subs.first = subs.last = -1;
}

int CCascade::context::Parse(CHtmlStr* text, int firstIndex, int lastIndex) {
  // Within a complex selector's parse this joins its scope; a step parsed alone has its own.
  const SelectorSearch::Scope searches;
  Clear();
  combinator = kUnparsed;
  subs.m_text = text;
  if (!text) return lastIndex + 1;
  int pos = text->SkipBlanks(firstIndex);
  const int start = pos;
  subs.first = start;
  // Each piece parses itself from pos and moves pos to the first character it did not take.
  auto add = [&](csub* s) {
    pos = s->Parse(text, pos, lastIndex);
    subs.Add(csubPtr(s));
  };
  const auto isTypeStart = [](WCHAR c) {
    return c == u'*' || c == u'|' || c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  };
  // A blank-only range leaves pos beyond its end; nothing there belongs to this step.
  if (pos <= lastIndex && isTypeStart(Ch(text, pos))) add(new csub_tag);
  combinator = kCompound;
  // A type selector can stand only at the head of a step, which is why it was tried before this
  // loop. Characters that start no piece are passed over one at a time by the default case.
  while (pos <= lastIndex) {
    const WCHAR c = Ch(text, pos);
    switch (c) {
      case u' ':
      case 0xA0:
        // The blank is not consumed; the next step skips it on entry.
        subs.last = pos - 1;
        return pos;
      case u'#': add(new csub_id); break;
      case u'.': add(new csub_class); break;
      case u'[': add(new csub_attr); break;
      case u':':
        // A lone colon at the very end adds no piece.
        if (pos + 1 > lastIndex) {
          pos = lastIndex + 1;
        } else if (Ch(text, pos + 1) == u':' || text->StartsWithAt(pos, u":first-line") ||
                   text->StartsWithAt(pos, u":first-letter") ||
                   text->StartsWithAt(pos, u":before") || text->StartsWithAt(pos, u":after")) {
          add(new csub_pseudoelement);
        } else {
          add(new csub_pseudoclass);
        }
        break;
      case u'>':
      case u'+':
      case u'~':
        // A combinator after a compound ends that compound and is left unread, so the next call
        // finds it first and makes a step of it alone. "a>b" therefore becomes three steps: "a",
        // ">" and "b".
        if (!subs.IsEmpty()) {
          subs.last = pos - 1;
          return pos;
        }
        combinator = c == u'>' ? kChild : (c == u'+' ? kNextSibling : kFollowingSibling);
        subs.last = pos;
        return pos + 1;
      case u'(':
      case u')':
      case u';':
      case u'=':
      case u']':
      case u'{':
      case u'}':
        // The character is left unread. If the step is still empty, last is now one less than
        // first, the sign by which sel_el::Parse stops.
        subs.last = pos - 1;
        return pos;
      default: ++pos; break;
    }
  }
  subs.last = lastIndex;
  return lastIndex + 1;
}

void CCascade::context::Text(CString& out) const {
  out.Empty();
  switch (combinator) {
    case kChild: out = u">"; return;
    case kNextSibling: out = u"+"; return;
    case kFollowingSibling: out = u"~"; return;
    default: break;
  }
  for (const csubPtr& s : subs) {
    CString t;
    s->Text(t);
    out += t;
  }
}

// For a combinator step the offset is ignored, so the caller must already have picked the step
// that covers it. An offset inside a ":not(" argument is answered with the whole pseudo-class. The
// text comes from the source and not from an override, because offsets are source positions.
int CCascade::context::DescribeAt(int offset, CString* out) const {
  const auto described = [out](LPCWSTR text, int type) {
    if (out) *out = text;
    return type;
  };
  switch (combinator) {
    case kChild: return described(u"要素の関係を表す：　先祖要素 ＞ 当要素", csub::kCombinatorDescription);
    case kNextSibling: return described(u"要素の関係を表す：　直前要素 ＋ 当要素", csub::kCombinatorDescription);
    case kFollowingSibling: return described(u"要素の関係を表す：　前方要素 ～ 当要素", csub::kCombinatorDescription);
    default: break;
  }
  for (INT_PTR i = subs.GetSize() - 1; i >= 0; --i) {
    const csub& s = *subs[i];
    if (s.Contains(offset)) {
      if (out) s.SourceText(*out);
      return s.type;
    }
  }
  if (out) out->Empty();
  return 0;
}

void CCascade::context::ReportRanges(ColRangeA& marks) const {
  if (IsCombinator()) {
    marks.AddRange(subs.first, subs.last, csub::kCombinatorRange);
    return;
  }
  for (const csubPtr& s : subs) {
    marks.AddRange(s->first, s->last, s->type);
    if (s->m_not) s->m_not->ReportRanges(marks);
  }
}

// Must stay in step with ReportRanges, counting one for each range added there: "a:not(.b)" counts
// 3, for the type, the pseudo-class and the class in its argument.
INT_PTR CCascade::context::CountRanges() const {
  if (IsCombinator()) return 1;
  INT_PTR count = 0;
  for (const csubPtr& s : subs) count += 1 + (s->m_not ? s->m_not->CountRanges() : 0);
  return count;
}

void CCascade::context::Rebind(CHtmlStr* text) {
  subs.m_text = text;
  for (csubPtr& s : subs) s->Rebind(text);
}

void CCascade::context::Shift(int delta) {
  ShiftTextRange(subs.first, subs.last, delta);
  for (csubPtr& s : subs) s->Shift(delta);
}

// Looks at the step's own pieces and not into ":not(" arguments. A name already in the array is
// not added again, so one array can be passed through many steps.
void CCascade::context::CollectClassNames(CStrArray& out) const {
  for (const csubPtr& s : subs)
    if (s->type == csub::kClass) {
      CString name;
      static_cast<const csub_class&>(*s).ClassName(name);
      if (out.Find(name) < 0) out.Add(name);
    }
}

void CCascade::context::CollectIds(CStrArray& out) const {
  for (const csubPtr& s : subs)
    if (s->type == csub::kId) {
      CString name;
      static_cast<const csub_id&>(*s).IdName(name);
      if (out.Find(name) < 0) out.Add(name);
    }
}

void CCascade::context::CollectTagNames(CStrArray& out) const {
  for (const csubPtr& s : subs)
    if (s->type == csub::kTag) {
      CString name;
      // The whole piece is taken, so a namespace prefix stays part of the name, as in "svg|rect".
      s->Text(name);
      if (out.Find(name) < 0) out.Add(name);
    }
}

int CCascade::context::RenameClass(LPCWSTR oldName, LPCWSTR newName) {
  int renamed = 0;
  for (csubPtr& s : subs)
    if (s->type == csub::kClass) renamed += static_cast<csub_class&>(*s).RenameClass(oldName, newName);
  return renamed;
}

BOOL CCascade::context::IsBlankDelimitedWordIn(LPCWSTR word, LPCWSTR text) {
  const CString w(word), t(text);
  if (w.IsEmpty()) return FALSE;
  const int at = t.Find(w.GetString());
  if (at < 0) return FALSE;
  const auto isDelimiter = [&](int i) {
    // Both ends of the text count as delimiters, and a no-break space counts like a blank.
    return i < 0 || i >= t.GetLength() || t.GetAt(i) == u' ' || t.GetAt(i) == 0xA0;
  };
  return (isDelimiter(at - 1) && isDelimiter(at + w.GetLength())) ? TRUE : FALSE;
}

// ---- sel_el ---------------------------------------------------------------------------------

void CCascade::sel_el::Parse(CHtmlStr* text, int firstIndex, int lastIndex) {
  RemoveAll();
  m_text = text;
  first = firstIndex;
  last = lastIndex;
  if (!text || text->GetLength() == 0 || firstIndex < 0 || firstIndex >= text->GetLength() ||
      lastIndex < firstIndex)
    return;
  // Only the local limit is cut back; the member last keeps the value that was passed in.
  lastIndex = std::min(lastIndex, text->GetLength() - 1);
  // The steps' searches run to the selector's end and are answered once for all of them.
  const SelectorSearch::Scope searches;
  int pos = firstIndex;
  // "div > a" runs as follows: "div" is 0 to 2 and returns 3, ">" is 4 to 4 and returns 5, "a" is
  // 6 to 6 and returns 7, which is past lastIndex 6 and ends the loop.
  for (;;) {
    context step;
    const int r = step.Parse(text, pos, lastIndex);
    if (r > lastIndex) {
      Add(std::move(step));
      return;
    }
    // The step took nothing, so pos would not move and the loop would never end. In "a}b" the
    // second step stops at "}" and the rest is dropped.
    if (step.last() < step.first()) return;
    Add(std::move(step));
    pos = r;
  }
}

void CCascade::sel_el::Text(CString& out) const {
  out.Empty();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CString t;
    GetAt(i).Text(t);
    // Steps are joined by one blank whatever the source had, so "a>b" comes back as "a > b".
    if (i > 0) out += u' ';
    out += t;
  }
}

void CCascade::sel_el::Rebind(CHtmlStr* text) {
  m_text = text;
  for (context& c : *this) c.Rebind(text);
}

void CCascade::sel_el::CollectClassNames(CStrArray& out) const {
  for (const context& c : *this) c.CollectClassNames(out);
}

void CCascade::sel_el::CollectIds(CStrArray& out) const {
  for (const context& c : *this) c.CollectIds(out);
}

void CCascade::sel_el::CollectTagNames(CStrArray& out) const {
  for (const context& c : *this) c.CollectTagNames(out);
}

int CCascade::sel_el::RenameClass(LPCWSTR oldName, LPCWSTR newName) {
  int renamed = 0;
  for (context& c : *this) renamed += c.RenameClass(oldName, newName);
  return renamed;
}

// ---- sel ------------------------------------------------------------------------------------

CCascade::sel::sel(const sel& other) : CArray<sel_el>() { *this = other; }

CCascade::sel& CCascade::sel::operator=(const sel& other) {
  if (this == &other) return *this;
  CArray<sel_el>::operator=(other);
  // The copied tree still points into the other's text. It gets a text of its own and is bound to
  // it; otherwise its pointers would dangle once the other is gone. The indexes hold because the
  // characters are the same.
  m_text.Set(other.m_text ? new CHtmlStr(*other.m_text) : nullptr);
  Rebind(m_text.Get());
  return *this;
}

void CCascade::sel::Clear() {
  RemoveAll();
  m_text.Reset();
}

// Expects an empty list: selectors are added to those already there while the text they point into
// is replaced, so call Clear before parsing again.
void CCascade::sel::Parse(LPCWSTR text) {
  m_text.Set(new CHtmlStr(text));
  CHtmlStr* t = m_text.Get();
  const int length = t->GetLength();
  int pos = 0;
  // For "a,b" the comma is at 1, giving the ranges 0 to 0 and 2 to 2. Empty text still adds one
  // empty selector, while a comma at the very end adds nothing after it.
  for (;;) {
    const int comma = pos < length ? t->FindInPlainText(pos, u",") : -1;
    sel_el el;
    if (comma < 0) {
      el.Parse(t, pos, length - 1);
      Add(std::move(el));
      return;
    }
    el.Parse(t, pos, comma - 1);
    Add(std::move(el));
    pos = comma + 1;
    if (pos >= length) return;
  }
}

void CCascade::sel::Text(CString& out) const {
  out.Empty();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CString t;
    GetAt(i).Text(t);
    if (i > 0) out += u',';
    out += t;
  }
}

void CCascade::sel::Rebind(CHtmlStr* text) {
  for (sel_el& el : *this) el.Rebind(text);
}

// The result is the number of selectors in the list, not the number of names found.
int CCascade::sel::CollectClassNames(CStrArray& out) const {
  for (const sel_el& el : *this) el.CollectClassNames(out);
  return static_cast<int>(GetSize());
}

int CCascade::sel::CollectIds(CStrArray& out) const {
  for (const sel_el& el : *this) el.CollectIds(out);
  return static_cast<int>(GetSize());
}

int CCascade::sel::CollectTagNames(CStrArray& out) const {
  for (const sel_el& el : *this) el.CollectTagNames(out);
  return static_cast<int>(GetSize());
}

// Returns the length of the list like the collectors, so the result does not tell whether a class
// was renamed.
int CCascade::sel::RenameClass(LPCWSTR oldName, LPCWSTR newName) {
  for (sel_el& el : *this) el.RenameClass(oldName, newName);
  return static_cast<int>(GetSize());
}
