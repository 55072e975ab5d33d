// Insertions into the page at a markup pointer through the engine's markup services: the
// split-marker comment the paste code finds again, marker and empty SPANs, HTML fragments,
// plain text and elements.
#include "document/MarkupPtr.h"

#include "platform/com/ComBSTR.h"

namespace {

// What IMarkupServices takes as text: a writable, NUL-terminated buffer.
OLECHAR* Writable(CString& text) { return const_cast<OLECHAR*>(text.GetString()); }

}  // namespace

void CMarkupPtr::InsertSplitMarker(IHTMLElement** marker, LPCWSTR suffix) const {
  if (!marker) return;
  *marker = nullptr;
  if (!m_pointer) return;
  CComPtr<IHTMLDocument2> document;
  m_pointer->OwningDoc(&document);
  CComPtr<IMarkupServices> services;
  GetMarkupServicesOf(services, document);
  CComQIPtr<IHTMLDocument5> document5(document.p);
  if (!services || !document5) return;
  CString data(u"Quorvane-Marking-For-Split");
  if (suffix) data += suffix;
  CComPtr<IHTMLDOMNode> comment;
  document5->createComment(CComBSTR(data.GetString()), &comment);
  CComQIPtr<IHTMLElement> element(comment.p);
  if (!element) return;
  services->InsertElement(element, m_pointer, m_pointer);
  *marker = element.Detach();
}

void CMarkupPtr::MarkSplitPoint(LPCWSTR suffix) const {
  if (!m_pointer) return;
  CComPtr<IHTMLElement> marker;
  InsertSplitMarker(&marker, suffix);
}

void CMarkupPtr::InsertMarkerSpan(LPCWSTR id) const {
  if (!m_pointer) return;
  CComPtr<IMarkupServices> services;
  GetMarkupServices(services, m_pointer);
  if (!services) return;
  CMarkupPtr finish;
  if (finish.CopyFrom(*this) != 0) return;
  // The id is set as an attribute value rather than spliced into attribute text, so a
  // quote in it cannot end the value and add markup.
  CComPtr<IHTMLElement> span;
  services->CreateElement(TAGID_SPAN, nullptr, &span);
  if (!span) return;
  span->put_id(CComBSTR(id ? id : u""));
  services->InsertElement(span, m_pointer, finish.m_pointer);
}

void CMarkupPtr::InsertEmptySpan(IHTMLElement** span) const {
  if (!span) return;
  *span = nullptr;
  const CMarkupPtr finish(*this);
  CComPtr<IMarkupServices> services;
  GetMarkupServices(services, m_pointer);
  if (!services || !finish.m_pointer) return;
  services->CreateElement(TAGID_SPAN, nullptr, span);
  if (*span) services->InsertElement(*span, m_pointer, finish.m_pointer);
}

int CMarkupPtr::InsertHtml(LPCWSTR html) const {
  CComPtr<IMarkupServices> services;
  GetMarkupServices(services, m_pointer);
  if (!services || !html || !*html) return 1;
  CComPtr<IHTMLElement> span;
  InsertEmptySpan(&span);
  if (!span) return 1;
  span->put_innerHTML(CComBSTR(html));
  CComBSTR parsed;
  span->get_innerHTML(&parsed);
  services->RemoveElement(span);
  return parsed && parsed.Length() > 0 ? 0 : 1;
}

void CMarkupPtr::InsertText(LPCWSTR text) const {
  CComPtr<IMarkupServices> services;
  GetMarkupServices(services, m_pointer);
  if (!services) return;
  CString copy(text ? text : u"");
  services->InsertText(Writable(copy), copy.GetLength(), m_pointer);
}

void CMarkupPtr::InsertElementAt(IHTMLElement* element) const {
  if (!m_pointer || !element) return;
  CComPtr<IMarkupServices> services;
  GetMarkupServices(services, m_pointer);
  if (!services) return;
  CMarkupPtr start;
  if (start.CopyFrom(*this) != 0) return;
  services->InsertElement(element, start.m_pointer, m_pointer);
}
