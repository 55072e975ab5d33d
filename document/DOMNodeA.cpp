// Runs of nodes marked by ids ("e" followed by anything ends a run, "cont" holds a run),
// and the node array's collecting, copying and converting operations.
#include "document/DOMNodeA.h"

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComVariant.h"

using engine_com::ChildNodeAt;
using engine_com::ChildNodesOf;
using engine_com::VariantToText;

namespace {

CComPtr<IHTMLDOMNode> NextSiblingOf(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> sibling;
  if (node) node->get_nextSibling(&sibling);
  return sibling;
}

// The node's id attribute as written, when it is specified.
bool SpecifiedId(IHTMLDOMNode* node, CString& id) {
  CComPtr<IDispatch> attributes;
  node->get_attributes(&attributes);
  CComQIPtr<IHTMLAttributeCollection> collection(attributes.p);
  if (!collection) return false;
  CComVariant name(u"id");
  CComPtr<IDispatch> item;
  collection->item(&name, &item);
  CComQIPtr<IHTMLDOMAttribute> attribute(item.p);
  if (!attribute) return false;
  VARIANT_BOOL specified = VARIANT_FALSE;
  attribute->get_specified(&specified);
  // The engine can list an attribute that the markup never set, so being found in the collection
  // does not prove that the element has an id.
  if (specified != VARIANT_TRUE) return false;
  CComVariant value;
  attribute->get_nodeValue(&value);
  id = VariantToText(value);
  return true;
}

}  // namespace

// ---- Node operations -------------------------------------------------------------------------

int CDOMNode::IsMarked() const {
  // The test for an empty id must come first, because the next one reads character 0. Ids "e" and
  // "e12" mark a node; "E12" does not.
  const CString id = GetId();
  return !id.IsEmpty() && id[0] == u'e' ? 1 : 0;
}

// Looks at direct children only and stops at the first match. The caller receives one reference
// and must release it.
void CDOMNode::FindContChild(IHTMLElement** child) const {
  if (!child) return;
  *child = nullptr;
  CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(m_node);
  LONG length = 0;
  if (children) children->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMNode> item = ChildNodeAt(children, i);
    CString id;
    if (!item || !SpecifiedId(item, id) || id != u"cont") continue;
    CComQIPtr<IHTMLElement> element(item.p);
    if (!element) continue;
    *child = element.Detach();
    return;
  }
}

// This node's own text is left out. The marked sibling that ends the walk adds nothing either, and
// an empty wrapper gives an empty text.
CString CDOMNode::GetTextUntilMarkedSibling() const {
  CString text;
  CComPtr<IHTMLDOMNode> current = m_node;
  while (CComPtr<IHTMLDOMNode> next = NextSiblingOf(current)) {
    const CDOMNode sibling(next.p);
    if (sibling.IsMarked()) break;
    CString piece;
    sibling.GetNodeText(piece);
    text += piece;
    current = next;
  }
  return text;
}

// ---- Array operations ------------------------------------------------------------------------

void CDOMNodeA::Copy(const CDOMNodeA& other) {
  if (&other == this) return;
  const INT_PTR count = other.GetSize();
  SetSize(count);
  // Each entry takes its own reference to the same node, so both arrays then refer to the same
  // page nodes, not to clones.
  for (INT_PTR i = 0; i < count; ++i) ElementAt(i) = other[i];
}

void CDOMNodeA::AddElementsTo(CElementPtrA& elements) const {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    CComQIPtr<IHTMLElement> element(GetAt(i).m_node.p);
    // An entry that is not an element, such as a text node, is passed on as null rather than
    // skipped.
    elements.Add(element.p);
  }
}

CString CDOMNodeA::GetJoinedText() const {
  CString text;
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i) text += GetAt(i).GetInnerText();
  return text;
}

// Only the last entry is continued from, so the entries should be in document order. The empty
// case returns early because there would be no last index to read.
CString CDOMNodeA::GetTextWithFollowing() const {
  if (GetSize() == 0) return CString();
  return GetJoinedText() + GetAt(GetSize() - 1).GetTextUntilMarkedSibling();
}

void CDOMNodeA::AddChildrenWithTag(LPCWSTR tag, IHTMLDOMNode* node) {
  if (!node) return;
  CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(node);
  LONG length = 0;
  if (children) children->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMNode> child = ChildNodeAt(children, i);
    CElementPtr element(static_cast<IUnknown*>(child.p));
    // Tag case is ignored, and a null tag is compared as empty text.
    if (element.m_element && element.GetTagName().CompareNoCase(tag ? tag : u"") == 0) AddNode(child);
  }
}

void CDOMNodeA::Reverse() {
  const INT_PTR count = GetSize();
  // With 5 entries, 0 and 4 then 1 and 3 change places, and entry 2 stays.
  for (INT_PTR i = 0; i < count / 2; ++i) std::swap(ElementAt(i), ElementAt(count - 1 - i));
}

// The start node is tested too, so a marked start adds nothing. Entries already in the array stay.
void CDOMNodeA::AddSiblingsUntilMarked(IHTMLDOMNode* start) {
  CComPtr<IHTMLDOMNode> current = start;
  while (current) {
    if (CDOMNode(current.p).IsMarked()) return;
    AddNode(current);
    current = NextSiblingOf(current);
  }
}

// With a reference, the run begins at its next sibling, and the container serves only as a null
// check. Without one, it begins at the first child of the container's "cont" element.
void CDOMNodeA::CollectRunAfter(IHTMLDOMNode* container, IHTMLDOMNode* reference) {
  if (!container) return;
  if (reference) {
    CComPtr<IHTMLDOMNode> next = NextSiblingOf(reference);
    if (next) AddSiblingsUntilMarked(next);
    // A reference with no next sibling means an empty run; the "cont" element is not tried
    // instead.
    return;
  }
  CComPtr<IHTMLElement> cont;
  CDOMNode(container).FindContChild(&cont);
  CComQIPtr<IHTMLDOMNode> contNode(cont.p);
  if (!contNode) return;
  CComPtr<IHTMLDOMNode> first;
  contNode->get_firstChild(&first);
  if (first) AddSiblingsUntilMarked(first);
}
