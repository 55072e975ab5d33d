#pragma once
// CObject: the class library's root class with run-time class information.

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;
  // Makes a new object of the class; null for classes without dynamic creation.
  CObject* (*m_pfnCreateObject)() = nullptr;
  bool IsDerivedFrom(const CRuntimeClass* base) const;
  // A new object of the class (the caller owns it), or null without dynamic creation.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  static const CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls)                                       \
 public:                                                           \
  static const CRuntimeClass class##cls;                           \
  const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(cls, base)                                           \
  const CRuntimeClass cls::class##cls = {#cls, RUNTIME_CLASS(base)};           \
  const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }

// Dynamic creation: the class can be made from its run-time class (views in a splitter,
// user-interface threads). It needs a default constructor.
#define DECLARE_DYNCREATE(cls) \
  DECLARE_DYNAMIC(cls)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(cls, base)                                               \
  CObject* cls::CreateObject() { return new cls; }                                   \
  const CRuntimeClass cls::class##cls = {#cls, RUNTIME_CLASS(base), &cls::CreateObject}; \
  const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }
#define DECLARE_SERIAL(cls) DECLARE_DYNAMIC(cls)
#define IMPLEMENT_SERIAL(cls, base, schema) IMPLEMENT_DYNAMIC(cls, base)
