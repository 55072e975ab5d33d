#pragma once
// The display styles of colour classes in their tag contexts, each asked of the settings once.
// Writing a whole page formats a hundred thousand pieces with a few dozen class and tag pairs,
// and finding a pair in the settings' tables cost more than the rest of building a piece. For
// one write only: the settings do not change while it runs.
//
// Threads: one object belongs to the thread that writes with it.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/mfc/String.h"

class CPasteAttr;
class CRichAttrs;

class CClassStyleMemo {
 public:
  CClassStyleMemo();
  ~CClassStyleMemo();
  CClassStyleMemo(const CClassStyleMemo&) = delete;
  CClassStyleMemo& operator=(const CClassStyleMemo&) = delete;

  // The settings' style of "." + className in the tag context.
  const CString& Get(const CString& className, LPCWSTR tagContext);
  // The character attributes of that style, as a range of the class builds them.
  const CRichAttrs& Attrs(const CString& className, LPCWSTR tagContext);

 private:
  // Tag context, NUL, class name.
  std::u16string& KeyOf(const CString& className, LPCWSTR tagContext);

  std::unordered_map<std::u16string, CString> m_styles;
  std::unordered_map<std::u16string, std::unique_ptr<CPasteAttr>> m_attrs;
  std::u16string m_key;  // reused, so that a lookup allocates nothing
};
