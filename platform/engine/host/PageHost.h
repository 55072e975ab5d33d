#pragma once
// A document's side of being shown: the window that shows it, its event-handler
// properties, the events running now and the element holding the mouse capture.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/host/EventObject.h"

namespace engine {

class Document;
class FormControls;
class Node;

class PageHost {
 public:
  explicit PageHost(Document* document) : m_document(document) {}

  // The window showing the document; null while it is shown nowhere.
  HWND window() const { return m_window; }
  void setWindow(HWND window) { m_window = window; }

  // An event-handler property ("click" for onclick): a VT_DISPATCH sets the
  // handler, VT_NULL or VT_EMPTY clears it; anything else is E_INVALIDARG.
  HRESULT setHandler(Node* node, std::u16string_view type, const VARIANT& value);
  HRESULT handler(Node* node, std::u16string_view type, VARIANT* out) const;
  // The node is going away: its handlers with it.
  void forget(Node* node);

  // Runs one event: the edit designers see it first and may take it; otherwise the
  // handlers of the target, its ancestors and the document are called in that
  // order, each while the event is current, until one cancels bubbling. Mouse
  // events go to the capturing element while there is one. False when a designer
  // took the event or a handler set returnValue false: the engine then leaves out
  // its own action.
  bool fire(Element* target, std::u16string_view type, const EventData& data);
  // The document's selection became another: onselectionchange runs at the document.
  void selectionChanged() { fire(nullptr, u"selectionchange", EventData{}); }
  // The event whose handlers run now (the innermost, as a handler may cause another).
  EventObject* currentEvent() const { return m_events.empty() ? nullptr : m_events.back().p; }

  // The element holding the capture takes the view window's mouse capture with it.
  Element* capture() const { return m_capture; }

  // Sinks of the document's events (DocumentEventPoint.h): a new sink's cookie, never 0.
  DWORD adviseDocumentSink(IDispatch* sink);
  bool unadviseDocumentSink(DWORD cookie);
  // Sinks of one element's events (ElementEventPoint.h); cookies share the document's count.
  DWORD adviseElementSink(Element* element, IDispatch* sink);
  bool unadviseElementSink(Element* element, DWORD cookie);

  // The live state of the page's form controls and the focus among them (FormControls.h),
  // made when first asked.
  FormControls& forms();

  // The editing commands' states.
  bool position2D = false;  // absolutely positioned elements follow a drag
  bool liveResize = false;
  void setCapture(Element* element);
  void releaseCapture();

 private:
  struct Handler {
    Node* node;  // forgotten when the node goes
    std::u16string type;
    CComPtr<IDispatch> dispatch;
  };

  Document* m_document;
  HWND m_window = nullptr;
  std::vector<Handler> m_handlers;
  std::vector<CComPtr<EventObject>> m_events;
  CComPtr<Element> m_capture;
  std::vector<std::pair<DWORD, CComPtr<IDispatch>>> m_documentSinks;
  struct ElementSink {
    DWORD cookie;
    CComPtr<Element> element;  // kept while advised
    CComPtr<IDispatch> sink;
  };
  std::vector<ElementSink> m_elementSinks;
  std::shared_ptr<FormControls> m_forms;
  DWORD m_lastCookie = 0;
};

}  // namespace engine
