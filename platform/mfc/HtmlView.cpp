/*
 * Hosts an engine document view in a child window and forwards the view's calls to it. The
 * engine's view exists from OnCreate to OnDestroy; outside that span m_documentView is null and
 * the forwarding methods do nothing or return an empty result. Page events come back through the
 * site interface and end in virtual methods that a derived view can override.
 */
#include "platform/mfc/HtmlView.h"

#include "platform/com/ComVariant.h"
#include "platform/win/Window.h"

IMPLEMENT_DYNCREATE(CHtmlView, CView)

BEGIN_MESSAGE_MAP(CHtmlView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CHtmlView::CHtmlView() = default;

int CHtmlView::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  m_documentView = engine::DocumentView::Create(m_hWnd, client, this);
  // Applies a choice made through SetRegisterAsDropTarget before the window existed.
  if (m_documentView && m_registerAsDropTarget) m_documentView->setRegisteredAsDropTarget(true);
  // -1 makes window creation fail, so a created view has its engine side.
  return m_documentView ? 0 : -1;
}

void CHtmlView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  if (m_documentView) ::MoveWindow(m_documentView->window(), 0, 0, cx, cy, TRUE);
}

void CHtmlView::OnSetFocus(CWnd*) {
  // Keys go to the page.
  if (m_documentView) ::SetFocus(m_documentView->window());
}

void CHtmlView::OnDestroy() {
  // The engine's window goes right after this one and takes its view along.
  m_documentView = nullptr;
  CView::OnDestroy();
}

void CHtmlView::Navigate2(LPCWSTR url, DWORD, LPCWSTR, LPCWSTR, LPVOID, DWORD) {
  if (m_documentView && url) m_documentView->navigate(url);
}

void CHtmlView::GoBack() {
  if (m_documentView) m_documentView->goBack();
}

void CHtmlView::GoForward() {
  if (m_documentView) m_documentView->goForward();
}

// The caller must Release the returned pointer, which carries its own reference.
LPDISPATCH CHtmlView::GetHtmlDocument() const {
  if (!m_documentView || !m_documentView->document()) return nullptr;
  IDispatch* document = static_cast<IHTMLDocument2*>(m_documentView->document());
  document->AddRef();
  return document;
}

CString CHtmlView::GetLocationURL() const {
  if (!m_documentView || !m_documentView->document()) return CString();
  return CString(m_documentView->document()->url().c_str());
}

void CHtmlView::OnInitialUpdate() { Navigate2(u"about:blank"); }

// Empty hooks for derived views. The text they receive belongs to the engine's string, so an
// override that needs it after returning must copy it.
void CHtmlView::OnNavigateComplete2(LPCWSTR) {}
void CHtmlView::OnDocumentComplete(LPCWSTR) {}

void CHtmlView::OnPageInteractive(const std::u16string& url) { OnNavigateComplete2(url.c_str()); }
void CHtmlView::OnPageComplete(const std::u16string& url) { OnDocumentComplete(url.c_str()); }

BOOL CHtmlView::OnAmbientProperty(COleControlSite*, DISPID, VARIANT*) { return FALSE; }

bool CHtmlView::DownloadControl(DWORD& flags) {
  CComVariant value;
  // An answer counts only as VT_I4; with another type, or none, `flags` stays untouched and the
  // engine is told false.
  if (!OnAmbientProperty(nullptr, DISPID_AMBIENT_DLCONTROL, &value) || value.vt != VT_I4) return false;
  flags = static_cast<DWORD>(value.lVal);
  return true;
}

// The value is kept even without a window, for OnCreate to use later; with one, the engine is told
// at once.
void CHtmlView::SetRegisterAsDropTarget(BOOL registered) {
  m_registerAsDropTarget = registered;
  if (m_documentView) m_documentView->setRegisteredAsDropTarget(registered != FALSE);
}
