/*
 * Lets clients subscribe to a document's events through COM's connection point protocol. It keeps
 * no list of its own: Advise and Unadvise pass on to the document's host, which gives out the
 * cookies and takes them back.
 */
#include "platform/engine/host/DocumentEventPoint.h"

#include "platform/engine/host/PageHost.h"

namespace engine {

const IID DIID_HTMLDocumentEvents = {0x3050f260, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

HRESULT DocumentEventPoint::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
  *ppv = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT DocumentEventPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = DIID_HTMLDocumentEvents;
  return S_OK;
}

HRESULT DocumentEventPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  // The document itself is the container, and the caller gets a reference to release.
  if (!container) return E_POINTER;
  *container = m_document;
  (*container)->AddRef();
  return S_OK;
}

HRESULT DocumentEventPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  CComPtr<IDispatch> dispatch;
  // A sink must answer IDispatch. The reference gained here ends with this call.
  if (!sink || FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch.p)))) return CONNECT_E_CANNOTCONNECT;
  *cookie = m_document->host().adviseDocumentSink(dispatch);
  return S_OK;
}

HRESULT DocumentEventPoint::Unadvise(DWORD cookie) {
  // A cookie the host does not accept becomes CONNECT_E_NOCONNECTION.
  return m_document->host().unadviseDocumentSink(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

}  // namespace engine
