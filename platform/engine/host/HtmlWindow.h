#pragma once
// The window object of a page: the current event and the scrolling of its view.
#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/HostInterfaces.h"

namespace engine {

class HtmlWindow final : public CRefCounted, public IHTMLWindow2 {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  explicit HtmlWindow(Document* document) : m_document(document) {}

  HRESULT get_event(IHTMLEventObj** p) override;
  HRESULT get_document(IHTMLDocument2** p) override;
  // The view's scroll bars follow: the page is scrolled and its window repainted.
  HRESULT scrollTo(LONG x, LONG y) override;
  HRESULT scrollBy(LONG x, LONG y) override;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<Document> m_document;
};

}  // namespace engine
