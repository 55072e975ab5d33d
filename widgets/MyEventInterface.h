#pragma once
// The interface through which messages enter a widget tree.
// kind: the sort of record (1, a window message); mode: 1 delivers to the areas that contain
// the point, 2 broadcasts to every area of the tree.
#include "platform/com/ComPtr.h"
#include "widgets/MyAreaMsg.h"

struct IMyEvent : IUnknown {
  virtual HRESULT OnMessage(int kind, int mode, CMyAreaMsg* msg) = 0;
  virtual HRESULT OnMessageAt(int kind, int mode, CMyAreaMsg* msg, int x, int y) = 0;

 protected:
  ~IMyEvent() = default;
};

extern const IID IID_IMyEvent;
QV_INTERFACE_ID(IMyEvent, IID_IMyEvent);
