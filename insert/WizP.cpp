/*
 * Styles a sample paragraph, moving placeholder rules onto its first-letter and first-line
 * pseudo-elements, and inserts it on OK with a prompt in place of its text.
 */
#include "insert/WizP.h"

#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "text/StrArray.h"

BEGIN_DHTML_EVENT_MAP(CWizP)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
END_DHTML_EVENT_MAP()

void CWizP::UpdateSample() {
  // Clears the last refresh's results so that the renames below do not meet their own selectors.
  RemovePageRule(u".divexample:first-letter");
  RemovePageRule(u".divexample:first-line");
  ReadControls();
  RenamePageRule(u".divexamplec", u".divexample:first-letter");
  RenamePageRule(u".divexamplel", u".divexample:first-line");
}

void CWizP::SetSamplePlaceholder() {
  CComPtr<IHTMLElement> paragraph;
  if (FAILED(GetElement(u"divexampleid", &paragraph)) || !paragraph) return;
  CComBSTR text(u"ここを編集してください");
  paragraph->put_innerText(text);
}

HRESULT CWizP::OnButtonOK(IHTMLElement*) {
  UpdateSample();
  CStrArray selectors, declarations;
  CollectPageRules(selectors, declarations);
  // Must precede the reading of the markup, or the sample's own text would be inserted.
  SetSamplePlaceholder();
  FinishWithMarkup(GetElementHtmlWithoutId(u"divexampleid"), selectors, declarations, false);
  return S_OK;
}
