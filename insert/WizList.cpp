/*
 * Turns the controls into list and item rules, including their hover states, and builds a fresh
 * three-item list to show them. OK runs the same refresh, then passes the rules and the sample's
 * markup to the base class.
 */
#include "insert/WizList.h"

#include "element/ElementPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "text/StrArray.h"

BEGIN_DHTML_EVENT_MAP(CWizList)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
END_DHTML_EVENT_MAP()

void CWizList::UpdateSample() {
  // The old hover rules must go before the placeholders, such as ".liexampleh", are renamed to the
  // same selectors.
  RemovePageRule(u".liexample:hover");
  RemovePageRule(u".listexample:hover");
  ReadControls();
  RenamePageRule(u".liexampleh", u".liexample:hover");
  RenamePageRule(u".listexampleh", u".listexample:hover");
  RebuildSample();
}

void CWizList::RebuildSample() {
  CComPtr<IHTMLElement> sampleElement;
  if (FAILED(GetElement(u"mihon", &sampleElement)) || !sampleElement) return;
  CElementPtr sample(sampleElement.p);
  // Emptying the container first keeps repeated refreshes from piling up lists, and OK from
  // inserting several.
  sample.RemoveAllChildren();
  CComPtr<IHTMLElement> listElement;
  sample.CreateChild(u"ul", nullptr, u"見本リスト:", &listElement, FALSE);
  if (!listElement) return;
  CElementPtr list(listElement.p);
  list.AddClassNames(u"listexample");
  for (const char16_t* text : {u"リスト要素１", u"リスト要素２", u"リスト要素３"}) {
    CComPtr<IHTMLElement> item;
    list.CreateChild(u"li", nullptr, text, &item, FALSE);
    if (item) CElementPtr(item.p).AddClassNames(u"liexample");
  }
}

HRESULT CWizList::OnButtonOK(IHTMLElement*) {
  UpdateSample();
  CStrArray selectors, declarations;
  CollectPageRules(selectors, declarations);
  FinishWithMarkup(GetSampleHtml(), selectors, declarations, false);
  return S_OK;
}
