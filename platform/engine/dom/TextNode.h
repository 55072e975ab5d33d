#pragma once
// A run of text: answers the node and text-node interfaces, never the element one.
#include "platform/engine/dom/Node.h"

namespace engine {

class TextNode final : public Node, public IHTMLDOMTextNode {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  static CComPtr<TextNode> Create(Document* owner, std::u16string data);
  std::u16string nodeName() const override { return u"#text"; }
  CComPtr<Node> clone(bool deep) const override;

  // Through the mutation core; offsets and counts in UTF-16 units, clamped.
  void replaceText(size_t offset, size_t count, std::u16string_view text);
  // Replaces this node and the text nodes next to it by one node holding text
  // (this node, or null when text is empty and the run is removed).
  TextNode* replaceWholeText(std::u16string_view text);

  // IHTMLDOMTextNode
  HRESULT get_data(BSTR* p) override;
  HRESULT put_data(BSTR v) override;
  HRESULT get_length(LONG* p) override;
  HRESULT toString(BSTR* p) override;
  HRESULT appendData(BSTR text) override;
  HRESULT insertData(LONG offset, BSTR text) override;
  HRESULT deleteData(LONG offset, LONG count) override;
  HRESULT replaceData(LONG offset, LONG count, BSTR text) override;
  HRESULT replaceWholeText(BSTR text, IHTMLDOMNode** node) override;

 private:
  friend class Node;

  TextNode(Document* owner, std::u16string data);
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) override;

  std::u16string m_data;
};

// <!DOCTYPE name>: node type 10, kept for serialisation.
class DoctypeNode final : public Node {
 public:
  static CComPtr<DoctypeNode> Create(Document* owner, std::u16string name, std::u16string publicId,
                                     std::u16string systemId);
  std::u16string nodeName() const override { return m_data; }
  const std::u16string& publicId() const { return m_publicId; }
  const std::u16string& systemId() const { return m_systemId; }
  CComPtr<Node> clone(bool deep) const override;

 private:
  friend class Node;

  DoctypeNode(Document* owner, std::u16string name, std::u16string publicId, std::u16string systemId);
  std::u16string m_data;  // the name
  std::u16string m_publicId;
  std::u16string m_systemId;
};

}  // namespace engine
