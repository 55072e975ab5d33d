// The DOM node wrapper: kind tests, values, navigation, walks in document order and the
// searches for text and BR elements around a node.
#include "document/DOMNode.h"

#include "document/PageMarkers.h"

#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/mfc/RichEditCtrl.h"
#include "text/StrArray.h"

using engine_com::ParentNodeOf;
using engine_com::SameObject;

namespace {

// Gives the caller a reference of its own to release; null is passed on as null.
void HandOut(IHTMLDOMNode* node, IHTMLDOMNode** out) {
  *out = node;
  if (node) node->AddRef();
}

// A failed call leaves the result null, so loops over siblings take a failure for the end of the
// list.
CComPtr<IHTMLDOMNode> Sibling(IHTMLDOMNode* node, bool next) {
  CComPtr<IHTMLDOMNode> sibling;
  if (!node) return sibling;
  if (next)
    node->get_nextSibling(&sibling);
  else
    node->get_previousSibling(&sibling);
  return sibling;
}

CComPtr<IHTMLDOMNode> EdgeChild(IHTMLDOMNode* node, bool first) {
  CComPtr<IHTMLDOMNode> child;
  if (!node) return child;
  if (first)
    node->get_firstChild(&child);
  else
    node->get_lastChild(&child);
  return child;
}

// Callers test m_element afterwards: null means the node is no element, as with text.
CElementPtr ElementOf(IHTMLDOMNode* node) { return CElementPtr(static_cast<IUnknown*>(node)); }

// A range on the node's document; null when the node has no document or no range results.
CComPtr<IHTMLDOMRange> RangeFor(const CDOMNode& node) {
  CComPtr<IHTMLDOMRange> range;
  if (!node.m_node) return range;
  CDocHelper document;
  node.GetOwnerDocument(document);
  document.CreateRange(&range);
  return range;
}

// The length of a range boundary's container: child count, or text length of a text node.
int ContainerLength(IHTMLDOMNode* container) { return CDOMNode(container).GetBoundaryLength(); }

}  // namespace

// Null, or an object without the node interface, empties the wrapper. The member takes its own
// reference, because the local one is released on return.
CDOMNode& CDOMNode::operator=(IUnknown* object) {
  CComPtr<IHTMLDOMNode> node;
  if (object) object->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  m_node = node.p;
  return *this;
}

// ---- Conversion and document --------------------------------------------------------------------

void CDOMNode::ToElement(CElementPtr& element) const {
  // Cleared first, so that a null node or a text without a parent gives an empty element, not the
  // caller's old one.
  element.m_element.Release();
  if (!m_node) return;
  CElementPtr self = ElementOf(m_node);
  if (self.m_element) {
    element.m_element = self.m_element.p;
    return;
  }
  // Text has no element of its own, so its direct parent stands in for it: the text in <p>x</p>
  // gives the P.
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(m_node);
  if (parent) element.m_element = ElementOf(parent).m_element.p;
}

void CDOMNode::GetOwnerDocument(CDocHelper& document) const {
  // Every early way out leaves the helper without a document, which callers such as RangeFor pass
  // on as a null range.
  document.m_document.Release();
  CComQIPtr<IHTMLDOMNode2> node2(m_node.p);
  if (!node2) return;
  CComPtr<IDispatch> owner;
  node2->get_ownerDocument(&owner);
  CComQIPtr<IHTMLDocument2> doc(owner.p);
  document.m_document = doc.p;
}

void CDOMNode::CreateContentsRange(IHTMLDOMRange** range) const {
  if (!range) return;
  *range = nullptr;
  CComPtr<IHTMLDOMRange> made = RangeFor(*this);
  if (!made) return;
  // The boundaries lie inside the node: from its first to its last child, or character for a text.
  made->selectNodeContents(m_node);
  *range = made.Detach();
}

void CDOMNode::CreateNodeRange(IHTMLDOMRange** range) const {
  if (!range) return;
  CreateContentsRange(range);
  // selectNode moves both boundaries out to the parent, so the range now covers the node itself
  // and not just its contents.
  if (*range) (*range)->selectNode(m_node);
}

// Compares where the contents begin, so a child starts after its parent: the start inside a P
// comes before the start inside its text. The same node, a null or a missing range gives 0.
int CDOMNode::StartsAfter(IHTMLDOMNode* other) const {
  if (!m_node || !other) return 0;
  CComPtr<IHTMLDOMRange> mine;
  CreateContentsRange(&mine);
  CComPtr<IHTMLDOMRange> theirs;
  CDOMNode(other).CreateContentsRange(&theirs);
  if (!mine || !theirs) return 0;
  LONG result = 0;
  mine->compareBoundaryPoints(START_TO_START, theirs, &result);
  return result == 1 ? 1 : 0;
}

// ---- Kind and position tests ------------------------------------------------------------------

int CDOMNode::IsElement() const {
  LONG type = 0;
  return m_node && SUCCEEDED(m_node->get_nodeType(&type)) && type == NODE_ELEMENT ? 1 : 0;
}

// Goes by the interface the node offers and not by its node type, as the value methods below do.
int CDOMNode::IsText() const {
  CComQIPtr<IHTMLDOMTextNode> text(m_node.p);
  return text ? 1 : 0;
}

int CDOMNode::IsSpan() const {
  if (!IsElement()) return 0;
  return ElementOf(m_node).GetTagName().CompareNoCase(u"span") == 0 ? 1 : 0;
}

int CDOMNode::IsBr() const {
  if (IsText()) return 0;
  return GetRawTagName().CompareNoCase(u"br") == 0 ? 1 : 0;
}

int CDOMNode::IsEmptyText() const {
  if (!m_node) return 1;
  CComQIPtr<IHTMLDOMTextNode> text(m_node.p);
  if (!text) return 0;
  // Starts at -1 so that a failed length call is not taken for an empty text.
  LONG length = -1;
  text->get_length(&length);
  return length == 0 ? 1 : 0;
}

// Null, a text of length 0 and a SPAN holding nothing but such content count as empty.
// <span><span></span></span> gives 1; a SPAN around a BR gives 0, since an element other than SPAN
// counts as content even without children.
int CDOMNode::IsEmptyContent() const {
  if (!m_node) return 1;
  if (IsText()) return IsEmptyText();
  if (!IsSpan()) return 0;
  if (GetChildCount() == 0) return 1;
  CComPtr<IHTMLDOMChildrenCollection> children;
  GetChildren(&children);
  if (!children) return 1;
  LONG length = 0;
  children->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IDispatch> item;
    children->item(i, &item);
    if (!item) continue;
    if (!CDOMNode(item.p).IsEmptyContent()) return 0;
  }
  return 1;
}

// A null node and a node detached from any parent give the same answer, 1.
int CDOMNode::HasNoParent() const { return !m_node || !ParentNodeOf(m_node) ? 1 : 0; }

int CDOMNode::HasChildNodes() const {
  VARIANT_BOOL has = VARIANT_FALSE;
  if (m_node) m_node->hasChildNodes(&has);
  return has == VARIANT_TRUE ? 1 : 0;
}

// A text is judged by its parent element, through ToElement.
int CDOMNode::IsInBody() const {
  CElementPtr element;
  ToElement(element);
  return element.m_element ? element.IsBodyOrInBody() : 0;
}

// Three answers: 1 for a text directly under HEAD, 0 for other nodes, and 2 when the question has
// no answer because the node is null or the text has no parent. Text inside a TITLE gives 0, as
// its parent is the TITLE.
int CDOMNode::IsTextInHead() const {
  if (!m_node) return 2;
  if (!IsText()) return 0;
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(m_node);
  if (!parent) return 2;
  return CElementPtr::NodeHasTag(CDOMNode(parent.p), u"head") ? 1 : 0;
}

int CDOMNode::IsFirstInParent() const {
  CComPtr<IHTMLDOMRange> range = RangeFor(*this);
  if (!range) return 0;
  // Once the node is selected, the start offset is its index among the parent's children, so 0
  // means first.
  range->selectNode(m_node);
  LONG offset = -1;
  if (FAILED(range->get_startOffset(&offset))) return 0;
  return offset == 0 ? 1 : 0;
}

int CDOMNode::IsLastInParent() const {
  CComPtr<IHTMLDOMRange> range = RangeFor(*this);
  if (!range) return 0;
  // The end offset is the node's index plus one. For the last of three children it is 3, which
  // equals the parent's child count.
  range->selectNode(m_node);
  LONG offset = -1;
  if (FAILED(range->get_endOffset(&offset))) return 0;
  CComPtr<IHTMLDOMNode> container;
  range->get_endContainer(&container);
  if (!container) return 0;
  return offset == ContainerLength(container) ? 1 : 0;
}

// Looks at the direct neighbour only. Two text nodes can stand side by side without an element
// between them, and this finds the second of such a pair.
int CDOMNode::HasTextBefore() const {
  if (!IsText()) return 0;
  CComPtr<IHTMLDOMNode> previous = Sibling(m_node, false);
  return previous ? CDOMNode(previous.p).IsText() : 0;
}

int CDOMNode::HasTextAfter() const {
  if (!IsText()) return 0;
  CComPtr<IHTMLDOMNode> next = Sibling(m_node, true);
  return next ? CDOMNode(next.p).IsText() : 0;
}

int CDOMNode::HasAttributesBesidesStyle() const {
  if (!IsElement()) return 0;
  return ElementOf(m_node).HasAttributesBesidesStyle();
}

int CDOMNode::HasAttributesBesidesStyleIdClass() const {
  if (!m_node) return 0;
  return ElementOf(m_node).HasAttributesBesidesStyleIdClass();
}

// Both nodes must be elements; a text or null on either side gives 0, even when both are null.
int CDOMNode::HasSameStyleText(IHTMLDOMNode* other) const {
  CDOMNode that(other);
  if (!IsElement() || !that.IsElement()) return 0;
  CElementPtr theirs = ElementOf(other);
  return ElementOf(m_node).IsSameStyleText(theirs.m_element) ? 1 : 0;
}

int CDOMNode::HasSameStyleAndClasses(IHTMLDOMNode* other) const {
  return HasSameStyleText(other) && HasSameClassNames(other) ? 1 : 0;
}

int CDOMNode::HasSameClassNames(IHTMLDOMNode* other) const {
  CDOMNode that(other);
  if (!IsElement() || !that.IsElement()) return 0;
  CElementPtr theirs = ElementOf(other);
  return ElementOf(m_node).HasSameClassNames(theirs.m_element);
}

// ---- Values ---------------------------------------------------------------------------------------

CString CDOMNode::GetValue() const {
  if (!m_node) return CString();
  CComVariant value;
  m_node->get_nodeValue(&value);
  return engine_com::VariantToText(value);
}

// Asks the node itself, so a text gives an empty id; GetElementId gives a text the id of its
// parent instead.
CString CDOMNode::GetId() const {
  CElementPtr element = ElementOf(m_node);
  return element.m_element ? element.GetId() : CString();
}

CString CDOMNode::GetElementId() const {
  CElementPtr element;
  ToElement(element);
  return element.GetId();
}

CString CDOMNode::GetRawTagName() const { return ElementOf(m_node).GetRawTagName(); }

// Class names of the node itself, empty for a text; GetElementClassText falls back to the parent
// as GetElementId does.
CString CDOMNode::GetClassText() const {
  CElementPtr element = ElementOf(m_node);
  if (!element.m_element) return CString();
  CStrArray names;
  element.GetClassNames(names);
  return names.JoinWithSpaces();
}

CString CDOMNode::GetElementClassText() const {
  CElementPtr element;
  ToElement(element);
  if (!element.m_element) return CString();
  CStrArray names;
  element.GetClassNames(names);
  return names.JoinWithSpaces();
}

CString CDOMNode::GetOuterHtml() const {
  CString html;
  ElementOf(m_node).GetOuterHtml(html);
  return html;
}

CString CDOMNode::GetOuterHtmlOfElement() const {
  // A text has no markup of its own, so the parent's is given, with the text's siblings in it.
  if (!IsText()) return GetOuterHtml();
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(m_node);
  return parent ? CDOMNode(parent.p).GetOuterHtml() : CString();
}

CString CDOMNode::GetInnerHtml() const {
  CElementPtr element;
  ToElement(element);
  CString html;
  element.GetInnerHtml(html);
  return html;
}

CString CDOMNode::GetInnerText() const {
  CComQIPtr<IHTMLDOMTextNode> text(m_node.p);
  if (text) {
    CComBSTR data;
    text->toString(&data);
    return CString(data);
  }
  CString inner;
  ElementOf(m_node).GetInnerText(inner);
  return inner;
}

// The caller's string keeps its old content when the node is null or neither an element nor a
// text, so it should be set beforehand.
void CDOMNode::GetNodeText(CString& text) const {
  if (!m_node) return;
  LONG type = 0;
  m_node->get_nodeType(&type);
  if (type == NODE_ELEMENT) {
    ElementOf(m_node).GetInnerText(text);
    return;
  }
  CComQIPtr<IHTMLDOMTextNode> textNode(m_node.p);
  if (!textNode) return;
  CComBSTR data;
  textNode->toString(&data);
  text = CString(data);
}

CString CDOMNode::GetTextData() const {
  CComQIPtr<IHTMLDOMTextNode> text(m_node.p);
  if (!text) return CString();
  CComBSTR data;
  text->toString(&data);
  return CString(data);
}

int CDOMNode::GetTextLength() const {
  if (!m_node) return 0;
  CComQIPtr<IHTMLDOMTextNode> text(m_node.p);
  if (text) {
    LONG length = 0;
    text->get_length(&length);
    return length;
  }
  return SumTextLength();
}

// Descends through GetTextLength, which calls back here for nodes that are not text:
// <p>ab<b>c</b></p> gives 2 + 1 = 3. A childless element such as BR adds 0.
int CDOMNode::SumTextLength() const {
  int sum = 0;
  for (CComPtr<IHTMLDOMNode> child = EdgeChild(m_node, true); child; child = Sibling(child, true))
    sum += CDOMNode(child.p).GetTextLength();
  return sum;
}

// Counts in the units of range offsets: characters in a text, children in other nodes.
// IsLastInParent relies on this when it compares an end offset.
int CDOMNode::GetBoundaryLength() const {
  if (!m_node) return 0;
  return IsText() ? GetTextLength() : GetChildCount();
}

int CDOMNode::GetDispatchProperty(LPCWSTR name, IDispatch** value) const {
  if (!value) return 0;
  *value = nullptr;
  if (!m_node) return 0;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name ? name : u"")};
  DISPID id = 0;
  if (m_node->GetIDsOfNames(IID_NULL, names, 1, 0x0800, &id) != S_OK) return 0;
  DISPPARAMS none{};
  CComVariant result;
  m_node->Invoke(id, IID_NULL, 0x0800, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
  // Only an object result is handed out. The variant releases its reference on return, so the
  // caller's pointer needs one more.
  if (result.vt != VT_DISPATCH || !result.pdispVal) return 0;
  *value = result.pdispVal;
  (*value)->AddRef();
  return 1;
}

void CDOMNode::GetStringProperty(LPCWSTR name, CString& value) const {
  if (!m_node) return;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name ? name : u"")};
  DISPID id = 0;
  // An unknown property leaves the value unchanged, and so does one that holds no string, in the
  // method below.
  if (m_node->GetIDsOfNames(IID_NULL, names, 1, 0x0800, &id) != S_OK) return;
  GetStringPropertyById(id, value);
}

void CDOMNode::GetStringPropertyById(DISPID id, CString& value) const {
  if (!m_node) return;
  DISPPARAMS none{};
  CComVariant result;
  if (FAILED(m_node->Invoke(id, IID_NULL, 0x0800, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr))) return;
  if (result.vt == VT_BSTR) value = engine_com::VariantToText(result);
}

// ---- Children, ancestors and siblings ----------------------------------------------------------

void CDOMNode::GetChildren(IHTMLDOMChildrenCollection** children) const {
  if (!children) return;
  *children = engine_com::ChildNodesOf(m_node).Detach();
}

// Gives 0 when there is no child collection, so loops up to this count need no check of their own.
int CDOMNode::GetChildCount() const {
  CComPtr<IHTMLDOMChildrenCollection> children;
  GetChildren(&children);
  LONG length = 0;
  if (children) children->get_length(&length);
  return length;
}

void CDOMNode::GetChildAt(int index, IHTMLDOMNode** child) const {
  if (!child) return;
  *child = nullptr;
  CComPtr<IHTMLDOMChildrenCollection> children;
  GetChildren(&children);
  if (!children) return;
  LONG length = 0;
  children->get_length(&length);
  // An index outside the list leaves null and never reaches the collection.
  if (index < 0 || index >= length) return;
  *child = engine_com::ChildNodeAt(children, index).Detach();
}

// Scans the parent's children from the front and compares object identity, since two interface
// pointers to one node need not be equal. Gives -1 without a parent. The cost grows with the
// number of siblings.
int CDOMNode::FindIndexInParent() const {
  if (!m_node) return -1;
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(m_node);
  if (!parent) return -1;
  CDOMNode p(parent.p);
  const int length = p.GetBoundaryLength();
  for (int i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMNode> child;
    p.GetChildAt(i, &child);
    if (child && SameObject(child, m_node)) return i;
  }
  return -1;
}

void CDOMNode::FindElementChildBackward(int index, IHTMLDOMNode** child) const {
  if (!child) return;
  *child = nullptr;
  const int count = GetChildCount();
  // An index past the end starts at the last child; a negative one finds nothing. With the
  // children text, B, text and index 2, the search passes the last text and gives the B at 1.
  if (index >= count) index = count - 1;
  for (int i = index; i >= 0; --i) {
    CComPtr<IHTMLDOMNode> c;
    GetChildAt(i, &c);
    if (c && CDOMNode(c.p).IsElement()) {
      *child = c.Detach();
      return;
    }
  }
}

// The out pointer may be null for callers that need just the yes or no.
int CDOMNode::GetLastChildIfText(IHTMLDOMNode** child) const {
  if (child) *child = nullptr;
  CComPtr<IHTMLDOMNode> last = EdgeChild(m_node, false);
  if (!last || !CDOMNode(last.p).IsText()) return 0;
  if (child) *child = last.Detach();
  return 1;
}

void CDOMNode::GetDeepestLastChild(IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  if (!m_node) return;
  CComPtr<IHTMLDOMNode> current = m_node;
  // Each turn steps down one level along the last children. A node without children is its own
  // deepest node, so the result is null only for a null node.
  for (CComPtr<IHTMLDOMNode> last = EdgeChild(current, false); last; last = EdgeChild(current, false))
    current = last.p;
  *node = current.Detach();
}

void CDOMNode::GetLastTextLeaf(IHTMLDOMNode** node) const {
  if (!node) return;
  CComPtr<IHTMLDOMNode> deepest;
  GetDeepestLastChild(&deepest);
  *node = deepest && CDOMNode(deepest.p).IsText() ? deepest.Detach() : nullptr;
}

// Gives an element rather than a text: in <p><b>x</b></p> it is the B, from the P as well as from
// the text itself, whose parent is returned at once.
void CDOMNode::GetLeaf(bool first, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  if (!m_node) return;
  if (IsText()) {
    CElementPtr parent;
    ToElement(parent);
    if (parent.m_element) parent.m_element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(node));
    return;
  }
  // Follow the chain of first (last) children down to a node that has no children or
  // whose first (last) child is text; iteratively, so that deep pages cannot exhaust the stack.
  CComPtr<IHTMLDOMNode> current = m_node;
  for (;;) {
    CComPtr<IHTMLDOMNode> child = EdgeChild(current, first);
    if (!child || CDOMNode(child.p).IsText()) break;
    current = child.p;
  }
  *node = current.Detach();
}

void CDOMNode::GetFirstLeaf(IHTMLDOMNode** node) const { GetLeaf(true, node); }
void CDOMNode::GetLastLeaf(IHTMLDOMNode** node) const { GetLeaf(false, node); }

void CDOMNode::GetAncestorAt(int n, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  CComPtr<IHTMLDOMNode> current = ParentNodeOf(m_node);
  // n = 1 is the parent and n = 2 the grandparent; values below 1 also give the parent. Running
  // out of ancestors gives null.
  for (int i = 1; current && i < n; ++i) current = ParentNodeOf(current);
  *node = current.Detach();
}

void CDOMNode::GetPrevElementSibling(CElementPtr& sibling) const {
  sibling.m_element.Release();
  // Text and other nodes that are no elements are stepped over, so the sibling found need not be
  // the direct neighbour.
  for (CComPtr<IHTMLDOMNode> s = Sibling(m_node, false); s; s = Sibling(s, false)) {
    CElementPtr element = ElementOf(s);
    if (element.m_element) {
      sibling.m_element = element.m_element.p;
      return;
    }
  }
}

// Finds the lowest ancestor that still has something after it in its own parent, and the child
// through which it was reached. In <div><p><b>x</b></p>t</div>, starting at x, the B is last in
// the P, but the P is followed by t: parent is the P, child the B. Both stay null if the climb
// meets a node without a parent.
void CDOMNode::ClimbWhileParentIsLast(IHTMLDOMNode** parent, IHTMLDOMNode** child) const {
  if (!parent || !child) return;
  *parent = nullptr;
  *child = nullptr;
  CComPtr<IHTMLDOMNode> current = m_node;
  while (current) {
    CComPtr<IHTMLDOMNode> up = ParentNodeOf(current);
    if (!up) return;
    if (CDOMNode(up.p).IsLastInParent()) {
      current = up.p;
      continue;
    }
    *parent = up.Detach();
    *child = current.Detach();
    return;
  }
}

void CDOMNode::CollectDescendantElements(CElementPtrA& elements) const {
  if (!m_node) return;
  CElementPtr self = ElementOf(m_node);
  if (!self.m_element) return;
  // The collection holds descendants at all depths but not the element itself. The caller's list
  // is added to, not emptied first.
  CComPtr<IHTMLElementCollection> all = engine_com::AllOf(self.m_element);
  const LONG length = engine_com::CollectionLength(all);
  for (LONG i = 0; i < length; ++i)
    if (CComPtr<IHTMLElement> e = engine_com::CollectionElement(all, i)) elements.AddUnique(e);
}

// ---- Document order and text search -------------------------------------------------------------

void CDOMNode::GetAdjacentInDocument(bool next, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  if (!m_node) return;
  for (CComPtr<IHTMLDOMNode> current = m_node; current; current = ParentNodeOf(current)) {
    if (CComPtr<IHTMLDOMNode> sibling = Sibling(current, next)) {
      *node = sibling.Detach();
      return;
    }
  }
}

void CDOMNode::GetNextInDocument(IHTMLDOMNode** node) const { GetAdjacentInDocument(true, node); }
void CDOMNode::GetPrevInDocument(IHTMLDOMNode** node) const { GetAdjacentInDocument(false, node); }

void CDOMNode::FindTextDescendant(bool first, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  const int count = GetChildCount();
  for (int k = 0; k < count; ++k) {
    CComPtr<IHTMLDOMNode> child;
    // Backwards, the children are read from the end: with three children the indexes are 2, 1, 0.
    GetChildAt(first ? k : count - 1 - k, &child);
    if (!child) continue;
    CDOMNode c(child.p);
    // An empty text counts here too; FindTextOrBr is the search that passes over it.
    if (c.IsText()) {
      *node = child.Detach();
      return;
    }
    c.FindTextDescendant(first, node);
    if (*node) return;
  }
}

void CDOMNode::FindFirstTextDescendant(IHTMLDOMNode** node) const { FindTextDescendant(true, node); }
void CDOMNode::FindLastTextDescendant(IHTMLDOMNode** node) const { FindTextDescendant(false, node); }

void CDOMNode::GetNextTextNode(IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  if (!m_node) return;
  // A text node is its own answer, so a caller walking on must step off the node first.
  if (IsText()) {
    HandOut(m_node, node);
    return;
  }
  FindFirstTextDescendant(node);
  if (*node) return;
  CComPtr<IHTMLDOMNode> next;
  GetNextInDocument(&next);
  if (next) CDOMNode(next.p).FindFirstTextDescendant(node);
}

void CDOMNode::GetPrevTextNode(IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  // The backward search goes on node by node towards the start of the document.
  for (CDOMNode current(*this); current.m_node;) {
    if (current.IsText()) {
      HandOut(current.m_node, node);
      return;
    }
    // The subtree is searched from its end, so the text found is the one nearest before the point
    // reached. The step back may land on a text, which the check at the top of the next turn
    // catches.
    current.FindLastTextDescendant(node);
    if (*node) return;
    CComPtr<IHTMLDOMNode> previous;
    current.GetPrevInDocument(&previous);
    current.m_node = previous.p;
  }
}

void CDOMNode::FindTextForward(IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  // The mirror of GetPrevTextNode: the node itself, its subtree from the front, then the next node
  // in the document, until a text turns up or no node follows.
  for (CDOMNode current(*this); current.m_node;) {
    if (current.IsText()) {
      HandOut(current.m_node, node);
      return;
    }
    current.FindFirstTextDescendant(node);
    if (*node) return;
    CComPtr<IHTMLDOMNode> next;
    current.GetNextInDocument(&next);
    current.m_node = next.p;
  }
}

void CDOMNode::FindTextOrBr(bool first, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  if (!m_node) return;
  // The node itself is tested before its children. An empty text does not count, as it shows
  // nothing on the page, while a BR does.
  if ((IsText() && GetTextLength() > 0) || IsBr()) {
    HandOut(m_node, node);
    return;
  }
  const int count = GetChildCount();
  for (int k = 0; k < count; ++k) {
    CComPtr<IHTMLDOMNode> child;
    GetChildAt(first ? k : count - 1 - k, &child);
    if (!child) continue;
    CDOMNode(child.p).FindTextOrBr(first, node);
    if (*node) return;
  }
}

void CDOMNode::FindFirstTextOrBr(IHTMLDOMNode** node) const { FindTextOrBr(true, node); }
void CDOMNode::FindLastTextOrBr(IHTMLDOMNode** node) const { FindTextOrBr(false, node); }

// Starts beyond the node, so neither it nor its descendants can be the result.
void CDOMNode::GetAdjacentTextOrBr(bool next, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  for (CDOMNode current(*this); current.m_node;) {
    CComPtr<IHTMLDOMNode> step;
    current.GetAdjacentInDocument(next, &step);
    if (!step) return;
    CDOMNode(step.p).FindTextOrBr(next, node);
    if (*node) return;
    current.m_node = step.p;
  }
}

void CDOMNode::GetNextTextOrBr(IHTMLDOMNode** node) const { GetAdjacentTextOrBr(true, node); }
void CDOMNode::GetPrevTextOrBr(IHTMLDOMNode** node) const { GetAdjacentTextOrBr(false, node); }

void CDOMNode::GetFirstOfTextRun(IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  if (!IsText()) return;
  CComPtr<IHTMLDOMNode> first = m_node;
  // Walks back over direct text neighbours; the first element or the start of the parent ends the
  // run. A text without a text before it is returned itself.
  for (CComPtr<IHTMLDOMNode> s = Sibling(first, false); s && CDOMNode(s.p).IsText(); s = Sibling(first, false))
    first = s.p;
  *node = first.Detach();
}

// Searches the subtree depth first for a text whose direct previous sibling is also text, and
// hands out the second of the pair. The node's own siblings are not looked at, just those among
// its descendants.
int CDOMNode::FindTextAfterText(IHTMLDOMNode** node) const {
  if (node) *node = nullptr;
  const int count = GetChildCount();
  for (int i = 0; i < count; ++i) {
    CComPtr<IHTMLDOMNode> child;
    GetChildAt(i, &child);
    if (!child) continue;
    CDOMNode c(child.p);
    if (c.IsText()) {
      if (c.HasTextBefore()) {
        if (node) *node = child.Detach();
        return 1;
      }
      // A text has no children to search, so the descent below is for other nodes.
      continue;
    }
    if (c.FindTextAfterText(node)) return 1;
  }
  return 0;
}

// ---- Diagnostic dumps ------------------------------------------------------------------------------

CString CDOMNode::DumpChildren() const {
  CString text;
  const int count = GetChildCount();
  if (count > 0) {
    text.Format(u"[cld:%d : \r\n", count);
    for (int i = 0; i < count; ++i) {
      CComPtr<IHTMLDOMNode> child;
      GetChildAt(i, &child);
      CDOMNode c(child.p);
      if (c.IsText()) {
        text.AppendFormat(u" (%dt) ", i);
        text += c.GetValue();
      } else {
        text += c.GetOuterHtml();
      }
      text += u"\r\n";
    }
    text += u" ]\r\n";
    return text;
  }
  // A node without children, such as a text, is shown by its own index in the parent, -1 if it has
  // none, and its value.
  text.Format(u"[ (%dt)'", FindIndexInParent());
  text += GetValue() + u"' ]\r\n";
  return text;
}

CString CDOMNode::GetDumpLabel() const { return IsText() ? CString(u"txt") : GetRawTagName(); }

CString CDOMNode::DumpPosition() const {
  CString text;
  text.Format(u"[ %d : %s ]", FindIndexInParent(), GetDumpLabel().GetString());
  return text;
}

CString CDOMNode::GetDebugText() const {
  if (IsText()) return u"(txt=" + GetTextData() + u")";
  return GetOuterHtml();
}

CString CDOMNode::GetTreeLabel(int depth) const {
  CString label;
  // At depth 0 the number is left out of the label. At depth 2, a DIV with id main and class a
  // reads " 2 : DIV #main .a ".
  if (IsText()) {
    if (depth == 0)
      label = u" text ";
    else
      label.Format(u" %d : text ", depth);
    return label;
  }
  CString name;
  name.Format(u"%s #%s .%s", GetRawTagName().GetString(), GetElementId().GetString(),
              GetElementClassText().GetString());
  if (depth == 0)
    label.Format(u" %s ", name.GetString());
  else
    label.Format(u" %d : %s ", depth, name.GetString());
  return label;
}

void CDOMNode::FormatTree(CString& out, int depth) const {
  // The depth bounds the recursion, so a deep page cannot exhaust the stack.
  if (!m_node || depth < -1) return;
  const CString label = GetTreeLabel(depth);
  out += u"<" + label + u">";
  // One level past the limit is still shown, as a label around dots. Called with depth 0 on a DIV,
  // the DIV is written with its label and each child appears with "..." in place of its content.
  if (depth == -1)
    out += u" ... ";
  else
    FormatTreeLine(out, depth);
  out += u"</" + label + u">";
}

// Writes what is inside the node without the node's own label, and hands each child one level
// less. With depth -1 the children fall below the limit of FormatTree and nothing is written for
// them.
void CDOMNode::FormatTreeLine(CString& out, int depth) const {
  if (!m_node) return;
  if (IsText()) {
    out += GetValue();
    return;
  }
  const int count = GetChildCount();
  for (int i = 0; i < count; ++i) {
    CComPtr<IHTMLDOMNode> child;
    GetChildAt(i, &child);
    CDOMNode(child.p).FormatTree(out, depth - 1);
  }
}

namespace {

// At the caret: a selection is cancelled first, its text stays.
void InsertAtCaret(CRichEditCtrl& edit, const CString& text) {
  edit.SetSel(-1, 0);
  edit.ReplaceSel(text);
}

}  // namespace

void CDOMNode::WriteTree(CRichEditCtrl& edit, int depth) const {
  CString text;
  // The whole text is built before the control is touched, so the edit receives it in a single
  // replacement.
  FormatTree(text, depth);
  InsertAtCaret(edit, text);
}

void CDOMNode::WriteTreeLine(CRichEditCtrl& edit, int depth) const {
  CString text;
  FormatTreeLine(text, depth);
  InsertAtCaret(edit, text);
}

void CDOMNode::ScrollRectIntoView(RECT rect) const {
  CElementPtr element;
  // For a text the parent element does the scrolling, since ToElement falls back to it.
  ToElement(element);
  element.ScrollRectIntoView(rect);
}

// Tells the program's own marker elements from the user's by tag and id together. A SPAN matches
// one id and a COMMENT four others, so a SPAN with the id of a COMMENT marker gives 0.
int CDOMNode::IsProgramMarker() const {
  if (!IsElement()) return 0;
  // Every element of the page is asked while its tree is built: only a SPAN or COMMENT has an
  // id worth reading.
  const CString tag = GetRawTagName();
  const bool span = tag.CompareNoCase(u"span") == 0;
  if (!span && tag.CompareNoCase(u"comment") != 0) return 0;
  const CString id = GetElementId();
  if (span) return id == page_markers::kCursorLikeSpan ? 1 : 0;
  // The two ends of a drag selection share one base id and differ in the suffix, so both are
  // compared with built strings.
  const CString drag(page_markers::kDragSelection);
  return id == page_markers::kInsertHtml || id == page_markers::kCursorLocation || id == drag + u"_Start" ||
                 id == drag + u"_End"
             ? 1
             : 0;
}
