#pragma once
// Saving an object's state into a stream (and, for objects that can, loading it back).
#include "platform/base/Dispatch.h"
#include "platform/com/ComPtr.h"
#include "platform/com/MemoryStream.h"

struct IPersistStreamInit : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
  virtual HRESULT InitNew() = 0;

 protected:
  ~IPersistStreamInit() = default;
};

extern const IID IID_IPersistStreamInit;
QV_INTERFACE_ID(IPersistStreamInit, IID_IPersistStreamInit);
