#pragma once
// Pages loaded into the engine for the toolkit's tests, and short ways to reach their
// elements through the engine's interfaces exactly as the program does.
#include <fstream>
#include <sstream>
#include <string>

#include "element/ElementPtr.h"
#include "text/StrArray.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"

namespace toolkittest {

inline CComPtr<engine::Document> LoadHtml(std::u16string_view html) {
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(html);
  return doc;
}

inline CComPtr<engine::Document> LoadFixture(const std::string& name) {
  std::ifstream in(std::string(QV_FIXTURES) + "/toolkit/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return LoadHtml(engine::Document::DecodePage(bytes.str()));
}

inline IHTMLDocument2* Doc(engine::Document* doc) { return static_cast<IHTMLDocument2*>(doc); }

// The element with the id, through getElementById.
inline CElementPtr ById(engine::Document* doc, const char16_t* id) {
  CElementPtr result;
  CComBSTR key(id);
  Doc(doc)->getElementById(key, &result.m_element);
  return result;
}

// The index-th element of the tag in document order.
inline CElementPtr ByTag(engine::Document* doc, const char16_t* tag, int index = 0) {
  CComPtr<IHTMLElementCollection> collection;
  CComBSTR name(tag);
  Doc(doc)->getElementsByTagName(name, &collection);
  CElementPtr result;
  if (!collection) return result;
  CComPtr<IDispatch> item;
  VARIANT a;
  VariantInit(&a);
  a.vt = VT_I4;
  a.lVal = index;
  collection->item(a, a, &item);
  result = static_cast<IUnknown*>(item.p);
  return result;
}

inline std::string U8(const CString& text) { return Utf16ToUtf8(text.str()); }

// The entries of a list in order, with the separator between them.
inline std::string Join(const CStrArray& list, const char* separator) {
  std::string out;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) out += (i ? separator : "") + U8(list[i]);
  return out;
}

}  // namespace toolkittest
