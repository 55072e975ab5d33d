/*
 * Stands in for an element when one of its tag-specific interfaces is asked for. HandOut makes the
 * object and returns the base pointer that matches the id; after that, each property call goes
 * straight to the same-named method of the element, and no state is kept here but the element
 * pointer. The object and the element are counted separately, and the object's one reference to
 * the element lasts from constructor to destructor.
 */
#include "platform/engine/dom/ElementInterfaces.h"

#include "platform/engine/dom/Element.h"

namespace engine {

ElementInterfaces::ElementInterfaces(Element* element) : m_element(element) { m_element->AddRef(); }

// This may be the element's last reference, if the caller kept only the tag's interface.
ElementInterfaces::~ElementInterfaces() { m_element->Release(); }

// The tag is not checked here; Element::QueryInterfaceImpl has done that before calling.
HRESULT ElementInterfaces::HandOut(Element* element, REFIID riid, void** ppv) {
  auto* made = new ElementInterfaces(element);
  // Each base has its own address within the object, and ppv carries no type, so the cast must
  // name exactly the interface asked for. Both input ids receive the IHTMLInputElement pointer.
  if (riid == IID_IHTMLAnchorElement)
    *ppv = static_cast<IHTMLAnchorElement*>(made);
  else if (riid == IID_IHTMLInputElement || riid == IID_IHTMLInputTextElement)
    *ppv = static_cast<IHTMLInputElement*>(made);
  else if (riid == IID_IHTMLSelectElement)
    *ppv = static_cast<IHTMLSelectElement*>(made);
  else if (riid == IID_IHTMLOptionElement)
    *ppv = static_cast<IHTMLOptionElement*>(made);
  else if (riid == IID_IHTMLTableCell)
    *ppv = static_cast<IHTMLTableCell*>(made);
  else if (riid == IID_IHTMLTable)
    *ppv = static_cast<IHTMLTable*>(made);
  else if (riid == IID_IHTMLLinkElement)
    *ppv = static_cast<IHTMLLinkElement*>(made);
  else if (riid == IID_IHTMLStyleElement)
    *ppv = static_cast<IHTMLStyleElement*>(made);
  else if (riid == IID_IHTMLMetaElement)
    *ppv = static_cast<IHTMLMetaElement*>(made);
  else {
    // No reference has been handed out yet, so a plain delete is right, and the destructor gives
    // the element's reference back.
    delete made;
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // This is the reference the caller must release.
  made->AddRef();
  return S_OK;
}

// Asking the element keeps its tag test in force: an anchor's object also derives from IHTMLTable,
// yet a request for that is judged by the element's name. Asking again for the same tag interface
// gives a different pointer, so identity has to be compared through IUnknown.
HRESULT ElementInterfaces::QueryInterface(REFIID riid, void** ppv) { return m_element->QueryInterface(riid, ppv); }

HRESULT ElementInterfaces::get_href(BSTR* p) { return m_element->get_href(p); }
HRESULT ElementInterfaces::get_name(BSTR* p) { return m_element->get_name(p); }
HRESULT ElementInterfaces::get_rel(BSTR* p) { return m_element->get_rel(p); }
// One override serves every base that declares the same signature, so the input, link and style
// interfaces share this one. Changing a signature here would leave those bases without an
// implementation.
HRESULT ElementInterfaces::get_type(BSTR* p) { return m_element->get_type(p); }
HRESULT ElementInterfaces::put_type(BSTR v) { return m_element->put_type(v); }
HRESULT ElementInterfaces::get_value(BSTR* p) { return m_element->get_value(p); }
HRESULT ElementInterfaces::put_value(BSTR v) { return m_element->put_value(v); }
HRESULT ElementInterfaces::get_checked(VARIANT_BOOL* p) { return m_element->get_checked(p); }
HRESULT ElementInterfaces::put_checked(VARIANT_BOOL v) { return m_element->put_checked(v); }
HRESULT ElementInterfaces::get_defaultChecked(VARIANT_BOOL* p) { return m_element->get_defaultChecked(p); }
HRESULT ElementInterfaces::put_defaultChecked(VARIANT_BOOL v) { return m_element->put_defaultChecked(v); }
HRESULT ElementInterfaces::get_status(VARIANT_BOOL* p) { return m_element->get_status(p); }
HRESULT ElementInterfaces::put_status(VARIANT_BOOL v) { return m_element->put_status(v); }
HRESULT ElementInterfaces::get_defaultValue(BSTR* p) { return m_element->get_defaultValue(p); }
HRESULT ElementInterfaces::put_defaultValue(BSTR v) { return m_element->put_defaultValue(v); }
HRESULT ElementInterfaces::get_selectedIndex(LONG* p) { return m_element->get_selectedIndex(p); }
HRESULT ElementInterfaces::put_selectedIndex(LONG v) { return m_element->put_selectedIndex(v); }
HRESULT ElementInterfaces::get_length(LONG* p) { return m_element->get_length(p); }
HRESULT ElementInterfaces::item(VARIANT name, VARIANT index, IDispatch** p) { return m_element->item(name, index, p); }
HRESULT ElementInterfaces::get_text(BSTR* p) { return m_element->get_text(p); }
HRESULT ElementInterfaces::get_colSpan(LONG* p) { return m_element->get_colSpan(p); }
HRESULT ElementInterfaces::put_colSpan(LONG v) { return m_element->put_colSpan(v); }
HRESULT ElementInterfaces::get_rowSpan(LONG* p) { return m_element->get_rowSpan(p); }
HRESULT ElementInterfaces::put_rowSpan(LONG v) { return m_element->put_rowSpan(v); }
HRESULT ElementInterfaces::get_cellSpacing(VARIANT* p) { return m_element->get_cellSpacing(p); }
HRESULT ElementInterfaces::put_cellSpacing(VARIANT v) { return m_element->put_cellSpacing(v); }
// Reached through both the link and the style interface.
HRESULT ElementInterfaces::get_styleSheet(IHTMLStyleSheet** p) { return m_element->get_styleSheet(p); }
HRESULT ElementInterfaces::get_httpEquiv(BSTR* p) { return m_element->get_httpEquiv(p); }
HRESULT ElementInterfaces::put_httpEquiv(BSTR v) { return m_element->put_httpEquiv(v); }
HRESULT ElementInterfaces::get_content(BSTR* p) { return m_element->get_content(p); }
HRESULT ElementInterfaces::put_content(BSTR v) { return m_element->put_content(v); }
HRESULT ElementInterfaces::get_charset(BSTR* p) { return m_element->get_charset(p); }

}  // namespace engine
