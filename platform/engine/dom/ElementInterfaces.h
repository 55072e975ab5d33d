#pragma once
// The interfaces of particular elements (anchor, input, select, option, table cell, table,
// link, style, meta), answered for an element by a small object made when someone asks for
// one. Few elements are ever asked, and each interface an element carried itself would cost
// every element of a page a pointer. The object holds its element, forwards each member to
// it and answers QueryInterface (IUnknown included) as the element does, so the element's
// identity is unchanged; each request makes a new object.
#include "platform/com/RefCounted.h"
#include "platform/engine/dom/HtmlInterfaces.h"

namespace engine {

class Element;

class ElementInterfaces final : public CRefCounted,
                                public IHTMLAnchorElement,
                                public IHTMLInputElement,
                                public IHTMLSelectElement,
                                public IHTMLOptionElement,
                                public IHTMLTableCell,
                                public IHTMLTable,
                                public IHTMLLinkElement,
                                public IHTMLStyleElement,
                                public IHTMLMetaElement {
 public:
  // Hands out the interface riid of element (which must fit its tag) with one reference.
  static HRESULT HandOut(Element* element, REFIID riid, void** ppv);

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return AddRefImpl(); }
  ULONG Release() override { return ReleaseImpl(); }
  QV_IDISPATCH_NOT_BOUND

  HRESULT get_href(BSTR* p) override;
  HRESULT get_name(BSTR* p) override;
  HRESULT get_rel(BSTR* p) override;
  HRESULT get_type(BSTR* p) override;
  HRESULT put_type(BSTR v) override;
  HRESULT get_value(BSTR* p) override;
  HRESULT put_value(BSTR v) override;
  HRESULT get_checked(VARIANT_BOOL* p) override;
  HRESULT put_checked(VARIANT_BOOL v) override;
  HRESULT get_defaultChecked(VARIANT_BOOL* p) override;
  HRESULT put_defaultChecked(VARIANT_BOOL v) override;
  HRESULT get_status(VARIANT_BOOL* p) override;
  HRESULT put_status(VARIANT_BOOL v) override;
  HRESULT get_defaultValue(BSTR* p) override;
  HRESULT put_defaultValue(BSTR v) override;
  HRESULT get_selectedIndex(LONG* p) override;
  HRESULT put_selectedIndex(LONG v) override;
  HRESULT get_length(LONG* p) override;
  HRESULT item(VARIANT name, VARIANT index, IDispatch** p) override;
  HRESULT get_text(BSTR* p) override;
  HRESULT get_colSpan(LONG* p) override;
  HRESULT put_colSpan(LONG v) override;
  HRESULT get_rowSpan(LONG* p) override;
  HRESULT put_rowSpan(LONG v) override;
  HRESULT get_cellSpacing(VARIANT* p) override;
  HRESULT put_cellSpacing(VARIANT v) override;
  HRESULT get_styleSheet(IHTMLStyleSheet** p) override;
  HRESULT get_httpEquiv(BSTR* p) override;
  HRESULT put_httpEquiv(BSTR v) override;
  HRESULT get_content(BSTR* p) override;
  HRESULT put_content(BSTR v) override;
  HRESULT get_charset(BSTR* p) override;

 private:
  explicit ElementInterfaces(Element* element);
  ~ElementInterfaces() override;

  Element* m_element;  // one reference of ours
};

}  // namespace engine
