/*
 * Looks up types in the engine's style type library and lists the names of their members.
 * CTypeLibRef gets the library from LoadMshtmlTypeLib and hands out CTypeInfoRef objects, which
 * hold pointers into it and copy nothing, so the library must stay in place while they are used.
 * An empty CTypeInfoRef stands for a failed lookup, and listing from it adds nothing.
 */
#include "css/TypeLibRef.h"

#include "platform/engine/style/StyleTypeLibrary.h"
#include "platform/mfc/String.h"
#include "text/StrArray.h"

// ---- CTypeInfoRef ----------------------------------------------------------------------------

void CTypeInfoRef::GetImplementedType(int index, CTypeInfoRef& out) const {
  // out is emptied before this object's fields are read, so it must be a different object.
  out = CTypeInfoRef();
  if (!m_type || !m_library || index < 0 || index >= static_cast<int>(m_type->implemented.size())) return;
  // The type stores positions in the library: with implemented holding 3, index 0 gives the
  // library's fourth type.
  const int at = m_type->implemented[static_cast<size_t>(index)];
  if (at < 0 || at >= static_cast<int>(m_library->size())) return;
  out.m_library = m_library;
  out.m_type = &(*m_library)[static_cast<size_t>(at)];
}

// An empty reference gives -1, so loops up to the count make no pass. The narrowing wraps: 65537
// functions count as 1.
int CTypeInfoRef::GetFunctionCount() const {
  // The count is a 16-bit field of the type's attributes.
  return m_type ? static_cast<int>(static_cast<unsigned short>(m_type->functions.size())) : -1;
}

int CTypeInfoRef::GetImplementedTypeCount() const {
  return m_type ? static_cast<int>(static_cast<unsigned short>(m_type->implemented.size())) : -1;
}

void CTypeInfoRef::GetName(CString& out) const { out = m_type ? CString(m_type->name.c_str()) : CString(); }

void CTypeInfoRef::ListImplementedTypeNames(CStrArray& list) const {
  for (int i = 0; i < GetImplementedTypeCount(); ++i) {
    CTypeInfoRef implemented;
    GetImplementedType(i, implemented);
    CString name;
    implemented.GetName(name);
    // A type that cannot be resolved adds an empty name, which keeps list positions equal to the
    // implemented indexes.
    list.AddStr(name);
  }
}

void CTypeInfoRef::DumpImplementedTypes(CStrArray& list) const {
  for (int i = 0; i < GetImplementedTypeCount(); ++i) {
    CString heading;
    heading.Format(u"\r\n*** %d ***\r\n", i);
    list.AddStr(heading);
    CTypeInfoRef implemented;
    GetImplementedType(i, implemented);
    implemented.ListFunctionNames(list);
  }
}

void CTypeInfoRef::ListFunctionNames(CStrArray& list) const {
  if (!m_type) return;
  for (int i = 0; i < GetFunctionCount(); ++i) {
    const engine::TypeMember& member = m_type->functions[static_cast<size_t>(i)];
    // Members sharing a name, such as a property's get and put, are listed once.
    if (!member.name.empty()) list.AddUnique(member.name.c_str());
  }
}

void CTypeInfoRef::InsertPropertyGetNames(CStrArray& list) const {
  if (!m_type) return;
  for (int i = 0; i < GetFunctionCount(); ++i) {
    const engine::TypeMember& member = m_type->functions[static_cast<size_t>(i)];
    // Methods and properties that can only be written are passed over; the names go in sorted,
    // unlike those of ListFunctionNames.
    if (member.invokeKind == engine::kInvokePropertyGet && !member.name.empty())
      list.InsertSortedUnique(member.name.c_str());
  }
}

// ---- CTypeLibRef -----------------------------------------------------------------------------

HRESULT CTypeLibRef::LoadMshtmlTypeLib() {
  m_library = &engine::StyleTypeLibrary();
  return S_OK;
}

// Answers E_FAIL while no library is set and TYPE_E_ELEMENTNOTFOUND for an unknown or null name.
// The comparison is case-sensitive, and out stays empty on failure.
HRESULT CTypeLibRef::FindTypeInfo(LPCWSTR name, CTypeInfoRef& out) const {
  out = CTypeInfoRef();
  if (!m_library) return E_FAIL;
  if (!name) return TYPE_E_ELEMENTNOTFOUND;
  for (const engine::TypeDescription& type : *m_library) {
    if (type.name != name) continue;
    out.m_library = m_library;
    out.m_type = &type;
    return S_OK;
  }
  return TYPE_E_ELEMENTNOTFOUND;
}

void CTypeLibRef::ListTypeNames(CStrArray& list) const {
  if (!m_library) return;
  for (const engine::TypeDescription& type : *m_library) list.AddStr(type.name.c_str());
}

// The properties are taken from the first type HTMLStyle implements, not from HTMLStyle itself.
CTypeInfoRef CTypeLibRef::StyleInterface() const {
  CTypeInfoRef style, defaultInterface;
  if (FindTypeInfo(u"HTMLStyle", style) != S_OK) return defaultInterface;
  style.GetImplementedType(0, defaultInterface);
  return defaultInterface;
}

void CTypeLibRef::ListStylePropertyNames(CStrArray& list) const { StyleInterface().InsertPropertyGetNames(list); }

void CTypeLibRef::ListStyleFunctionNames(CStrArray& list) const { StyleInterface().ListFunctionNames(list); }
