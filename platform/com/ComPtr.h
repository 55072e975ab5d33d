#pragma once
// Smart holders of interface pointers. CComPtr<T> owns one reference; CComQIPtr<T>
// also queries whatever it is given for T's interface identifier.
//
// An interface's identifier is found through InterfaceId<T>; an interface header
// declares it with QV_INTERFACE_ID(Interface, IID_Interface).
#include <memory>
#include <utility>

#include "platform/base/Dispatch.h"
#include "platform/base/Unknown.h"

template <class T>
struct InterfaceId;  // specialised per interface

#define QV_INTERFACE_ID(Interface, iid)            \
  template <>                                      \
  struct InterfaceId<Interface> {                  \
    static const IID& value() { return iid; }      \
  }

QV_INTERFACE_ID(IUnknown, IID_IUnknown);
QV_INTERFACE_ID(IDispatch, IID_IDispatch);

template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(std::nullptr_t) {}
  CComPtr(T* p) : p(p) {
    if (p) p->AddRef();
  }
  CComPtr(const CComPtr& other) : CComPtr(other.p) {}
  CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = nullptr; }
  template <class U>
  CComPtr(const CComPtr<U>& other) : CComPtr(static_cast<T*>(other.p)) {}
  ~CComPtr() { Release(); }

  CComPtr& operator=(T* other) {
    if (other) other->AddRef();
    Release();
    p = other;
    return *this;
  }
  CComPtr& operator=(const CComPtr& other) { return *this = other.p; }
  CComPtr& operator=(CComPtr&& other) noexcept {
    if (this != std::addressof(other)) {
      Release();
      p = other.p;
      other.p = nullptr;
    }
    return *this;
  }

  T* operator->() const { return p; }
  T& operator*() const { return *p; }
  operator T*() const { return p; }
  // The address of the held pointer, for an out-parameter; a reference still held
  // is released first so that the call cannot leak it.
  T** operator&() {
    Release();
    return &p;
  }
  bool operator!() const { return p == nullptr; }

  void Release() {
    T* old = p;
    p = nullptr;
    if (old) old->Release();
  }
  // Takes over a reference without adding one.
  void Attach(T* other) {
    Release();
    p = other;
  }
  T* Detach() {
    T* old = p;
    p = nullptr;
    return old;
  }
  // Hands a new reference out through a raw out-parameter.
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p;
    if (p) p->AddRef();
    return S_OK;
  }
  template <class Q>
  HRESULT QueryInterface(Q** out) const {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!p) return E_POINTER;
    return p->QueryInterface(InterfaceId<Q>::value(), reinterpret_cast<void**>(out));
  }
  // Same object: both give the same IUnknown, or both are null.
  bool IsEqualObject(IUnknown* other) const;

  T* p = nullptr;
};

template <class T>
bool CComPtr<T>::IsEqualObject(IUnknown* other) const {
  if (!p && !other) return true;
  if (!p || !other) return false;
  IUnknown* a = nullptr;
  IUnknown* b = nullptr;
  p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  other->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  bool same = a && a == b;
  if (a) a->Release();
  if (b) b->Release();
  return same;
}

template <class T>
class CComQIPtr : public CComPtr<T> {
 public:
  CComQIPtr() = default;
  CComQIPtr(std::nullptr_t) {}
  CComQIPtr(T* p) : CComPtr<T>(p) {}
  CComQIPtr(const CComQIPtr& other) : CComPtr<T>(other.p) {}
  template <class U>
  CComQIPtr(U* other) {
    if (other) other->QueryInterface(InterfaceId<T>::value(), reinterpret_cast<void**>(&this->p));
  }
  template <class U>
  CComQIPtr(const CComPtr<U>& other) : CComQIPtr(other.p) {}

  CComQIPtr& operator=(T* other) {
    CComPtr<T>::operator=(other);
    return *this;
  }
  CComQIPtr& operator=(const CComQIPtr& other) {
    CComPtr<T>::operator=(other.p);
    return *this;
  }
  template <class U>
  CComQIPtr& operator=(U* other) {
    T* q = nullptr;
    if (other) other->QueryInterface(InterfaceId<T>::value(), reinterpret_cast<void**>(&q));
    this->Attach(q);
    return *this;
  }
};
