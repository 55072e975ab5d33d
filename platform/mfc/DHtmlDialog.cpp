/*
 * Shows an HTML page inside a dialog and brings the page's events to the dialog's methods.
 * OnInitDialog creates the engine's view and starts loading; when a page completes, OnPageComplete
 * connects the event sink, fills the page's fields and calls OnDocumentComplete. An event then
 * travels from the sink's Invoke to OnPageEvent, which tries the hook and then the event map. The
 * sink's cookie is nonzero only while connected, so each navigation, and the destruction of the
 * window, disconnects first. The sink is counted separately from the dialog and is detached when
 * the dialog ends.
 */
#include "platform/mfc/DHtmlDialog.h"

#include <string_view>

#include "platform/base/CharClass.h"
#include "platform/base/Utf.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "platform/win/Resource.h"
#include "platform/win/Window.h"

// The dialog's face towards the engine: the view's host handler and the sink of the page's
// events, both passed on to the dialog while it is there.
class CDHtmlEventSink final : public CRefCounted, public IDocHostUIHandler, public IDispatch {
 public:
  QV_IUNKNOWN_MEMBERS
  explicit CDHtmlEventSink(CDHtmlDialog* dialog) : m_dialog(dialog) {}
  // The dialog is going: what is still held of this object answers nothing.
  void detach() { m_dialog = nullptr; }

  // IDispatch: the page's events, by their numbers.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Only the event's number is passed on; OnPageEvent fetches the details from the document's
  // host.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return m_dialog ? m_dialog->OnPageEvent(id) : S_OK;
  }

  // IDocHostUIHandler
  HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* target, IDispatch* object) override {
    // S_FALSE says the host showed no menu of its own, leaving the choice to the engine.
    return m_dialog ? m_dialog->ShowContextMenu(id, point, target, object) : S_FALSE;
  }
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override { return m_dialog ? m_dialog->GetHostInfo(info) : E_NOTIMPL; }
  HRESULT ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*, IOleInPlaceUIWindow*) override {
    return S_OK;
  }
  HRESULT HideUI() override { return S_OK; }
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(MSG* msg, const GUID* group, DWORD command) override {
    return m_dialog ? m_dialog->TranslateAccelerator(msg, group, command) : S_FALSE;
  }
  HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
  HRESULT GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  HRESULT GetExternal(IDispatch** external) override {
    // Outputs are cleared even when nothing is supplied, so the caller does not read a stale
    // pointer.
    if (external) *external = nullptr;
    return S_FALSE;
  }
  HRESULT TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override {
    if (translated) *translated = nullptr;
    return S_FALSE;
  }
  HRESULT FilterDataObject(IDataObject*, IDataObject** filtered) override {
    if (filtered) *filtered = nullptr;
    return S_FALSE;
  }

 private:
  // Both bases derive from IUnknown, so IUnknown is always answered through the same one: COM
  // compares those pointers to tell whether two interfaces belong to one object.
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDocHostUIHandler) *ppv = static_cast<IDocHostUIHandler*>(this);
    else if (riid == IID_IDispatch) *ppv = static_cast<IDispatch*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // Not owned; null once the dialog has detached, which is why each call through it checks first.
  CDHtmlDialog* m_dialog;
};

namespace {

// Compares without regard to case, so "BUTTON" matches u"button". The length test comes first and
// keeps the index inside `name`.
bool SameTag(engine::Element* e, std::u16string_view name) {
  std::u16string tag = e->tagName();
  if (tag.size() != name.size()) return false;
  for (size_t i = 0; i < tag.size(); ++i)
    if (CharToLower16(tag[i]) != CharToLower16(name[i])) return false;
  return true;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDHtmlDialog, CDialog)

BEGIN_MESSAGE_MAP(CDHtmlDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CDHtmlDialog::CDHtmlDialog() : m_site(new CDHtmlEventSink(this)) {}

// An `htmlResId` of 0 loads nothing at start; the derived class then navigates by itself.
CDHtmlDialog::CDHtmlDialog(UINT templateId, UINT htmlResId, CWnd* parent)
    : CDialog(templateId, parent), m_nHtmlResID(htmlResId), m_site(new CDHtmlEventSink(this)) {}

CDHtmlDialog::~CDHtmlDialog() {
  // The window (and the view with it) goes first, while the dialog can still answer.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
  // The engine may still hold references to the sink, so it is cut off here rather than deleted.
  m_site->detach();
}

BOOL CDHtmlDialog::OnInitDialog() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The dialog passes itself as the receiver of the page's progress. If no view can be made the
  // dialog still opens, and later methods test `m_view`.
  m_view = engine::DocumentView::Create(m_hWnd, client, this);
  if (m_view && m_nHtmlResID) LoadFromResource(m_nHtmlResID);
  // The page takes the focus, so keys reach its controls.
  if (m_view) ::SetFocus(m_view->window());
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
  // dialog's first control.
  return FALSE;
}

// TRUE means only that loading has begun; the resource's page appears later, in OnPageComplete.
BOOL CDHtmlDialog::LoadFromResource(UINT htmlResId) {
  if (!m_view) return FALSE;
  HRSRC found = ::FindResourceW(AfxGetResourceHandle(), MAKEINTRESOURCEW(htmlResId), RT_HTML);
  HGLOBAL data = found ? ::LoadResource(AfxGetResourceHandle(), found) : nullptr;
  const char* bytes = data ? static_cast<const char*>(::LockResource(data)) : nullptr;
  if (!bytes) return FALSE;
  // Resource data has no closing NUL, so its length must come from SizeofResource.
  m_pendingHtml = engine::Document::DecodePage(std::string_view(bytes, ::SizeofResource(AfxGetResourceHandle(), found)));
  // The id is written in decimal: 130 gives an address ending in "/23/130".
  m_pendingUrl = u"res://quorvane/23/" + Utf8ToUtf16(std::to_string(htmlResId));
  // Set before navigating, so the blank page's completion finds it.
  m_hasPending = true;
  // The page is put in place of a blank one as that completes, so it goes through the
  // same steps in the message queue as any other page.
  disconnect();
  return SUCCEEDED(m_view->navigate(u"about:blank"));
}

BOOL CDHtmlDialog::Navigate(LPCWSTR url) {
  if (!m_view || !url) return FALSE;
  // Drops a resource page still waiting; otherwise the completion of this address would replace
  // the new page with it.
  m_hasPending = false;
  disconnect();
  return SUCCEEDED(m_view->navigate(url));
}

void CDHtmlDialog::OnPageInteractive(const std::u16string&) {}

void CDHtmlDialog::OnPageComplete(const std::u16string& url) {
  engine::Document* doc = m_view ? m_view->document() : nullptr;
  if (!doc) return;
  std::u16string shown = url;
  if (m_hasPending) {
    // Cleared before loading, so a further completion does not load the same text again.
    m_hasPending = false;
    doc->loadFromString(m_pendingHtml);
    doc->setUrl(m_pendingUrl);
    doc->setReadyState(u"complete");
    shown = m_pendingUrl;
    m_pendingHtml.clear();
    ::InvalidateRect(m_view->window(), nullptr, FALSE);
  }
  // If a sink were still connected here, its cookie would be overwritten and that connection could
  // no longer be ended.
  disconnect();
  m_sinkCookie = doc->host().adviseDocumentSink(static_cast<IDispatch*>(m_site.p));
  // Copies the dialog's variables into the page, so an override of OnDocumentComplete finds the
  // fields filled.
  UpdateData(FALSE);
  OnDocumentComplete(static_cast<IHTMLDocument2*>(doc), shown.c_str());
}

void CDHtmlDialog::OnDocumentComplete(LPDISPATCH, LPCWSTR) {}

// May be called at any time and repeatedly: a cookie of 0 means not connected, and it is reset
// even when the document is already gone.
void CDHtmlDialog::disconnect() {
  if (m_sinkCookie && m_view && m_view->document()) m_view->document()->host().unadviseDocumentSink(m_sinkCookie);
  m_sinkCookie = 0;
}

// A borrowed pointer: no reference is added for the caller.
IUnknown* CDHtmlDialog::ControlSite() { return static_cast<IDocHostUIHandler*>(m_site.p); }

// On success the caller owns a reference and must release it; without a document the output is
// null.
HRESULT CDHtmlDialog::GetDHtmlDocument(IHTMLDocument2** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  if (!m_view || !m_view->document()) return E_NOINTERFACE;
  *document = m_view->document();
  (*document)->AddRef();
  return S_OK;
}

// A null or unknown id, or a missing page, gives E_NOINTERFACE and a null output. A found element
// carries a reference for the caller to release.
HRESULT CDHtmlDialog::GetElement(LPCWSTR id, IHTMLElement** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  engine::Element* found = m_view && m_view->document() && id ? m_view->document()->elementById(id) : nullptr;
  if (!found) return E_NOINTERFACE;
  *element = found;
  found->AddRef();
  return S_OK;
}

HRESULT CDHtmlDialog::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_FALSE; }

HRESULT CDHtmlDialog::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  info->dwFlags = m_dwHostFlags;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

// S_OK means the dialog has used the key, S_FALSE that the engine should handle it. Only Esc and
// Enter going down are of interest.
HRESULT CDHtmlDialog::TranslateAccelerator(MSG* msg, const GUID*, DWORD) {
  if (!msg || msg->message != WM_KEYDOWN) return S_FALSE;
  if (msg->wParam == VK_ESCAPE) {
    engine::Document* doc = m_view ? m_view->document() : nullptr;
    // Esc first closes an open list.
    if (doc && doc->host().forms().openList()) return S_FALSE;
    OnCancel();
    return S_OK;
  }
  if (msg->wParam == VK_RETURN) {
    engine::Document* doc = m_view ? m_view->document() : nullptr;
    if (doc) {
      engine::FormControls& forms = doc->host().forms();
      using Kind = engine::FormControls::Kind;
      // Enter belongs to the page when a list is open, in a text area (a new line) or on a button
      // (a press). Anywhere else, such as a single-line field, it acts as the dialog's OK.
      Kind kind = engine::FormControls::KindOf(forms.focused());
      if (forms.openList() || kind == Kind::TextArea || kind == Kind::Button || kind == Kind::Submit ||
          kind == Kind::Reset || kind == Kind::ButtonElement)
        return S_FALSE;
    }
    OnOK();
    return S_OK;
  }
  return S_FALSE;
}

// An override that returns TRUE ends the handling, and its HRESULT becomes the event's answer;
// FALSE lets the event map run.
BOOL CDHtmlDialog::DHtmlEventHook(HRESULT*, DISPID, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return FALSE; }

const DHtmlEventMapEntry* CDHtmlDialog::GetDHtmlEventMap() { return nullptr; }

// Gives an event only while one is being handled, otherwise E_FAIL; the caller releases it.
HRESULT CDHtmlDialog::GetEvent(IHTMLEventObj** event) {
  if (!event) return E_POINTER;
  *event = nullptr;
  engine::Document* doc = m_view ? m_view->document() : nullptr;
  engine::EventObject* current = doc ? doc->host().currentEvent() : nullptr;
  if (!current) return E_FAIL;
  *event = current;
  current->AddRef();
  return S_OK;
}

HRESULT CDHtmlDialog::OnPageEvent(DISPID id) {
  HRESULT result = S_OK;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (DHtmlEventHook(&result, id, &none, nullptr, nullptr, nullptr)) return result;
  const DHtmlEventMapEntry* map = GetDHtmlEventMap();
  engine::Document* doc = m_view ? m_view->document() : nullptr;
  engine::EventObject* event = doc ? doc->host().currentEvent() : nullptr;
  if (!map || !event) return S_OK;
  // Holds the element while handlers run, since one of them may take it out of the page.
  CComPtr<engine::Element> source = event->source();
  // Each entry runs once for the innermost element on the event's way it names: a click
  // on the text inside a button is the button's click.
  for (const DHtmlEventMapEntry* entry = map; entry->nType != DHTMLEVENTMAPENTRY_END; ++entry) {
    if (entry->dispId != id || !entry->pfnEventFunc) continue;
    // A name entry without a name stands for the page as a whole: it runs for each event with its
    // number and gets no element.
    if (entry->nType == DHTMLEVENTMAPENTRY_NAME && !entry->szName) {
      (this->*entry->pfnEventFunc)(nullptr);
      continue;
    }
    // Walks outward from the source. For a click on a span inside a button, the span fails to
    // match a "button" entry, the button matches and is passed on, and the break keeps outer
    // elements from running the entry again. Later entries still get their turn.
    for (engine::Node* n = source; n; n = n->parent()) {
      engine::Element* e = n->asElement();
      if (!e) continue;
      // Ids must match exactly, tag names in either case.
      bool match = entry->nType == DHTMLEVENTMAPENTRY_NAME ? e->attribute(u"id") == entry->szName : SameTag(e, entry->szName);
      if (!match) continue;
      (this->*entry->pfnEventFunc)(static_cast<IHTMLElement*>(e));
      break;
    }
  }
  return S_OK;
}

void CDHtmlDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Keeps the page over the whole client area. Sizes that arrive before OnInitDialog find no view
  // yet.
  if (m_view) ::MoveWindow(m_view->window(), 0, 0, cx, cy, TRUE);
}

// Focus given to the dialog's window is handed on, so typing goes to the page.
void CDHtmlDialog::OnSetFocus(CWnd*) {
  if (m_view) ::SetFocus(m_view->window());
}

void CDHtmlDialog::OnDestroy() {
  // Has to come while the view is still held, since the sink is disconnected through its document.
  disconnect();
  // The engine's window goes with the dialog's and takes the view along.
  m_view = nullptr;
  CDialog::OnDestroy();
}
