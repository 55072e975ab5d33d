#pragma once
// CTypeLibRef: the scripting names of the engine's style object, read from the engine's type
// library, for the tools that offer CSS properties by those names; the tools offer exactly
// what the style object reads. CTypeInfoRef is one type description of that library during a
// walk. Besides the property listing the tools use, the library can be listed whole (type
// names, implemented interfaces, every member) to check what the engine offers.
//
// Threads: any; the library is read-only.
#include <vector>

#include "platform/base/HResult.h"

class CStrArray;
class CString;
namespace engine {
struct TypeDescription;
}

class CTypeInfoRef {
 public:
  CTypeInfoRef() = default;

  bool IsEmpty() const { return m_type == nullptr; }
  // The implemented interface with that index; empty when there is none.
  void GetImplementedType(int index, CTypeInfoRef& out) const;
  // -1 without a type description.
  int GetFunctionCount() const;
  int GetImplementedTypeCount() const;
  // Empty without a type description.
  void GetName(CString& out) const;
  // Appends the name of each implemented interface, in order.
  void ListImplementedTypeNames(CStrArray& list) const;
  // For each implemented interface i: "\r\n*** i ***\r\n", then its member names, each once.
  void DumpImplementedTypes(CStrArray& list) const;
  // Appends each member name not yet in the list, in the interface's order.
  void ListFunctionNames(CStrArray& list) const;
  // Inserts the name of every property get, sorted and each once.
  void InsertPropertyGetNames(CStrArray& list) const;

 private:
  friend class CTypeLibRef;
  const std::vector<engine::TypeDescription>* m_library = nullptr;
  const engine::TypeDescription* m_type = nullptr;
};

class CTypeLibRef {
 public:
  CTypeLibRef() = default;
  ~CTypeLibRef() = default;
  CTypeLibRef(const CTypeLibRef&) = delete;
  CTypeLibRef& operator=(const CTypeLibRef&) = delete;

  // Loads the engine's type library; S_OK.
  HRESULT LoadMshtmlTypeLib();
  // Inserts every readable property name of the style object, in ascending exact order,
  // each once (names already in the list stay); nothing before the library is loaded.
  void ListStylePropertyNames(CStrArray& list) const;
  // The same walk: every member name of the style object's default interface not yet in the
  // list, appended in the interface's order.
  void ListStyleFunctionNames(CStrArray& list) const;
  // The type description of that name (empty first); TYPE_E_ELEMENTNOTFOUND when the library
  // has none, E_FAIL before it is loaded.
  HRESULT FindTypeInfo(LPCWSTR name, CTypeInfoRef& out) const;
  // Appends the name of every type of the library, in its order.
  void ListTypeNames(CStrArray& list) const;

 private:
  // The style object's default interface; empty when the library or the type is missing.
  CTypeInfoRef StyleInterface() const;

  const std::vector<engine::TypeDescription>* m_library = nullptr;
};
