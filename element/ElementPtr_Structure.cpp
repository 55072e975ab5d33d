// Changing the shape of the page: removing elements, their children or only their tags,
// creating and inserting elements and nodes, replacing and wrapping, deep clones and
// partial child copies. Every operation works on the live document; success is judged by
// the engine handing back a node, never by its HRESULT.
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "text/StrArray.h"

using engine_com::ChildNodeAt;
using engine_com::ChildNodesOf;
using engine_com::ParentElementOf;
using engine_com::ParentNodeOf;
using engine_com::SameObject;

namespace {

// Edits the document tree around the element held in m_element. The helpers fetch the node
// interface and do the single steps; several methods hand them nodes without a check, because a
// null node makes a helper do nothing. Placing a node before or after a sibling goes through
// InsertBeforeChild, and copying children goes through CopyChildRange, which clones and so leaves
// the source as it was. Inserting a node that already has a parent moves it. An element handed out
// through a raw out-parameter carries a reference that the caller must release.
CComPtr<IHTMLDOMNode> StructureNodeOf(IUnknown* object) {
  CComPtr<IHTMLDOMNode> node;
  if (object) object->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&node));
  return node;
}

// Hands the node to a raw element out-parameter when it is an element.
void HandOutElement(IHTMLDOMNode* node, IHTMLElement** out) {
  // With a null node the out-parameter is left as it is, so callers set it to null beforehand.
  if (!out || !node) return;
  // A text or comment node has no IHTMLElement, so the caller gets null for it.
  node->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(out));
}

// insertBefore on the parent with the reference child as a VT_DISPATCH variant.
CComPtr<IHTMLDOMNode> InsertBeforeChild(IHTMLDOMNode* parent, IHTMLDOMNode* node, IHTMLDOMNode* child) {
  CComPtr<IHTMLDOMNode> inserted;
  if (!parent || !node) return inserted;
  // No reference child means the end of the list. InsertAfterNode relies on this when its
  // reference is the last child and has no next sibling.
  if (!child) {
    parent->appendChild(node, &inserted);
    return inserted;
  }
  CComVariant reference(static_cast<IDispatch*>(child));
  parent->insertBefore(node, reference, &inserted);
  return inserted;
}

CComPtr<IHTMLDOMNode> NextSiblingOf(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> next;
  if (node) node->get_nextSibling(&next);
  return next;
}

CComPtr<IHTMLDOMNode> FirstChildOf(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> first;
  if (node) node->get_firstChild(&first);
  return first;
}

// The node goes right after the reference node.
CComPtr<IHTMLDOMNode> InsertAfterNode(IHTMLDOMNode* reference, IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(reference);
  if (!parent) return nullptr;
  // With children A and C and reference A, the next sibling is C, so the node lands between the
  // two.
  return InsertBeforeChild(parent, node, NextSiblingOf(reference));
}

// The new element belongs to the document but has no parent until a caller inserts it. The result
// is null when there is no document or the engine creates nothing.
CComPtr<IHTMLElement> CreateIn(IHTMLDocument2* document, LPCWSTR tag) {
  CComPtr<IHTMLElement> created;
  if (!document) return created;
  CComBSTR name(tag ? tag : u"");
  document->createElement(name, &created);
  return created;
}

// Clones of the child nodes from index `first` through `last` appended to the target.
void CopyChildRange(IHTMLDOMNode* source, IHTMLDOMNode* target, IUnknown* from, IUnknown* through) {
  CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(source);
  if (!children || !target) return;
  LONG length = 0;
  // The length is read once, so clones appended to the target are not visited even when source and
  // target are the same node.
  children->get_length(&length);
  // Without a start node copying begins at child 0. With one, nothing is copied until it is met,
  // so a start node that is not a child of the source copies nothing.
  bool copying = from == nullptr;
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLDOMNode> child = ChildNodeAt(children, i);
    if (!child) continue;
    if (!copying && SameObject(child, from)) copying = true;
    if (!copying) continue;
    CComPtr<IHTMLDOMNode> clone;
    child->cloneNode(VARIANT_TRUE, &clone);
    CComPtr<IHTMLDOMNode> appended;
    if (clone) target->appendChild(clone, &appended);
    // Tested after the append, so the end node itself is copied. For children A B C D, a null
    // start and end B give A B; start C and a null end give C D. An end node that is not met lets
    // the copy run to the last child.
    if (through && SameObject(child, through)) return;
  }
}

}  // namespace

// ---- Removing ---------------------------------------------------------------------------------

void CElementPtr::RemoveFromParent(IHTMLElement** removed) const {
  if (removed) *removed = nullptr;
  CComPtr<IHTMLDOMNode> node = StructureNodeOf(m_element);
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(node);
  if (!parent) return;
  CComPtr<IHTMLDOMNode> gone;
  // m_element keeps its own reference, so the removed element stays alive and can be inserted
  // again.
  parent->removeChild(node, &gone);
  HandOutElement(gone, removed);
}

// VARIANT_FALSE takes out only the element itself and its children move up into its place.
// m_element still points at the element, which is then outside the tree.
void CElementPtr::RemoveTagKeepContent() const {
  CComPtr<IHTMLDOMNode> node = StructureNodeOf(m_element);
  CComPtr<IHTMLDOMNode> removed;
  if (node) node->removeNode(VARIANT_FALSE, &removed);
}

void CElementPtr::RemoveAllChildren() const {
  CComPtr<IHTMLDOMNode> node = StructureNodeOf(m_element);
  if (!node) return;
  // The first child is fetched anew in each round, because a removal brings the next one to the
  // front. Text and comment nodes go too, as these are nodes and not only elements.
  for (CComPtr<IHTMLDOMNode> child = FirstChildOf(node); child; child = FirstChildOf(node)) {
    CComPtr<IHTMLDOMNode> removed;
    child->removeNode(VARIANT_TRUE, &removed);
    // A child the engine refuses to remove would be met again forever.
    if (!removed) return;
  }
}

// The element itself stays in its place. CopyFrom uses this to empty it before filling it again.
void CElementPtr::ClearAll() const {
  RemoveAllChildren2();
  RemoveAllAttributes();
}

// No count is needed here: child starts out empty, and RemoveFromParent returns early when there
// is no node with a parent.
void CElementPtr::RemoveFirstChildElement() const {
  CElementPtr child;
  GetChild(0, child);
  child.RemoveFromParent();
}

void CElementPtr::RemoveLastChildElement() const {
  const int count = GetChildCount();
  // Keeps the index -1 from reaching GetChild.
  if (count <= 0) return;
  CElementPtr child;
  GetChild(count - 1, child);
  child.RemoveFromParent();
}

void CElementPtr::RemoveChildElementsAfterFirst() const {
  // Goes from the end so that a removal does not shift the indexes still to come. With four
  // children it removes 3, 2 and 1 and keeps 0.
  for (int i = GetChildCount() - 1; i >= 1; --i) {
    CElementPtr child;
    GetChild(i, child);
    child.RemoveFromParent();
  }
}

void CElementPtr::RemoveChildrenWithClass(LPCWSTR name) const {
  // Goes backwards, since a forward walk would skip the child that slides into a freed position.
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    CElementPtr child;
    GetChild(i, child);
    CStrArray names;
    child.GetClassNames(names);
    if (names.Find(name ? name : u"") >= 0) child.RemoveFromParent();
  }
}

// ---- Creating and inserting -------------------------------------------------------------------

void CElementPtr::CreateChild(LPCWSTR tag, const CStrArray* attributes, LPCWSTR text,
                              IHTMLElement** created, BOOL asFirst) const {
  if (created) *created = nullptr;
  if (!m_element) return;
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CComPtr<IHTMLElement> element = CreateIn(document, tag);
  if (!element) return;
  // The caller's pointer is filled before the insertion, so it holds the element even when that
  // could not be put into the tree.
  if (created) {
    *created = element;
    // The raw copy needs its own reference, because the smart pointer releases its one on return.
    element->AddRef();
  }
  CComPtr<IHTMLDOMNode> node = StructureNodeOf(m_element);
  CComPtr<IHTMLDOMNode> newNode = StructureNodeOf(element);
  if (!node || !newNode) return;
  // With asFirst set on an element that has no children, the reference is null and the new one is
  // simply appended.
  CComPtr<IHTMLDOMNode> inserted = InsertBeforeChild(node, newNode, asFirst ? FirstChildOf(node) : nullptr);
  CElementPtr child(static_cast<IUnknown*>(inserted.p));
  if (child.IsEmpty()) return;
  if (text) {
    CComBSTR value(text);
    child->put_innerText(value);
  }
  if (!attributes) return;
  // The array holds name, value, name, value. The test on i + 1 drops a last name that has no
  // value, so five entries set two attributes.
  for (INT_PTR i = 0; i + 1 < attributes->GetSize(); i += 2)
    child.SetAttribute((*attributes)[i].GetString(), (*attributes)[i + 1].GetString());
}

// A node that already has a parent is moved, not copied. For a text node inserted stays null
// although the node was appended, since only elements are handed out.
void CElementPtr::AppendChild(IUnknown* node, IHTMLElement** inserted) const {
  if (inserted) *inserted = nullptr;
  CComPtr<IHTMLDOMNode> self = StructureNodeOf(m_element);
  CComPtr<IHTMLDOMNode> child = StructureNodeOf(node);
  if (!self || !child) return;
  CComPtr<IHTMLDOMNode> appended;
  self->appendChild(child, &appended);
  HandOutElement(appended, inserted);
}

// An element without a parent has no place in front of it, and then the node is left where it was.
void CElementPtr::InsertBefore(IUnknown* node) const {
  CComPtr<IHTMLDOMNode> self = StructureNodeOf(m_element);
  InsertBeforeChild(ParentNodeOf(self), StructureNodeOf(node), self);
}

void CElementPtr::InsertAfter(IUnknown* node, IHTMLElement** inserted) const {
  if (inserted) *inserted = nullptr;
  CComPtr<IHTMLDOMNode> self = StructureNodeOf(m_element);
  CComPtr<IHTMLDOMNode> child = StructureNodeOf(node);
  if (!self || !child) return;
  HandOutElement(InsertAfterNode(self, child), inserted);
}

// In an element without children FirstChildOf gives null, and the node is appended instead.
void CElementPtr::InsertAsFirstChild(IUnknown* node) const {
  CComPtr<IHTMLDOMNode> self = StructureNodeOf(m_element);
  InsertBeforeChild(self, StructureNodeOf(node), FirstChildOf(self));
}

// Each node goes directly in front of this element and so behind the ones placed before it: A, B
// end up as A B element.
void CElementPtr::InsertBeforeAll(const DomNodeArray& nodes) const {
  for (IHTMLDOMNode* node : nodes) InsertBefore(node);
}

// Each node goes directly after this element and pushes the earlier ones back, so the array is
// taken from its end. For A B C the order of work is C, B, A, and the result is element A B C.
void CElementPtr::InsertAfterAll(const DomNodeArray& nodes) const {
  for (INT_PTR i = nodes.GetSize() - 1; i >= 0; --i) InsertAfter(nodes[i]);
}

// Taken from the end for the same reason: the node placed last stands first.
void CElementPtr::InsertAsFirstChildAll(const DomNodeArray& nodes) const {
  for (INT_PTR i = nodes.GetSize() - 1; i >= 0; --i) InsertAsFirstChild(nodes[i]);
}

void CElementPtr::AppendChildAll(const DomNodeArray& nodes) const {
  for (IHTMLDOMNode* node : nodes) AppendChild(node);
}

// Inserts a new, empty element with the same tag in front of this one. This element stays in the
// document with its children and attributes.
void CElementPtr::ReplaceBySameTag() const {
  if (!m_element) return;
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CComPtr<IHTMLElement> created = CreateIn(document, GetTagName().GetString());
  if (created) InsertBefore(created);
}

// Binds this object to a new element that has no parent yet. When nothing is created it keeps the
// element it had.
void CElementPtr::CreateElementIn(LPCWSTR tag, IHTMLDocument2* document) {
  CComPtr<IHTMLElement> created = CreateIn(document, tag);
  if (!created) return;
  *this = CElementPtr(created);
}

void CElementPtr::AppendNewChildren(LPCWSTR tag, int count) const {
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  if (!document) return;
  for (int i = 0; i < count; ++i) {
    CElementPtr child;
    child.CreateElementIn(tag, document);
    // child was empty before the call, so still being empty means that the creation failed, and
    // further rounds are given up.
    if (child.IsEmpty()) return;
    AppendChild(child.m_element);
  }
}

void CElementPtr::MoveToFirstInParent() const {
  // The parent must be read before the removal, as the element has none afterwards.
  CElementPtr parent(ParentElementOf(m_element));
  if (parent.IsEmpty()) return;
  CComPtr<IHTMLElement> removed;
  RemoveFromParent(&removed);
  // If the removal handed nothing back, removed is null and nothing is inserted.
  parent.InsertAsFirstChild(removed);
}

// ---- Replacing and wrapping -------------------------------------------------------------------

void CElementPtr::ReplaceWith(IUnknown* node) {
  CComPtr<IHTMLDOMNode> self = StructureNodeOf(m_element);
  CComPtr<IHTMLDOMNode> replacement = StructureNodeOf(node);
  if (!self || !replacement) return;
  CComPtr<IHTMLDOMNode> replaced;
  self->replaceNode(replacement, &replaced);
  // The pointer is released before it serves as an out-parameter, otherwise the old reference
  // would be overwritten and leak. Afterwards this object holds the replaced element, now outside
  // the tree, or nothing if the engine returned none.
  m_element = nullptr;
  HandOutElement(replaced, &m_element);
}

// The same swap, but m_element is not rebound: it goes on pointing at the element that was taken
// out.
void CElementPtr::ReplaceWith2(IUnknown* node) const {
  CComPtr<IHTMLDOMNode> self = StructureNodeOf(m_element);
  CComPtr<IHTMLDOMNode> replacement = StructureNodeOf(node);
  CComPtr<IHTMLDOMNode> replaced;
  if (self && replacement) self->replaceNode(replacement, &replaced);
}

void CElementPtr::WrapIn(LPCWSTR tag, IHTMLElement** wrapper) {
  if (wrapper) *wrapper = nullptr;
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CComPtr<IHTMLElement> created = CreateIn(document, tag);
  if (!created) return;
  // The wrapper takes the element's place first; ReplaceWith leaves the displaced element in
  // m_element, and that goes into the wrapper next. Appending it first would move it away and lose
  // the position the wrapper needs.
  ReplaceWith(created);
  CElementPtr outer(created);
  CComPtr<IHTMLElement> appended;
  outer.AppendChild(m_element, &appended);
  // This object goes on standing for the inner element, not for the wrapper.
  m_element = appended;
  if (wrapper) {
    *wrapper = created;
    created->AddRef();
  }
}

void CElementPtr::WrapContentIn(LPCWSTR tag, IHTMLElement** wrapper) const {
  if (wrapper) *wrapper = nullptr;
  CComPtr<IHTMLDocument2> document;
  GetDocument(&document);
  CComPtr<IHTMLElement> created = CreateIn(document, tag);
  if (!created) return;
  // The wrapper receives clones, so pointers held to the former children do not refer to the ones
  // inside it. The wrapper is appended last, because clearing the children after that would take
  // it out too.
  CopyChildrenTo(created);
  RemoveAllChildren2();
  AppendChild(created, wrapper);
}

void CElementPtr::UnwrapRedundantSpan() const {
  CElementPtr ancestor;
  GetNonSpanAncestor(ancestor);
  // The count covers all child nodes, so even white-space text beside the child stops the merge.
  if (ancestor.IsEmpty() || !ancestor.HasSingleChildNode()) return;
  CElementPtr child;
  ancestor.GetChild(0, child);
  if (child.IsEmpty()) return;
  // Style and class names are carried over while the child still stands in the tree; after that
  // only its tag is dropped and its content moves up to the ancestor.
  child.MergeStyleText(ancestor);
  child.CopyClassNamesTo(ancestor);
  child.RemoveTagKeepContent();
}

// ---- Cloning and copying ----------------------------------------------------------------------

void CElementPtr::Clone(IUnknown* source) {
  m_element = nullptr;
  CComPtr<IHTMLDOMNode> node = StructureNodeOf(source);
  CComPtr<IHTMLDOMNode> clone;
  // The clone is deep, ids included, and has no parent. If source is null or not a node, this
  // object ends up empty.
  if (node) node->cloneNode(VARIANT_TRUE, &clone);
  HandOutElement(clone, &m_element);
}

void CElementPtr::CloneElement(IHTMLElement** clone) const {
  if (!clone) return;
  *clone = nullptr;
  CComPtr<IHTMLDOMNode> node = StructureNodeOf(m_element);
  CComPtr<IHTMLDOMNode> copy;
  if (node) node->cloneNode(VARIANT_TRUE, &copy);
  HandOutElement(copy, clone);
}

// Works on a deep clone, so the ids can be changed without touching the source. An empty object
// simply becomes that clone; otherwise the element keeps its place and takes over children,
// attributes and style.
void CElementPtr::CopyFrom(IUnknown* source) {
  CElementPtr origin(source);
  if (origin.IsEmpty()) return;
  CElementPtr scratch;
  scratch.Clone(origin.m_element);
  if (m_autoId) scratch.SetIdPrefix(m_idPrefix.GetString());
  scratch.EnsureId();
  scratch.EnsureIdsInTree();
  if (IsEmpty()) {
    *this = scratch;
    return;
  }
  // Clearing comes after the cloning, so a source that lies inside this element is already copied
  // when its original goes.
  ClearAll();
  scratch.CopyChildrenTo(m_element);
  CopyAttributesFrom(scratch.m_element);
  CString style;
  scratch.GetStyleText(style);
  ApplyStyleText(style.GetString());
}

void CElementPtr::CopyChildrenTo(IUnknown* target) const {
  CopyChildRange(StructureNodeOf(m_element), StructureNodeOf(target), nullptr, nullptr);
}

// The opposite direction of CopyChildrenTo: the argument is the source and this element receives
// the clones.
void CElementPtr::CopyChildrenTo2(IUnknown* source) const {
  CopyChildRange(StructureNodeOf(source), StructureNodeOf(m_element), nullptr, nullptr);
}

// The boundary child is copied as well. A null boundary copies all children.
void CElementPtr::CopyChildrenThrough(IUnknown* target, IUnknown* boundary) const {
  CopyChildRange(StructureNodeOf(m_element), StructureNodeOf(target), nullptr, boundary);
}

void CElementPtr::CopyChildrenFromBoundary(IUnknown* target, IUnknown* boundary) const {
  // Without a boundary to start from, nothing is copied.
  if (!boundary) return;
  CopyChildRange(StructureNodeOf(m_element), StructureNodeOf(target), boundary, nullptr);
}

// ---- Other ------------------------------------------------------------------------------------

void CElementPtr::SetFromRangeAncestor(IHTMLDOMRange* range) {
  if (!range) return;
  CComPtr<IHTMLDOMNode> container;
  range->get_commonAncestorContainer(&container);
  if (!container) return;
  CComPtr<IHTMLElement> element;
  HandOutElement(container, &element);
  // The common ancestor is a text node when the range lies within one text, and then the parent of
  // that node is taken.
  if (!element) {
    CComPtr<IHTMLDOMNode> parent = ParentNodeOf(container);
    HandOutElement(parent, &element);
  }
  // If that gives no element either, this object becomes empty, whereas the early returns above
  // leave it unchanged.
  m_element = element;
}

// The climb is done on a scratch object, so this one keeps its element when only spans, or nothing
// at all, are found.
void CElementPtr::SetFromRangeNonSpanAncestor(IHTMLDOMRange* range) {
  CElementPtr scratch;
  scratch.SetFromRangeAncestor(range);
  while (!scratch.IsEmpty() && scratch.IsSpanTag()) scratch = CElementPtr(ParentElementOf(scratch.m_element));
  if (!scratch.IsEmpty()) *this = CElementPtr(scratch.m_element);
}

// Text and comment nodes count too: an element with one child element and some text beside it
// gives 0.
int CElementPtr::HasSingleChildNode() const {
  CComPtr<IHTMLDOMChildrenCollection> children = ChildNodesOf(StructureNodeOf(m_element));
  LONG length = 0;
  if (children) children->get_length(&length);
  return length == 1 ? 1 : 0;
}
