#pragma once
// CReadOnlyDataObject: the frame of a data object that hands out copies of what it reads from
// elsewhere (fixed bytes, the clipboard) and takes nothing in. It answers content requests on
// global memory or a stream and leaves three questions to the object: which formats it holds,
// whether it holds one, and a fresh global copy of one. Objects live on the UI thread.
#include <vector>

#include "platform/com/DataObject.h"
#include "platform/com/RefCounted.h"

class CReadOnlyDataObject : public IDataObject, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) final;
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) final { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) final;
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) final;
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) final { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) final;
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) final { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) final { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) final { return OLE_E_ADVISENOTSUPPORTED; }

 protected:
  // The formats held, in the order they are offered; a failure ends the enumeration with it.
  virtual HRESULT ListFormats(std::vector<UINT>& formats) = 0;
  virtual bool Holds(UINT format) = 0;
  // A global copy of the format's content, which the caller owns; a failure is GetData's answer.
  virtual HRESULT CopyFormat(UINT format, HGLOBAL* copy) = 0;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
};
