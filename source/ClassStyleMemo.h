#pragma once
// The display styles of colour classes in their tag contexts, each asked of the settings once.
// Writing a whole page formats a hundred thousand pieces with a few dozen class and tag pairs,
// and finding a pair in the settings' tables cost more than the rest of building a piece. For
// one write only: the settings do not change while it runs.
//
// Threads: one object belongs to the thread that writes with it.
#include <string>
#include <unordered_map>

#include "platform/mfc/String.h"

class CClassStyleMemo {
 public:
  // The settings' style of "." + className in the tag context.
  const CString& Get(const CString& className, LPCWSTR tagContext);

 private:
  std::unordered_map<std::u16string, CString> m_styles;
};
