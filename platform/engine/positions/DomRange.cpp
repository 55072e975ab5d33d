/*
 * Implements the DOM range on two live boundaries: placing the ends, comparing them, and cutting,
 * copying or wrapping what lies between. Node arguments come in as IDispatch and become engine
 * nodes through Node::FromUnknown; the setters for one end then meet in setBoundary, which checks
 * the place and keeps start from following end. Deleting and extracting leave the tree work to
 * helpers and collapse the range at the boundary these return. Content operations answer
 * E_UNEXPECTED when an end they need has no node.
 */
#include "platform/engine/positions/DomRange.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/DocumentFragment.h"
#include "platform/engine/positions/RangeContent.h"

namespace engine {

namespace {
// A private identity that lets FromUnknown recognise the engine's own ranges and reach the C++
// object behind an interface pointer.
const IID IID_EngineDomRange = {0x51a7ff03, 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}};
}  // namespace

CComPtr<DomRange> DomRange::Create(Document* doc) {
  CComPtr<DomRange> r(new DomRange());
  r->set({doc, 0}, {doc, 0});
  return r;
}

// Returns a borrowed pointer: the reference QueryInterface added is released at once, so the
// caller must keep the range alive by its own reference. Null or a foreign object gives null.
DomRange* DomRange::FromUnknown(IUnknown* unknown) {
  if (!unknown) return nullptr;
  void* pv = nullptr;
  if (FAILED(unknown->QueryInterface(IID_EngineDomRange, &pv)) || !pv) return nullptr;
  auto* r = static_cast<DomRange*>(pv);
  r->Release();
  return r;
}

// The private IID must yield the DomRange pointer itself, because FromUnknown casts the void
// pointer straight back to DomRange; the interface base may lie at another address.
HRESULT DomRange::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDOMRange)
    *ppv = static_cast<IHTMLDOMRange*>(this);
  else if (riid == IID_EngineDomRange)
    *ppv = this;
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

void DomRange::set(const Boundary& start, const Boundary& end) {
  m_start.set(start);
  m_end.set(end);
}

HRESULT DomRange::get_startContainer(IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  return HandOutNode(m_start.node(), p);
}

HRESULT DomRange::get_startOffset(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(m_start.offset());
  return S_OK;
}

HRESULT DomRange::get_endContainer(IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  return HandOutNode(m_end.node(), p);
}

HRESULT DomRange::get_endOffset(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(m_end.offset());
  return S_OK;
}

HRESULT DomRange::get_collapsed(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = start() == end() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// A range with an unplaced end has no common ancestor, which is reported as S_OK with a null node.
HRESULT DomRange::get_commonAncestorContainer(IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  if (!m_start.node() || !m_end.node()) return S_OK;
  return HandOutNode(CommonAncestor(m_start.node(), m_end.node()), p);
}

// Places one end and, if needed, drags the other along so that start never follows end. With a
// range from (p,1) to (p,3), a start set to (p,5) moves the end there too, leaving it collapsed at
// (p,5).
HRESULT DomRange::setBoundary(bool isStart, Node* node, size_t offset) {
  if (!node) return E_INVALIDARG;
  if (node->kind() == NodeKind::Doctype) return E_INVALIDARG;
  // An offset equal to the length is valid: it is the place after the last child or character.
  if (offset > BoundaryLength(node)) return E_INVALIDARG;
  Boundary bp{node, offset};
  int order = 0;
  if (isStart) {
    // A start after the end, or in another tree, takes the end along.
    if (!CompareBoundaries(bp, end(), order) || order > 0) m_end.set(bp);
    m_start.set(bp);
  } else {
    if (!CompareBoundaries(bp, start(), order) || order < 0) m_start.set(bp);
    m_end.set(bp);
  }
  return S_OK;
}

HRESULT DomRange::setStart(IDispatch* node, LONG offset) {
  // Tested before the cast, since a negative LONG would turn into a huge size_t.
  if (offset < 0) return E_INVALIDARG;
  return setBoundary(true, Node::FromUnknown(node), static_cast<size_t>(offset));
}

HRESULT DomRange::setEnd(IDispatch* node, LONG offset) {
  if (offset < 0) return E_INVALIDARG;
  return setBoundary(false, Node::FromUnknown(node), static_cast<size_t>(offset));
}

// Turns a place next to a node into an offset in its parent: for the child at index 2, before is
// (parent,2) and after is (parent,3). A node without a parent has no such place and is refused.
HRESULT DomRange::setBeside(bool isStart, IDispatch* node, bool after) {
  Node* n = Node::FromUnknown(node);
  if (!n) return E_INVALIDARG;
  Node* parent = n->parent();
  if (!parent) return E_INVALIDARG;
  return setBoundary(isStart, parent, n->indexInParent() + (after ? 1 : 0));
}

HRESULT DomRange::setStartBefore(IDispatch* node) { return setBeside(true, node, false); }
HRESULT DomRange::setStartAfter(IDispatch* node) { return setBeside(true, node, true); }
HRESULT DomRange::setEndBefore(IDispatch* node) { return setBeside(false, node, false); }
HRESULT DomRange::setEndAfter(IDispatch* node) { return setBeside(false, node, true); }

HRESULT DomRange::collapse(VARIANT_BOOL toStart) {
  if (toStart == VARIANT_TRUE)
    m_end.set(start());
  else
    m_start.set(end());
  return S_OK;
}

// The range holds exactly the node: for the child at index 2 it runs from (parent,2) to
// (parent,3).
HRESULT DomRange::selectNode(IDispatch* node) {
  Node* n = Node::FromUnknown(node);
  if (!n) return E_INVALIDARG;
  Node* parent = n->parent();
  if (!parent) return E_INVALIDARG;
  size_t index = n->indexInParent();
  set({parent, index}, {parent, index + 1});
  return S_OK;
}

HRESULT DomRange::selectNodeContents(IDispatch* node) {
  Node* n = Node::FromUnknown(node);
  if (!n || n->kind() == NodeKind::Doctype) return E_INVALIDARG;
  set({n, 0}, {n, BoundaryLength(n)});
  return S_OK;
}

// In the two mixed cases the source's end is the one named first: START_TO_END compares this
// range's end with the source's start. With this range ending at (p,3) and the source starting at
// (p,5), the result is negative.
HRESULT DomRange::compareBoundaryPoints(short how, IDispatch* sourceRange, LONG* result) {
  if (!result) return E_POINTER;
  DomRange* source = FromUnknown(sourceRange);
  if (!source) return E_INVALIDARG;
  Boundary mine, theirs;
  switch (how) {
    case START_TO_START: mine = start(); theirs = source->start(); break;
    case START_TO_END: mine = end(); theirs = source->start(); break;
    case END_TO_END: mine = end(); theirs = source->end(); break;
    case END_TO_START: mine = start(); theirs = source->end(); break;
    default: return E_INVALIDARG;
  }
  // Ranges of different trees, or an end left unplaced when its page went, compare as nothing:
  // the result is left as the caller had it, never "equal".
  int order = 0;
  if (!CompareBoundaries(mine, theirs, order)) return E_INVALIDARG;
  *result = order;
  return S_OK;
}

HRESULT DomRange::deleteContents() {
  if (!m_start.node() || !m_end.node()) return E_UNEXPECTED;
  Boundary at = DeleteContents(start(), end());
  set(at, at);
  return S_OK;
}

HRESULT DomRange::extractContents(IHTMLDOMNode** fragment) {
  if (!fragment) return E_POINTER;
  *fragment = nullptr;
  if (!m_start.node() || !m_end.node()) return E_UNEXPECTED;
  // The fragment is created in the document of the start and filled before it is handed out.
  CComPtr<DocumentFragment> holder = DocumentFragment::Create(m_start.document());
  Boundary at = ExtractContents(start(), end(), holder);
  set(at, at);
  return HandOutNode(holder, fragment);
}

HRESULT DomRange::cloneContents(IHTMLDOMNode** fragment) {
  if (!fragment) return E_POINTER;
  *fragment = nullptr;
  if (!m_start.node() || !m_end.node()) return E_UNEXPECTED;
  CComPtr<DocumentFragment> holder = DocumentFragment::Create(m_start.document());
  // Only copies are made, so unlike extractContents the range is not placed anew.
  CloneContentsInto(holder, start(), end());
  return HandOutNode(holder, fragment);
}

// Finds the parent and the sibling to insert before, splitting a text node when the start lies
// inside it, then lets Document::InsertNode do the insertion.
HRESULT DomRange::insertNode(IDispatch* node) {
  Node* n = Node::FromUnknown(node);
  if (!n) return E_INVALIDARG;
  Boundary s = start();
  if (!s.node) return E_UNEXPECTED;
  if (s.node->kind() == NodeKind::Comment || s.node->kind() == NodeKind::Doctype ||
      (s.node->kind() == NodeKind::Text && !s.node->parent()) || n == s.node)
    return E_INVALIDARG;
  // A node cannot be put inside itself or its own descendant.
  if (n->contains(s.node)) return E_INVALIDARG;
  CComPtr<Node> keep(n);
  // Read before the tree changes, because the split and the insertion can move the live ends.
  bool collapsed = start() == end();
  Node* parent = nullptr;
  Node* reference = nullptr;
  if (s.node->kind() == NodeKind::Text) {
    parent = s.node->parent();
    if (s.offset == 0) {
      // Before the whole text node: the start stays before the inserted node.
      m_start.set({parent, s.node->indexInParent()});
      reference = s.node;
    } else if (s.offset >= s.node->data().size()) {
      reference = s.node->nextSibling();
    } else {
      // After the split the gap's offset is a child index in the parent, and the child there is
      // the text's second half.
      Boundary gap = SplitTextAt(s);
      reference = parent->child(gap.offset);
    }
  } else {
    parent = s.node;
    reference = parent->child(s.offset);
  }
  // A node cannot be its own reference; its next sibling marks the same place.
  if (reference == n) reference = n->nextSibling();
  CComPtr<Node> keepReference(reference);
  HRESULT hr = Document::InsertNode(parent, n, reference);
  if (FAILED(hr)) return hr;
  // A collapsed range grows over what went in: one node, or a fragment's children.
  if (collapsed) m_end.set({parent, reference && reference->parent() == parent ? reference->indexInParent() : parent->childCount()});
  return S_OK;
}

HRESULT DomRange::surroundContents(IDispatch* newParent) {
  Node* wrapper = Node::FromUnknown(newParent);
  if (!wrapper || wrapper->kind() != NodeKind::Element) return E_INVALIDARG;
  Element* e = static_cast<Element*>(wrapper);
  if (e->isNoScope()) return E_INVALIDARG;
  Boundary s = start(), t = end();
  if (!s.node || !t.node) return E_UNEXPECTED;
  if (wrapper->contains(s.node) || wrapper->contains(t.node)) return E_INVALIDARG;
  // Only text may be cut by an end: an element holding one end but not the other
  // would have to be split.
  for (int side = 0; side < 2; ++side) {
    Node* from = side == 0 ? s.node : t.node;
    Node* other = side == 0 ? t.node : s.node;
    // Climbs from each end to the first node that also contains the other end. With the start in
    // the text of a B element and the end outside it, the climb meets B and fails before anything
    // has been changed.
    for (Node* n = from; n && !n->contains(other); n = n->parent())
      if (n->kind() != NodeKind::Text) return E_UNEXPECTED;
  }
  // Holds the wrapper while it is out of the tree.
  CComPtr<Node> keep(wrapper);
  if (wrapper->parent()) Document::RemoveNode(wrapper);
  while (Node* c = wrapper->lastChild()) Document::RemoveNode(c);
  // The live ends are passed, not the copies s and t: taking the wrapper out may have shifted
  // offsets, as when it stood before the start in the same parent.
  return WrapBetween(m_start, m_end, wrapper);
}

HRESULT DomRange::cloneRange(IHTMLDOMRange** p) {
  if (!p) return E_POINTER;
  CComPtr<DomRange> copy(new DomRange());
  copy->set(start(), end());
  *p = copy.Detach();
  return S_OK;
}

HRESULT DomRange::toString(BSTR* p) {
  if (!p) return E_POINTER;
  std::u16string text = RangeText(start(), end());
  *p = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return S_OK;
}

HRESULT DomRange::detach() { return S_OK; }  // a range stays usable, as the standard now has it

}  // namespace engine
