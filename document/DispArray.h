#pragma once
// CDispArray: engine objects kept by their IDispatch, each entry holding one reference.
#include "platform/com/ComPtr.h"
#include "platform/mfc/Array.h"

class CDisp {
 public:
  CDisp() = default;
  explicit CDisp(IDispatch* object) : m_disp(object) {}
  CComPtr<IDispatch> m_disp;
};

class CDispArray : public CArray<CDisp> {};
