// The event sinks' automation object: its reference count, its one dispatch member and the
// attaching of the sinks to the handler properties of a document or an element.
#include "design/HtmlEvent.h"

#include <string_view>

#include "foundation/AppNotify.h"
#include "document/DocHelper.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/mfc/HtmlView.h"
#include "platform/win/Message.h"

// {6C2E51A4-3B1D-4F0E-9A57-2D8C7E0B41F3}: the IHtmlEvent dispatch interface of "QuorvaneLib".
const IID IID_IHtmlEvent = {0x6c2e51a4, 0x3b1d, 0x4f0e, {0x9a, 0x57, 0x2d, 0x8c, 0x7e, 0x0b, 0x41, 0xf3}};

namespace {

// The dispatch map's one member.
constexpr std::u16string_view kEventMemberName = u"onselectionchange";

// Folds only the letters A to Z, since automation names are matched without regard to case:
// "OnSelectionChange" equals "onselectionchange". Any other character must match exactly.
bool SameNameNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

// The codes of the sinks that nothing attaches in the editor.
constexpr UINT kElementDragCode = 6;
constexpr UINT kMouseMoveCode = 9;
constexpr UINT kMouseOutCode = 13;

void NotifyWindow(HWND target, UINT code) {
  if (target) SendMessageW(target, WM_APP_NOTIFY, code, 0);
}

}  // namespace

IMPLEMENT_DYNAMIC(CHtmlEvent, CCmdTarget)

BEGIN_MESSAGE_MAP(CHtmlEvent, CCmdTarget)
END_MESSAGE_MAP()

CHtmlEvent::CHtmlEvent() { EnableAutomation(); }

CHtmlEvent::~CHtmlEvent() = default;

IDispatch* CHtmlEvent::GetIDispatch(BOOL addRef) {
  if (!m_automation) return nullptr;
  if (addRef) AddRef();
  return static_cast<IDispatch*>(this);
}

// The output is nulled before any refusal, so a failed query never leaves a stale pointer. All
// three accepted ids yield the same pointer, which keeps the COM rule that an object has one
// IUnknown identity.
HRESULT CHtmlEvent::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!m_automation) return E_NOINTERFACE;
  if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IHtmlEvent) return E_NOINTERFACE;
  *ppv = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

ULONG CHtmlEvent::AddRef() { return ++m_refs; }

ULONG CHtmlEvent::Release() {
  // The object's own reference keeps the count above zero; a surplus release is ignored
  // rather than letting the count wrap.
  if (m_refs > 1) --m_refs;
  return m_refs;
}

// Zero tells callers that there is no type information to read; they reach the member by its name
// or its id.
HRESULT CHtmlEvent::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT CHtmlEvent::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

// The first name is the member and the rest are its parameters. Every id is set to unknown
// beforehand, so each output is defined even on failure. For two names with a known member the ids
// become 0 and -1, and the call still answers DISP_E_UNKNOWNNAME.
HRESULT CHtmlEvent::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (!names[0] || !SameNameNoCase(names[0], kEventMemberName)) return DISP_E_UNKNOWNNAME;
  ids[0] = DISPID_VALUE;
  // The member takes no parameters, so any named ones are unknown.
  return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

// The call flags are ignored: whatever kind of access names the default member without arguments
// runs the event. The work is finished before this returns, so the caller waits for it.
HRESULT CHtmlEvent::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                           UINT*) {
  if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
  if (params && params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
  // Initialised rather than cleared, because a caller's result may hold garbage. It stays empty,
  // so the handler returns no value to the event.
  if (result) VariantInit(result);
  InvokeEvent();
  return S_OK;
}

void CHtmlEvent::OnEvent() {}

// The variant owns one reference, so each user must clear it after the assignment. On a new sink
// the count goes from 1 to 2 here and VariantClear takes that one back; what the engine holds is
// counted separately.
void CHtmlEvent::MakeHandlerVariant(VARIANT& value) {
  VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = GetIDispatch(TRUE);
}

// The owner is stored before the checks, so a null view resets it and a view without a document is
// still remembered.
void CHtmlEvent::AttachToDocumentSelectionChange(CHtmlView* view) {
  m_pOwnerWnd = view;
  if (!view) return;
  CDocHelper document;
  document.Attach(view->GetHtmlDocument());
  if (document.IsEmpty()) return;
  CComQIPtr<IHTMLDocument4> document4(static_cast<IHTMLDocument2*>(document));
  if (!document4) return;
  VARIANT handler;
  MakeHandlerVariant(handler);
  document4->put_onselectionchange(handler);
  VariantClear(&handler);
}

// ---- the sinks ----

void CDesignEvent::OnEvent() {
  // A sideways cast from the window to an interface it may implement. It gives null both for a
  // missing owner and for a window without the hook, so one test covers both.
  if (auto* hook = dynamic_cast<IDocumentSelectionHook*>(m_pOwnerWnd)) hook->OnDocumentSelectionChange();
}

// The target is replaced even when there is no document. The sink keeps a single target, so
// attaching it again redirects events from an earlier document as well.
void COnDragStart::Attach(IHTMLDocument2* document, HWND target) {
  m_hTargetWnd = target;
  if (!document) return;
  VARIANT handler;
  MakeHandlerVariant(handler);
  document->put_ondragstart(handler);
  VariantClear(&handler);
}

void COnDragStart::OnEvent() { NotifyWindow(m_hTargetWnd, APN_DESIGN_DRAG_START); }

void COnDragEvent::Attach(IHTMLElement* element, HWND target) {
  m_hTargetWnd = target;
  if (!element) return;
  // The ondrag property belongs to IHTMLElement2, not to the basic element interface, hence the
  // query.
  CComQIPtr<IHTMLElement2> element2(element);
  if (!element2) return;
  VARIANT handler;
  MakeHandlerVariant(handler);
  element2->put_ondrag(handler);
  VariantClear(&handler);
}

void COnDragEvent::OnEvent() { NotifyWindow(m_hTargetWnd, kElementDragCode); }

// Set on the document, the handler also hears moves over the elements inside it, because the event
// bubbles up.
void COnMouseMove::Attach(IHTMLDocument2* document, HWND target) {
  m_hTargetWnd = target;
  if (!document) return;
  VARIANT handler;
  MakeHandlerVariant(handler);
  document->put_onmousemove(handler);
  VariantClear(&handler);
}

void COnMouseMove::OnEvent() { NotifyWindow(m_hTargetWnd, kMouseMoveCode); }

// Mouse-out bubbles too, so the notification comes when the mouse leaves an element within the
// page, not just when it leaves the page.
void COnMouseOut::Attach(IHTMLDocument2* document, HWND target) {
  m_hTargetWnd = target;
  if (!document) return;
  VARIANT handler;
  MakeHandlerVariant(handler);
  document->put_onmouseout(handler);
  VariantClear(&handler);
}

void COnMouseOut::OnEvent() { NotifyWindow(m_hTargetWnd, kMouseOutCode); }
