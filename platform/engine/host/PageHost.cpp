/*
 * Keeps a page's event handlers, sinks and mouse capture, and sends events through them. An event
 * goes first to the edit designers, who may take it whole. Otherwise it climbs from its source
 * element to the document, reaching each node's handler, then that element's sinks, and at the
 * document the document's sinks. The event stays on a stack meanwhile, so one fired from within a
 * handler nests inside it.
 */
#include "platform/engine/host/PageHost.h"

#include <algorithm>

#include "platform/engine/dom/Document.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/positions/EditServices.h"
#include "platform/win/Window.h"

namespace engine {

namespace {

// A type outside the table gives DISPID_UNKNOWN, and fire still sends the event under that number.
DISPID DesignerEventId(std::u16string_view type) {
  static const struct {
    std::u16string_view type;
    DISPID id;
  } kIds[] = {
      {u"click", DISPID_EVMETH_ONCLICK},         {u"keydown", DISPID_EVMETH_ONKEYDOWN},
      {u"keypress", DISPID_EVMETH_ONKEYPRESS},   {u"keyup", DISPID_EVMETH_ONKEYUP},
      {u"mousedown", DISPID_EVMETH_ONMOUSEDOWN}, {u"mousemove", DISPID_EVMETH_ONMOUSEMOVE},
      {u"mouseup", DISPID_EVMETH_ONMOUSEUP},     {u"mouseout", DISPID_EVMETH_ONMOUSEOUT},
      {u"dragstart", DISPID_EVMETH_ONDRAGSTART}, {u"drag", DISPID_EVMETH_ONDRAG},
      {u"selectionchange", DISPID_EVMETH_ONSELECTIONCHANGE},
      {u"change", DISPID_EVMETH_ONCHANGE},       {u"focusin", DISPID_EVMETH_ONFOCUSIN},
      {u"focusout", DISPID_EVMETH_ONFOCUSOUT},
  };
  for (const auto& e : kIds)
    if (e.type == type) return e.id;
  return DISPID_UNKNOWN;
}

// What the element's and the document's event sinks hear an event as.
DISPID SinkEventId(std::u16string_view type) {
  return type == u"dragstart" ? DISPID_EVPROP_ONDRAGSTART : DesignerEventId(type);
}

// Picks the events that fire redirects to the capturing element; key and focus events keep their
// own target.
bool IsMouseEvent(std::u16string_view type) { return type.starts_with(u"mouse") || type == u"click" || type.starts_with(u"drag"); }

}  // namespace

// Keeps at most one handler for a node and type: a new one replaces the old. VT_NULL, VT_EMPTY or
// a null dispatch pointer removes it, and removing a missing handler also succeeds.
HRESULT PageHost::setHandler(Node* node, std::u16string_view type, const VARIANT& value) {
  if (value.vt != VT_DISPATCH && value.vt != VT_NULL && value.vt != VT_EMPTY) return E_INVALIDARG;
  auto it = std::find_if(m_handlers.begin(), m_handlers.end(), [&](const Handler& h) { return h.node == node && h.type == type; });
  IDispatch* dispatch = value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
  if (!dispatch) {
    if (it != m_handlers.end()) m_handlers.erase(it);
  } else if (it != m_handlers.end()) {
    it->dispatch = dispatch;
  } else {
    m_handlers.push_back({node, std::u16string(type), CComPtr<IDispatch>(dispatch)});
  }
  return S_OK;
}

HRESULT PageHost::handler(Node* node, std::u16string_view type, VARIANT* out) const {
  if (!out) return E_POINTER;
  VariantInit(out);
  out->vt = VT_NULL;
  // No break is needed: setHandler leaves at most one match, so just one reference is added.
  for (const Handler& h : m_handlers)
    if (h.node == node && h.type == type) {
      out->vt = VT_DISPATCH;
      out->pdispVal = h.dispatch;
      out->pdispVal->AddRef();
    }
  return S_OK;
}

void PageHost::forget(Node* node) {
  std::erase_if(m_handlers, [&](const Handler& h) { return h.node == node; });
  if (m_forms) m_forms->forget(node);
}

DWORD PageHost::adviseDocumentSink(IDispatch* sink) {
  // Both kinds of sink draw cookies from the same counter.
  m_documentSinks.emplace_back(++m_lastCookie, CComPtr<IDispatch>(sink));
  return m_lastCookie;
}

bool PageHost::unadviseDocumentSink(DWORD cookie) {
  return std::erase_if(m_documentSinks, [&](const auto& s) { return s.first == cookie; }) > 0;
}

DWORD PageHost::adviseElementSink(Element* element, IDispatch* sink) {
  m_elementSinks.push_back(ElementSink{++m_lastCookie, CComPtr<Element>(element), CComPtr<IDispatch>(sink)});
  return m_lastCookie;
}

// Cookie and element must both match; a valid cookie given with another element removes nothing
// and returns false.
bool PageHost::unadviseElementSink(Element* element, DWORD cookie) {
  return std::erase_if(m_elementSinks, [&](const ElementSink& s) { return s.cookie == cookie && s.element.p == element; }) > 0;
}

void PageHost::setCapture(Element* element) {
  m_capture = element;
  if (m_window) ::SetCapture(m_window);
}

void PageHost::releaseCapture() {
  if (!m_capture) return;
  // Cleared before the system capture is let go, so a nested call made meanwhile returns at once.
  m_capture.Release();
  // Another window may hold the capture by now, and it must keep it.
  if (m_window && ::GetCapture() == m_window) ::ReleaseCapture();
}

bool PageHost::fire(Element* target, std::u16string_view type, const EventData& data) {
  // Handlers may drop other references to the document; this one holds it until the event is done.
  CComPtr<Document> keep(m_document);
  CComPtr<Element> source = m_capture && IsMouseEvent(type) ? m_capture.p : target;
  POINT offset{data.clientX, data.clientY};
  if (source) {
    RECT box = m_document->layout().boundingClientRect(source);
    RECT client = m_document->layout().clientBox(source);
    // With clientX 130, a box at 100 and a left border of 2, the offset is 28. Without a source
    // the client point is used as it is.
    offset = POINT{data.clientX - box.left - client.left, data.clientY - box.top - client.top};
  }
  CComPtr<EventObject> event(new EventObject(std::u16string(type), source, data, offset));
  m_events.push_back(event);
  bool taken = EditServices::PreHandleEvent(m_document, DesignerEventId(type), event) == S_OK;
  if (!taken) {
    // The path is fixed before any handler runs: a handler may move or remove nodes.
    std::vector<CComPtr<Node>> path;
    for (Node* n = source ? static_cast<Node*>(source.p) : m_document; n; n = n->parent()) path.emplace_back(n);
    // A source outside the document's tree has a parent chain that ends elsewhere, so the document
    // is added; without a source it is already the whole path.
    if (path.empty() || path.back().p != static_cast<Node*>(m_document)) path.emplace_back(m_document);
    for (const CComPtr<Node>& node : path) {
      CComVariant handler;
      this->handler(node, type, &handler);
      if (handler.vt == VT_DISPATCH) {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        CComVariant result;
        handler.pdispVal->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr);
      }
      if (!m_elementSinks.empty() && node->asElement()) {
        // A sink may unadvise itself (or another) while it runs.
        std::vector<CComPtr<IDispatch>> sinks;
        for (const ElementSink& s : m_elementSinks)
          if (static_cast<Node*>(s.element.p) == node.p) sinks.push_back(s.sink);
        for (const CComPtr<IDispatch>& sink : sinks) {
          CComVariant argument(static_cast<IDispatch*>(static_cast<IHTMLEventObj*>(event.p)));
          DISPPARAMS one{&argument, nullptr, 1, 0};
          sink->Invoke(SinkEventId(type), IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr);
        }
      }
      // Cancelling takes effect after this node's handler and element sinks, so it stops the climb
      // to the parents. Cancelled in the document's own handler, it also keeps the event from the
      // document's sinks.
      if (event->bubbleCancelled()) break;
      if (node.p == static_cast<Node*>(m_document)) {
        // A sink may unadvise itself while it runs.
        auto sinks = m_documentSinks;
        for (const auto& sink : sinks) {
          DISPPARAMS none{nullptr, nullptr, 0, 0};
          sink.second->Invoke(SinkEventId(type), IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
        }
      }
    }
  }
  m_events.pop_back();
  // True lets the caller go on with the engine's own action; a designer taking the event or a
  // handler cancelling it gives false.
  return !taken && !event->cancelled();
}

}  // namespace engine
