#pragma once
// A node of a page: document, element, comment, text or doctype (or a document
// fragment, which holds nodes outside the page). Each node is one
// reference-counted object that answers every interface of its kind (a text node's
// text-node interface through a small object that holds it), so that QueryInterface for
// IUnknown gives one pointer per node whatever path reached it.
//
// A parent holds a reference to each child; a child knows its parent by a plain
// pointer. Only nodes that can hold children (ParentNode) keep a list of them: text and
// doctype nodes, a page's many leaves, keep no room for one. A node taken out of the page
// lives on, parentless, while someone holds it.
// Every change of the tree goes through the mutation core (Document_Mutation.cpp).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/dom/PackedList.h"
#include "platform/engine/dom/HtmlInterfaces.h"

namespace engine {

class Document;
class DocumentServices;
class Element;
class Node;

// A node's children, each held by one reference.
using ChildList = PackedList<CComPtr<Node>>;

// What the nodes of a document know of it: one record shared by the document and each of its
// nodes, which outlives the document while nodes of it live and then says it has gone. Its
// count is not atomic: it is touched by the thread working on the document's nodes, as their
// reference counts are.
struct DocumentLink {
  Document* document;
  std::size_t holders;
  const DocumentServices* services;  // what the layers above the DOM do for the page's nodes
};

enum class NodeKind : unsigned char { Document, Element, Comment, Text, Doctype, Fragment };
enum class ElementNamespace : unsigned char { Html, Svg, MathMl };

// The node counts its references with CRefCount rather than CRefCounted, whose virtual
// destructor would give each node a second table pointer: the node's virtual destructor shares
// the interface's. The count, last of the bases, shares a word with the node's position among
// its siblings.
class Node : public IHTMLDOMNode, public CRefCount<Node> {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  // Nodes are cut from the node heap (NodeHeap.h), which makes and drops a page's many small
  // nodes faster than the general heap and spends nothing on a header for each.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  // The node behind an interface pointer of ours; null for anything else.
  static Node* FromUnknown(IUnknown* unknown);

  NodeKind kind() const { return m_kind; }
  LONG nodeType() const;
  bool isElement() const { return m_kind == NodeKind::Element; }
  // Elements and comments: the nodes the element view shows.
  bool isElementLike() const { return m_kind == NodeKind::Element || m_kind == NodeKind::Comment; }
  bool isCharacterData() const { return m_kind == NodeKind::Text || m_kind == NodeKind::Comment; }
  Element* asElement();  // elements and comments
  const Element* asElement() const;

  Node* parent() const { return m_parent; }
  Element* parentElement() const;
  Document* ownerDocument() const { return m_owner ? m_owner->document : nullptr; }
  // What the layers above the DOM do for the node's page, also after the page has gone.
  const DocumentServices* services() const;
  // Documents, fragments, elements and comments keep a child list (empty for comments).
  bool keepsChildren() const { return m_kind != NodeKind::Text && m_kind != NodeKind::Doctype; }
  inline const ChildList& children() const;
  size_t childCount() const { return children().size(); }
  Node* child(size_t index) const { return index < childCount() ? children()[index].p : nullptr; }
  Node* firstChild() const { return child(0); }
  Node* lastChild() const { return children().empty() ? nullptr : children().back().p; }
  Node* previousSibling() const;
  Node* nextSibling() const;
  // An insertion or removal of a sibling before the node leaves its kept position off: it is
  // mended here, where it is asked for, so that an edit among BODY's tens of thousands of
  // children does not renumber all those after it.
  inline size_t indexInParent() const;
  // True when other is this node or lies below it.
  bool contains(const Node* other) const;
  // The next node in document order within root (pre-order), or null.
  Node* nextInTree(const Node* root) const;

  // Character data of text and comment nodes, the name of a doctype; empty for the others,
  // which keep no room for it.
  const std::u16string& data() const;
  virtual std::u16string nodeName() const;

  // The outerHTML length, cached until a mutation below this node (at most 2^32 - 2: the
  // serialiser reserves room by it).
  size_t serialisedLength() const;
  // The cached length, or 0 when none is kept (nothing is measured).
  size_t keptSerialisedLength() const { return m_serialisedLength == kUnknownLength ? 0 : m_serialisedLength; }
  // Keeps the length the serialiser has just written for this node, so that the next
  // serialisation reserves its room without measuring the tree first.
  void keepSerialisedLength(size_t length) const {
    m_serialisedLength = static_cast<std::uint32_t>(std::min<size_t>(length, kLargestKeptLength));
  }

  // A copy outside the page, with its subtree when deep.
  virtual CComPtr<Node> clone(bool deep) const = 0;

  IUnknown* identity() { return static_cast<IHTMLDOMNode*>(this); }

  // IHTMLDOMNode
  HRESULT get_nodeType(LONG* p) override;
  HRESULT get_nodeName(BSTR* p) override;
  HRESULT get_nodeValue(VARIANT* p) override;
  HRESULT put_nodeValue(VARIANT v) override;
  HRESULT get_parentNode(IHTMLDOMNode** p) override;
  HRESULT get_childNodes(IDispatch** p) override;
  HRESULT get_firstChild(IHTMLDOMNode** p) override;
  HRESULT get_lastChild(IHTMLDOMNode** p) override;
  HRESULT get_previousSibling(IHTMLDOMNode** p) override;
  HRESULT get_nextSibling(IHTMLDOMNode** p) override;
  HRESULT hasChildNodes(VARIANT_BOOL* p) override;
  HRESULT get_attributes(IDispatch** p) override;
  HRESULT appendChild(IHTMLDOMNode* newChild, IHTMLDOMNode** node) override;
  HRESULT insertBefore(IHTMLDOMNode* newChild, VARIANT refChild, IHTMLDOMNode** node) override;
  HRESULT removeChild(IHTMLDOMNode* oldChild, IHTMLDOMNode** node) override;
  HRESULT replaceChild(IHTMLDOMNode* newChild, IHTMLDOMNode* oldChild, IHTMLDOMNode** node) override;
  HRESULT removeNode(VARIANT_BOOL deep, IHTMLDOMNode** removed) override;
  HRESULT replaceNode(IHTMLDOMNode* replacement, IHTMLDOMNode** replaced) override;
  HRESULT cloneNode(VARIANT_BOOL deep, IHTMLDOMNode** clone) override;
  HRESULT get_ownerDocument(IDispatch** p) override;

 protected:
  friend class CRefCount<Node>;

  Node(Document* owner, NodeKind kind);
  virtual ~Node();

  virtual HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  // Hands this node out through an interface out-parameter, with one reference.
  template <class I>
  HRESULT handOut(I* self, I** out) {
    *out = self;
    AddRef();
    return S_OK;
  }
  void copyChildrenInto(Node* target) const;

 private:
  friend class Document;
  friend class ParentNode;

  // The character data of text, comment and doctype nodes (null for the others).
  std::u16string* characterData();
  // The child list of a node that keeps one (null for the others).
  inline ChildList* childList();

  // The position among the parent's children, searched for from where it was last known.
  size_t findIndex() const;

  // The position among the parent's children as last known: an edit of the list before it
  // moves the node without telling it. Mended by indexInParent() on the
  // document's thread, which alone touches its nodes.
  mutable std::uint32_t m_index = 0;
  Node* m_parent = nullptr;
  DocumentLink* m_owner = nullptr;
  // A length that does not fit is kept as the largest that does: it only sizes the text.
  mutable std::uint32_t m_serialisedLength = kUnknownLength;
  static constexpr std::uint32_t kUnknownLength = UINT32_MAX;
  static constexpr std::uint32_t kLargestKeptLength = UINT32_MAX - 1;
  NodeKind m_kind;

 protected:
  // An element's namespace, kept here in room the node's size spends anyway.
  ElementNamespace m_elementNamespace = ElementNamespace::Html;
};

// A node that can hold children: document, fragment, element (and comment, which never does).
class ParentNode : public Node {
 protected:
  using Node::Node;
  // Children whose last reference is ours go with us, without one destructor running inside
  // another for each level of the tree.
  ~ParentNode() override;

 private:
  friend class Node;
  friend class Document;

  ChildList m_children;
};

// Shared by the nodes without children; constant, so any thread may read it.
inline const ChildList kNoChildren;

inline const ChildList& Node::children() const {
  return keepsChildren() ? static_cast<const ParentNode*>(this)->m_children : kNoChildren;
}

inline size_t Node::indexInParent() const {
  // A node out of any list stands first, also when its parent went while it was held.
  if (!m_parent) return 0;
  const ChildList& siblings = m_parent->children();
  return m_index < siblings.size() && siblings[m_index].p == this ? m_index : findIndex();
}

inline ChildList* Node::childList() {
  return keepsChildren() ? &static_cast<ParentNode*>(this)->m_children : nullptr;
}

// Hands a node out through an IHTMLDOMNode out-parameter (null stays null).
HRESULT HandOutNode(Node* node, IHTMLDOMNode** out);
// The node a VARIANT carries (VT_DISPATCH or VT_UNKNOWN), or null.
Node* NodeFromVariant(const VARIANT& v);

}  // namespace engine
