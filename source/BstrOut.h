#pragma once
// CBstrOut: a BSTR out-parameter whose text lands in a CString when the adaptor goes out of
// scope: pass Slot() to the call, read the target after the statement.
//
// Threads: whichever thread makes the call.
#include "platform/base/Bstr.h"
#include "platform/mfc/String.h"

class CBstrOut {
 public:
  explicit CBstrOut(CString& target) : m_target(&target) {}
  ~CBstrOut();
  CBstrOut(const CBstrOut&) = delete;
  CBstrOut& operator=(const CBstrOut&) = delete;

  BSTR* Slot() { return &m_bstr; }

 private:
  BSTR m_bstr = nullptr;
  CString* m_target;
};
