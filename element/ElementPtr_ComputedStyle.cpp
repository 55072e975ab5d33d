// The style of an element as laid out: the engine's computed font at a position just
// inside the element's start tag.
#include "element/ElementPtr.h"
#include "platform/engine/layout/LayoutInterfaces.h"

void CElementPtr::GetComputedStyle(IHTMLComputedStyle** style) const {
  if (!style) return;
  *style = nullptr;
  if (!m_element) return;
  CComPtr<IDispatch> dispatch;
  m_element->get_document(&dispatch);
  CComQIPtr<IHTMLDocument2> document(dispatch.p);
  if (!document) return;
  CComPtr<IDisplayServices> display;
  document->QueryInterface(IID_IDisplayServices, reinterpret_cast<void**>(&display.p));
  if (!display) return;
  // A pointer at the start of the document's markup, then just inside the element.
  CComPtr<IMarkupServices> services;
  document->QueryInterface(IID_IMarkupServices, reinterpret_cast<void**>(&services.p));
  CComPtr<IMarkupContainer> container;
  document->QueryInterface(IID_IMarkupContainer, reinterpret_cast<void**>(&container.p));
  if (!services || !container) return;
  CComPtr<IMarkupPointer> pointer;
  services->CreateMarkupPointer(&pointer);
  if (!pointer || FAILED(pointer->MoveToContainer(container, TRUE))) return;
  if (FAILED(pointer->MoveAdjacentToElement(m_element, ELEM_ADJ_AfterBegin))) return;
  CComPtr<IHTMLComputedStyle> computed;
  display->GetComputedStyle(pointer, &computed);
  *style = computed.Detach();
}

void CElementPtr::GetComputedFontName(CString& name) const {
  CComPtr<IHTMLComputedStyle> computed;
  GetComputedStyle(&computed);
  if (!computed) return;
  // The engine writes the face name with its terminating zero into a zeroed block of
  // 500 units; the name is what stands before the first zero.
  std::u16string buffer(500, u'\0');
  computed->get_fontName(buffer.data());
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  name = CString(buffer.c_str());
}

float CElementPtr::GetComputedFontSizePt() const {
  CComPtr<IHTMLComputedStyle> computed;
  GetComputedStyle(&computed);
  if (!computed) return 0;
  LONG twips = 0;
  if (FAILED(computed->get_fontSize(&twips))) return 0;
  return static_cast<float>(twips) / 20.0f;
}
