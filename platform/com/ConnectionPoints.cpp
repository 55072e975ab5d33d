/*
 * Connects and disconnects event sinks in one call each. Both helpers look the connection point up
 * anew and drop it on return, so the cookie is all a caller keeps, and disconnecting needs the
 * same container and interface identifier again.
 */
#include "platform/com/ConnectionPoints.h"

const IID IID_IConnectionPoint = {0xb196b286, 0xbab4, 0x101a, {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};
const IID IID_IConnectionPointContainer = {0xb196b284, 0xbab4, 0x101a, {0xb6, 0x9c, 0x00, 0xaa, 0x00, 0x34, 0x1d, 0x07}};

namespace {

HRESULT FindPoint(IUnknown* container, REFIID iid, CComPtr<IConnectionPoint>& point) {
  if (!container) return E_INVALIDARG;
  CComPtr<IConnectionPointContainer> points;
  // Takes the address of the raw member, which is still null, so there is nothing to release
  // first.
  HRESULT hr = container->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points.p));
  if (FAILED(hr)) return hr;
  return points->FindConnectionPoint(iid, &point.p);
}

}  // namespace

HRESULT AtlAdvise(IUnknown* container, IUnknown* sink, REFIID iid, DWORD* cookie) {
  if (!sink || !cookie) return E_INVALIDARG;
  CComPtr<IConnectionPoint> point;
  HRESULT hr = FindPoint(container, iid, point);
  return SUCCEEDED(hr) ? point->Advise(sink, cookie) : hr;
}

HRESULT AtlUnadvise(IUnknown* container, REFIID iid, DWORD cookie) {
  CComPtr<IConnectionPoint> point;
  HRESULT hr = FindPoint(container, iid, point);
  return SUCCEEDED(hr) ? point->Unadvise(cookie) : hr;
}
