#pragma once
// The class library's exception objects, thrown by pointer as the class library does.

class CException {
 public:
  virtual ~CException() = default;
  // Exceptions thrown by the library are heap objects that the catcher deletes.
  void Delete() { delete this; }
};

class CInvalidArgException : public CException {};
class CMemoryException : public CException {};
class CNotSupportedException : public CException {};

[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
