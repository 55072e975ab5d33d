// The page's style sheets as the document offers them.
#include "platform/engine/style/Cascade.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/StyleSheet.h"

namespace engine {

// Detach passes the collection's reference to the caller, who releases it.
HRESULT Document::get_styleSheets(IHTMLStyleSheetsCollection** p) {
  if (!p) return E_POINTER;
  *p = StyleSheetsCollection::Create(cascade().sheets()).Detach();
  return S_OK;
}

HRESULT Document::createStyleSheet(BSTR href, LONG index, IHTMLStyleSheet** p) {
  if (!p) return E_POINTER;
  *p = nullptr;
  Element* headElement = head();
  if (!headElement) return E_FAIL;
  // SysStringLen gives 0 for a null BSTR, so a null href and an empty one both lead to a STYLE
  // element, and any other href to a LINK.
  std::u16string url(href ? href : u"", SysStringLen(href));
  CComPtr<Element> owner = createElement(url.empty() ? u"style" : u"link");
  if (!owner) return E_FAIL;
  if (!url.empty()) {
    owner->setAttribute(u"rel", u"stylesheet");
    owner->setAttribute(u"href", url);
  }
  // Before the index-th sheet owner of HEAD; at the end for -1 or beyond.
  Node* before = nullptr;
  if (index >= 0) {
    LONG seen = 0;
    for (const auto& c : headElement->children()) {
      Element* e = c->kind() == NodeKind::Element ? static_cast<Element*>(c.p) : nullptr;
      if (!e || !(e->is(u"style") || e->is(u"link"))) continue;
      // Only STYLE and LINK children are counted. With META, STYLE, TITLE, LINK and index 1, STYLE
      // raises seen to 1 and LINK becomes the insertion point.
      if (seen++ == index) {
        before = e;
        break;
      }
    }
  }
  HRESULT hr = InsertNode(headElement, owner, before);
  if (FAILED(hr)) return hr;
  StyleSheet* sheet = cascade().sheetOf(owner);
  if (!sheet) return E_FAIL;
  *p = sheet;
  // The pointer from sheetOf is borrowed, so the caller gets a reference of its own.
  sheet->AddRef();
  return S_OK;
}

}  // namespace engine
