#pragma once
// Connection points: an object that sends events offers, for each outgoing interface,
// a point where sinks are advised (with a cookie back) and unadvised again.
#include "platform/base/Dispatch.h"
#include "platform/com/ComPtr.h"

struct IConnectionPointContainer;
struct IEnumConnections;
struct IEnumConnectionPoints;

struct IConnectionPoint : IUnknown {
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  // CONNECT_E_CANNOTCONNECT for a sink without the outgoing interface.
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
  // CONNECT_E_NOCONNECTION for a cookie not given out (or already unadvised).
  virtual HRESULT Unadvise(DWORD cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  // CONNECT_E_NOCONNECTION for an interface the object sends no events through.
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202);

extern const IID IID_IConnectionPoint;
extern const IID IID_IConnectionPointContainer;
QV_INTERFACE_ID(IConnectionPoint, IID_IConnectionPoint);
QV_INTERFACE_ID(IConnectionPointContainer, IID_IConnectionPointContainer);

// Advises sink at the connection point of container for iid; E_INVALIDARG without a
// container or sink, the container's failures otherwise.
HRESULT AtlAdvise(IUnknown* container, IUnknown* sink, REFIID iid, DWORD* cookie);
HRESULT AtlUnadvise(IUnknown* container, REFIID iid, DWORD cookie);
