#pragma once
// The reference count behind our COM-style objects. An object starts at zero and
// is deleted when the last reference goes; holders (CComPtr) take the first one.
// Objects live on the UI thread, so the count is not atomic.
#include "platform/base/Types.h"

// The count alone, for a class Self that is deleted as itself when the last reference goes
// (its own virtual destructor finds the whole object): a class whose first base already has a
// table pointer then needs no second one.
template <class Self>
class CRefCount {
 public:
  CRefCount() = default;
  CRefCount(const CRefCount&) = delete;
  CRefCount& operator=(const CRefCount&) = delete;

  ULONG AddRefImpl() { return ++m_refs; }
  ULONG ReleaseImpl() {
    ULONG left = --m_refs;
    if (left == 0) delete static_cast<Self*>(this);
    return left;
  }
  ULONG RefCount() const { return m_refs; }

 protected:
  ~CRefCount() = default;

 private:
  ULONG m_refs = 0;
};

class CRefCounted : public CRefCount<CRefCounted> {
 protected:
  virtual ~CRefCounted() = default;
  friend class CRefCount<CRefCounted>;
};

// Declares IUnknown's members for a class whose interfaces are answered by
// QueryInterfaceImpl(riid, ppv).
#define QV_IUNKNOWN_MEMBERS                                                    \
  HRESULT QueryInterface(REFIID riid, void** ppv) override {                   \
    if (!ppv) return E_POINTER;                                                \
    *ppv = nullptr;                                                            \
    return QueryInterfaceImpl(riid, ppv);                                      \
  }                                                                            \
  ULONG AddRef() override { return AddRefImpl(); }                             \
  ULONG Release() override { return ReleaseImpl(); }

// Declares IDispatch's members for objects reached through their typed
// interfaces only: late binding by name is not offered, and says so.
#define QV_IDISPATCH_NOT_BOUND                                                                   \
  HRESULT GetTypeInfoCount(UINT* pctinfo) override {                                             \
    if (!pctinfo) return E_POINTER;                                                              \
    *pctinfo = 0;                                                                                \
    return S_OK;                                                                                 \
  }                                                                                              \
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {                                \
    if (ppTInfo) *ppTInfo = nullptr;                                                             \
    return DISP_E_BADINDEX;                                                                      \
  }                                                                                              \
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT cNames, LCID, DISPID* rgDispId) override {       \
    for (UINT i = 0; rgDispId && i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;                  \
    return DISP_E_UNKNOWNNAME;                                                                   \
  }                                                                                              \
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { \
    return DISP_E_MEMBERNOTFOUND;                                                                \
  }
