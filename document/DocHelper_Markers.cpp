// Lookups over the page (numbered ids, same-page link targets, STYLE elements, load
// state) and the removal of the temporary markers the design view puts into the page.
#include "document/DocHelper.h"

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "text/HtmlStr.h"

namespace {

// RemoveCursorLikeSpan and SetCursorLikeSpanColor find the span by this id, so whatever puts it
// into the page must use the same one.
constexpr char16_t kCursorLikeSpanId[] = u"Quorvane_CursorLikeSpan";

// The prefix "Sel" and the end u"_Start" give "Sel_Start"; a null prefix leaves just "_Start".
CString MarkerId(LPCWSTR prefix, const char16_t* end) { return CString(prefix ? prefix : u"") + end; }

}  // namespace

// Lets the engine do the escaping: the text goes into an unattached DIV as innerText and comes
// back as innerHTML, so "a<b" returns as "a&lt;b". On failure html keeps its former value.
CString& CDocHelper::EncodeHtmlText(CString& html, LPCWSTR text) const {
  if (!m_document) return html;
  CHtmlStr plain(text ? text : u"");
  plain.StripControlChars();
  CComPtr<IHTMLElement> scratch;
  m_document->createElement(CComBSTR(u"div"), &scratch);
  if (!scratch) return html;
  scratch->put_innerText(CComBSTR(plain.GetText().GetString()));
  CComBSTR encoded;
  scratch->get_innerHTML(&encoded);
  html = CString(encoded);
  return html;
}

void CDocHelper::Normalize() const {
  CComQIPtr<IHTMLDocument7> document7(m_document.p);
  if (document7) document7->normalize();
}

// Number 12 looks up the id "e12". The element is released first, so without a document it ends up
// empty.
void CDocHelper::GetElementByNumberedId(int n, CElementPtr& element) const {
  element.m_element.Release();
  if (!m_document) return;
  CString id;
  id.Format(u"e%d", n);
  GetElementById(id.GetString(), element);
}

void CDocHelper::FindAnchorTarget(const CElementPtr& link, CElementPtr& target) const {
  target.m_element.Release();
  if (!m_document) return;
  CString href;
  if (!link.GetSpecifiedAttribute(u"href", &href) || href.IsEmpty()) return;
  CComBSTR url;
  m_document->get_URL(&url);
  CHtmlStr own(CString(url).GetString());
  own.ToFileUrlSlashes();
  const CString& prefix = own.GetText();
  if (!prefix.IsEmpty() && href.Left(prefix.GetLength()) == prefix) href = href.Mid(prefix.GetLength());
  if (href.IsEmpty() || href[0] != u'#') return;
  CComQIPtr<IHTMLDocument3> document3(m_document.p);
  if (!document3) return;
  CComPtr<IHTMLElementCollection> named;
  document3->getElementsByName(CComBSTR(href.Mid(1).GetString()), &named);
  if (engine_com::CollectionLength(named) == 0) return;
  CComPtr<IDispatch> item;
  // When several elements share the name, the first in the collection is the target.
  named->item(CComVariant(0), CComVariant(0), &item);
  CComQIPtr<IHTMLElement> element(item.p);
  if (element) target.m_element = element.p;
}

void CDocHelper::CollectStyleElements(CElementPtrA& styles) const {
  GetElementsByTagName(u"style", styles);
  // Runs backwards because RemoveAt shifts the later entries down, and a forward loop would skip
  // the one after each removal.
  for (INT_PTR i = styles.GetSize() - 1; i >= 0; --i)
    if (styles[i].HasForeignScope()) styles.RemoveAt(i);
}

BOOL CDocHelper::IsBodyReadyStateComplete() const {
  if (!m_document) return FALSE;
  CComPtr<IHTMLElement> body;
  m_document->get_body(&body);
  CComQIPtr<IHTMLElement2> body2(body.p);
  if (!body2) return FALSE;
  CComVariant state;
  body2->get_readyState(&state);
  // The property arrives as a variant, so its type is checked before the string is read.
  return state.vt == VT_BSTR && CString(state.bstrVal).CompareNoCase(u"complete") == 0 ? TRUE : FALSE;
}

// Asks the BODY element wrapper, where IsBodyReadyStateComplete reads only the BODY's own
// readyState.
BOOL CDocHelper::IsBodyTreeComplete() const {
  CElementPtr body;
  GetBody(body);
  return body.m_element ? body.IsLoadComplete() : FALSE;
}

void CDocHelper::RemoveElementById(LPCWSTR id) const {
  CElementPtr element;
  GetElementById(id, element);
  if (element.m_element) element.RemoveFromParent();
}

void CDocHelper::RemoveCursorLikeSpan() const { RemoveElementById(kCursorLikeSpanId); }

void CDocHelper::SetCursorLikeSpanColor(LPCWSTR color) const {
  CElementPtr span;
  GetElementById(kCursorLikeSpanId, span);
  if (span.m_element) span.SetStyleValue(u"background-color", color);
}

// Deletes the two markers together with everything between them. Both must be present; with only
// one found, the page is left alone.
void CDocHelper::ExtractMarkedRange(LPCWSTR prefix) const {
  CComPtr<IHTMLDOMRange> range;
  CreateRange(&range);
  if (!range) return;
  CElementPtr start, end;
  GetElementById(MarkerId(prefix, u"_Start").GetString(), start);
  GetElementById(MarkerId(prefix, u"_End").GetString(), end);
  if (!start.m_element || !end.m_element) return;
  range->setStartBefore(start.m_element);
  // The end is set second: if the end marker stands before the start marker, the DOM range
  // collapses here and nothing is deleted.
  range->setEndAfter(end.m_element);
  range->deleteContents();
}

// Takes out the marker elements themselves, each on its own, so a missing one does not keep the
// other in the page.
void CDocHelper::RemoveStartEndMarkers(LPCWSTR prefix) const {
  RemoveElementById(MarkerId(prefix, u"_Start").GetString());
  RemoveElementById(MarkerId(prefix, u"_End").GetString());
}
