/*
 * Applies the controls to the image sample, then swaps the image element for its own clone. OK
 * repeats that refresh before it collects the page's rules and the image's markup.
 */
#include "insert/WizImg.h"

#include "element/ElementPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "text/StrArray.h"

BEGIN_DHTML_EVENT_MAP(CWizImg)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
END_DHTML_EVENT_MAP()

void CWizImg::UpdateSample() {
  ReadControls();
  RecreateSampleImage();
}

void CWizImg::RecreateSampleImage() {
  CComPtr<IHTMLElement> holder, image;
  if (FAILED(GetElement(u"target", &holder)) || FAILED(GetElement(u"imagetarget", &image)) || !holder || !image) return;
  CComPtr<IHTMLElement> copy;
  CElementPtr(image.p).CloneElement(&copy);
  // The old image leaves only once a copy exists, so a failed clone keeps the sample.
  if (!copy) return;
  CElementPtr(image.p).RemoveFromParent();
  CElementPtr(holder.p).AppendChild(copy);
}

HRESULT CWizImg::OnButtonOK(IHTMLElement*) {
  UpdateSample();
  CStrArray selectors, declarations;
  CollectPageRules(selectors, declarations);
  // The last argument asks for relative links, as the markup names the chosen file.
  FinishWithMarkup(GetElementHtmlWithoutId(u"imagetarget"), selectors, declarations, true);
  return S_OK;
}
