/*
 * Captures an element for a result list, resetting the text and index first so that a null element
 * leaves no stale values.
 */
#include "source/SearchRes.h"

#include "platform/com/ComBSTR.h"

void CSearchRes::Fill(IHTMLElement* e) {
  element = CElementPtr(e);
  outerHtml.Empty();
  sourceIndex = -1;
  if (!e) return;
  CComBSTR html;
  e->get_outerHTML(&html);
  const int length = static_cast<int>(SysStringLen(html));
  // A 500-character string is cut to 200.
  outerHtml = CString(html ? static_cast<LPCWSTR>(html) : u"", length < kHtmlLength ? length : kHtmlLength);
  LONG index = -1;
  if (SUCCEEDED(e->get_sourceIndex(&index))) sourceIndex = static_cast<int>(index);
}
