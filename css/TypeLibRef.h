#pragma once
// CTypeLibRef: the scripting names of the engine's style object, for the tools that offer
// CSS properties by those names. The names come from the one list the engine's style layer
// itself answers to, so the tools offer exactly what the style object reads.
#include "platform/base/HResult.h"

class CStrArray;

class CTypeLibRef {
 public:
  CTypeLibRef() = default;
  ~CTypeLibRef() = default;
  CTypeLibRef(const CTypeLibRef&) = delete;
  CTypeLibRef& operator=(const CTypeLibRef&) = delete;

  // Makes the style object's names available; S_OK.
  HRESULT LoadMshtmlTypeLib();
  // Inserts every readable property name of the style object, in ascending exact order,
  // each once (names already in the list stay); nothing before the names are loaded.
  void ListStylePropertyNames(CStrArray& list) const;

 private:
  bool m_loaded = false;
};
