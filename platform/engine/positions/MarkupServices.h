#pragma once
// The markup services of a document, and the objects through which a document and
// a BODY answer the markup layer's interfaces. Those objects share the identity of
// the node that hands them out: asked for IUnknown (or any node interface) they
// answer with the node itself.
#include "platform/com/RefCounted.h"
#include "platform/engine/positions/MarkupInterfaces.h"

namespace engine {

class Document;
class Node;

// Answers the markup layer's interfaces of a node: a document's IMarkupServices,
// IMarkupContainer, IDocumentRange and IServiceProvider (the edit services), and
// BODY's IHTMLBodyElement. E_NOINTERFACE otherwise.
HRESULT QueryMarkupInterface(Node* node, REFIID riid, void** ppv);

class MarkupServices final : public CRefCounted,
                             public IMarkupServices,
                             public IMarkupContainer,
                             public IDocumentRange,
                             public IServiceProvider {
 public:
  QV_IUNKNOWN_MEMBERS

  explicit MarkupServices(Document* doc);

  // IMarkupServices
  HRESULT CreateMarkupPointer(IMarkupPointer** pointer) override;
  HRESULT CreateElement(ELEMENT_TAG_ID tag, OLECHAR* attributes, IHTMLElement** element) override;
  HRESULT InsertElement(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* finish) override;
  HRESULT RemoveElement(IHTMLElement* element) override;
  HRESULT Remove(IMarkupPointer* start, IMarkupPointer* finish) override;
  HRESULT InsertText(OLECHAR* text, LONG cch, IMarkupPointer* position) override;
  HRESULT MovePointersToRange(IHTMLTxtRange* range, IMarkupPointer* start, IMarkupPointer* finish) override;
  HRESULT MoveRangeToPointers(IMarkupPointer* start, IMarkupPointer* finish, IHTMLTxtRange* range) override;
  HRESULT ParseString(OLECHAR* html, DWORD flags, IMarkupContainer** container, IMarkupPointer* start,
                      IMarkupPointer* finish) override;
  HRESULT Copy(IMarkupPointer* start, IMarkupPointer* finish, IMarkupPointer* target) override;
  // IMarkupContainer
  HRESULT OwningDoc(IHTMLDocument2** doc) override;
  // IDocumentRange
  HRESULT createRange(IHTMLDOMRange** range) override;
  // IServiceProvider
  HRESULT QueryService(REFGUID service, REFIID riid, void** ppv) override;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<Document> m_doc;
};

}  // namespace engine
