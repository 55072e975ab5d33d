/*
 * Carries out the behaviour the kinds of DOM node share: lifetime, identity, position among
 * siblings, tree walks, kept lengths and the IHTMLDOMNode methods. COM arguments are turned back
 * into engine nodes by FromUnknown, and results leave through HandOutNode, which adds the caller's
 * reference. Changes to the tree or to text go through Document's functions rather than being made
 * on the child list here. Sibling position and serialised length are kept in the node and worked
 * out again when a reader finds them out of date. Walks over whole subtrees use loops with their
 * own lists, so page nesting does not consume machine stack.
 */
#include "platform/engine/dom/Node.h"

#include <algorithm>

#include "platform/engine/dom/Collections.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/NodeHeap.h"
#include "platform/engine/dom/DocumentServiceInterfaces.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/dom/TextNode.h"

namespace engine {

namespace {
// Answered only by our own nodes: lets the engine find the node behind a pointer
// that a caller hands back (an insertion reference, a new child).
const IID IID_EngineNode = {0x51a7ff01, 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}};
}  // namespace

// The node heap's cuts fit every kind of node.
static_assert(alignof(Node) <= nodeheap::kAlignment && alignof(Element) <= nodeheap::kAlignment &&
              alignof(TextNode) <= nodeheap::kAlignment && alignof(DoctypeNode) <= nodeheap::kAlignment &&
              alignof(Document) <= nodeheap::kAlignment);

void* Node::operator new(std::size_t size) { return nodeheap::AllocateForTree(size); }
void Node::operator delete(void* p, std::size_t size) { nodeheap::FreeForTree(p, size); }

// A null owner skips registration, so code that goes through the owner has to cope with there
// being none, as services() does.
Node::Node(Document* owner, NodeKind kind) : m_kind(kind) {
  if (owner) owner->registerNode(this);
}

Node::~Node() { Document::LeaveOwner(this); }

ParentNode::~ParentNode() {
  // Each child going hands its own children to this list before it goes, so a tree of any
  // depth is taken apart without one destructor running inside another for each level.
  std::vector<CComPtr<Node>> going;
  // Parent links do not own, so they are cleared as soon as the children leave the list. A child
  // that someone else still holds would otherwise point at a parent that is gone.
  m_children.moveInto(going);
  for (auto& child : going) child->m_parent = nullptr;
  while (!going.empty()) {
    CComPtr<Node> node = std::move(going.back());
    going.pop_back();
    // The node has just left the list, so a count of 1 means this local pointer is its last holder
    // and it dies at the end of this turn.
    if (node->RefCount() != 1) continue;  // held elsewhere: it keeps its subtree
    ChildList* list = node->childList();
    if (!list) continue;
    // Only the entries added by this move need their parent cleared. With 2 nodes waiting and 3
    // children moved in, from is 2 and the loop covers 2 to 4.
    const size_t from = going.size();
    list->moveInto(going);
    for (size_t i = from; i < going.size(); ++i) going[i]->m_parent = nullptr;
  }
}

// A document reads its own link, while other nodes go through their owner's. The answer can be
// null, so callers test it before use.
const DocumentServices* Node::services() const {
  if (m_kind == NodeKind::Document) return static_cast<const Document*>(this)->m_link->services;
  return m_owner ? m_owner->services : nullptr;
}

// The answer is a borrowed pointer: a caller that removes the node from its tree must take its own
// reference first, as removeChild does with keep. Null means no object was given or it is not one
// of the engine's nodes.
Node* Node::FromUnknown(IUnknown* unknown) {
  if (!unknown) return nullptr;
  void* pv = nullptr;
  if (FAILED(unknown->QueryInterface(IID_EngineNode, &pv)) || !pv) return nullptr;
  // This cast is right only because QueryInterfaceImpl stores a plain Node pointer for this IID.
  // Storing an interface pointer there could give a different address.
  Node* node = static_cast<Node*>(pv);
  node->Release();  // the caller's pointer keeps the node alive for the call
  return node;
}

HRESULT Node::QueryInterfaceImpl(REFIID riid, void** ppv) {
  // IUnknown and IDispatch get the same pointer as the node interface, since COM compares objects
  // by their IUnknown pointer.
  if (riid == IID_IUnknown || riid == IID_IDispatch || IsDomNodeIid(riid)) {
    *ppv = static_cast<IHTMLDOMNode*>(this);
  } else if (riid == IID_EngineNode) {
    *ppv = this;
  } else {
    // Interfaces of the layers above, answered by objects sharing this node's identity.
    const DocumentServices* s = services();
    // This return passes by the AddRef below, so the caller's reference has to come from the
    // service.
    return s ? s->queryNodeInterface(this, riid, ppv) : E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

LONG Node::nodeType() const {
  switch (m_kind) {
    case NodeKind::Document: return NODE_DOCUMENT;
    case NodeKind::Element: return NODE_ELEMENT;
    case NodeKind::Comment: return NODE_COMMENT;
    case NodeKind::Text: return NODE_TEXT;
    case NodeKind::Doctype: return NODE_DOCUMENT_TYPE;
    case NodeKind::Fragment: return NODE_DOCUMENT_FRAGMENT;
  }
  return 0;
}

Element* Node::asElement() { return isElementLike() ? static_cast<Element*>(this) : nullptr; }
const Element* Node::asElement() const { return isElementLike() ? static_cast<const Element*>(this) : nullptr; }

Element* Node::parentElement() const {
  return m_parent && m_parent->isElement() ? static_cast<Element*>(m_parent) : nullptr;
}

// Needs a parent. It corrects the remembered position even though the method is const.
size_t Node::findIndex() const {
  const ChildList& siblings = m_parent->children();
  // Edits of the list since the position was known each moved the node by one: a few of them
  // are undone by looking beside it.
  constexpr size_t kNear = 16;
  const size_t was = m_index;
  // Looks outwards from the old position. If it was 10 and two earlier siblings have gone, the
  // node is found at 8 when d is 2.
  for (size_t d = 1; d <= kNear; ++d) {
    if (was + d < siblings.size() && siblings[was + d].p == this) return m_index = static_cast<std::uint32_t>(was + d);
    // The first test keeps the unsigned subtraction from wrapping; the second is needed because
    // the list may have shrunk below the old position.
    if (d <= was && was - d < siblings.size() && siblings[was - d].p == this)
      return m_index = static_cast<std::uint32_t>(was - d);
  }
  // More edits than that: every sibling learns its position again, once for all of them.
  for (size_t i = 0; i < siblings.size(); ++i) siblings[i]->m_index = static_cast<std::uint32_t>(i);
  return m_index;
}

Node* Node::previousSibling() const {
  if (!m_parent) return nullptr;
  const size_t at = indexInParent();
  return at > 0 ? m_parent->children()[at - 1].p : nullptr;
}

Node* Node::nextSibling() const { return m_parent ? m_parent->child(indexInParent() + 1) : nullptr; }

// A node contains itself, and null is contained by nothing.
bool Node::contains(const Node* other) const {
  for (; other; other = other->m_parent)
    if (other == this) return true;
  return false;
}

// Gives the next node in document order, or null once the walk would leave root. If root holds A
// and B, and A holds A1, then A1 has no sibling, so the climb reaches A and answers B; from a
// childless B it reaches root and ends. A null root lets the walk run to the end of the whole
// tree.
Node* Node::nextInTree(const Node* root) const {
  if (!children().empty()) return children().front().p;
  for (const Node* n = this; n && n != root; n = n->m_parent) {
    if (Node* next = n->nextSibling()) return next;
  }
  return nullptr;
}

std::u16string Node::nodeName() const { return {}; }

const std::u16string& Node::data() const {
  // The result is a reference, so nodes without text need an empty string that outlives the call.
  static const std::u16string none;
  const std::u16string* data = const_cast<Node*>(this)->characterData();
  return data ? *data : none;
}

// Points at the node's own string, so writing through it changes the node directly. Kinds that
// hold no text give null.
std::u16string* Node::characterData() {
  switch (m_kind) {
    case NodeKind::Text: return &static_cast<TextNode*>(this)->m_data;
    case NodeKind::Comment: return &static_cast<CommentNode*>(this)->m_data;
    case NodeKind::Doctype: return &static_cast<DoctypeNode*>(this)->m_data;
    default: return nullptr;
  }
}

size_t Node::serialisedLength() const {
  // The nodes below without a length are measured first, deepest first, with a stack of
  // our own: measuring a node then reads only its children's kept lengths.
  struct Frame {
    const Node* node;
    size_t next;
  };
  std::vector<Frame> stack;
  if (m_serialisedLength == kUnknownLength) stack.push_back({this, 0});
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next < f.node->childCount()) {
      const Node* c = f.node->children()[f.next++];
      // The push may move the stack and leave f dangling, so the loop starts again at once and
      // fetches the frame afresh.
      if (c->m_serialisedLength == kUnknownLength) stack.push_back({c, 0});
      continue;
    }
    // Reached only when each child has a kept length. The cap is applied before narrowing to 32
    // bits, so a longer result is kept as kLargestKeptLength and is no longer exact.
    f.node->m_serialisedLength = static_cast<std::uint32_t>(std::min<size_t>(MeasureOuterHtml(f.node), kLargestKeptLength));
    stack.pop_back();
  }
  return m_serialisedLength;
}

void Node::copyChildrenInto(Node* target) const {
  // Level by level with a list of our own: the page decides how deep the copy goes.
  std::vector<std::pair<const Node*, Node*>> pending{{this, target}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    // All children of one parent are appended in this single pass, so their order holds although
    // pending is taken from its end. Each clone is shallow, and those with children of their own
    // are queued.
    for (const auto& c : from->children()) {
      CComPtr<Node> copy = c->clone(false);
      Document::AppendNew(to, copy);
      if (!c->children().empty()) pending.emplace_back(c.p, copy.p);
    }
  }
}

// A null node is a valid answer, not an error: a missing parent or sibling gives S_OK with a null
// result.
HRESULT HandOutNode(Node* node, IHTMLDOMNode** out) {
  *out = node ? static_cast<IHTMLDOMNode*>(node) : nullptr;
  if (node) node->AddRef();
  return S_OK;
}

Node* NodeFromVariant(const VARIANT& v) {
  if (v.vt == VT_DISPATCH) return Node::FromUnknown(v.pdispVal);
  if (v.vt == VT_UNKNOWN) return Node::FromUnknown(v.punkVal);
  return nullptr;
}

// IHTMLDOMNode

HRESULT Node::get_nodeType(LONG* p) {
  if (!p) return E_POINTER;
  *p = nodeType();
  return S_OK;
}

HRESULT Node::get_nodeName(BSTR* p) {
  if (!p) return E_POINTER;
  std::u16string name = nodeName();
  *p = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
  return S_OK;
}

HRESULT Node::get_nodeValue(VARIANT* p) {
  if (!p) return E_POINTER;
  VariantInit(p);
  if (isCharacterData()) {
    p->vt = VT_BSTR;
    p->bstrVal = SysAllocStringLen(data().data(), static_cast<UINT>(data().size()));
  } else {
    p->vt = VT_NULL;
  }
  return S_OK;
}

HRESULT Node::put_nodeValue(VARIANT v) {
  if (!isCharacterData()) return S_OK;  // other nodes have no value to set
  VARIANT text;
  VariantInit(&text);
  HRESULT hr = S_OK;
  // Empty and null clear the text: the null BSTR has length 0, so the whole data is replaced by
  // nothing.
  if (v.vt == VT_EMPTY || v.vt == VT_NULL) {
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
  } else {
    hr = VariantChangeType(&text, &v, 0, VT_BSTR);
  }
  // A value that cannot become a string leaves the node's text as it was.
  if (FAILED(hr)) return hr;
  std::u16string_view value(text.bstrVal ? text.bstrVal : u"", SysStringLen(text.bstrVal));
  Document::ReplaceData(this, 0, data().size(), value);
  // Freed only after the replacement, because value is a view into this string.
  VariantClear(&text);
  return S_OK;
}

HRESULT Node::get_parentNode(IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  return HandOutNode(m_parent, p);
}

HRESULT Node::get_childNodes(IDispatch** p) {
  if (!p) return E_POINTER;
  *p = ChildrenCollection::Create(this);
  return S_OK;
}

HRESULT Node::get_firstChild(IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  return HandOutNode(firstChild(), p);
}

HRESULT Node::get_lastChild(IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  return HandOutNode(lastChild(), p);
}

HRESULT Node::get_previousSibling(IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  return HandOutNode(previousSibling(), p);
}

HRESULT Node::get_nextSibling(IHTMLDOMNode** p) {
  if (!p) return E_POINTER;
  return HandOutNode(nextSibling(), p);
}

HRESULT Node::hasChildNodes(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = children().empty() ? VARIANT_FALSE : VARIANT_TRUE;
  return S_OK;
}

HRESULT Node::get_attributes(IDispatch** p) {
  if (!p) return E_POINTER;
  *p = isElementLike() ? AttributeCollection::Create(asElement(), false) : nullptr;
  return S_OK;
}

HRESULT Node::appendChild(IHTMLDOMNode* newChild, IHTMLDOMNode** node) {
  if (node) *node = nullptr;
  Node* child = Node::FromUnknown(newChild);
  if (!child) return E_INVALIDARG;
  HRESULT hr = Document::InsertNode(this, child, nullptr);
  if (SUCCEEDED(hr) && node) HandOutNode(child, node);
  return hr;
}

HRESULT Node::insertBefore(IHTMLDOMNode* newChild, VARIANT refChild, IHTMLDOMNode** node) {
  if (node) *node = nullptr;
  Node* child = Node::FromUnknown(newChild);
  if (!child) return E_INVALIDARG;
  Node* before = nullptr;
  // A left-out optional argument arrives as VT_ERROR, and it means append, as do empty, null and a
  // null object. The two object types share storage in the VARIANT, so testing punkVal covers
  // both.
  bool noReference = refChild.vt == VT_EMPTY || refChild.vt == VT_NULL || refChild.vt == VT_ERROR ||
                     ((refChild.vt == VT_DISPATCH || refChild.vt == VT_UNKNOWN) && !refChild.punkVal);
  if (!noReference) {
    before = NodeFromVariant(refChild);
    // A reference that was given but is not an engine node is refused, not treated as an append.
    if (!before) return E_INVALIDARG;
  }
  HRESULT hr = Document::InsertNode(this, child, before);
  if (SUCCEEDED(hr) && node) HandOutNode(child, node);
  return hr;
}

HRESULT Node::removeChild(IHTMLDOMNode* oldChild, IHTMLDOMNode** node) {
  if (node) *node = nullptr;
  Node* child = Node::FromUnknown(oldChild);
  if (!child || child->m_parent != this) return E_INVALIDARG;
  // The parent's reference goes with the removal, so this one keeps the node alive until it is
  // handed out.
  CComPtr<Node> keep(child);
  HRESULT hr = Document::RemoveNode(child);
  if (SUCCEEDED(hr) && node) HandOutNode(child, node);
  return hr;
}

HRESULT Node::replaceChild(IHTMLDOMNode* newChild, IHTMLDOMNode* oldChild, IHTMLDOMNode** node) {
  if (node) *node = nullptr;
  Node* replacement = Node::FromUnknown(newChild);
  Node* old = Node::FromUnknown(oldChild);
  if (!replacement || !old || old->m_parent != this) return E_INVALIDARG;
  CComPtr<Node> keep(old);
  if (replacement != old) {
    // Inserting first lets old mark the place, and a refused insertion returns with old still in
    // the tree. Replacing a node by itself skips both steps and succeeds.
    HRESULT hr = Document::InsertNode(this, replacement, old);
    if (FAILED(hr)) return hr;
    Document::RemoveNode(old);
  }
  if (node) HandOutNode(old, node);
  return S_OK;
}

HRESULT Node::removeNode(VARIANT_BOOL deep, IHTMLDOMNode** removed) {
  if (removed) *removed = nullptr;
  if (!m_parent) return E_UNEXPECTED;
  CComPtr<Node> keep(this);
  // Without deep the tags go and the content stays where they were.
  const DocumentServices* s = services();
  // Only VARIANT_TRUE, which is -1, counts as deep; another nonzero value such as 1 takes the
  // shallow path. That path needs the document's services and fails without them.
  HRESULT hr = deep == VARIANT_TRUE ? Document::RemoveNode(this) : s ? s->removeTagsKeepContent(this) : E_UNEXPECTED;
  if (SUCCEEDED(hr) && removed) HandOutNode(this, removed);
  return hr;
}

// The same steps as replaceChild, started from the node being replaced. It needs a parent, and the
// node handed back is this one, not the replacement.
HRESULT Node::replaceNode(IHTMLDOMNode* replacement, IHTMLDOMNode** replaced) {
  if (replaced) *replaced = nullptr;
  Node* with = Node::FromUnknown(replacement);
  if (!with) return E_INVALIDARG;
  if (!m_parent) return E_UNEXPECTED;
  CComPtr<Node> keep(this);
  if (with != this) {
    HRESULT hr = Document::InsertNode(m_parent, with, this);
    if (FAILED(hr)) return hr;
    Document::RemoveNode(this);
  }
  if (replaced) HandOutNode(this, replaced);
  return S_OK;
}

HRESULT Node::cloneNode(VARIANT_BOOL deep, IHTMLDOMNode** clone) {
  if (!clone) return E_POINTER;
  // Detach then passes this pointer's reference to the caller, so no AddRef is needed. A null copy
  // is reported as E_FAIL.
  CComPtr<Node> copy = this->clone(deep == VARIANT_TRUE);
  *clone = copy ? static_cast<IHTMLDOMNode*>(copy.Detach()) : nullptr;
  return *clone ? S_OK : E_FAIL;
}

HRESULT Node::get_ownerDocument(IDispatch** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  // A node without an owner document answers null with S_OK.
  if (Document* owner = ownerDocument()) {
    *p = static_cast<IHTMLDocument2*>(owner);
    (*p)->AddRef();
  }
  return S_OK;
}

}  // namespace engine
