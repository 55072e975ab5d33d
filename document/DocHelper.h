#pragma once
// CDocHelper: the handle through which a component reaches the page the rendering
// engine shows. It holds one counted reference to the document and carries the helpers
// that work on the whole document. Helpers that return an int give 0 for success and 1
// when the document, an interface or the element is missing, unless said otherwise.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/String.h"

class CElementPtr;
class CElementPtrA;
class CHtmlStr;

class CDocHelper {
 public:
  CDocHelper() = default;
  CDocHelper(const CDocHelper&) = delete;
  CDocHelper& operator=(const CDocHelper&) = delete;
  ~CDocHelper() = default;

  IHTMLDocument2* operator->() const { return m_document; }
  operator IHTMLDocument2*() const { return m_document; }
  bool IsEmpty() const { return m_document == nullptr; }

  // Takes over the caller's reference to any interface of a document: the holder is
  // emptied, the argument queried for IHTMLDocument2 and released whatever the query
  // gave. 1 for a null argument, else the query's HRESULT.
  int Attach(IUnknown* document);
  // The element's document replaces the held one; nothing changes when the element
  // gives none.
  void AttachFromElement(IHTMLElement* element);

  // Every element of the tag, appended. 0 when appended, 1 when anything is missing.
  int GetElementsByTagName(LPCWSTR tag, CElementPtrA& out) const;
  int GetHead(CElementPtr& head) const;
  int GetHtmlElement(CElementPtr& html) const;
  // 1 without a document, else get_body's HRESULT; callers test the element.
  HRESULT GetBody(CElementPtr& body) const;
  // The outer HTML without control characters; unchanged without a document.
  void GetHeadOuterHtml(CHtmlStr& out) const;
  void GetBodyOuterHtml(CHtmlStr& out) const;
  // Characters of the outer HTML, control characters left out and an entity reference
  // counted as one; 0 without a document.
  int GetHeadCharCount() const;
  int GetBodyCharCount() const;
  // A live collection of the elements with the tag; null when it cannot be had.
  void GetTagCollection(LPCWSTR tag, IHTMLElementCollection** collection) const;
  // Unchanged without a document; null when the page has no such element.
  void GetElementById(LPCWSTR id, CElementPtr& element) const;
  void CreateTextNode(LPCWSTR text, IHTMLDOMNode** node) const;
  // A range collapsed at offset 0 of the HTML element.
  void CreateRange(IHTMLDOMRange** range) const;

  // ---- Text and comment nodes, HTML text (DocHelper_Text.cpp) -----------------------------
  // A text node of the HTML text as the engine reads it (tags dropped, references
  // resolved); null without a document or for an empty text.
  void CreateTextNodeFromHtml(LPCWSTR html, IHTMLDOMNode** node) const;
  // The plain text of HTML text, through a scratch DIV that never enters the page.
  CString& DecodeHtmlText(CString& text, LPCWSTR html) const;
  // A comment node holding the text; null without a document.
  void CreateComment(LPCWSTR text, IHTMLDOMNode** node) const;

  CComPtr<IHTMLDocument2> m_document;
};
