// An element's event-handler properties and its mouse capture.
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/PageHost.h"

namespace engine {

// Handlers are kept by the page host under the element and the event's name, not in the element.
// Without a document there is nowhere to keep one, so setting fails, while reading answers
// VT_NULL.
#define QV_ELEMENT_HANDLER(name, type)                                    \
  HRESULT Element::put_##name(VARIANT v) {                                \
    Document* doc = ownerDocument();                                      \
    return doc ? doc->host().setHandler(this, type, v) : E_UNEXPECTED;    \
  }                                                                       \
  HRESULT Element::get_##name(VARIANT* p) {                               \
    Document* doc = ownerDocument();                                      \
    if (doc) return doc->host().handler(this, type, p);                   \
    if (!p) return E_POINTER;                                             \
    VariantInit(p);                                                       \
    p->vt = VT_NULL;                                                      \
    return S_OK;                                                          \
  }
QV_ELEMENT_HANDLER(onclick, u"click")
QV_ELEMENT_HANDLER(onmousedown, u"mousedown")
QV_ELEMENT_HANDLER(onmouseup, u"mouseup")
QV_ELEMENT_HANDLER(onmousemove, u"mousemove")
QV_ELEMENT_HANDLER(onmouseout, u"mouseout")
QV_ELEMENT_HANDLER(ondragstart, u"dragstart")
QV_ELEMENT_HANDLER(ondrag, u"drag")
QV_ELEMENT_HANDLER(onkeydown, u"keydown")
#undef QV_ELEMENT_HANDLER

HRESULT Element::setCapture(VARIANT_BOOL) {
  // The argument is ignored: the capture is the same whichever value is passed.
  Document* doc = ownerDocument();
  if (!doc) return E_UNEXPECTED;
  doc->host().setCapture(this);
  return S_OK;
}

HRESULT Element::releaseCapture() {
  Document* doc = ownerDocument();
  // Only the holder gives the capture up. A call on another element leaves it in place and still
  // returns S_OK, unlike Document::releaseCapture, which asks for no holder.
  if (doc && doc->host().capture() == this) doc->host().releaseCapture();
  return S_OK;
}

}  // namespace engine
