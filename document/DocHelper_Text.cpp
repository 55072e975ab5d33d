// Text and comment nodes of the document, and HTML text turned into plain text by the
// engine's own rules.
#include "document/DocHelper.h"

#include "platform/com/ComBSTR.h"

void CDocHelper::CreateTextNodeFromHtml(LPCWSTR html, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  if (!m_document || !html || !*html) return;
  CString text;
  DecodeHtmlText(text, html);
  CreateTextNode(text.GetString(), node);
}

// Lets the engine parse the HTML in a DIV that is never put into the page, then reads back its
// text: "Q &amp; A" gives "Q & A". Without a document or a DIV the text stays as it was.
CString& CDocHelper::DecodeHtmlText(CString& text, LPCWSTR html) const {
  if (!m_document) return text;
  CComPtr<IHTMLElement> scratch;
  CComBSTR tag(u"div");
  m_document->createElement(tag, &scratch);
  if (!scratch) return text;
  CComBSTR source(html ? html : u"");
  if (!source) source = u"";
  scratch->put_innerHTML(source);
  CComBSTR plain;
  scratch->get_innerText(&plain);
  text = CString(plain);
  return text;
}

void CDocHelper::CreateComment(LPCWSTR text, IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  // Comments are created through IHTMLDocument5; a document that lacks this interface leaves the
  // node null.
  CComQIPtr<IHTMLDocument5> document5(m_document.p);
  if (!document5) return;
  CComBSTR data(text ? text : u"");
  if (!data) data = u"";
  document5->createComment(data, node);
}
