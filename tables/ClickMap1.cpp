/*
 * Runs an HTML dialog that shows one image and ties a map behaviour on it to the editor window.
 * LoadImage only notes the address and navigates to a blank page; OnDocumentComplete then writes
 * the image into that page, finds it, and creates and attaches the behaviour. OK and Cancel both
 * just hide the window, so its page stays loaded.
 */
#include "tables/ClickMap1.h"

#include "document/DocHelper.h"
#include "element/ElementPtrA.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/win/Window.h"
#include "tables/ClickMapMarkup.h"
#include "tables/MapBehave.h"

BEGIN_DHTML_EVENT_MAP(CClickMap1)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
END_DHTML_EVENT_MAP()

CClickMap1::CClickMap1(const FrameRoles& roles) : CDHtmlDialog(IDD, 0, nullptr) {
  m_dwHostFlags = kHostFlags;
  m_editor.GiveRoles(roles);
}

CClickMap1::~CClickMap1() {
  // The behaviour points at m_editor, which is destroyed after this body, so that link is cut
  // first.
  ReleaseBehavior();
  m_image = CElementPtr();
}

BOOL CClickMap1::CreateHidden(CWnd* parent) { return Create(IDD, parent); }

BOOL CClickMap1::OnInitDialog() {
  CDHtmlDialog::OnInitDialog();
  // The editor takes this dialog as parent, so it is created once the base class has set the
  // dialog up.
  m_editor.Create(CClickMap2::IDD, this);
  m_editor.SetOwnerWindow(this);
  return TRUE;
}

// S_OK tells the engine that the menu has been dealt with, so it shows none of its own.
HRESULT CClickMap1::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

HRESULT CClickMap1::OnButtonOK(IHTMLElement*) {
  OnOK();
  return S_OK;
}

HRESULT CClickMap1::OnButtonCancel(IHTMLElement*) {
  OnCancel();
  return S_OK;
}

// The dialog is modeless, so the base handler, which ends a modal loop, is not called.
void CClickMap1::OnOK() { ShowWindow(SW_HIDE); }

void CClickMap1::OnCancel() { ShowWindow(SW_HIDE); }

// ---- opening ----

void CClickMap1::ShowEditor() {
  if (m_shown || !m_hWnd || !m_editor.GetSafeHwnd()) return;
  m_shown = 1;
  PlaceBelowEditor();
  m_editor.Refresh();
  ShowWindow(SW_SHOW);
}

void CClickMap1::PlaceBelowEditor() {
  RECT editor{}, own{};
  m_editor.GetWindowRect(&editor);
  GetWindowRect(&own);
  SetWindowPos(nullptr, editor.left, editor.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- the image and its behaviour ----

void CClickMap1::LoadImage(const CString& url) {
  // Detaching needs the old image and its cookie, so it comes before the behaviour is released and
  // the page replaced.
  if (!m_image.IsEmpty()) DetachBehavior();
  ReleaseBehavior();
  // The page is the window's own: a blank page that takes the image once it is there, so the
  // image is its first and only one.
  m_pendingImage = url;
  Navigate(u"about:blank");
}

void CClickMap1::OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) {
  if (!m_pendingImage.IsEmpty()) {
    if (engine::DocumentView* view = GetDocumentView(); view && view->document()) {
      // The address stands inside a quoted attribute, so it is escaped to keep a quote in it from
      // ending the value early.
      view->document()->loadFromString(
          (u"<html><body><img src='" + CClickMapMarkup::EscapeAttributeValue(m_pendingImage) + u"'></body></html>").str());
      view->document()->setUrl(m_pendingImage.str());
      ::InvalidateRect(view->window(), nullptr, FALSE);
    }
    // Cleared so that a later completion does not write the page again.
    m_pendingImage.Empty();
  }
  if (FindImage()) {
    CreateBehavior();
    AttachBehavior();
  }
  CDHtmlDialog::OnDocumentComplete(disp, url);
}

// Returns 0 and leaves m_image as it was when the page has no usable image.
int CClickMap1::FindImage() {
  CComPtr<IHTMLDocument2> document;
  if (FAILED(GetDHtmlDocument(&document)) || !document) return 0;
  // The page's images in document order: the first is the one shown.
  CDocHelper page;
  page.m_document = document;
  CElementPtrA images;
  page.GetElementsByTagName(u"img", images);
  if (images.GetSize() < 1 || images[0].IsEmpty() || !images[0].IsTag(u"img")) return 0;
  m_image = images[0];
  return 1;
}

void CClickMap1::CreateBehavior() {
  m_behave = CMapBehave::Create();
  m_behave->SetOwner(&m_editor);
}

void CClickMap1::AttachBehavior() {
  CComQIPtr<IHTMLElement2> image(static_cast<IHTMLElement*>(m_image));
  if (!image || !m_behave) return;
  // The inner cast picks one base as the route to IUnknown, which the engine then queries for the
  // factory.
  CComVariant factory(static_cast<IUnknown*>(static_cast<IElementBehaviorFactory*>(m_behave.p)));
  LONG cookie = 0;
  // The cookie is the only handle for removing the behaviour, and is stored only on success.
  if (SUCCEEDED(image->addBehavior(CComBSTR(kMapBehaveName), &factory, &cookie))) m_cookie = cookie;
}

void CClickMap1::DetachBehavior() {
  CComQIPtr<IHTMLElement2> image(static_cast<IHTMLElement*>(m_image));
  VARIANT_BOOL removed = VARIANT_FALSE;
  if (image) image->removeBehavior(m_cookie, &removed);
}

void CClickMap1::ReleaseBehavior() {
  // Other references may keep the object alive after the release, so it must first forget its
  // owner.
  if (m_behave) m_behave->SetOwner(nullptr);
  m_behave.Release();
}

void CClickMap1::Relayout() {
  engine::DocumentView* view = GetDocumentView();
  if (!view || !::IsWindow(view->window())) return;
  RECT rect{};
  ::GetWindowRect(view->window(), &rect);
  // MoveWindow takes a child's position in its parent's client coordinates, not in screen ones.
  ScreenToClient(&rect);
  // Moving to the same size would cause no layout, so the view goes one pixel wider and back, say
  // 300 to 301 to 300.
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  ::MoveWindow(view->window(), rect.left, rect.top, width + 1, height, TRUE);
  ::MoveWindow(view->window(), rect.left, rect.top, width, height, TRUE);
}
