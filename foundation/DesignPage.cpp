/*
 * Takes the current document from the views into the helper's m_document and reads its address
 * from there; when no document is found, the helper keeps what it held.
 */
#include "foundation/DesignPage.h"

#include "foundation/IPageViews.h"
#include "document/DocHelper.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"

bool GetDesignPage(IPageViews* views, CDocHelper& page) {
  CComPtr<IHTMLDocument2> document;
  if (!views || views->GetDesignDocument(&document) != 0 || !document) return false;
  page.m_document = document;
  return true;
}

CString GetPageUrl(const CDocHelper& page) {
  CComBSTR url;
  if (page.m_document) page.m_document->get_URL(&url);
  return CString(url);
}
