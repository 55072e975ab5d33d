#pragma once
// The connection point of an element's events (HTMLElementEvents2): its sinks are IDispatch
// objects whose Invoke is called with each event's number and the current event object as the
// one argument, when the event passes the element on its way up (after the element's own
// handler property). Element behaviours connect to it from their Init.
#include "platform/com/ConnectionPoints.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Element.h"

namespace engine {

extern const IID DIID_HTMLElementEvents2;

// The element's IConnectionPointContainer: a tear-off that answers every other interface
// through the element, so the element's identity stays one.
HRESULT QueryElementEventPoints(Element* element, void** ppv);

class ElementEventPoint final : public CRefCounted, public IConnectionPoint {
 public:
  QV_IUNKNOWN_MEMBERS

  explicit ElementEventPoint(Element* element) : m_element(element) {}

  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  // A sink advised to an element outside any page is refused (CONNECT_E_CANNOTCONNECT).
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
  HRESULT Unadvise(DWORD cookie) override;
  HRESULT EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<Element> m_element;
};

}  // namespace engine
