#pragma once
// The event object handlers read while an event runs (IHTMLWindow2::get_event).
#include <string>

#include "platform/com/ComVariant.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/HostInterfaces.h"

namespace engine {

// What input tells about one event; points in the view's client coordinates.
struct EventData {
  int clientX = 0, clientY = 0;
  int button = 0;   // 1 left, 2 right, 4 middle
  int keyCode = 0;  // virtual-key code of key events
  bool shift = false, ctrl = false;
  IHTMLDataTransfer* dataTransfer = nullptr;  // the drag's data, for drag events
};

class EventObject final : public CRefCounted, public IHTMLEventObj {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  // offset: the point relative to the source element's padding box.
  EventObject(std::u16string type, Element* source, const EventData& data, POINT offset);

  const std::u16string& type() const { return m_type; }
  Element* source() const { return m_source; }
  // A handler set returnValue to false.
  bool cancelled() const;
  bool bubbleCancelled() const { return m_cancelBubble; }

  // IHTMLEventObj
  HRESULT get_type(BSTR* p) override;
  HRESULT get_srcElement(IHTMLElement** p) override;
  HRESULT get_clientX(LONG* p) override;
  HRESULT get_clientY(LONG* p) override;
  HRESULT get_offsetX(LONG* p) override;
  HRESULT get_offsetY(LONG* p) override;
  HRESULT get_button(LONG* p) override;
  HRESULT get_keyCode(LONG* p) override;
  HRESULT get_shiftKey(VARIANT_BOOL* p) override;
  HRESULT get_ctrlKey(VARIANT_BOOL* p) override;
  HRESULT get_returnValue(VARIANT* p) override;
  HRESULT put_returnValue(VARIANT v) override;
  HRESULT get_cancelBubble(VARIANT_BOOL* p) override;
  HRESULT put_cancelBubble(VARIANT_BOOL v) override;
  HRESULT get_dataTransfer(IHTMLDataTransfer** p) override;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  std::u16string m_type;
  CComPtr<Element> m_source;
  EventData m_data;
  POINT m_offset;
  CComPtr<IHTMLDataTransfer> m_dataTransfer;
  CComVariant m_returnValue;  // empty until a handler sets it
  bool m_cancelBubble = false;
};

}  // namespace engine
