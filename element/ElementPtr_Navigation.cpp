// Finding the elements around an element: children by index or name, parent and
// ancestors, element siblings and common ancestors. The element view (parentElement,
// children) sees elements and comments; sibling steps use the node view and pass over
// what is not an element.
#include <initializer_list>

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "element/Styles.h"
#include "text/StrArray.h"

using engine_com::ChildrenOf;
using engine_com::CollectionElement;
using engine_com::CollectionLength;
using engine_com::ParentElementOf;
using engine_com::SameObject;

namespace {

// Hands a new reference to a raw out-parameter.
void HandOut(IHTMLElement* element, IHTMLElement** out) {
  *out = element;
  if (element) element->AddRef();
}

// The first element among the siblings on one side, passing over text and other nodes.
CComPtr<IHTMLElement> SiblingElement(IHTMLElement* element, bool next) {
  // A null element gives a null node, so the loop is skipped and the result is null.
  CComQIPtr<IHTMLDOMNode> node(element);
  while (node) {
    CComPtr<IHTMLDOMNode> sibling;
    if (next)
      node->get_nextSibling(&sibling);
    else
      node->get_previousSibling(&sibling);
    if (!sibling) return nullptr;
    CComQIPtr<IHTMLElement> found(sibling.p);
    if (found) return found;
    node = sibling.p;
  }
  return nullptr;
}

// The parent's getElementsByTagName with this element's own raw tag name.
CComPtr<IHTMLElementCollection> SameTagInParent(const CElementPtr& self) {
  // getElementsByTagName returns descendants at every depth, not just children. In a div holding a
  // p with a b inside, followed by a second b, the collection for the second b has two entries and
  // the nested one comes first. The OfTagInParent tests below inherit this meaning.
  CComPtr<IHTMLElement> parent = ParentElementOf(self.m_element);
  CComQIPtr<IHTMLElement2> parent2(parent.p);
  if (!parent2) return nullptr;
  CComBSTR tag(self.GetRawTagName());
  CComPtr<IHTMLElementCollection> collection;
  parent2->getElementsByTagName(tag, &collection);
  return collection;
}

}  // namespace

// ---- Children ---------------------------------------------------------------------------------

int CElementPtr::GetChildCount() const { return CollectionLength(ChildrenOf(m_element)); }

// An index out of range, or an element without children, leaves child as it was. Pass an empty one
// to be able to tell that nothing was found.
void CElementPtr::GetChild(int index, CElementPtr& child) const {
  CComPtr<IHTMLElementCollection> children = ChildrenOf(m_element);
  if (!children || index < 0 || index >= CollectionLength(children)) return;
  if (CComPtr<IHTMLElement> element = CollectionElement(children, index)) child.m_element = element.p;
}

void CElementPtr::GetFirstChild(CElementPtr& child) const { GetChild(0, child); }

// The last index is count - 1; with no children, child stays untouched, as in GetChild.
void CElementPtr::GetLastChild(CElementPtr& child) const {
  const int count = GetChildCount();
  if (count != 0) GetChild(count - 1, child);
}

int CElementPtr::HasChildElements() const { return GetChildCount() > 0 ? 1 : 0; }

// Appends to the array without clearing it, so entries already there stay in front.
void CElementPtr::GetChildren(CElementPtrA& children) const {
  CComPtr<IHTMLElementCollection> collection = ChildrenOf(m_element);
  const LONG count = CollectionLength(collection);
  for (LONG i = 0; i < count; ++i)
    if (CComPtr<IHTMLElement> element = CollectionElement(collection, i)) children.Add(element.p);
}

// The reference placed in node belongs to the caller, who must release it; it is null when there
// is no child or no node interface.
void CElementPtr::GetFirstChildNode(IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  CComQIPtr<IHTMLDOMNode> self(m_element.p);
  if (self) self->get_firstChild(node);
}

// Looks at direct child nodes only, not deeper ones, and goes by node type alone: a text node
// counts whatever it contains.
int CElementPtr::HasTextChild() const {
  CComQIPtr<IHTMLDOMNode> self(m_element.p);
  CComPtr<IHTMLDOMChildrenCollection> children = engine_com::ChildNodesOf(self);
  if (!children) return 0;
  LONG length = 0;
  children->get_length(&length);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMNode> child = engine_com::ChildNodeAt(children, i);
    LONG type = 0;
    if (child && SUCCEEDED(child->get_nodeType(&type)) && type == NODE_TEXT) return 1;
  }
  return 0;
}

// Returns the number of matches, with a new reference to the first in child; 0 when nothing has
// the name, and -1 when there is no element or out-parameter or when an expected interface is
// missing. Child is null for 0 and -1, so test for a result above 0 rather than for non-zero.
int CElementPtr::FindChildByName(LPCWSTR name, IHTMLElement** child) const {
  if (!child) return -1;
  *child = nullptr;
  if (!m_element) return -1;
  CComPtr<IDispatch> dispatch;
  m_element->get_children(&dispatch);
  if (!dispatch) return 0;
  CComQIPtr<IHTMLElementCollection3> children(dispatch.p);
  if (!children) return -1;
  CComBSTR key(name ? name : u"");
  CComPtr<IDispatch> found;
  children->namedItem(key, &found);
  if (!found) return 0;
  // namedItem answers with the element itself for one match and with a collection for several, so
  // the single element is tried first and the collection after it.
  if (CComQIPtr<IHTMLElement> single = found.p) {
    HandOut(single, child);
    return 1;
  }
  CComQIPtr<IHTMLElementCollection> several(found.p);
  if (!several) return -1;
  const LONG length = CollectionLength(several);
  if (length == 0) return 0;
  CComPtr<IHTMLElement> first = CollectionElement(several, 0);
  if (!first) return -1;
  HandOut(first, child);
  return length;
}

// The caller owns the returned collection. It covers descendants at all depths, and is null when
// the element is empty or the call yields nothing.
void CElementPtr::GetElementsByTagName(LPCWSTR name, IHTMLElementCollection** collection) const {
  if (!collection) return;
  *collection = nullptr;
  CComQIPtr<IHTMLElement2> element2(m_element.p);
  if (!element2) return;
  CComBSTR tag(name ? name : u"");
  element2->getElementsByTagName(tag, collection);
}

// ---- Parent and ancestors ---------------------------------------------------------------------

int CElementPtr::IsDetached() const { return !m_element || !ParentElementOf(m_element) ? 1 : 0; }

// Starts at the parent, so an element that has the tag itself is not its own match. The nearest
// match wins, and without one ancestor keeps its old value.
void CElementPtr::FindAncestor(LPCWSTR name, CElementPtr& ancestor) const {
  for (CComPtr<IHTMLElement> e = ParentElementOf(m_element); e; e = ParentElementOf(e)) {
    if (CElementPtr(e.p).IsTag(name)) {
      ancestor.m_element = e.p;
      return;
    }
  }
}

// Starts at the element itself, unlike FindAncestor, and clears the out-parameter first, so found
// is null whenever the result is 0.
int CElementPtr::FindSelfOrAncestor(LPCWSTR name, IHTMLElement** found) const {
  if (!found) return 0;
  *found = nullptr;
  for (CComPtr<IHTMLElement> e = m_element; e; e = ParentElementOf(e)) {
    if (CElementPtr(e.p).IsTag(name)) {
      HandOut(e, found);
      return 1;
    }
  }
  return 0;
}

// Covers the same chain as FindSelfOrAncestor, but reports only through found, which is left alone
// when nothing matches.
void CElementPtr::FindSelfOrAncestor2(LPCWSTR name, CElementPtr& found) const {
  if (!m_element) return;
  if (IsTag(name)) {
    found.m_element = m_element.p;
    return;
  }
  FindAncestor(name, found);
}

void CElementPtr::GetEnclosingTable(IHTMLElement** table) const { FindSelfOrAncestor(u"table", table); }

// Climbs through a run of nested spans: for a b inside two spans inside a p, the p is returned.
void CElementPtr::GetNonSpanAncestor(CElementPtr& ancestor) const {
  for (CComPtr<IHTMLElement> e = ParentElementOf(m_element); e; e = ParentElementOf(e)) {
    if (!CElementPtr(e.p).IsSpanTag()) {
      ancestor.m_element = e.p;
      return;
    }
  }
}

// Looks one level up only; a span further out does not count.
void CElementPtr::GetSpanParent(IHTMLElement** parent) const {
  if (!parent) return;
  *parent = nullptr;
  CComPtr<IHTMLElement> p = ParentElementOf(m_element);
  if (p && CElementPtr(p.p).IsSpanTag()) HandOut(p, parent);
}

// Answers 0 for an element that has the tag itself, even when it is nested in another element of
// that tag. IsBodyOrInBody and IsHeadOrInHead add the element's own tag for that reason.
int CElementPtr::IsInsideTag(LPCWSTR name) const {
  if (!m_element) return 0;
  if (IsTag(name)) return 0;
  CComQIPtr<IHTMLDOMNode> node(m_element.p);
  // This climb uses the node view. A parent that is not an element is passed over and the climb
  // goes on above it, where a parentElement walk might end.
  for (CComPtr<IHTMLDOMNode> p = engine_com::ParentNodeOf(node); p; p = engine_com::ParentNodeOf(p)) {
    CComQIPtr<IHTMLElement> element(p.p);
    if (element && CElementPtr(element.p).IsTag(name)) return 1;
  }
  return 0;
}

int CElementPtr::IsInBody() const { return IsInsideTag(u"body"); }

int CElementPtr::IsBodyOrInBody() const {
  if (!m_element) return 0;
  return IsInBody() || IsTag(u"body") ? 1 : 0;
}

// Rules out by tag the elements that show nothing of their own, "!" being the tag name of a
// comment, and then everything beneath head. Nothing here requires a body ancestor, so a detached
// element with another tag also gives 1.
int CElementPtr::IsVisualBodyElement() const {
  if (!m_element) return 0;
  const CString tag = GetTagName();
  for (const char16_t* name : {u"!", u"html", u"head", u"body", u"br", u"map", u"option", u"noscript", u"script"})
    if (tag.CompareNoCase(name) == 0) return 0;
  CElementPtr head;
  FindAncestor(u"head", head);
  return head.m_element ? 0 : 1;
}

int CElementPtr::IsHeadOrInHead() const {
  if (!m_element) return 0;
  return IsInsideTag(u"head") || IsTag(u"head") ? 1 : 0;
}

// Strict: an element is not an ancestor of itself, because the walk starts at the parent of the
// argument.
int CElementPtr::IsAncestorOf(IHTMLElement* element) const {
  if (!m_element || !element) return 0;
  for (CComPtr<IHTMLElement> e = ParentElementOf(element); e; e = ParentElementOf(e))
    if (SameObject(e, m_element)) return 1;
  return 0;
}

// Appends from the parent outwards, without this element. GetAncestorBelow, GetCommonAncestor and
// GetEnclosingAnchor depend on this nearest-first order.
void CElementPtr::GetAncestors(CElementPtrA& ancestors) const {
  for (CComPtr<IHTMLElement> e = ParentElementOf(m_element); e; e = ParentElementOf(e)) ancestors.Add(e.p);
}

// Unlike GetAncestors, the list begins with the element's own tag name.
void CElementPtr::GetAncestorTagNames(CStrArray& names) const {
  for (CComPtr<IHTMLElement> e = m_element; e; e = ParentElementOf(e))
    names.AddStr(CElementPtr(e.p).GetTagName().GetString());
}

// Finds the link of the parent chain just under the given ancestor. For a td the list is tr,
// tbody, table: asked about table, the match is at i = 2 and entry 1, the tbody, is returned;
// asked about tr, i is 0 and the td itself is the answer. An element that is not in the chain
// leaves below untouched.
void CElementPtr::GetAncestorBelow(IHTMLElement* ancestor, CElementPtr& below) const {
  if (!m_element) return;
  CElementPtrA ancestors;
  GetAncestors(ancestors);
  for (INT_PTR i = 0; i < ancestors.GetSize(); ++i) {
    if (!SameObject(ancestors[i].m_element, ancestor)) continue;
    below.m_element = i == 0 ? m_element.p : ancestors[i - 1].m_element.p;
    return;
  }
}

// Counts steps up to the given element: 0 for the element itself, 1 for its parent, and -1 when
// the chain does not contain it.
int CElementPtr::GetDepthBelow(IHTMLElement* element) const {
  if (!m_element) return -1;
  int depth = 0;
  for (CComPtr<IHTMLElement> e = m_element; e; e = ParentElementOf(e), ++depth)
    if (SameObject(e, element)) return depth;
  return -1;
}

// ---- Siblings and positions -----------------------------------------------------------------

void CElementPtr::GetNextSibling(CElementPtr& sibling) const {
  // With no element on that side, sibling keeps its old value; GetPrevSibling does the same.
  if (CComPtr<IHTMLElement> e = SiblingElement(m_element, true)) sibling.m_element = e.p;
}

void CElementPtr::GetPrevSibling(CElementPtr& sibling) const {
  if (CComPtr<IHTMLElement> e = SiblingElement(m_element, false)) sibling.m_element = e.p;
}

// Drops this element by object identity, not by tag or position, so equal-looking siblings stay.
// An element without a parent adds nothing.
void CElementPtr::GetSiblings(CElementPtrA& siblings) const {
  CComPtr<IHTMLElement> parent = ParentElementOf(m_element);
  if (!parent) return;
  CElementPtrA all;
  CElementPtr(parent.p).GetChildren(all);
  for (const CElementPtr& entry : all)
    if (!SameObject(entry.m_element, m_element)) siblings.Add(entry.m_element.p);
}

void CElementPtr::GetSiblingsAndSelf(CElementPtrA& siblings) const {
  CComPtr<IHTMLElement> parent = ParentElementOf(m_element);
  if (parent) CElementPtr(parent.p).GetChildren(siblings);
}

// Compares objects, not contents: a copy of the element in the array does not match.
int CElementPtr::IndexIn(const CElementPtrA& array) const {
  for (INT_PTR i = 0; i < array.GetSize(); ++i)
    if (SameObject(array[i].m_element, m_element)) return static_cast<int>(i);
  return -1;
}

// Works on the children collection, so text in front does not matter: in a p that holds some text
// and then a b, the b is still the first child. IsEdgeChild further down does count text.
int CElementPtr::IsFirstChild() const {
  CComPtr<IHTMLElement> parent = ParentElementOf(m_element);
  if (!parent) return 0;
  CElementPtr first;
  CElementPtr(parent.p).GetChild(0, first);
  return first.m_element && SameObject(first.m_element, m_element) ? 1 : 0;
}

int CElementPtr::IsLastChild() const {
  CComPtr<IHTMLElement> parent = ParentElementOf(m_element);
  if (!parent) return 0;
  CElementPtr last;
  CElementPtr(parent.p).GetLastChild(last);
  return last.m_element && SameObject(last.m_element, m_element) ? 1 : 0;
}

// Tries the next element, then the previous one, then the parent, and hands out a new reference.
// Null is left only when the element has none of these.
void CElementPtr::GetNeighbour(IHTMLElement** neighbour) const {
  if (!neighbour) return;
  *neighbour = nullptr;
  if (!m_element) return;
  CComPtr<IHTMLElement> found = SiblingElement(m_element, true);
  if (!found) found = SiblingElement(m_element, false);
  if (!found) found = ParentElementOf(m_element);
  HandOut(found, neighbour);
}

// First in the collection from SameTagInParent, so an element of the same tag nested in an earlier
// sibling comes before this one.
int CElementPtr::IsFirstOfTagInParent() const {
  if (!m_element) return 0;
  CComPtr<IHTMLElementCollection> same = SameTagInParent(*this);
  if (CollectionLength(same) == 0) return 0;
  return SameObject(CollectionElement(same, 0), m_element) ? 1 : 0;
}

int CElementPtr::IsLastOfTagInParent() const {
  if (!m_element) return 0;
  CComPtr<IHTMLElementCollection> same = SameTagInParent(*this);
  const LONG length = CollectionLength(same);
  if (length == 0) return 0;
  return SameObject(CollectionElement(same, length - 1), m_element) ? 1 : 0;
}

// Counts entries of the children collection, so text beside the element does not stop it from
// being the only child.
int CElementPtr::IsOnlyChild() const {
  CComPtr<IHTMLElement> parent = ParentElementOf(m_element);
  return parent && CElementPtr(parent.p).GetChildCount() == 1 ? 1 : 0;
}

// Also 0 when the element itself holds a descendant of its own tag, since that one is counted too.
int CElementPtr::IsOnlyOfTagInParent() const {
  if (!m_element) return 0;
  return CollectionLength(SameTagInParent(*this)) == 1 ? 1 : 0;
}

// ---- Common ancestors ----------------------------------------------------------------------------

void CElementPtr::GetCommonAncestor(IHTMLElement* other, CElementPtr& common) const {
  // Both lists run from the element outwards, so the first entry of mine that also occurs in
  // theirs is the nearest common one. With each element put at the front of its own list, one that
  // contains the other is itself the result. No match leaves common unchanged.
  if (!m_element || !other) return;
  CElementPtrA mine;
  GetAncestors(mine);
  mine.InsertAt(0, m_element.p);
  CElementPtrA theirs;
  CElementPtr(other).GetAncestors(theirs);
  theirs.InsertAt(0, other);
  for (const CElementPtr& a : mine)
    for (const CElementPtr& b : theirs)
      if (SameObject(a.m_element, b.m_element)) {
        common.m_element = a.m_element.p;
        return;
      }
}

// Gives the same nearest element as GetCommonAncestor, but walks the chains directly and returns
// an owned reference. The inner walk restarts from other for each step of the outer one, so the
// cost is the product of the two depths.
void CElementPtr::FindCommonAncestor(IHTMLElement* other, IHTMLElement** common) const {
  if (!common) return;
  *common = nullptr;
  if (!m_element || !other) return;
  for (CComPtr<IHTMLElement> c1 = m_element; c1; c1 = ParentElementOf(c1))
    for (CComPtr<IHTMLElement> c2 = other; c2; c2 = ParentElementOf(c2))
      if (SameObject(c1, c2)) {
        HandOut(c1, common);
        return;
      }
}

// The same search with the inner walk done by FindInAncestry; the smart pointer found drops its
// own reference after HandOut has added the caller's.
void CElementPtr::FindCommonAncestor2(IHTMLElement* other, IHTMLElement** common) const {
  if (!common) return;
  *common = nullptr;
  if (!m_element || !other) return;
  for (CComPtr<IHTMLElement> c1 = m_element; c1; c1 = ParentElementOf(c1)) {
    CComPtr<IHTMLElement> found;
    if (FindInAncestry(other, c1, &found)) {
      HandOut(found, common);
      return;
    }
  }
}

// The start element counts as part of its own ancestry, so start equal to wanted is found at once.
// The caller owns the reference in found.
int CElementPtr::FindInAncestry(IHTMLElement* start, IHTMLElement* wanted, IHTMLElement** found) {
  if (!found) return 0;
  *found = nullptr;
  for (CComPtr<IHTMLElement> e = start; e; e = ParentElementOf(e))
    if (SameObject(e, wanted)) {
      HandOut(e, found);
      return 1;
    }
  return 0;
}

// Replaces what this object points to. The old element is released first, so a missing pointer, a
// missing scope or two scopes without a common ancestor leave the object empty rather than holding
// a stale element.
void CElementPtr::SetCommonScope(IMarkupPointer* first, IMarkupPointer* second) {
  m_element.Release();
  if (!first || !second) return;
  CComPtr<IHTMLElement> a;
  CComPtr<IHTMLElement> b;
  first->CurrentScope(&a);
  second->CurrentScope(&b);
  if (!a || !b) return;
  CElementPtr(a.p).GetCommonAncestor(b, *this);
}

// ---- Children against a markup pointer ---------------------------------------------------------

namespace {

// A new pointer in the document of `pointer`, at one edge of `element`; null when it cannot be
// made or placed there.
CComPtr<IMarkupPointer> PointerAtEdge(IMarkupPointer* pointer, IHTMLElement* element, ELEMENT_ADJACENCY edge) {
  CComPtr<IHTMLDocument2> document;
  if (!pointer || !element || FAILED(pointer->OwningDoc(&document)) || !document) return nullptr;
  CComQIPtr<IMarkupServices> services(document.p);
  CComPtr<IMarkupPointer> placed;
  if (!services || FAILED(services->CreateMarkupPointer(&placed)) || !placed) return nullptr;
  if (FAILED(placed->MoveAdjacentToElement(element, edge))) return nullptr;
  return placed;
}

// `first` is left of `second` (or at it, when `orEqual`); false when they cannot be compared.
bool LeftOf(IMarkupPointer* first, IMarkupPointer* second, bool orEqual) {
  // Null pointers are accepted because callers pass the result of PointerAtEdge straight in; an
  // edge that could not be placed then simply fails the test.
  BOOL result = FALSE;
  if (!first || !second) return false;
  HRESULT hr = orEqual ? first->IsLeftOfOrEqualTo(second, &result) : first->IsLeftOf(second, &result);
  return SUCCEEDED(hr) && result;
}

// The first child element, counted from the first or from the last, that passes the test.
template <class Test>
void FindChild(const CElementPtr& parent, bool fromLast, CElementPtr& child, Test&& passes) {
  // The children are copied into an array that holds references during the search. With three
  // children and fromLast set, the indexes tried are 2, 1, 0. When none passes, child is not
  // written.
  CElementPtrA children;
  parent.GetChildren(children);
  const INT_PTR count = children.GetSize();
  for (INT_PTR k = 0; k < count; ++k) {
    const CElementPtr& c = children[fromLast ? count - 1 - k : k];
    if (passes(c.m_element.p)) {
      child.m_element = c.m_element.p;
      return;
    }
  }
}

}  // namespace

// Searching from the last child makes the first hit the one closest to the pointer. A child that
// ends exactly at the pointer counts as before it.
void CElementPtr::FindLastChildBefore(IMarkupPointer* pointer, CElementPtr& child) const {
  FindChild(*this, true, child, [&](IHTMLElement* c) {
    return LeftOf(PointerAtEdge(pointer, c, ELEM_ADJ_AfterEnd), pointer, true);
  });
}

// As FindLastChildBefore, but children with a negative item number are skipped. The cheap number
// test runs first, so no markup pointer is made for those. The reference in found is detached into
// child and passes to the caller.
void CElementPtr::FindLastItemChildBefore(IMarkupPointer* pointer, IHTMLElement** child) const {
  if (!child) return;
  *child = nullptr;
  if (!pointer) return;
  CElementPtr found;
  FindChild(*this, true, found, [&](IHTMLElement* c) {
    return CElementPtr(c).GetItemNumber() >= 0 && LeftOf(PointerAtEdge(pointer, c, ELEM_ADJ_AfterEnd), pointer, true);
  });
  *child = found.m_element.Detach();
}

// Mirror of FindLastChildBefore: from the front, the first child whose start is at the pointer or
// to the right of it.
void CElementPtr::FindFirstChildAfter(IMarkupPointer* pointer, CElementPtr& child) const {
  FindChild(*this, false, child, [&](IHTMLElement* c) {
    return LeftOf(pointer, PointerAtEdge(pointer, c, ELEM_ADJ_BeforeBegin), true);
  });
}

// Both comparisons are strict, so a pointer exactly at the outer edge of a child is not inside it.
// Such a position is covered by FindLastChildBefore or FindFirstChildAfter.
void CElementPtr::FindChildContaining(IMarkupPointer* pointer, CElementPtr& child) const {
  FindChild(*this, false, child, [&](IHTMLElement* c) {
    return LeftOf(PointerAtEdge(pointer, c, ELEM_ADJ_BeforeBegin), pointer, false) &&
           LeftOf(pointer, PointerAtEdge(pointer, c, ELEM_ADJ_AfterEnd), false);
  });
}

// ---- Style rows ---------------------------------------------------------------------------------

int CElementPtr::FindStyleRowByValue(const style_array& rows, LPCWSTR value) {
  // Exact comparison, case included; the first of several equal rows wins, and -1 means none.
  const CString wanted(value);
  for (INT_PTR i = 0; i < rows.GetSize(); ++i)
    if (rows[i].currentValue.Compare(wanted) == 0) return static_cast<int>(i);
  return -1;
}

namespace {

// Whether the element's node is the first (last) child node of its parent node.
bool IsEdgeChild(IHTMLElement* element, bool first) {
  // Uses the node view, so text counts: a b after some text is not the first child node. An
  // element without a parent node is at neither edge.
  CComPtr<IHTMLDOMNode> node;
  if (element) element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  CComPtr<IHTMLDOMNode> parent = engine_com::ParentNodeOf(node);
  if (!parent) return false;
  CComPtr<IHTMLDOMNode> edge;
  if (first)
    parent->get_firstChild(&edge);
  else
    parent->get_lastChild(&edge);
  return edge && SameObject(edge, node);
}

// The id without its first character read as a decimal number ("e12" 12); reading stops
// at the first character that is not a digit, as the C library's conversion does.
int DecimalAfterFirstChar(const CString& id) {
  long long value = 0;
  // Index 0 is skipped without being checked. "e12x" gives 12, "e-5" gives -5, and "e" or an empty
  // id gives 0.
  int i = 1;
  bool negative = false;
  if (i < id.GetLength() && (id[i] == u'-' || id[i] == u'+')) negative = id[i++] == u'-';
  for (; i < id.GetLength() && id[i] >= u'0' && id[i] <= u'9'; ++i) {
    value = value * 10 + (id[i] - u'0');
    // Capping after every digit, not once at the end, keeps the next multiplication by ten within
    // long long however many digits follow.
    if (value > 0x7fffffff) value = 0x7fffffff;  // an overlong number saturates
  }
  return static_cast<int>(negative ? -value : value);
}

// Adds the element without testing its own position, then each parent for as long as that parent
// is itself the first (or last) node of its own parent. The first parent that is not at the edge
// ends the list and is not added.
void CollectEdgeAncestors(const CElementPtr& self, CElementPtrA& out, bool first) {
  out.Add(self.m_element.p);
  if (!self.m_element) return;
  for (CComPtr<IHTMLElement> parent = ParentElementOf(self.m_element); parent; parent = ParentElementOf(parent)) {
    if (!IsEdgeChild(parent, first)) return;
    out.Add(parent.p);
  }
}

}  // namespace

void CElementPtr::CollectAncestorsWhile(CElementPtrA& out) const { CollectEdgeAncestors(*this, out, true); }

void CElementPtr::CollectAncestorsWhile2(CElementPtrA& out) const { CollectEdgeAncestors(*this, out, false); }

// Sorts an id into the codes that ParseTreeIds switches on: 1 open, 2 cont, 3 close, 4 for an id
// that starts with a small e, 6 for everything else, including null and empty. The comparisons are
// case-sensitive.
int CElementPtr::ClassifyItemId(LPCWSTR id) {
  const CString text(id ? id : u"");
  if (text == u"open") return 1;
  if (text == u"close") return 3;
  if (!text.IsEmpty() && text[0] == L'e') return 4;
  if (text == u"cont") return 2;
  return 6;
}

// Climbs from the element to the nearest id of class 4 and returns 1 there. Item, kind and number
// are written only then, but cont and mark may already have been set on the way when the result is
// -1. For an element with id "open" inside one with id "e12", kind is 1 and number is 12.
int CElementPtr::ParseTreeIds(CElementPtr& cont, CElementPtr& item, int& kind, int& number, CElementPtr* mark) const {
  if (mark) *mark = CElementPtr();
  if (!m_element) return -1;
  int found = 0;
  for (CComPtr<IHTMLElement> e = m_element; e; e = ParentElementOf(e)) {
    CComBSTR id;
    e->get_id(&id);
    const CString text(id ? static_cast<BSTR>(id) : u"");
    switch (ClassifyItemId(text)) {
      // Each marker met on the way up replaces the one before, so kind reports the marker closest
      // to the item, or 0 if none was passed.
      case 1:
      case 3:
        found = ClassifyItemId(text);
        if (mark) *mark = CElementPtr(e.p);
        break;
      case 2:
        found = 2;
        cont = CElementPtr(e.p);
        break;
      case 4:
        number = DecimalAfterFirstChar(text);
        kind = found;
        item = CElementPtr(e.p);
        return 1;
      default:
        break;
    }
  }
  return -1;
}
