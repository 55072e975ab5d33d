/*
 * Implements the text and doctype nodes of the tree and the COM face of text nodes. Reads copy
 * m_data out, while every edit goes through Document::ReplaceData or Document::RemoveNode, so
 * nothing here changes m_data itself once a node is built. The COM methods check offsets and turn
 * BSTRs into views before they hand over. Callers reach them through a small forwarding object
 * that QueryInterfaceImpl makes on request.
 */
#include "platform/engine/dom/TextNode.h"

#include "platform/engine/dom/Document.h"

namespace engine {

namespace {
// Copies by length, so a zero unit inside the text does not cut it short. The caller frees the
// string.
BSTR AllocString(std::u16string_view s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }
// A null BSTR counts as an empty string, for which SysStringLen gives 0. The view borrows the
// caller's string and must not outlive the call.
std::u16string_view View(BSTR s) { return std::u16string_view(s ? s : u"", SysStringLen(s)); }
}  // namespace

CComPtr<TextNode> TextNode::Create(Document* owner, std::u16string data) {
  return CComPtr<TextNode>(new TextNode(owner, std::move(data)));
}

TextNode::TextNode(Document* owner, std::u16string data) : Node(owner, NodeKind::Text), m_data(std::move(data)) {}

namespace {

// The text-node interface of one text node. Every other interface, IUnknown among them, is
// the node's own, so that the node keeps one identity however it is reached.
class TextNodeInterface final : public CRefCounted, public IHTMLDOMTextNode {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  explicit TextNodeInterface(TextNode* node) : m_node(node) {}

  HRESULT get_data(BSTR* p) override { return m_node->get_data(p); }
  HRESULT put_data(BSTR v) override { return m_node->put_data(v); }
  HRESULT get_length(LONG* p) override { return m_node->get_length(p); }
  HRESULT toString(BSTR* p) override { return m_node->toString(p); }
  HRESULT appendData(BSTR text) override { return m_node->appendData(text); }
  HRESULT insertData(LONG offset, BSTR text) override { return m_node->insertData(offset, text); }
  HRESULT deleteData(LONG offset, LONG count) override { return m_node->deleteData(offset, count); }
  HRESULT replaceData(LONG offset, LONG count, BSTR text) override { return m_node->replaceData(offset, count, text); }
  HRESULT replaceWholeText(BSTR text, IHTMLDOMNode** node) override { return m_node->replaceWholeText(text, node); }

 private:
  // Even a request for IUnknown goes to the node, so comparing IUnknown pointers shows that the
  // node and this object are one COM object.
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) { return m_node->QueryInterface(riid, ppv); }

  // Holds the node for as long as a caller holds this interface. The node stores no pointer back,
  // so the two do not keep each other alive.
  CComPtr<TextNode> m_node;
};

}  // namespace

HRESULT TextNode::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (!IsTextNodeIid(riid)) return Node::QueryInterfaceImpl(riid, ppv);
  // Each request makes a new object, so two requests for this interface give different pointers;
  // only the IUnknown pointer tells whether two nodes are the same.
  auto* answer = new TextNodeInterface(this);
  *ppv = static_cast<IHTMLDOMTextNode*>(answer);
  // This reference is the caller's.
  answer->AddRef();
  return S_OK;
}

// The argument makes no difference because a text node has no children to copy. The copy has the
// same owner document but is not put into the tree.
CComPtr<Node> TextNode::clone(bool) const { return Create(ownerDocument(), m_data); }

void TextNode::replaceText(size_t offset, size_t count, std::u16string_view text) {
  Document::ReplaceData(this, offset, count, text);
}

// With neighbours "a", "b", "c", a call on "b" with "x" removes "a" and "c" and leaves one node
// "x"; with an empty text all three go and the result is null. The pointer returned carries no
// reference of its own.
TextNode* TextNode::replaceWholeText(std::u16string_view text) {
  // Removing this node below may drop the tree's reference to it, and the members are still used
  // after the first removals.
  CComPtr<Node> keep(this);
  // The text nodes next to this one, without element or comment between.
  for (Node* n = previousSibling(); n && n->kind() == NodeKind::Text;) {
    // Read before the removal, which takes n out of its row of siblings.
    Node* before = n->previousSibling();
    Document::RemoveNode(n);
    n = before;
  }
  for (Node* n = nextSibling(); n && n->kind() == NodeKind::Text;) {
    Node* after = n->nextSibling();
    Document::RemoveNode(n);
    n = after;
  }
  if (text.empty()) {
    if (parent()) Document::RemoveNode(this);
    return nullptr;
  }
  Document::ReplaceData(this, 0, m_data.size(), text);
  return this;
}

HRESULT TextNode::get_data(BSTR* p) {
  if (!p) return E_POINTER;
  *p = AllocString(m_data);
  return S_OK;
}

HRESULT TextNode::put_data(BSTR v) {
  // Replaces the whole range, so a null or empty string leaves the node in place with no text.
  Document::ReplaceData(this, 0, m_data.size(), View(v));
  return S_OK;
}

// Counts UTF-16 units, as the offsets of the other methods do: a character outside the basic plane
// counts as 2.
HRESULT TextNode::get_length(LONG* p) {
  if (!p) return E_POINTER;
  *p = static_cast<LONG>(m_data.size());
  return S_OK;
}

HRESULT TextNode::toString(BSTR* p) { return get_data(p); }

HRESULT TextNode::appendData(BSTR text) {
  // Replacing no units at the end position is an insertion there.
  Document::ReplaceData(this, m_data.size(), 0, View(text));
  return S_OK;
}

HRESULT TextNode::insertData(LONG offset, BSTR text) {
  // The end itself is a valid place to insert: in "hello" offset 5 appends, while 6 is refused.
  if (offset < 0 || static_cast<size_t>(offset) > m_data.size()) return E_INVALIDARG;
  Document::ReplaceData(this, static_cast<size_t>(offset), 0, View(text));
  return S_OK;
}

HRESULT TextNode::deleteData(LONG offset, LONG count) {
  // A negative count must be refused before the cast to size_t, which would turn -1 into the
  // largest count there is. A count that runs past the end is not an error here and is passed on
  // unchanged.
  if (offset < 0 || static_cast<size_t>(offset) > m_data.size() || count < 0) return E_INVALIDARG;
  Document::ReplaceData(this, static_cast<size_t>(offset), static_cast<size_t>(count), {});
  return S_OK;
}

HRESULT TextNode::replaceData(LONG offset, LONG count, BSTR text) {
  if (offset < 0 || static_cast<size_t>(offset) > m_data.size() || count < 0) return E_INVALIDARG;
  Document::ReplaceData(this, static_cast<size_t>(offset), static_cast<size_t>(count), View(text));
  return S_OK;
}

HRESULT TextNode::replaceWholeText(BSTR text, IHTMLDOMNode** node) {
  // Cleared before any change to the tree, so the caller never sees an old value. The node is
  // optional: a caller that passes null still gets the text replaced.
  if (node) *node = nullptr;
  TextNode* result = replaceWholeText(View(text));
  if (node) HandOutNode(result, node);
  return S_OK;
}

// DoctypeNode

CComPtr<DoctypeNode> DoctypeNode::Create(Document* owner, std::u16string name, std::u16string publicId,
                                         std::u16string systemId) {
  return CComPtr<DoctypeNode>(new DoctypeNode(owner, std::move(name), std::move(publicId), std::move(systemId)));
}

DoctypeNode::DoctypeNode(Document* owner, std::u16string name, std::u16string publicId, std::u16string systemId)
    : Node(owner, NodeKind::Doctype),
      m_data(std::move(name)),
      m_publicId(std::move(publicId)),
      m_systemId(std::move(systemId)) {}

// Both identifiers go along, since the serialiser writes them after the name.
CComPtr<Node> DoctypeNode::clone(bool) const { return Create(ownerDocument(), m_data, m_publicId, m_systemId); }

}  // namespace engine
