/*
 * Runs the link sample: it turns the controls into rules for the link's states, lets a click on
 * the sample open its target, and inserts the finished link on OK. A refresh writes placeholder
 * rules and moves them onto pseudo-classes, so OK refreshes before it collects rules. m_away ties
 * the navigation together: following the link sets it, and the way back, reached from either menu,
 * clears it and reloads the page.
 */
#include "insert/WizLink.h"

#include "element/ElementPtr.h"
#include "foundation/ContextMenu.h"
#include "insert/WizardText.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/SystemMenu.h"
#include "resources/CommandIds.h"
#include "text/StrArray.h"

BEGIN_DHTML_EVENT_MAP(CWizLink)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
END_DHTML_EVENT_MAP()

BEGIN_MESSAGE_MAP(CWizLink, CWizBase)
  ON_COMMAND(command::kWizardBack, OnWizardBack)
  ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

namespace {
// The pop-up of the context menu resource that holds the wizard's way back.
constexpr int kWizardMenuPosition = 4;
}  // namespace

BOOL CWizLink::OnInitDialog() {
  CWizBase::OnInitDialog();
  // FALSE returns a menu that belongs to this window and may be changed.
  if (HMENU system = ::GetSystemMenu(m_hWnd, FALSE))
    ::InsertMenuW(system, 0, MF_BYPOSITION | MF_STRING, command::kWizardBack, u"←戻る");
  return TRUE;
}

void CWizLink::UpdateSample() {
  // The results of the previous refresh go first; otherwise the renames below would meet rules
  // that already bear their new selectors.
  for (const char16_t* selector : {u".anchor", u".anchor:link", u".anchor:visited", u".anchor:hover", u".anchor:active"})
    RemovePageRule(selector);
  // Must run before the renames, because it fills the placeholder rules they move: a hover colour
  // is written to ".hover" and ends up under ".anchor:hover".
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
    if (source && FollowSampleLink(source)) return;
  }
  CWizBase::OnWizardButton();
}

bool CWizLink::FollowSampleLink(IHTMLElement* clicked) {
  // The link is the clicked element or an ancestor of it, inside the sample.
  CComPtr<IHTMLElement> link;
  bool inSample = false;
  // Climbs from the clicked element until it meets the sample's container. For a click on text
  // markup inside the link, the nearest "a" is remembered on the way; a link outside the container
  // ends the climb with inSample still false.
  for (CComPtr<IHTMLElement> e = clicked; e && !inSample;) {
    CComBSTR tag;
    e->get_tagName(&tag);
    if (!link && CString(tag).CompareNoCase(u"a") == 0) link = e;
    if (CElementPtr(e.p).GetId() == u"mihon") inSample = true;
    CComPtr<IHTMLElement> parent;
    e->get_parentElement(&parent);
    e = parent;
  }
  if (!link || !inSample) return false;
  const CString href = CElementPtr(link.p).GetAttributeNodeValue(u"href");
  // Only a file can be shown; a place on the page ("#target") or another kind of address
  // leaves the page as it is.
  if (href.Left(5).CompareNoCase(u"file:") != 0 && href.Left(1) != u"/") return false;
  // Refusing or failing to navigate leaves m_away as it was, yet the click still counts as
  // handled, so the base class does not see it.
  if (OnBeforeNavigate(href) && Navigate(href)) m_away = true;
  return true;
}

bool CWizLink::OnBeforeNavigate(const CString& url) {
  CString text(u"見本のリンク先\r\n");
  text += url;
  text += u"\r\nを表示します。ここまでの設定は失われます。\r\n戻るには、右クリックで「←戻る」を選んでください。";
  return AfxMessageBox(text, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

void CWizLink::OnWizardBack() {
  // The system menu item is there even while the wizard's page is showing; without this test,
  // choosing it would reload the page and lose the settings.
  if (!m_away) return;
  m_away = false;
  LoadFromResource(kPageId);
}

void CWizLink::OnSysCommand(UINT id, LPARAM lParam) {
  // The system menu reports through WM_SYSCOMMAND and not WM_COMMAND, so the message map entry for
  // the context menu does not catch this route.
  if (id == command::kWizardBack) OnWizardBack();
  CWizBase::OnSysCommand(id, lParam);
}

HRESULT CWizLink::ShowContextMenu(DWORD, POINT* point, IUnknown*, IDispatch*) {
  CMenu menu;
  // S_OK tells the browser that the host has dealt with the menu, so its own menu stays hidden
  // even when the resource cannot be loaded.
  if (!menu.LoadMenu(IDR_CONTEXT_MENUS)) return S_OK;
  CMenu* wizard = menu.GetSubMenu(kWizardMenuPosition);
  POINT at{0, 0};
  if (point)
    at = *point;
  else
    ::GetCursorPos(&at);
  // The item answers as the wizard's command, which takes it back only while it is away.
  if (wizard) wizard->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
  return S_OK;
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
  // The new element has only its class and href, so the controls are applied again to dress it.
  UpdateSample();
}

void CWizLink::KeepAnchorRules(CStrArray& selectors, CStrArray& declarations) {
  // Runs backwards so that a removal does not shift entries still to be visited; both lists lose
  // the same index to stay paired.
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
  // A list of one bare class lets MakeClassesUnique pick the new name and change the markup. If
  // the document uses "anchor" but not "anchor1", name[0] becomes "anchor1", and "anchor:hover"
  // then follows as "anchor1:hover".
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
