/*
 * Works on a whole page through the one document reference the class holds. That reference comes
 * from a document interface or from an element, and lookups made without it give a failure code,
 * zero or an unset result. Finding HEAD and HTML first tries the page's root element and gathers
 * elements by tag when that shortcut fails. The HTML text and character counts build on those
 * lookups, and a new range is placed through the HTML element.
 */
#include "document/DocHelper.h"

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "text/HtmlStr.h"

int CDocHelper::Attach(IUnknown* document) {
  m_document.Release();
  if (!document) return 1;
  // The query adds a reference of its own, so the document outlives the Release that follows.
  // Swapping the two could destroy the object before it is queried.
  const HRESULT hr = document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&m_document));
  document->Release();  // the caller's reference is consumed
  return hr;
}

void CDocHelper::AttachFromElement(IHTMLElement* element) {
  if (!element) return;
  CComPtr<IDispatch> dispatch;
  element->get_document(&dispatch);
  if (!dispatch) return;
  CComQIPtr<IHTMLDocument2> document(dispatch.p);
  m_document = document.p;
}

int CDocHelper::GetElementsByTagName(LPCWSTR tag, CElementPtrA& out) const {
  if (!m_document) return 1;
  CComPtr<IHTMLElementCollection> all;
  m_document->get_all(&all);
  if (!all) return 1;
  CComPtr<IDispatch> tagged;
  all->tags(CComVariant(tag ? tag : u""), &tagged);
  CComQIPtr<IHTMLElementCollection> collection(tagged.p);
  if (!collection) return 1;
  out.AddCollection(collection);
  return 0;
}

namespace {

// The return code of the search needs no check: a failed search appends nothing, so the empty
// array covers both failure and a page without the tag. The result is emptied first, so a caller
// never mistakes an earlier element for a match.
int FirstOfTag(const CDocHelper& helper, LPCWSTR tag, CElementPtr& result) {
  result.m_element.Release();
  CElementPtrA found;
  helper.GetElementsByTagName(tag, found);
  if (found.GetSize() == 0) return 1;
  result.m_element = found[0].m_element.p;
  return 0;
}

// The comparison ignores case because the engine may report a tag as "HTML" or "html". A name that
// cannot be read stays empty and matches no tag.
bool HasTag(IHTMLElement* element, const char16_t* tag) {
  if (!element) return false;
  CComBSTR name;
  element->get_tagName(&name);
  return CString(name).CompareNoCase(tag) == 0;
}

// The page's root when it is the HTML element: nothing comes before it in document order, so
// it is the first HTML element, found without gathering every element of a large page (the
// selection asks for it at each keystroke's update). Null otherwise.
CComPtr<IHTMLElement> RootHtml(IHTMLDocument2* document) {
  CComPtr<IHTMLElement> root;
  if (document) document->get_documentElement(&root);
  return HasTag(root, u"html") ? root : nullptr;
}

void StrippedOuterHtml(const CElementPtr& element, CHtmlStr& out) {
  if (!element.m_element) return;
  CString html;
  element.GetOuterHtml(html);
  out.SetText(html.GetString());
  out.StripControlChars();
}

}  // namespace

int CDocHelper::GetHead(CElementPtr& head) const {
  // The root's first child element is the second element in document order: when it is the
  // HEAD, no other HEAD comes before it.
  if (CComPtr<IHTMLElement> html = RootHtml(m_document)) {
    // Child 0 may be something else or missing; HasTag takes null as no match, and control then
    // falls to the search by tag below.
    CComPtr<IHTMLElement> first = engine_com::CollectionElement(engine_com::ChildrenOf(html), 0);
    if (HasTag(first, u"head")) {
      head.m_element = first;
      return 0;
    }
  }
  return FirstOfTag(*this, u"head", head);
}

int CDocHelper::GetHtmlElement(CElementPtr& html) const {
  if (CComPtr<IHTMLElement> root = RootHtml(m_document)) {
    html.m_element = root;
    return 0;
  }
  return FirstOfTag(*this, u"html", html);
}

HRESULT CDocHelper::GetBody(CElementPtr& body) const {
  // Emptied before the document test, so callers that look at the element instead of the result
  // see null on failure.
  body.m_element.Release();
  if (!m_document) return 1;
  return m_document->get_body(&body.m_element);
}

void CDocHelper::GetHeadOuterHtml(CHtmlStr& out) const {
  if (!m_document) return;
  CElementPtr head;
  GetHead(head);
  StrippedOuterHtml(head, out);
}

void CDocHelper::GetBodyOuterHtml(CHtmlStr& out) const {
  if (!m_document) return;
  CElementPtr body;
  GetBody(body);
  StrippedOuterHtml(body, out);
}

int CDocHelper::GetHeadCharCount() const {
  if (!m_document) return 0;
  // Starts empty and stays so when the page has no HEAD, since StrippedOuterHtml then writes
  // nothing.
  CHtmlStr text;
  GetHeadOuterHtml(text);
  return text.CountCharsNoControls();
}

int CDocHelper::GetBodyCharCount() const {
  if (!m_document) return 0;
  CHtmlStr text;
  GetBodyOuterHtml(text);
  return text.CountCharsNoControls();
}

void CDocHelper::GetTagCollection(LPCWSTR tag, IHTMLElementCollection** collection) const {
  if (!collection) return;
  *collection = nullptr;
  CComQIPtr<IHTMLDocument3> document3(m_document.p);
  if (!document3) return;
  CComBSTR name(tag ? tag : u"");
  document3->getElementsByTagName(name, collection);
}

void CDocHelper::GetElementById(LPCWSTR id, CElementPtr& element) const {
  CComQIPtr<IHTMLDocument3> document3(m_document.p);
  if (!document3) return;
  CComBSTR key(id ? id : u"");
  document3->getElementById(key, &element.m_element);
}

void CDocHelper::CreateTextNode(LPCWSTR text, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  CComQIPtr<IHTMLDocument3> document3(m_document.p);
  if (!document3) return;
  CComBSTR data(text ? text : u"");
  if (!data) data = u"";
  document3->createTextNode(data, node);
}

void CDocHelper::CreateRange(IHTMLDOMRange** range) const {
  if (!range) return;
  *range = nullptr;
  CComQIPtr<IDocumentRange> documentRange(m_document.p);
  if (!documentRange) return;
  documentRange->createRange(range);
  if (!*range) return;
  CElementPtr html;
  GetHtmlElement(html);
  // Without an HTML element the caller still receives the range, at the position the engine gave
  // it.
  if (!html.m_element) return;
  (*range)->setStart(html.m_element, 0);
  (*range)->setEnd(html.m_element, 0);
}
