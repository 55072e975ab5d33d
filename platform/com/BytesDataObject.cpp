#include "platform/com/BytesDataObject.h"

#include <cstring>

#include "platform/com/RefCounted.h"
#include "platform/win/GlobalMemory.h"

namespace {

class CBytesDataObject final : public IDataObject, public CRefCounted {
 public:
  explicit CBytesDataObject(std::vector<std::pair<UINT, std::string>> formats) : m_formats(std::move(formats)) {}

  QV_IUNKNOWN_MEMBERS

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    *medium = STGMEDIUM{};
    const HRESULT ok = QueryGetData(format);
    if (FAILED(ok)) return ok;
    const std::string& bytes = *Find(format->cfFormat);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!copy) return E_OUTOFMEMORY;
    if (!bytes.empty()) std::memcpy(GlobalLock(copy), bytes.data(), bytes.size());
    GlobalUnlock(copy);
    return MediumFromGlobal(copy, format->tymed, medium);
  }

  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }

  HRESULT QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!(format->tymed & (TYMED_HGLOBAL | TYMED_ISTREAM))) return DV_E_TYMED;
    return Find(format->cfFormat) ? S_OK : DV_E_FORMATETC;
  }

  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }

  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override {
    if (!enumerator) return E_INVALIDARG;
    *enumerator = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (const auto& [format, bytes] : m_formats)
      formats.push_back(FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), enumerator);
  }

  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  const std::string* Find(UINT format) const {
    for (const auto& [held, bytes] : m_formats)
      if (held == format) return &bytes;
    return nullptr;
  }

  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
      *ppv = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  std::vector<std::pair<UINT, std::string>> m_formats;
};

}  // namespace

HRESULT CreateBytesDataObject(const std::vector<std::pair<UINT, std::string>>& formats, IDataObject** out) {
  if (!out) return E_POINTER;
  auto* object = new CBytesDataObject(formats);
  object->AddRef();
  *out = object;
  return S_OK;
}
