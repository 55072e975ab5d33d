/*
 * On OK, applies the controls a last time, then hands the page's rules and the sample's markup to
 * the shared ending, leaving links unchanged.
 */
#include "insert/WizOption.h"

#include "platform/engine/dom/HtmlInterfaces.h"
#include "text/StrArray.h"

BEGIN_DHTML_EVENT_MAP(CWizOption)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
END_DHTML_EVENT_MAP()

HRESULT CWizOption::OnButtonOK(IHTMLElement*) {
  UpdateSample();
  CStrArray selectors, declarations;
  CollectPageRules(selectors, declarations);
  FinishWithMarkup(GetSampleHtml(), selectors, declarations, false);
  return S_OK;
}
