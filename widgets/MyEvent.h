#pragma once
// The common base of the tree's event objects: counted, created with no reference, answering
// both messages with S_OK and doing nothing. Event objects live on the UI thread only.
#include "platform/com/RefCounted.h"
#include "widgets/MyEventInterface.h"

class CMyEvent : public CRefCounted, public IMyEvent {
 public:
  QV_IUNKNOWN_MEMBERS
  HRESULT OnMessage(int kind, int mode, CMyAreaMsg* msg) override { return S_OK; }
  HRESULT OnMessageAt(int kind, int mode, CMyAreaMsg* msg, int x, int y) override { return S_OK; }

 protected:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
};
