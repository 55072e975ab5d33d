#pragma once
// A run of text: answers the node and text-node interfaces, never the element one. The
// text-node interface is answered by a small object made when it is asked for, which holds the
// node and answers every other interface through it: a page's many text nodes need not each
// carry that interface's table pointer.
#include "platform/engine/dom/Node.h"

namespace engine {

class TextNode final : public Node {
 public:
  static CComPtr<TextNode> Create(Document* owner, std::u16string data);
  std::u16string nodeName() const override { return u"#text"; }
  CComPtr<Node> clone(bool deep) const override;

  // Through the mutation core; offsets and counts in UTF-16 units, clamped.
  void replaceText(size_t offset, size_t count, std::u16string_view text);
  // Replaces this node and the text nodes next to it by one node holding text
  // (this node, or null when text is empty and the run is removed).
  TextNode* replaceWholeText(std::u16string_view text);

  // IHTMLDOMTextNode, answered for the node by its interface object (TextNode.cpp)
  HRESULT get_data(BSTR* p);
  HRESULT put_data(BSTR v);
  HRESULT get_length(LONG* p);
  HRESULT toString(BSTR* p);
  HRESULT appendData(BSTR text);
  HRESULT insertData(LONG offset, BSTR text);
  HRESULT deleteData(LONG offset, LONG count);
  HRESULT replaceData(LONG offset, LONG count, BSTR text);
  HRESULT replaceWholeText(BSTR text, IHTMLDOMNode** node);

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
