// The links that page elements carry (href, src and url( in the inline style) and the
// rewriting of local file links relative to the page, so that a fragment pasted from
// elsewhere keeps working when the page is saved beside its files.
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "text/HtmlStr.h"

using engine_com::VariantToText;

namespace {

// Ask for the node interface without a smart-pointer conversion; a null object or one without that
// interface gives a null pointer, which both callers test before going on.
CComPtr<IHTMLDOMNode> LinkNodeOf(IUnknown* object) {
  CComPtr<IHTMLDOMNode> node;
  if (object) object->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  return node;
}

// The value of a specified attribute from the node's attribute collection. A value that
// does not read as text gives empty text: a link check must never end the program.
bool SpecifiedValue(IHTMLAttributeCollection* attributes, LPCWSTR name, CString& value) {
  CComVariant key(name);
  CComPtr<IDispatch> item;
  attributes->item(&key, &item);
  CComQIPtr<IHTMLDOMAttribute> attribute(item.p);
  if (!attribute) return false;
  // The collection can also list attributes that the page never set, so an item being there proves
  // nothing. Only the specified flag tells a written href from a default one, and it starts as
  // false in case the call fails.
  VARIANT_BOOL specified = VARIANT_FALSE;
  attribute->get_specified(&specified);
  if (specified != VARIANT_TRUE) return false;
  CComVariant raw;
  attribute->get_nodeValue(&raw);
  value = VariantToText(raw);
  return true;
}

CString DocumentUrl(IHTMLElement* element) {
  CComPtr<IHTMLDocument2> document;
  CElementPtr(element).GetDocument(&document);
  CComBSTR url;
  if (document) document->get_URL(&url);
  return CString(url.m_str ? url.m_str : u"");
}

}  // namespace

// Returns 1 when the node carries a link of one of the three kinds. What is examined is the node
// passed in; this element only has to be non-empty. Each out-parameter may be null and is written
// only when its attribute is specified, so callers should pass empty strings.
int CElementPtr::GetLinks(IUnknown* node, CString* href, CString* src) const {
  if (!m_element) return 0;
  CComPtr<IHTMLDOMNode> dom = LinkNodeOf(node);
  LONG type = 0;
  // The comma runs get_nodeType first and then yields type. Since type starts at 0, a failed call
  // reads as "not an element".
  if (!dom || (dom->get_nodeType(&type), type) != NODE_ELEMENT) return 0;
  CComPtr<IDispatch> dispatch;
  dom->get_attributes(&dispatch);
  CComQIPtr<IHTMLAttributeCollection> attributes(dispatch.p);
  if (!attributes) return 0;
  int result = 0;
  CString value;
  if (SpecifiedValue(attributes, u"href", value)) {
    result = 1;
    if (href) *href = value;
  }
  if (SpecifiedValue(attributes, u"src", value)) {
    result = 1;
    if (src) *src = value;
  }
  CElementPtr element(static_cast<IUnknown*>(dom.p));
  if (!element.IsEmpty()) {
    CString style;
    element.GetStyleText(style);
    // Lowering the copy lets one search also find "URL(" in the style text.
    style.MakeLower();
    if (style.Find(u"url(") >= 0) result = 1;
  }
  return result;
}

// A node whose only link is a url( in its style passes the GetLinks test, but href and src stay
// empty, so nothing is written to it.
void CElementPtr::RewriteLinks(IUnknown* node) const {
  CString href;
  CString src;
  if (!GetLinks(node, &href, &src)) return;
  CElementPtr element(node);
  if (element.IsEmpty()) return;
  const CString url = DocumentUrl(element.m_element);
  CString relative;
  if (!href.IsEmpty() && MakeRelativeLink(url.GetString(), href.GetString(), relative))
    element.SetAttribute(u"href", relative.GetString());
  relative.Empty();
  if (!src.IsEmpty() && MakeRelativeLink(url.GetString(), src.GetString(), relative))
    element.SetAttribute(u"src", relative.GetString());
}

// Depth first: the node itself, then each child with its whole subtree. Siblings of the starting
// node are not visited.
void CElementPtr::RewriteLinksInTree(IUnknown* node) const {
  CComPtr<IHTMLDOMNode> dom = LinkNodeOf(node);
  if (!dom) return;
  RewriteLinksOfNode(dom);
  CComPtr<IHTMLDOMNode> child;
  dom->get_firstChild(&child);
  while (child) {
    RewriteLinksInTree(child);
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
}

// Writes relative only on success; on 0 the caller's string keeps what it held.
int CElementPtr::MakeRelativeLink(LPCWSTR documentUrl, LPCWSTR link, CString& relative) {
  CHtmlStr buffer;
  CString made;
  if (!buffer.MakeRelativeFileReference(documentUrl, link, made)) return 0;
  relative = made;
  return 1;
}

int CElementPtr::GetLinkTarget(CString* target) const {
  CString value;
  if (GetSpecifiedAttribute(u"href", &value) || GetSpecifiedAttribute(u"src", &value)) {
    if (target) *target = value;
    return 1;
  }
  return 0;
}

// GetAncestors lists the parent first and this element is appended last, so the nearest enclosing
// anchor wins and the element itself is taken only when no ancestor is an anchor.
int CElementPtr::GetEnclosingAnchor(CElementPtr& anchor) const {
  if (!m_element) return 0;
  CElementPtrA candidates;
  GetAncestors(candidates);
  candidates.Add(m_element.p);
  for (INT_PTR i = 0; i < candidates.GetSize(); ++i) {
    if (candidates[i].GetTagName().CompareNoCase(u"A") != 0) continue;
    anchor.m_element = candidates[i].m_element;
    return 1;
  }
  return 0;
}

int CElementPtr::AnchorHasHref() const {
  CComQIPtr<IHTMLAnchorElement> anchor(m_element.p);
  CComBSTR href;
  if (anchor) anchor->get_href(&href);
  return href.Length() > 0 ? 1 : 0;
}

int CElementPtr::AnchorHasName() const {
  CComQIPtr<IHTMLAnchorElement> anchor(m_element.p);
  CComBSTR name;
  if (anchor) anchor->get_name(&name);
  return name.Length() > 0 ? 1 : 0;
}
