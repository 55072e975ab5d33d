/*
 * Builds one list of colours in two passes over the design view's page: first the element tree
 * from the HTML element down, then the page's style sheets in collection order. Both passes write
 * to a working list, which is merged into the caller's list at the end. Nothing is kept between
 * calls, so each call needs a design document and reads it anew.
 */
#include "dialogs/PageColourSource.h"

#include "foundation/IPageViews.h"
#include "css/Cascade.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "text/StrArray.h"
#include "dialogs/ColourCollector.h"

BOOL CPageColourSource::CollectPageColors(const CHtmlStr& names, CStrArray& colors) {
  if (m_views == nullptr) return FALSE;
  CComPtr<IHTMLDocument2> document;
  if (m_views->GetDesignDocument(&document) != 0 || !document) return FALSE;
  CDocHelper page;
  page.Attach(document.Detach());
  CElementPtr html;
  if (page.GetHtmlElement(html) != 0 || html.IsEmpty()) return FALSE;

  CStrArray found;
  CComQIPtr<IHTMLDOMNode> root(html.m_element.p);
  CColourCollector collector;
  if (root) collector.Collect(root, found);

  // The sheets as the page has them now, read afresh each time.
  CComPtr<IHTMLStyleSheetsCollection> sheets;
  page.GetStyleSheets(&sheets);
  LONG count = 0;
  if (sheets) sheets->get_length(&count);
  for (LONG i = 0; i < count; ++i) {
    CComVariant where(static_cast<int>(i));
    CComVariant item;
    // An item that cannot be fetched or is no style sheet is passed over, and the remaining sheets
    // are still read.
    if (FAILED(sheets->item(&where, &item)) || item.vt != VT_DISPATCH || !item.pdispVal) continue;
    CComPtr<IHTMLStyleSheet> sheet;
    if (FAILED(item.pdispVal->QueryInterface(IID_IHTMLStyleSheet, reinterpret_cast<void**>(&sheet))) || !sheet)
      continue;
    CCascade cascade;
    cascade.Load(sheet, FALSE);
    cascade.CollectColors(found, &names);
  }
  // The caller's list is touched only here, so the FALSE returns above leave it as it was.
  for (INT_PTR i = 0; i < found.GetSize(); ++i) colors.AddUnique(found[i]);
  return TRUE;
}
