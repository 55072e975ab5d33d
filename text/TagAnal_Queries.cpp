// Questions about positions, navigation and texts of the finder tree.
#include <algorithm>
#include <cstdlib>

#include "text/StrAr.h"
#include "text/TagAnalConstructs.h"
#include "text/TagRest.h"

using CFinder = CTagAnal::CFinder;

namespace {

// The type code guards the downcast, and null is accepted so that the result of a search can be
// passed in directly.
CTagAnal::CF_style* AsStyle(CFinder* node) {
  if (!node || node->type != CTagAnal::kStyleNode) return nullptr;
  return static_cast<CTagAnal::CF_style*>(node);
}

}  // namespace

// ---- Position queries ---------------------------------------------------------------------------

CFinder* CFinder::FindDeepestAt(int index) {
  if (!elem.Holds(index)) return nullptr;
  // A style element answers for its whole extent, since its content is CSS.
  if (type == kStyleNode || stag.Holds(index) || etag.Holds(index)) return this;
  for (const CFinderPtr& c : children)
    if (CFinder* found = c->FindDeepestAt(index)) return found;
  // The index lies in text between the tags: this search reports null there, where FindInnermostAt
  // reports the enclosing element.
  return nullptr;
}

CFinder* CFinder::FindInnermostAt(int index) {
  if (!elem.Holds(index)) return nullptr;
  if (stag.Holds(index) || etag.Holds(index)) return this;
  for (const CFinderPtr& c : children)
    if (CFinder* found = c->FindInnermostAt(index)) return found;
  return this;
}

bool CFinder::IsInTagName(int index) const {
  // stag.first is the '<', so the name starts one further on: for a div whose tag starts at 10,
  // indexes 11 to 13 qualify.
  return stag.first >= 0 && stag.first + 1 <= index && index <= stag.first + name.GetLength();
}

bool CFinder::IsInEndTag(int index) const {
  // An end tag range of a single position marks an implied end, which has no characters of a tag
  // to be in.
  return etag.first != etag.last && etag.Holds(index);
}

// Leaves node as the caller set it when no element claims the index. Otherwise node is set, even
// if the context found there is kContextNone.
int CFinder::GetContextAt(CFinder*& node, int index, CString& t1, CString& t2, CString& t3) {
  CFinder* n = FindDeepestAt(index);
  if (!n) return kContextNone;
  node = n;
  return n->NodeContextAt(index, t1, t2, t3);
}

// The cases are tried in a fixed order: attribute name or value, tag name, end tag, CSS of a style
// element, then the remaining codes of an attribute. In general t1 is the text at the index, t2
// the name it belongs to and t3 the value.
int CFinder::NodeContextAt(int x, CString& t1, CString& t2, CString& t3) {
  int i = -1;
  const int b = attrs.ContextAt(x, i);
  if (b == kContextAttrName || b == kContextAttrValue) {
    if (i < 0) {
      t1.Empty();
      t2.Empty();
      t3.Empty();
      return kContextNone;
    }
    if (b == kContextAttrName) {
      t1 = attrs.GetNameAt(i);
      t2 = t1;
      t3 = attrs.GetRawValueAt(i);
    } else {
      t1 = attrs.GetRawValueAt(i);
      t3 = t1;
      t2 = attrs.GetNameAt(i);
    }
    return b;
  }
  if (IsInTagName(x)) {
    t1 = name;
    t2.Empty();
    t3.Empty();
    return kContextTagName;
  }
  if (IsInEndTag(x)) {
    t1 = name;
    t2.Empty();
    t3.Empty();
    return kContextEndTag;
  }
  if (CTagAnal::CF_style* style = AsStyle(this)) {
    // Only the two codes tested below write t2 or t3; with other codes the caller's strings stay
    // in them.
    const int d = style->DescribeCssAt(x, t1);
    if (d == kCssPropertyName) t2 = t1;
    if (d == kCssValue) {
      style->GetCssPrecedingTokenAt(t2, x);
      t3 = t1;
    }
    return d;
  }
  if (i >= 0 && attrs.IsStyleAt(i)) {
    const CAttr& a = attrs[i];
    // The code is already in b from attrs.ContextAt, so this call serves only to fetch the token's
    // text.
    a.DescribeCssAt(x, t1);
    if (b == kCssPropertyName) t2 = t1;
    if (b == kCssValue) {
      a.GetCssPrecedingTokenAt(t2, x);
      t3 = t1;
    }
    return b;
  }
  if (i >= 0) {
    // A colour in an attribute other than style is reported like a plain value: the whole raw
    // value in t1 and t3, the attribute's name in t2.
    if (b == kCssColourFunction || b == kCssHashColour) {
      t1 = attrs.GetRawValueAt(i);
      t3 = t1;
      t2 = attrs.GetNameAt(i);
    } else {
      t2.Empty();
      t3.Empty();
    }
    return b;
  }
  t1.Empty();
  t2.Empty();
  t3.Empty();
  return kContextNone;
}

const CTagAnal::CAttr* CFinder::GetAttrAt(int index) const {
  int code = 0;
  const int i = attrs.FindAttrAt(index, code);
  return i < 0 ? nullptr : &attrs[i];
}

CString CFinder::GetAttrNameBefore(int index) const {
  const CAttr* a = attrs.FindLastBefore(index);
  return a ? a->GetName(Text()) : CString();
}

void CFinder::GetCssPrecedingTokenAt(CString& out, int index) {
  if (stag.Holds(index)) {
    const CAttr* a = attrs.FindStyleAttr();
    // The parser of a style attribute counts from the value's first character: with the value at
    // 20, index 23 becomes 3. Without such a parser out keeps its old text, whereas the style
    // element's version empties it first.
    if (a && a->css) a->css->GetPrecedingTokenText(out, index - a->value.first);
    return;
  }
  if (CTagAnal::CF_style* style = AsStyle(this)) style->GetCssPrecedingTokenAt(out, index);
}

bool CFinder::IsInsideStyle() const {
  for (const CFinder* n = this; n; n = n->parent)
    if (n->type == kStyleNode) return true;
  return false;
}

bool CFinder::HasTypeAt(int typeCode, int index) const {
  if (!elem.Holds(index)) return false;
  if (type == typeCode) return true;
  for (const CFinderPtr& c : children)
    if (c->HasTypeAt(typeCode, index)) return true;
  return false;
}

int CFinder::IsInQuoteAt(int index) const {
  if (!elem.Holds(index)) return 0;
  // The element's own text with its own division into regions, from its '<' on.
  CHtmlStr own(Text().Mid(elem.first, elem.last - elem.first + 1).GetString());
  return own.IsInQuoteOnly(index - elem.first) ? 1 : 0;
}

// Walks the "url(" openings from the element's start up to x, skipping quoted ones. In an unquoted
// "url(a.png)" at offset 10, offsets 10 to 18 count as inside and the bracket at 19 does not.
int CFinder::IsInUrlAt(int x) const {
  if (IsInQuoteAt(x)) return 0;
  if (!elem.Holds(x)) return 0;
  const int e = elem.first;
  CHtmlStr own(Text().Mid(e, elem.last - e + 1).GetString());
  const int rel = x - e;
  int p = 0;
  for (;;) {
    const int u = own.FindFrom(p, u"url(");
    if (u < 0 || u > rel) return 0;
    if (own.IsInQuoteOnly(u)) {
      p = u + 1;
      continue;
    }
    int q = u;
    for (;;) {
      const int close = own.GetText().Find(u')', q);
      // A bracket that is missing or lies beyond the index leaves the index inside the URL, so an
      // unclosed URL reaches to the end of the element.
      if (close < 0 || close > rel) return 1;
      if (own.IsInQuoteOnly(close)) {
        q = close + 1;
        continue;
      }
      p = close;
      break;
    }
  }
}

int CFinder::IsInStyleAttrValue(int index) const { return attrs.IsInStyleValue(index); }

int CFinder::IsInStyleAttrQuoteAt(int index) {
  CFinder* n = FindDeepestAt(index);
  return n && n->attrs.IsInStyleValue(index) ? n->attrs.IsInStyleQuote(index) : 0;
}

int CFinder::IsInStyleAttrUrlAt(int index) {
  CFinder* n = FindDeepestAt(index);
  return n && n->attrs.IsInStyleValue(index) ? n->attrs.IsInStyleUrl(index) : 0;
}

int CFinder::IsInCssQuoteAt(int index) {
  CTagAnal::CF_style* style = AsStyle(FindInnermostAt(index));
  return style ? style->IsInCssQuote(index) : 0;
}

int CFinder::IsInCssUrlAt(int index) {
  CTagAnal::CF_style* style = AsStyle(FindInnermostAt(index));
  return style ? style->IsInCssUrl(index) : 0;
}

// Searches the whole subtree and lets later finds replace earlier ones, so when several elements
// end by implication at the same index, a descendant wins over its ancestor and a later sibling
// over an earlier one.
CFinder* CFinder::FindImpliedEndAt(int index) {
  CFinder* found = (etag.first == index && etag.last == index) ? this : nullptr;
  for (const CFinderPtr& c : children)
    if (CFinder* f = c->FindImpliedEndAt(index)) found = f;
  return found;
}

// ---- Navigation ---------------------------------------------------------------------------------

void CFinder::GetAncestorNames(CStrArray& out) const {
  for (const CFinder* n = this; n; n = n->parent) out.AddStr(n->name.GetString());
  // The walk ends at the topmost node, whose name was added last and is dropped again here.
  if (out.GetSize()) out.RemoveAt(out.GetSize() - 1);
}

CFinder* CFinder::FindFirst(LPCWSTR sought) {
  if (name.CompareNoCase(sought ? sought : u"") == 0) return this;
  for (const CFinderPtr& c : children)
    if (CFinder* f = c->FindFirst(sought)) return f;
  return nullptr;
}

CFinder* CFinder::FindLast(LPCWSTR sought) {
  if (name.CompareNoCase(sought ? sought : u"") == 0) return this;
  // Children are tried from the last one, but inside a child FindFirst takes the first match in
  // document order. The result is thus the first match within the last child that has one.
  for (INT_PTR i = children.GetSize() - 1; i >= 0; --i)
    if (CFinder* f = children[i]->FindFirst(sought)) return f;
  return nullptr;
}

CFinder* CFinder::FindHeadStyle() {
  CFinder* head = FindFirst(u"head");
  return head ? head->FindLast(u"style") : nullptr;
}

void CFinder::CollectChildrenNamed(LPCWSTR sought, fpRefAr& out) const {
  // Direct children only, and the comparison respects case, unlike FindFirst and FindLast.
  for (const CFinderPtr& c : children)
    if (c->name == (sought ? sought : u"")) out.Add(c.Get());
}

bool CFinder::IsBeforeHtml() {
  if (!parent) return false;
  // The html element found may lie deeper than the direct children, or be the parent itself;
  // htmlAt then stays -1 and the answer is false.
  CFinder* html = parent->FindFirst(u"html");
  if (!html) return false;
  INT_PTR htmlAt = -1, selfAt = -1;
  for (INT_PTR i = 0; i < parent->children.GetSize(); ++i) {
    if (parent->children[i].Get() == html) htmlAt = i;
    if (parent->children[i].Get() == this) selfAt = i;
  }
  return htmlAt >= 0 && selfAt >= 0 && selfAt < htmlAt;
}

bool CFinder::HasRealEndTag() const {
  // Four characters is the shortest end tag, as in "</p>"; this also rules out the one-position
  // range of an implied end.
  if (etag.first < 0 || etag.last - etag.first + 1 < 4) return false;
  const CString t = GetEndTagText();
  return t.GetLength() >= 4 && t[0] == u'<' && t[1] == u'/' && t[t.GetLength() - 1] == u'>';
}

// Reads the first run of digits in the id: "item12b7" gives 12, and "x-5" gives 5 because the
// hyphen is skipped. A missing id or one without digits gives -1.
int CFinder::GetIdNumber() const {
  CString value;
  if (!GetAttrValue(u"id", value)) return -1;
  const std::u16string& s = value.str();
  std::size_t i = 0;
  while (i < s.size() && !(s[i] >= u'0' && s[i] <= u'9')) ++i;
  if (i == s.size()) return -1;
  long long n = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    n = n * 10 + (s[i] - u'0');
    if (n > 0x7FFFFFFF) n = 0x7FFFFFFF;  // held within range, as the runtime's conversion does
  }
  return static_cast<int>(n);
}

CFinder* CFinder::GetAnalyserRoot() const { return anal ? &anal->root : nullptr; }

bool CFinder::AllRangesValid() const {
  return elem.first >= 0 && elem.last >= 0 && stag.first >= 0 && stag.last >= 0 &&
         etag.first >= 0 && etag.last >= 0;
}

int CFinder::GetLastDescendantStart() const {
  const CFinder* n = this;
  while (n->HasChildren()) n = n->LastChild();
  return n->elem.first;
}

// ---- Texts --------------------------------------------------------------------------------------

CString CFinder::GetStartTagText() const { return stag.GetText(Text()); }
CString CFinder::GetEndTagText() const { return etag.GetText(Text()); }
CString CFinder::GetInnerText() const { return GetSourceRange(stag.last + 1, etag.first - 1); }

CString CFinder::GetSourceRange(int first, int last) const {
  // Both ends are inclusive and are clamped to the text. Callers pass gaps between neighbouring
  // tags unchecked and count on an inverted range coming back as an empty string.
  first = std::max(first, 0);
  last = std::min(last, Length() - 1);
  if (last < first) return CString();
  return Text().Mid(first, last - first + 1);
}

CString CFinder::GetRawText(int first, int last) const { return GetSourceRange(first, last); }

CString CFinder::GetText(int first, int last) {
  const CString raw = GetSourceRange(first, last);
  if (raw.IsEmpty()) return raw;
  // The cleaning works on a copy, so positions in the source stay valid. The queued tasks must be
  // applied before the text is read back.
  CHtmlStr buffer(raw.GetString());
  buffer.QueueRemoveControlChars();
  buffer.QueueDecodeEntities();
  buffer.ApplyTasks();
  return buffer.GetText();
}

// Adds pieces in document order: the text before the first child, then each child's own pieces
// followed by the gap after it. Empty gaps add empty pieces.
void CFinder::CollectTextContent(CStrAr& out) {
  if (!HasChildren()) {
    out.AddCopy(GetText(stag.last + 1, etag.first - 1).GetString());
    return;
  }
  out.AddCopy(GetText(stag.last + 1, ChildAt(0)->elem.first - 1).GetString());
  const INT_PTR n = ChildCount();
  for (INT_PTR k = 0; k < n; ++k) {
    CFinder* c = ChildAt(k);
    c->CollectTextContent(out);
    if (k + 1 < n)
      out.AddCopy(GetText(c->elem.last + 1, ChildAt(k + 1)->elem.first - 1).GetString());
  }
  out.AddCopy(GetText(LastChild()->elem.last + 1, etag.first - 1).GetString());
}

CString CFinder::GetTextContent() {
  CStrAr pieces;
  CollectTextContent(pieces);
  CString out;
  pieces.Concatenate(out);
  return out;
}

CString CFinder::GetDocumentTextContent() {
  CStrAr pieces;
  // Only what lies inside the children is collected; text directly in this node, between them, is
  // not included.
  for (const CFinderPtr& c : children) c->CollectTextContent(pieces);
  CString out;
  pieces.Concatenate(out);
  return out;
}

// Builds the complete text on each call just to measure it, so a loop should keep the result.
int CFinder::GetDocumentTextLength() { return GetDocumentTextContent().GetLength(); }
