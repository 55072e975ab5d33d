#pragma once
#include <string>

#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/Document.h"
#include "platform/mfc/String.h"

namespace enginetest {

inline CComPtr<engine::Document> Load(std::u16string_view html) {
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(html);
  return doc;
}

inline std::string Narrow(std::u16string_view s) { return Utf16ToUtf8(s); }

// The BSTR an interface getter answers, as UTF-8 for readable failures.
template <class I, class... A>
std::string GetText(I* object, HRESULT (I::*getter)(A..., BSTR*), A... args) {
  CComBSTR b;
  (object->*getter)(args..., &b);
  return Narrow(CString(b).str());
}

inline std::string BodyHtml(engine::Document* doc) { return Narrow(doc->body()->innerHtml()); }

}  // namespace enginetest
