#pragma once
// CObject: the class library's root class with run-time class information.

struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;
  bool IsDerivedFrom(const CRuntimeClass* base) const;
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

// Run-time creation is not used; the dynamic forms carry the class information only.
#define DECLARE_DYNCREATE(cls) DECLARE_DYNAMIC(cls)
#define IMPLEMENT_DYNCREATE(cls, base) IMPLEMENT_DYNAMIC(cls, base)
#define DECLARE_SERIAL(cls) DECLARE_DYNAMIC(cls)
#define IMPLEMENT_SERIAL(cls, base, schema) IMPLEMENT_DYNAMIC(cls, base)
