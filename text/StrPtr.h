#pragma once
// CStrPtr: a string pointer that either owns its string (and deletes it) or borrows it.
#include "platform/mfc/String.h"

class CStrPtr {
 public:
  CStrPtr() = default;
  // Copying copies both fields, as assignment does: whoever copies an owning holder
  // detaches the source right after.
  CStrPtr(const CStrPtr& other) : owns(other.owns), str(other.str) {}
  // Moving hands the ownership over (the array's own storage moves its holders).
  CStrPtr(CStrPtr&& other) noexcept : owns(other.owns), str(other.str) { other.Detach(); }
  ~CStrPtr() { Release(); }

  CStrPtr& operator=(const CStrPtr& other);
  CStrPtr& operator=(CStrPtr&& other) noexcept;

  void SetRef(CString* s);
  void SetCopy(LPCWSTR text);
  void SetCopy(const CStrPtr& other);
  void Detach() { owns = 0, str = nullptr; }

  int owns = 0;
  CString* str = nullptr;

 private:
  void Release();
};
