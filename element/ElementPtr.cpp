// The element wrapper itself: construction, copying, identity, tag names and the tests
// that classify an element by its tag, and the plain reads of its text and HTML.
#include "element/ElementPtr.h"

#include <initializer_list>

#include "element/EngineCom.h"
#include "text/HtmlStr.h"

using engine_com::SameObject;

namespace {

// Compares whole names, so "TR" matches "tr" but "track" does not.
bool EqualsAnyNoCase(const CString& text, std::initializer_list<const char16_t*> names) {
  for (const char16_t* name : names)
    if (text.CompareNoCase(name) == 0) return true;
  return false;
}

}  // namespace

// ---- Construction and release ------------------------------------------------------------

CElementPtr::CElementPtr(IHTMLElement* element) : m_element(element) {}

CElementPtr::CElementPtr(const CComPtr<IHTMLElement>& element) : m_element(element.p) {}

// An object that is not an element, such as a text node, leaves the wrapper empty. QueryInterface
// already supplies the reference that m_element later releases.
CElementPtr::CElementPtr(IUnknown* object) {
  if (object) object->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&m_element));
}

// The copy refers to the same page element with a reference of its own; the element itself is not
// duplicated.
CElementPtr::CElementPtr(const CElementPtr& other)
    : m_element(other.m_element.p), m_autoId(other.m_autoId), m_idPrefix(other.m_idPrefix) {}

CElementPtr& CElementPtr::operator=(const CElementPtr& other) {
  if (this == &other) return *this;
  m_element = other.m_element.p;  // takes its reference before the old one goes
  m_autoId = other.m_autoId;
  m_idPrefix = other.m_idPrefix;
  return *this;
}

// Changes the element only: m_autoId and m_idPrefix stay, unlike in the assignment from another
// wrapper.
CElementPtr& CElementPtr::operator=(IHTMLElement* element) {
  m_element = element;
  return *this;
}

// The query goes into a local first, because writing straight into m_element would lose the
// reference it holds. An object that is null or no element empties the wrapper.
CElementPtr& CElementPtr::operator=(IUnknown* object) {
  CComPtr<IHTMLElement> element;
  if (object) object->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element));
  m_element = element.p;
  return *this;
}

CElementPtr::~CElementPtr() = default;

// ---- Identity ------------------------------------------------------------------------------

int CElementPtr::IsSameObject(IUnknown* object) const {
  // An empty wrapper is the same as nothing, not even as a null object.
  if (!m_element || !object) return 0;
  return SameObject(m_element, object) ? 1 : 0;
}

// The result is cleared first, so the caller can test it for null after any failure. A document
// handed back carries a reference that the caller must release.
void CElementPtr::GetDocument(IHTMLDocument2** document) const {
  if (!document) return;
  *document = nullptr;
  if (!m_element) return;
  CComPtr<IDispatch> dispatch;
  m_element->get_document(&dispatch);
  if (dispatch) dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(document));
}

// ---- Tag names -------------------------------------------------------------------------------

CString CElementPtr::GetTagName() const {
  // The scope becomes a prefix only when it is not "html": tag "shape" in scope "v" gives
  // "v:shape", while an ordinary paragraph gives plain "P". Tests that use this name therefore do
  // not confuse a foreign element with the HTML element of the same local name.
  if (!m_element) return CString();
  CComQIPtr<IHTMLElement2> element2(m_element.p);
  CComBSTR tag;
  m_element->get_tagName(&tag);
  CComBSTR scope;
  if (element2) element2->get_scopeName(&scope);
  CString scopeText = CString(scope);
  // An element that gives no scope at all is taken as an ordinary one.
  if (!element2 || scopeText.CompareNoCase(u"html") == 0) return CString(tag);
  return scopeText + u":" + CString(tag);
}

// Leaves the scope out, so for the element that GetTagName calls "v:shape" this gives "shape".
CString CElementPtr::GetRawTagName() const {
  if (!m_element) return CString();
  CComBSTR tag;
  m_element->get_tagName(&tag);
  return CString(tag);
}

CString CElementPtr::GetTagNameLower() const {
  CString tag = GetTagName();
  tag.MakeLower();
  return tag;
}

// The two error texts tell an empty wrapper from an element without IHTMLElement2. A caller that
// merely compares the result with "html" would take either for a foreign scope.
CString CElementPtr::GetScopeNameOrError() const {
  if (!m_element) return u"---error1---";
  CComQIPtr<IHTMLElement2> element2(m_element.p);
  if (!element2) return u"---error2---";
  CComBSTR scope;
  element2->get_scopeName(&scope);
  return CString(scope);
}

// Not the exact opposite of HasHtmlScope: an element without IHTMLElement2 gets 0 from both, so
// neither call can be replaced by negating the other.
int CElementPtr::HasForeignScope() const {
  if (!m_element) return 0;
  CComQIPtr<IHTMLElement2> element2(m_element.p);
  if (!element2) return 0;
  CComBSTR scope;
  element2->get_scopeName(&scope);
  return CString(scope).CompareNoCase(u"html") != 0 ? 1 : 0;
}

int CElementPtr::HasHtmlScope() const {
  // An empty wrapper counts as HTML here, which agrees with the 0 that HasForeignScope gives for
  // it.
  if (!m_element) return 1;
  CComQIPtr<IHTMLElement2> element2(m_element.p);
  if (!element2) return 0;
  CComBSTR scope;
  element2->get_scopeName(&scope);
  return CString(scope).CompareNoCase(u"html") == 0 ? 1 : 0;
}

// Compares with the scoped name, so a foreign element matches only with its prefix. A null name is
// read as empty, and that matches an empty wrapper.
int CElementPtr::IsTag(LPCWSTR name) const {
  return GetTagName().CompareNoCase(name ? name : u"") == 0 ? 1 : 0;
}

int CElementPtr::NodeHasTag(IHTMLDOMNode* node, LPCWSTR name) {
  if (!node) return 0;
  // The cast selects the constructor that queries for the element interface; a text node fails
  // that query and ends in the 0 below.
  CElementPtr element(static_cast<IUnknown*>(node));
  if (!element.m_element) return 0;
  return element.IsTag(name);
}

// ---- Tag kinds ---------------------------------------------------------------------------------

int CElementPtr::IsHead() const { return m_element && IsTag(u"head") ? 1 : 0; }

// Covers the parts between the table and its cells; "table", "td", "th" and "caption" answer 0.
int CElementPtr::IsTableStructureTag() const {
  if (!m_element) return 0;
  return EqualsAnyNoCase(GetTagName(), {u"col", u"colgroup", u"tbody", u"tfoot", u"thead", u"tr"}) ? 1 : 0;
}

int CElementPtr::IsScriptTag() const {
  if (!m_element) return 0;
  return EqualsAnyNoCase(GetTagName(), {u"script", u"noscript"}) ? 1 : 0;
}

// Uses the raw name, so scope plays no part. The engine reports a <!-- --> comment as "!" and a
// COMMENT element, such as the markers inserted at a markup pointer, as "comment".
int CElementPtr::IsCommentTag() const {
  if (!m_element) return 0;
  return EqualsAnyNoCase(GetRawTagName(), {u"!", u"comment"}) ? 1 : 0;
}

int CElementPtr::IsStyleTag() const { return m_element && IsTag(u"style") ? 1 : 0; }
int CElementPtr::IsPreTag() const { return m_element && IsTag(u"pre") ? 1 : 0; }
int CElementPtr::IsSpanTag() const { return m_element && IsTag(u"span") ? 1 : 0; }

// Only img, area and input are ruled out, by raw name; an empty wrapper answers 1, so callers that
// need an element must check for one themselves.
int CElementPtr::CanHoldText() const {
  if (!m_element) return 1;
  CString raw = GetRawTagName();
  raw.MakeLower();
  return raw == u"img" || raw == u"area" || raw == u"input" ? 0 : 1;
}

int CElementPtr::CanSetInnerHtml() const {
  if (!m_element) return 1;
  // The engine does not let the program set the inner HTML of these.
  return EqualsAnyNoCase(GetTagName(), {u"col", u"colgroup", u"frameset", u"html", u"head", u"style", u"table",
                                        u"tbody", u"tfoot", u"thead", u"tr"})
             ? 0
             : 1;
}

// Looks at the parent only, not at higher ancestors. The list is the one in CanSetInnerHtml plus
// "title"; the two are separate, so a change to one does not reach the other.
int CElementPtr::ParentHasReadOnlyContent() const {
  if (!m_element) return 0;
  // The wrapper takes its own reference before the temporary returned by ParentElementOf goes away
  // at the end of this statement.
  CElementPtr parent(engine_com::ParentElementOf(m_element).p);
  if (!parent.m_element) return 0;
  return EqualsAnyNoCase(parent.GetTagName(), {u"table", u"tbody", u"thead", u"tfoot", u"colgroup", u"col", u"tr",
                                               u"html", u"head", u"style", u"title", u"frameset"})
             ? 1
             : 0;
}

// Membership in the table below decides, so "table", "ul" and "img" answer 0. The name is
// lowercased first because its first letter picks the group.
int CElementPtr::IsHtml5TagName() const {
  if (!m_element) return 0;
  CString name = GetRawTagName();
  name.MakeLower();
  if (name.IsEmpty()) return 0;
  // Indexed by first letter, from a = 0 to v = 21. The empty groups for g and j keep the later
  // ones in place; dropping one would shift every group after it.
  static const std::initializer_list<const char16_t*> kGroups[] = {
      /* a */ {u"a", u"abbr", u"address"},
      /* b */ {u"b", u"bdi", u"bdo", u"blockquote", u"body", u"button"},
      /* c */ {u"caption", u"cite", u"code", u"command"},
      /* d */ {u"dd", u"details", u"dfn", u"div", u"dt"},
      /* e */ {u"em"},
      /* f */ {u"figcaption"},
      /* g */ {},
      /* h */ {u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"},
      /* i */ {u"i", u"ins"},
      /* j */ {},
      /* k */ {u"kbd"},
      /* l */ {u"label", u"legend", u"li"},
      /* m */ {u"mark"},
      /* n */ {u"noscript"},
      /* o */ {u"option"},
      /* p */ {u"p", u"pre"},
      /* q */ {u"q"},
      /* r */ {u"rp", u"rt"},
      /* s */ {u"s", u"samp", u"script", u"section", u"small", u"span", u"strong", u"style", u"sub", u"summary",
               u"sup"},
      /* t */ {u"td", u"textarea", u"title"},
      /* u */ {u"u"},
      /* v */ {u"var"},
  };
  const char16_t first = name[0];
  // Keeps the index inside the 22 groups: "!" and "wbr" leave here, while "section" goes on to
  // group 18. A new group past v needs this limit raised too.
  if (first < u'a' || first > u'v') return 0;
  return EqualsAnyNoCase(name, kGroups[first - u'a']) ? 1 : 0;
}

// ---- Text and HTML ---------------------------------------------------------------------------

void CElementPtr::GetInnerText(CString& text) const {
  // With an empty wrapper the caller's string keeps its old content, here and in the two HTML
  // reads below; it is not cleared.
  if (!m_element) return;
  CComBSTR value;
  m_element->get_innerText(&value);
  text = CString(value);
}

void CElementPtr::GetInnerHtml(CString& html) const {
  if (!m_element) return;
  CComBSTR value;
  m_element->get_innerHTML(&value);
  html = CString(value);
}

void CElementPtr::GetOuterHtml(CString& html) const {
  if (!m_element) return;
  CComBSTR value;
  m_element->get_outerHTML(&value);
  html = CString(value);
}

// Returns a count, not just 0 or 1: five characters of which two count as control characters give
// 3.
int CElementPtr::InnerTextHasContent() const {
  CString text;
  GetInnerText(text);
  CHtmlStr buffer(text.GetString());
  const int length = buffer.GetLength();
  // Leaves before the count below, whose second argument is the last index and would be -1 for an
  // empty text.
  if (length <= 0) return 0;
  return length - buffer.CountControlChars(0, length - 1);
}

int CElementPtr::InnerTextIsBlank() const {
  CString text;
  GetInnerText(text);
  CHtmlStr buffer(text.GetString());
  return buffer.CountNonBlankChars();
}

// Merges adjacent text nodes below the element, so text nodes held from before the call may no
// longer be in the page. An empty wrapper is allowed and does nothing.
void CElementPtr::Normalize() const {
  CComQIPtr<IHTMLElement4> element4(m_element.p);
  if (element4) element4->normalize();
}
