#pragma once
// The data of a drag the view runs: a data object holding the dragged markup as
// "HTML Format", reached from the drag events' dataTransfer through IServiceProvider.
#include <map>
#include <string>

#include "platform/com/DataObject.h"
#include "platform/com/RefCounted.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"

namespace engine {

class Element;

// A data object of fixed blocks, one per clipboard format; GetData hands out copies.
class DragData final : public CRefCounted, public IDataObject {
 public:
  QV_IUNKNOWN_MEMBERS

  // The data of dragging an element: its outer markup as "HTML Format".
  static CComPtr<DragData> ForElement(Element* element);

  void set(CLIPFORMAT format, const std::string& bytes) { m_blocks[format] = bytes; }

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override;
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);
  HRESULT check(const FORMATETC* format) const;

  std::map<CLIPFORMAT, std::string> m_blocks;
};

// A drag's dataTransfer: QueryService(IID_IDataObject, riid) answers the drag's data.
class DataTransfer final : public CRefCounted, public IHTMLDataTransfer, public IServiceProvider {
 public:
  QV_IUNKNOWN_MEMBERS
  QV_IDISPATCH_NOT_BOUND

  explicit DataTransfer(IDataObject* data) : m_data(data) {}

  HRESULT QueryService(REFGUID service, REFIID riid, void** ppv) override;

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv);

  CComPtr<IDataObject> m_data;
};

// The "HTML Format" block around a UTF-8 fragment: the header of offsets, then the
// fragment between its markers inside a minimal page.
std::string HtmlFormatBlock(const std::string& fragment);

}  // namespace engine
