/*
 * Carries one event to its handlers and their answers back. The constructor copies the input's
 * data, so the getters go on working after the event is over. Handlers can change just returnValue
 * and cancelBubble, which cancelled() and bubbleCancelled() then give as plain yes or no.
 */
#include "platform/engine/host/EventObject.h"

namespace engine {

EventObject::EventObject(std::u16string type, Element* source, const EventData& data, POINT offset)
    : m_type(std::move(type)), m_source(source), m_data(data), m_offset(offset), m_dataTransfer(data.dataTransfer) {
  // The object may outlive the event (a handler may keep it): it holds its own reference.
  m_data.dataTransfer = nullptr;
}

HRESULT EventObject::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLEventObj) {
    *ppv = static_cast<IHTMLEventObj*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

// False or an integer zero cancels. An unset value, or one of another type such as the string
// "false", does not.
bool EventObject::cancelled() const {
  switch (m_returnValue.vt) {
    case VT_BOOL: return m_returnValue.boolVal == VARIANT_FALSE;
    case VT_I2: return m_returnValue.iVal == 0;
    case VT_I4: return m_returnValue.lVal == 0;
    default: return false;
  }
}

HRESULT EventObject::get_type(BSTR* p) {
  if (!p) return E_POINTER;
  *p = SysAllocStringLen(m_type.data(), static_cast<UINT>(m_type.size()));
  return S_OK;
}

// An event without a source element succeeds with a null pointer, so callers must check the
// pointer as well as the result.
HRESULT EventObject::get_srcElement(IHTMLElement** p) {
  if (!p) return E_POINTER;
  *p = m_source;
  if (*p) (*p)->AddRef();
  return S_OK;
}

#define QV_EVENT_LONG(name, value) \
  HRESULT EventObject::name(LONG* p) { \
    if (!p) return E_POINTER;         \
    *p = (value);                     \
    return S_OK;                      \
  }
// The offsets come from the point given to the constructor; the others come from the copied input
// data.
QV_EVENT_LONG(get_clientX, m_data.clientX)
QV_EVENT_LONG(get_clientY, m_data.clientY)
QV_EVENT_LONG(get_offsetX, m_offset.x)
QV_EVENT_LONG(get_offsetY, m_offset.y)
QV_EVENT_LONG(get_button, m_data.button)
QV_EVENT_LONG(get_keyCode, m_data.keyCode)
#undef QV_EVENT_LONG

HRESULT EventObject::get_shiftKey(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = m_data.shift ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT EventObject::get_ctrlKey(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = m_data.ctrl ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT EventObject::get_returnValue(VARIANT* p) {
  if (!p) return E_POINTER;
  // VariantCopy clears its target first, and the caller's VARIANT may hold garbage, so it is
  // initialised before the copy.
  VariantInit(p);
  return VariantCopy(p, &m_returnValue);
}

HRESULT EventObject::put_returnValue(VARIANT v) { return m_returnValue.Copy(&v); }

HRESULT EventObject::get_cancelBubble(VARIANT_BOOL* p) {
  if (!p) return E_POINTER;
  *p = m_cancelBubble ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT EventObject::put_cancelBubble(VARIANT_BOOL v) {
  m_cancelBubble = v != VARIANT_FALSE;
  return S_OK;
}

// Null, with S_OK, for events that carry no drag data.
HRESULT EventObject::get_dataTransfer(IHTMLDataTransfer** p) {
  if (!p) return E_POINTER;
  *p = m_dataTransfer;
  if (*p) (*p)->AddRef();
  return S_OK;
}

}  // namespace engine
