/*
 * Records an element's tag name and its cleaned outer HTML, and leaves the other five texts as
 * they were.
 */
#include "document/ElementAnalyzer.h"

#include "text/HtmlStr.h"

#include "element/ElementPtr.h"

void CElementAnalyzer::FillFromElement(IHTMLElement* element) {
  if (!element) return;
  CElementPtr wrapper(element);
  m_texts[0] = wrapper.GetTagName();
  CString outer;
  wrapper.GetOuterHtml(outer);
  CHtmlStr text(outer.GetString());
  text.StripControlChars();
  m_texts[6] = text.GetText();
}
