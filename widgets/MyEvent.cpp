/*
 * Defines the event interface's id and hands out one counted pointer for both IUnknown and
 * IMyEvent, refusing other ids.
 */
#include "widgets/MyEvent.h"

// {30D77F01-A4F7-47A9-BFA4-BD82E499CE04}
const IID IID_IMyEvent = {0x30D77F01, 0xA4F7, 0x47A9, {0xBF, 0xA4, 0xBD, 0x82, 0xE4, 0x99, 0xCE, 0x04}};

HRESULT CMyEvent::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IMyEvent) {
    *ppv = static_cast<IMyEvent*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}
