#pragma once
// The root interface of every COM-style object. Declared here, below the variant,
// because a variant can hold an object and must release it.
#include "platform/base/Guid.h"
#include "platform/base/HResult.h"

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

extern const IID IID_IUnknown;

struct IDispatch;  // declared with the COM plumbing
