// Attribute records of the finder nodes: lazy parsing of a start tag's attributes, the
// colour and character-reference parts of values, a CSS parser per style attribute, the
// context codes at an index, quoting, and the tree walks over attributes.
#include <algorithm>
#include <span>
#include <string_view>

#include "platform/base/CharClass.h"
#include "text/IPageNodeServices.h"
#include "text/TagAnalConstructs.h"
#include "text/ITagCssParser.h"
#include "text/NoCaseNeedle.h"

using CFinder = CTagAnal::CFinder;
using CAttr = CTagAnal::CAttr;
using CAttrs = CTagAnal::CAttrs;

namespace {

bool IsQuoteChar(WCHAR c) { return c == u'"' || c == u'\''; }

// Takes away all leading and trailing quote characters of both kinds, not just one matching pair.
// The parameter is a copy, so the caller's string keeps its quotes.
CString Unquoted(CString value) {
  value.Trim(u"\"'");
  return value;
}

// A value written between apostrophes; an apostrophe inside it is written as a character
// reference, so that it does not end the value early.
CString InApostrophes(LPCWSTR value) {
  // Null counts as an empty value and gives two apostrophes with nothing between. The value it's
  // becomes 'it&#39;s'.
  CString escaped(value ? value : u"");
  escaped.Replace(u"'", u"&#39;");
  return u"'" + escaped + u"'";
}

}  // namespace

// ---- Ranges -------------------------------------------------------------------------------------

CString CTagAnal::CRange::GetText(const CString& text) const {
  // Both ends are inclusive, hence the + 1 in the length. An end past the text is cut off: in a
  // text of 5 characters the range 3 to 9 yields the characters 3 and 4. A negative first or an
  // end before the start yields an empty string.
  const int a = std::max(first, 0);
  const int b = std::min(last, text.GetLength() - 1);
  if (first < 0 || b < a) return CString();
  return text.Mid(a, b - a + 1);
}

// An empty range, where last is one less than first, gives a count of 0 and turns the replacement
// into an insertion: 4 to 3 inserts at 4. RewriteUrls relies on this for a value of two quotes
// only. A null replacement deletes the range.
void CTagAnal::CRange::ReplaceIn(CString& text, LPCWSTR replacement) const {
  std::u16string& s = text.str();
  const int len = static_cast<int>(s.size());
  const int a = std::clamp(first, 0, len);
  const int count = std::clamp(last - a + 1, 0, len - a);
  s.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(count),
            replacement ? replacement : u"");
}

// The first range holding the index wins, so the order in which FindValueParts adds them matters:
// a character reference inside a colour function is reported as the function. Outside all parts
// the answer is -1.
int CTagAnal::CRangeA::GetKindAt(int index) const {
  for (const CRange& r : *this)
    if (r.Holds(index)) return r.kind;
  return -1;
}

// ---- One record ---------------------------------------------------------------------------------

int CAttr::IsStyle(const CString& text) const {
  // Asked of every attribute a page holds: a plain ASCII name is compared in place, without
  // a copy. Beyond ASCII a name may fold to "style" from another length, so such a name is
  // compared as a whole.
  const int a = std::max(name.first, 0);
  const int b = std::min(name.last, text.GetLength() - 1);
  if (name.first < 0 || b < a) return 0;
  const std::u16string_view n = std::u16string_view(text.str()).substr(static_cast<std::size_t>(a),
                                                                       static_cast<std::size_t>(b - a + 1));
  if (std::any_of(n.begin(), n.end(), [](char16_t c) { return c >= 0x80; }))
    return GetName(text).CompareNoCase(u"style") == 0 ? 1 : 0;
  constexpr std::u16string_view kStyle = u"style";
  // With ASCII characters alone, lower-casing keeps the length, so a name of another length can be
  // turned down at once.
  if (n.size() != kStyle.size()) return 0;
  for (std::size_t i = 0; i < n.size(); ++i)
    if (CharToLower16(n[i]) != kStyle[i]) return 0;
  return 1;
}

// Looks from the last character of the name to the first of the value. In a=b that covers indexes
// 0 to 2 and meets the sign at 1. A bare name has its own last character as its value range, so
// just that character is looked at and the answer is 0.
int CAttr::HasEquals(const CString& text) const {
  const int from = std::max(name.last, 0);
  const int to = std::min(value.first, text.GetLength() - 1);
  for (int i = from; i <= to; ++i)
    if (text[i] == u'=') return 1;
  return 0;
}

// The name is tested before the value because the two ranges overlap for a bare name. The equals
// sign and blanks between them belong to neither and give kContextNone.
int CAttr::ContextAt(int index, const CString& text) const {
  if (name.Holds(index)) return kContextAttrName;
  if (value.Holds(index)) {
    // A style value is described by its CSS parser alone, and its parts are not consulted. Without
    // a parser the answer is 0.
    if (IsStyle(text)) {
      CString token;
      return DescribeCssAt(index, token);
    }
    const int kind = parts.GetKindAt(index);
    return kind >= 0 ? kind : kContextAttrValue;
  }
  return kContextNone;
}

// Returns 1 only when this call made the parser, and 0 when one exists already or the owner
// supplies none.
int CAttr::CreateCss(const CString& text, CTagAnal& owner) {
  if (css) return 0;
  ITagCssParser* parser = owner.NewCssParser();
  if (!parser) return 0;
  css.reset(parser);
  // The value goes in as written, with its quotes, so that offset 0 of the parser is value.first.
  // The queries below subtract value.first on that ground; parsing the unquoted value would shift
  // their answers by one.
  css->ParseDeclarations(GetValue(text).GetString());
  return 1;
}

int CAttr::DescribeCssAt(int index, CString& token) const {
  return css ? css->DescribeAt(index - value.first, token) : 0;
}

void CAttr::GetCssPrecedingTokenAt(CString& out, int index) const {
  // Emptied first, so without a parser the caller gets an empty string and not leftover text.
  out.Empty();
  if (css) css->GetPrecedingTokenTextAt(out, index - value.first);
}

int CAttr::IsInCssQuote(int index) const {
  return css && css->IsInQuote(index - value.first) ? 1 : 0;
}

int CAttr::IsInCssUrl(int index) const {
  return css && css->IsInUrl(index - value.first) ? 1 : 0;
}

// Edits the text but leaves the ranges of the record as they were. Several attributes in one text
// must therefore be quoted from the last to the first, as QuoteAll does.
void CAttr::QuoteValue(CString& text) const {
  const int len = text.GetLength();
  if (name.last < 0 || name.last >= len) return;
  if (HasEquals(text)) {
    const bool lastQuoted = value.last >= 0 && value.last < len && IsQuoteChar(text[value.last]);
    const bool firstQuoted =
        value.first >= 0 && value.first < len && IsQuoteChar(text[value.first]);
    // The end first, so that the first index stays valid.
    if (!lastQuoted) text.Insert(std::clamp(value.last + 1, 0, len), u"\"");
    if (!firstQuoted) text.Insert(std::clamp(value.first, 0, text.GetLength()), u"\"");
    return;
  }
  // A bare name gets itself as its value: checked becomes checked="checked".
  CString inserted = u"=\"";
  inserted += GetName(text);
  inserted += u"\"";
  text.Insert(name.last + 1, inserted.GetString());
}

void CAttr::RewriteUrls(CString& text, bool relative) const {
  // Needs the parser that ParseUntil creates with the record; without one the text stays as it is.
  if (!css || !IsStyle(text)) return;
  // At least two characters are needed, since the first and last are left in place as the quotes.
  // A value at 7 to 12 hands over the four characters 8 to 11.
  if (value.first < 0 || value.last >= text.GetLength() || value.last - value.first < 1) return;
  CString inner = text.Mid(value.first + 1, value.last - value.first - 1);
  if (relative)
    css->MakeUrlsRelative(inner);
  else
    css->MakeUrlsAbsolute(inner);
  CRange middle;
  middle.first = value.first + 1;
  middle.last = value.last - 1;
  // The new text may differ in length, and the ranges of this and later records are not adjusted
  // here.
  middle.ReplaceIn(text, inner.GetString());
}

void CAttr::MakeUrlsRelative(CString& text) const { RewriteUrls(text, true); }
void CAttr::MakeUrlsAbsolute(CString& text) const { RewriteUrls(text, false); }

// The quotes are removed first. A style attribute is set as style text, and the others are set by
// name.
void CAttr::ApplyToElement(const CString& text, IHTMLElement* element) const {
  IPageNodeServices* services = g_pageNodeServices.Get();
  if (!services || !element) return;
  const CString v = Unquoted(GetValue(text));
  if (IsStyle(text))
    services->SetElementStyleText(element, v.GetString());
  else
    services->SetElementAttribute(element, GetName(text).GetString(), v.GetString());
}

// Unlike ApplyToElement, this hands over the value exactly as written, quotes included, and treats
// style like the other attributes.
void CAttr::ApplyToNode(IHTMLDOMNode* node, const CString& text) const {
  IPageNodeServices* services = g_pageNodeServices.Get();
  if (!services || !node) return;
  services->SetNodeAttribute(node, GetName(text).GetString(), GetValue(text).GetString());
}

// The parser counts from the start of the value, so this and the three colouring calls below also
// pass value.first, the place of the value in the text. Without a parser they do nothing.
void CAttr::MarkUpStyleAsHtmlSpans(CHtmlStr& target, LPCWSTR extra) const {
  if (css) css->MarkUpAttributeAsHtmlSpans(target, value.first, extra);
}

void CAttr::ColourStyleToPasteAttrs(ITagStyledRanges& list) const {
  if (css) css->ColourAttributeToRanges(list, value.first);
}

void CAttr::ColourStyleToColAnal(ITagClassMap& map, LPCWSTR extra) const {
  if (css) css->ColourAttributeToMap(map, value.first, extra);
}

void CAttr::ColourStyleToJob(ITagColourJob& job, LPCWSTR extra) const {
  if (css) css->ColourAttributeToJob(job, value.first, extra);
}

// ---- The list -----------------------------------------------------------------------------------

const CString& CAttrs::Text() const { return owner->Text(); }

// Searches only the records parsed so far. On a miss the code is set to kContextNone, so the
// caller never sees an old one.
int CAttrs::FindAttrAt(int index, int& code) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if ((*this)[i].Contains(index)) {
      code = (*this)[i].ContextAt(index, Text());
      return static_cast<int>(i);
    }
  }
  code = kContextNone;
  return -1;
}

// Answers from existing records where it can and otherwise parses on just far enough to reach the
// index, which is why a mere query may add records.
int CAttrs::ContextAt(int index, int& recordIndex) {
  if (IsCommentLike()) {
    recordIndex = -1;
    return kContextNone;
  }
  // The opening bracket and the name come before the attributes. For a p tag at 0 that covers the
  // indexes 0 and 1.
  if (index <= owner->stag.first + owner->name.GetLength()) {
    recordIndex = -1;
    return kContextBeforeAttrs;
  }
  int code = kContextNone;
  const int found = FindAttrAt(index, code);
  if (found >= 0) {
    recordIndex = found;
    return code;
  }
  const int c = ParseUntil(index);
  // From here on the last record is reported, even when the index falls into a gap and the code is
  // kContextNone. With no records at all this is -1.
  recordIndex = static_cast<int>(GetSize()) - 1;
  if (c < 0) {
    // A negative answer gives no code for the index, so the records, which may have grown, are
    // searched once more.
    FindAttrAt(index, code);
    return code;
  }
  return c;
}

namespace {

// Whether the start tag from s to tagLast closes right after the name of `nameLength`
// characters ("<p>", the most common tag), with no quote before its '>': it holds no
// attribute, and it need not be copied to be read.
bool ClosesAfterName(const std::u16string& text, int s, int nameLength, int tagLast) {
  // The place right behind the name: a p tag at 0 with a name of 1 character must have its closing
  // bracket at 2.
  const int gt = s + nameLength + 1;
  if (gt > tagLast || text[static_cast<std::size_t>(gt)] != u'>') return false;
  const auto name = text.begin() + s + 1;
  return std::none_of(name, name + nameLength, [](char16_t c) { return IsQuoteChar(c); });
}

}  // namespace

// Can be resumed: each call goes on behind the last stored value and stops at the record that
// reaches the index. The answer is the context there, or -1 when the tag ran out, its range is
// invalid or the index is already covered by stored records.
int CAttrs::ParseUntil(int index) {
  const int s = owner->stag.first;
  const int tagLast = owner->stag.last;
  const int L = owner->name.GetLength();
  if (s < 0 || tagLast < s || tagLast >= owner->Length()) return -1;
  // The index must lie behind the name here, as an index inside it still has to get
  // kContextTagName below.
  if (IsEmpty() && index > s + L && ClosesAfterName(Text().str(), s, L, tagLast)) return -1;
  // One buffer of the analyser serves all nodes and is overwritten by each call that gets this
  // far, so nothing may keep a reference into it.
  CHtmlStr& tag = owner->anal->m_tagText;
  const std::u16string_view tagText = std::u16string_view(Text().str()).substr(
      static_cast<std::size_t>(s), static_cast<std::size_t>(tagLast - s + 1));
  tag.AssignText(tagText);
  // Room for the records at once, one an equals sign, rather than growing the array by each.
  if (IsEmpty()) m_data.reserve(static_cast<std::size_t>(std::count(tagText.begin(), tagText.end(), u'=')));
  for (;;) {
    int p;
    if (IsEmpty()) {
      if (index <= s + L) return kContextTagName;
      p = s + L;
    } else {
      // The value end of the last record is the resume point. An index up to there needs no new
      // parsing.
      p = (*this)[GetSize() - 1].value.last;
      if (index <= p) return -1;
    }
    int nf = -1, nl = -1, vf = -1, vl = -1, next = -1;
    // The tag copy starts at 0 while p counts in the whole text. With s at 100 and p at 104,
    // reading resumes at 5 of the copy, and the results get s added back below.
    const int r = tag.ParseAttributeToken(p - s + 1, nf, nl, vf, vl, next);
    if (r == -2 || r == -3) return -1;
    // A record that does not move past the last one would be read again for ever.
    if (vl + s <= p || nf < 0) return -1;
    CAttr record;
    // Called while the positions still count within the tag; s is passed along so that the parts
    // are stored as text positions.
    FindValueParts(tag, s, vf, vl, record.parts);
    record.name.first = nf + s;
    record.name.last = nl + s;
    record.value.first = vf + s;
    record.value.last = vl + s;
    m_data.push_back(std::move(record));
    // Other negative answers end the loop too, but only after their record has been stored.
    if (r < 0) return -1;
    CAttr& stored = ElementAt(GetSize() - 1);
    // The parser has to exist before the next line, because ContextAt asks it about an index
    // inside a style value.
    if (stored.IsStyle(Text())) stored.CreateCss(Text(), *owner->anal);
    if (vl + s >= index) return stored.ContextAt(index, Text());
  }
}

// Asking for the closing bracket, which lies behind the values, makes the loop read all
// attributes. A repeated call goes on behind the last record and so adds no duplicates.
int CAttrs::ParseAll() { return ParseUntil(owner->stag.last); }

// The index right behind the name, such as 2 for a p tag at 0.
int CAttrs::GetAttrStart() const { return owner->stag.first + owner->name.GetLength() + 1; }

int CAttrs::IsCommentLike() const {
  switch (owner->type) {
    case kCommentElementNode:
    case kCommentNode:
    case kConditionalCommentNode:
    case kCdataNode: return 1;
    default: return 0;
  }
}

// Ignores case and returns the first match when a name occurs twice. Only parsed records are seen,
// so -1 may also mean that the attributes have not been read yet.
int CAttrs::IndexOfName(LPCWSTR name) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if ((*this)[i].GetName(Text()).CompareNoCase(name ? name : u"") == 0)
      return static_cast<int>(i);
  return -1;
}

// This and the two getters below do not check i; it must come from a search or lie below GetSize.
CString CAttrs::GetNameAt(int i) const { return (*this)[i].GetName(Text()); }
CString CAttrs::GetRawValueAt(int i) const { return (*this)[i].GetValue(Text()); }
CString CAttrs::GetValueAt(int i) const { return Unquoted(GetRawValueAt(i)); }

int CAttrs::IsStyleAt(int i) const {
  if (i < 0 || i >= GetSize()) return 0;
  return (*this)[i].IsStyle(Text());
}

// Points into the record array, so the pointer may dangle once ParseUntil adds another record.
const CAttr* CAttrs::FindStyleAttr() const {
  for (const CAttr& a : *this)
    if (a.IsStyle(Text())) return &a;
  return nullptr;
}

int CAttrs::IsInStyleValue(int index) const {
  const CAttr* a = FindStyleAttr();
  return a && a->value.Holds(index) ? 1 : 0;
}

int CAttrs::IsInStyleQuote(int index) const {
  // The pointer needs no null check, as a nonzero answer from IsInStyleValue means that a style
  // attribute was found.
  return IsInStyleValue(index) ? FindStyleAttr()->IsInCssQuote(index) : 0;
}

int CAttrs::IsInStyleUrl(int index) const {
  return IsInStyleValue(index) ? FindStyleAttr()->IsInCssUrl(index) : 0;
}

// ParseUntil appends records in text order, so the last match is the nearest one. Only the end of
// the name is compared: an index inside a value gives the attribute that owns the value.
const CAttr* CAttrs::FindLastBefore(int index) const {
  const CAttr* found = nullptr;
  for (const CAttr& a : *this)
    if (a.name.last < index) found = &a;
  return found;
}

void CAttrs::QuoteAll(CString& text) const {
  // Runs backwards because each quoting lengthens the text; the ranges of the attributes in front
  // stay valid.
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) (*this)[i].QuoteValue(text);
}

void CAttrs::ApplyToElement(IHTMLElement* element) const {
  for (const CAttr& a : *this) a.ApplyToElement(Text(), element);
}

int CAttrs::ApplyToNode(IHTMLDOMNode* node) const {
  for (const CAttr& a : *this) a.ApplyToNode(node, Text());
  return static_cast<int>(GetSize());
}

namespace {

bool IsPartDelimiter(WCHAR c) {
  if (CHtmlStr::IsBlankChar(c)) return true;
  switch (c) {
    case u'#': case u';': case u'(': case u')': case u',': case u'\'': case u'"':
    case u'-': case u'|': case u'~': case u'{': case u'}': case u'[': case u']':
    case u':': case u'&': case u'%': case u'*': case u'@': case u'/': case u'\\':
    case u'<': case u'>': case u'=': case u'?':
      return true;
    default:
      return false;
  }
}

// Returns the index of the first delimiter from offset first on, the delimiter included, or i +
// largest if none comes up. For &#233; at 0 that is 5, the semicolon. The result can lie past the
// end of the text, so callers cut it to the end of the value.
int TokenEnd(const std::u16string& t, int i, int first, int largest) {
  const int len = static_cast<int>(t.size());
  if (largest > len - 1) largest = len - 1;
  for (int k = first; k <= largest; ++k) {
    if (i + k >= len || IsPartDelimiter(t[static_cast<std::size_t>(i + k)])) return i + k;
  }
  return i + largest;
}

}  // namespace

// Takes positions within the tag and stores them shifted by base. Colour functions are added first
// and references and hash colours after them, which gives the functions precedence in GetKindAt.
void CAttrs::FindValueParts(const CHtmlStr& tag, int base, int vf, int vl, CRangeA& parts) {
  const std::u16string& t = tag.GetText().str();
  const int len = static_cast<int>(t.size());
  if (vf < 0 || vl < vf || vf >= len) return;
  vl = std::min(vl, len - 1);
  auto add = [&](int first, int last, int kind) {
    CRange r;
    r.first = first + base;
    r.last = last + base;
    r.kind = kind;
    parts.Add(r);
  };
  // The searches stay inside the value: a tag of many attributes costs each value only its
  // own length.
  // Mapped for the case-blind search once, not for every value.
  static const CNoCaseNeedle kColourFunctions[] = {CNoCaseNeedle(u"rgb("), CNoCaseNeedle(u"rgba("),
                                                   CNoCaseNeedle(u"hsl("), CNoCaseNeedle(u"hsla(")};
  // Each function name ends in '(' within the value or just after it: most values (classes,
  // addresses) hold none and need no search at all.
  constexpr int kLongestFunction = 5;
  // A five-character name starting at vl has its bracket at vl + 4, so the exclusive end vl + 5 is
  // just enough.
  const std::size_t reach = static_cast<std::size_t>(std::min(vl + kLongestFunction, len));
  const std::u16string_view around = std::u16string_view(t).substr(0, reach);
  const bool mayCall = around.find(u'(', static_cast<std::size_t>(vf)) != std::u16string_view::npos;
  const std::span<const CNoCaseNeedle> sought = mayCall ? std::span(kColourFunctions) : std::span<const CNoCaseNeedle>();
  for (const CNoCaseNeedle& word : sought) {
    // The limit lets a match start on the last character of the value and run over its end. Each
    // name is searched once, so it adds at most one part.
    const int h = tag.FindNoCaseInRange(vf, word, vl + word.Length() - 1);
    if (h < 0 || h > vl) continue;
    const std::size_t close = std::u16string_view(t).substr(0, static_cast<std::size_t>(vl) + 1)
                                  .find(u')', static_cast<std::size_t>(h));
    // Without a closing bracket inside the value, the part runs to the end of the value.
    const int e = close == std::u16string_view::npos ? vl : static_cast<int>(close);
    add(h, e, kCssColourFunction);
  }
  for (int i = vf; i <= vl;) {
    const WCHAR c = t[static_cast<std::size_t>(i)];
    const WCHAR next = i + 1 < len ? t[static_cast<std::size_t>(i + 1)] : 0;
    // Must come before the two tests below; otherwise the hash of a numeric reference would be
    // taken for a colour.
    if (c == u'&' && next == u'#') {
      const WCHAR x = i + 2 < len ? t[static_cast<std::size_t>(i + 2)] : 0;
      // The offset behind the prefix, 2 for &# and 3 for &#x. For &#x41; at 0 the scan starts at
      // 3, finds the semicolon at 5, and the walk resumes at 6.
      const int m = (x == u'x' || x == u'X') ? 3 : 2;
      const int e = std::min(TokenEnd(t, i, m, 7), vl);
      add(i, e, m == 2 ? kCssDecimalReference : kCssHexReference);
      i = std::max(e + 1, i + 1);
    } else if (c == u'&') {
      const int e = std::min(TokenEnd(t, i, 1, vl - i), vl);
      add(i, e, kCssNamedReference);
      i = std::max(e + 1, i + 1);
    } else if (c == u'#') {
      // At most the hash and six more characters are taken; a delimiter before that ends the part
      // sooner.
      const int e = std::min(TokenEnd(t, i, 1, 6), vl);
      add(i, e, kCssHashColour);
      i = std::max(e + 1, i + 1);
    } else {
      ++i;
    }
  }
}

// ---- Tree walks ---------------------------------------------------------------------------------

void CFinder::ParseAttributes(int* mode) {
  if (!mode || *mode != kParseUpToBodyTag) {
    // Leaves before the loop, so the children of such a node are not visited either.
    if (name == u"!") return;
    attrs.ParseAll();
    for (const CFinderPtr& c : children) c->ParseAttributes(mode);
    return;
  }
  // In this mode only body elements have their attributes read. The nodes above are just walked
  // through, and nothing inside the body is visited.
  if (name.CompareNoCase(u"body") == 0) {
    attrs.ParseAll();
    return;
  }
  for (const CFinderPtr& c : children) c->ParseAttributes(mode);
}

// Adds the records of a node before those of its children. It parses nothing, so ParseAttributes
// has to run first.
void CFinder::CollectAttrs(CAttrs& out) const {
  for (const CAttr& a : attrs) out.Add(a);
  for (const CFinderPtr& c : children) c->CollectAttrs(out);
}

void CFinder::CollectNodesWithAttr(LPCWSTR attrName, fpRefAr& nodes, CArray<int, int>& indexes) {
  const int i = attrs.IndexOfName(attrName);
  if (i >= 0) {
    // Both lists grow together: entry k of indexes is the attribute position within entry k of
    // nodes.
    indexes.Add(i);
    nodes.Add(this);
  }
  for (const CFinderPtr& c : children) c->CollectNodesWithAttr(attrName, nodes, indexes);
}

// The value comes with its quotes. When the attribute is not found, out keeps its old content.
int CFinder::GetAttrValue(LPCWSTR attrName, CString& out) const {
  const int i = attrs.IndexOfName(attrName);
  if (i < 0) return 0;
  out = attrs.GetRawValueAt(i);
  return 1;
}

void CFinder::SetAttr(LPCWSTR attrName, LPCWSTR value) {
  if (attrs.IndexOfName(attrName) >= 0)
    ReplaceAttrValue(attrName, value);
  else
    InsertAttr(attrName, value);
}

void CFinder::ReplaceAttrValue(LPCWSTR attrName, LPCWSTR value) {
  const int i = attrs.IndexOfName(attrName);
  if (i < 0) return;
  const CAttr& a = attrs[i];
  const CString quoted = InApostrophes(value);
  if (!a.HasEquals(Text())) {
    // A bare name has no value of its own to replace: its value range is the name's last
    // character, which must stay.
    CString inserted = u"=";
    inserted += quoted;
    Html().InsertAt(inserted.GetString(), a.name.last + 1);
    return;
  }
  // The value range includes the old quotes, so they go with it and the new value brings its own
  // apostrophes.
  Html().ReplaceRange(a.value.first, a.value.last - a.value.first + 1, quoted.GetString());
}

// Does not look for an attribute of the same name; SetAttr makes that check. Without a start tag
// nothing is inserted.
void CFinder::InsertAttr(LPCWSTR attrName, LPCWSTR value) {
  if (stag.last < 0) return;
  int at = stag.last;
  // Goes in front of the slash of a self-closing tag. In a br tag at 0 with the slash at 3 the
  // attribute is inserted at 3, and the blanks around it keep it apart from the name and the
  // slash.
  if (stag.last >= 1 && Text()[stag.last - 1] == u'/') at = stag.last - 1;
  CString inserted = u" ";
  inserted += attrName ? attrName : u"";
  inserted += u"=";
  inserted += InApostrophes(value);
  inserted += u" ";
  Html().InsertAt(inserted.GetString(), at);
}

// An absent class and an empty one both give an empty string; the raw version below still shows
// the quotes of an empty quoted value.
CString CFinder::GetClassValue() const {
  const int i = attrs.IndexOfName(u"class");
  return i < 0 ? CString() : attrs.GetValueAt(i);
}

CString CFinder::GetClassRawValue() const {
  const int i = attrs.IndexOfName(u"class");
  return i < 0 ? CString() : attrs.GetRawValueAt(i);
}

void CFinder::LowerTagNames() {
  // The names of elements and of stray end tags, behind their "<" or "</", and the node's
  // name with them; comments, declarations and processing instructions keep their keywords.
  const bool element = (type >= kStyleNode && type <= kCommentElementNode) ||
                       (type >= kElementNode && type <= kUnknownElementNode) ||
                       type == kStrayEndTagNode || type == kBrNode;
  if (element && stag.first >= 0) {
    // The name starts 1 behind stag.first for an element and 2 for a stray end tag, whose slash
    // comes first.
    Html().MakeLowerRange(stag.first + (type == kStrayEndTagNode ? 2 : 1), name.GetLength());
    name.MakeLower();
  }
  for (const CFinderPtr& c : children) c->LowerTagNames();
}

void CFinder::LowerAttrNames() {
  for (INT_PTR i = attrs.GetSize() - 1; i >= 0; --i) {
    const CRange& n = attrs[i].name;
    // Reaches only names with a parsed record, so attributes that have not been read keep their
    // case.
    if (n.first >= 0 && n.last >= n.first) Html().MakeLowerRange(n.first, n.last - n.first + 1);
  }
  for (const CFinderPtr& c : children) c->LowerAttrNames();
}

void CFinder::QuoteAllValues(CString& text) const {
  // Children stand behind the start tag of their parent, so they go first, the last child leading.
  // Edits thus move from the end of the text to its start and never shift a range still to be
  // used. The text must match the recorded positions on entry.
  for (INT_PTR i = children.GetSize() - 1; i >= 0; --i) children[i]->QuoteAllValues(text);
  attrs.QuoteAll(text);
}
