// The document's members of being shown in a view: its window object, its
// event-handler properties and the view's window.
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentEventPoint.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/host/HtmlWindow.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePrinter.h"
#include "platform/engine/style/Cascade.h"
#include "platform/win/Message.h"

namespace engine {

// The returned function holds just the window handle, not the document, so it can still be called
// after the page is gone. Without a window it is an empty std::function, which a caller must test
// for before calling, since calling an empty one throws.
std::function<void()> Document::resourceNotice() {
  HWND window = host().window();
  if (!window) return {};
  // A window gone meanwhile, or showing another page, takes the message harmlessly.
  return [window] { PostMessageW(window, WM_QV_RESOURCES_ARRIVED, 0, 0); };
}

// Both calls run before their results are joined. Written as one || expression, reloaded sheets
// would skip picturesArrived() and the pictures would not be taken in.
bool Document::resourcesArrived() {
  const bool sheets = cascade().reloadArrivedSheets();
  const bool pictures = layout().picturesArrived();
  return sheets || pictures;
}

// Makes a new HtmlWindow on each call, so two calls hand out separate objects for the same page.
HRESULT Document::get_parentWindow(IHTMLWindow2** p) {
  if (!p) return E_POINTER;
  *p = new HtmlWindow(this);
  (*p)->AddRef();
  return S_OK;
}

#define QV_DOCUMENT_HANDLER(name, type)                                                 \
  HRESULT Document::put_##name(VARIANT v) { return host().setHandler(this, type, v); } \
  HRESULT Document::get_##name(VARIANT* p) { return host().handler(this, type, p); }
QV_DOCUMENT_HANDLER(onclick, u"click")
QV_DOCUMENT_HANDLER(onmousedown, u"mousedown")
QV_DOCUMENT_HANDLER(onmouseup, u"mouseup")
QV_DOCUMENT_HANDLER(onmousemove, u"mousemove")
QV_DOCUMENT_HANDLER(onmouseout, u"mouseout")
QV_DOCUMENT_HANDLER(ondragstart, u"dragstart")
QV_DOCUMENT_HANDLER(ondrag, u"drag")
QV_DOCUMENT_HANDLER(onkeydown, u"keydown")
QV_DOCUMENT_HANDLER(onselectionchange, u"selectionchange")
#undef QV_DOCUMENT_HANDLER

HRESULT Document::releaseCapture() {
  host().releaseCapture();
  return S_OK;
}

HRESULT Document::recalc(VARIANT_BOOL force) {
  layout().recalc(force != VARIANT_FALSE);
  return S_OK;
}

namespace {

// A null command matches no name; upper and lower case are treated alike.
bool CommandIs(BSTR command, std::u16string_view name) {
  return command && EqualNoCase(std::u16string_view(command, SysStringLen(command)), name);
}

}  // namespace

// done is cleared first, so that every failing return leaves it false. Print takes no value, while
// the two flags accept only a VT_BOOL: a VT_I4 of 1 gives E_INVALIDARG and leaves the flag as it
// was.
HRESULT Document::execCommand(BSTR command, VARIANT_BOOL, VARIANT value, VARIANT_BOOL* done) {
  if (done) *done = VARIANT_FALSE;
  bool* flag = CommandIs(command, u"2D-Position") ? &host().position2D
               : CommandIs(command, u"LiveResize") ? &host().liveResize
                                                   : nullptr;
  if (CommandIs(command, u"Print")) {
    const HRESULT printed = PrintDocument(this);
    if (done) *done = SUCCEEDED(printed) ? VARIANT_TRUE : VARIANT_FALSE;
    return printed;
  }
  if (!flag) return OLECMDERR_E_NOTSUPPORTED;
  if (value.vt != VT_BOOL) return E_INVALIDARG;
  *flag = value.boolVal != VARIANT_FALSE;
  if (done) *done = VARIANT_TRUE;
  return S_OK;
}

// Covers just the two flags. Print can be executed but has no state to ask for, so it ends as not
// supported, with *state already false.
HRESULT Document::queryCommandState(BSTR command, VARIANT_BOOL* state) {
  if (!state) return E_POINTER;
  *state = VARIANT_FALSE;
  if (CommandIs(command, u"2D-Position")) *state = host().position2D ? VARIANT_TRUE : VARIANT_FALSE;
  else if (CommandIs(command, u"LiveResize")) *state = host().liveResize ? VARIANT_TRUE : VARIANT_FALSE;
  else return OLECMDERR_E_NOTSUPPORTED;
  return S_OK;
}

HRESULT Document::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  if (iid != DIID_HTMLDocumentEvents) return CONNECT_E_NOCONNECTION;
  *point = new DocumentEventPoint(this);
  (*point)->AddRef();
  return S_OK;
}

// Reads m_host itself and allows for its being null; a page with no host or no window gives E_FAIL
// and a null handle.
HRESULT Document::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = m_host ? m_host->window() : nullptr;
  return *window ? S_OK : E_FAIL;
}

}  // namespace engine
