/*
 * Connects outside sinks to the events of an element. The container made for an element hands out
 * connection points, and Advise on a point registers the sink with the page host of the element's
 * document under a cookie. Containers and points keep nothing but a reference to the element, so a
 * cookie from one point can be given up through another point of the same element.
 */
#include "platform/engine/host/ElementEventPoint.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/host/PageHost.h"

namespace engine {

const IID DIID_HTMLElementEvents2 = {0x3050f60f, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

namespace {

// The older element event interface's number, which behaviours of the program connect with;
// the engine sends both the same events.
const IID kHTMLElementEvents = {0x3050f25b, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

bool IsElementEventsIid(REFIID iid) { return iid == DIID_HTMLElementEvents2 || iid == kHTMLElementEvents; }

class ElementEventPoints final : public CRefCounted, public IConnectionPointContainer {
 public:
  QV_IUNKNOWN_MEMBERS

  explicit ElementEventPoints(Element* element) : m_element(element) {}

  HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (!IsElementEventsIid(iid)) return CONNECT_E_NOCONNECTION;
    *point = new ElementEventPoint(m_element);
    (*point)->AddRef();
    return S_OK;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid != IID_IConnectionPointContainer) return m_element->QueryInterface(riid, ppv);
    *ppv = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
  }

  CComPtr<Element> m_element;
};

}  // namespace

// The local pointer holds the new object during the query. Once it lets go, the object lives on by
// the caller's reference, or is deleted if the query failed.
HRESULT QueryElementEventPoints(Element* element, void** ppv) {
  CComPtr<ElementEventPoints> points(new ElementEventPoints(element));
  return points->QueryInterface(IID_IConnectionPointContainer, ppv);
}

HRESULT ElementEventPoint::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
  *ppv = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

// Names the newer interface even when the point was found through the older number.
HRESULT ElementEventPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = DIID_HTMLElementEvents2;
  return S_OK;
}

HRESULT ElementEventPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  return QueryElementEventPoints(m_element, reinterpret_cast<void**>(container));
}

// The cookie is zeroed before anything can fail, so 0 goes with every refusal past the null check.
// A sink that does not answer IDispatch is refused.
HRESULT ElementEventPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  CComPtr<IDispatch> dispatch;
  if (!sink || FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch.p)))) return CONNECT_E_CANNOTCONNECT;
  Document* document = m_element->ownerDocument();
  if (!document) return CONNECT_E_CANNOTCONNECT;
  *cookie = document->host().adviseElementSink(m_element, dispatch);
  return S_OK;
}

// Looks the document up again at this moment; an element without one, or a cookie its host does
// not know, gives CONNECT_E_NOCONNECTION.
HRESULT ElementEventPoint::Unadvise(DWORD cookie) {
  Document* document = m_element->ownerDocument();
  return document && document->host().unadviseElementSink(m_element, cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

}  // namespace engine
