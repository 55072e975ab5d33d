#include "insert/WizLink.h"

#include "element/ElementPtr.h"
#include "insert/WizardText.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/win/MessageBox.h"
#include "text/StrArray.h"

BEGIN_DHTML_EVENT_MAP(CWizLink)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
END_DHTML_EVENT_MAP()

void CWizLink::UpdateSample() {
  for (const char16_t* selector : {u".anchor", u".anchor:link", u".anchor:visited", u".anchor:hover", u".anchor:active"})
    RemovePageRule(selector);
  ReadControls();
  RenamePageRule(u".frame", u".anchor:link");
  RenamePageRule(u".visited", u".anchor:visited");
  RenamePageRule(u".hover", u".anchor:hover");
  RenamePageRule(u".click", u".anchor:active");
}

void CWizLink::OnWizardButton() {
  CComPtr<IHTMLEventObj> event;
  if (SUCCEEDED(GetEvent(&event)) && event) {
    CComPtr<IHTMLElement> source;
    event->get_srcElement(&source);
    if (source && CElementPtr(source.p).GetId() == u"get_back") {
      ResetSample();
      return;
    }
  }
  CWizBase::OnWizardButton();
}

void CWizLink::ResetSample() {
  CComPtr<IHTMLElement> sampleElement;
  if (FAILED(GetElement(u"mihon", &sampleElement)) || !sampleElement) return;
  CElementPtr sample(sampleElement.p);
  sample.RemoveAllChildren();
  CComPtr<IHTMLElement> link;
  sample.CreateChild(u"a", nullptr, u"<<見本リンク>>", &link, FALSE);
  if (!link) return;
  CElementPtr anchor(link.p);
  anchor.AddClassNames(u"anchor");
  anchor.SetAttribute(u"href", u"#target");
  UpdateSample();
}

void CWizLink::KeepAnchorRules(CStrArray& selectors, CStrArray& declarations) {
  for (INT_PTR i = selectors.GetSize() - 1; i >= 0; --i) {
    if (selectors[i].Left(6).CompareNoCase(u"anchor") == 0) continue;
    selectors.RemoveAt(i);
    if (i < declarations.GetSize()) declarations.RemoveAt(i);
  }
}

void CWizLink::RenameAnchorSelectors(const CString& name, CStrArray& selectors) {
  for (INT_PTR i = 0; i < selectors.GetSize(); ++i) {
    CString selector = selectors[i];
    selector.Replace(u"anchor", name.GetString());
    selectors[i] = selector;
  }
}

HRESULT CWizLink::OnButtonOK(IHTMLElement*) {
  UpdateSample();
  CStrArray selectors, declarations;
  CollectPageRules(selectors, declarations);
  CString markup = GetSampleHtml();
  KeepAnchorRules(selectors, declarations);
  CStrArray name;
  name.Add(u"anchor");
  CStrArray documentClasses;
  CollectDocumentClasses(documentClasses);
  wizardtext::MakeClassesUnique(documentClasses, name, markup);
  RenameAnchorSelectors(name[0], selectors);
  // A file chosen for the link's target is written relative to the page, as images are.
  if (WriteToSource(selectors, declarations, markup, true)) EndDialog(IDOK);
  return S_OK;
}
