#pragma once
// The connection point of a document's events (HTMLDocumentEvents): its sinks are
// IDispatch objects whose Invoke is called with each event's number, after the
// document's own handler property.
#include "platform/com/ConnectionPoints.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Document.h"

namespace engine {

extern const IID DIID_HTMLDocumentEvents;

class DocumentEventPoint final : public CRefCounted, public IConnectionPoint {
 public:
  QV_IUNKNOWN_MEMBERS

  explicit DocumentEventPoint(Document* document) : m_document(document) {}

  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<Document> m_document;
};

}  // namespace engine
