#include "platform/com/OleClipboard.h"

#include <vector>

#include "platform/com/ComRegistry.h"
#include "platform/com/RefCounted.h"
#include "platform/win/Clipboard.h"

namespace {

// The object last put on the clipboard, with the clipboard's sequence number just after.
// Touched on the UI thread only, like the data objects themselves.
IDataObject* g_current = nullptr;
DWORD g_currentSequence = 0;

void DropCurrent() {
  if (g_current) g_current->Release();
  g_current = nullptr;
}

bool IsCurrent() { return g_current && GetClipboardSequenceNumber() == g_currentSequence; }

// The formats an object offers on global memory.
HRESULT GlobalFormats(IDataObject* data, std::vector<FORMATETC>& formats) {
  IEnumFORMATETC* enumerator = nullptr;
  HRESULT hr = data->EnumFormatEtc(DATADIR_GET, &enumerator);
  if (FAILED(hr) || !enumerator) return FAILED(hr) ? hr : E_FAIL;
  FORMATETC format{};
  ULONG fetched = 0;
  while (enumerator->Next(1, &format, &fetched) == S_OK && fetched == 1) {
    if (format.ptd) CoTaskMemFree(format.ptd);
    format.ptd = nullptr;
    if (format.tymed & TYMED_HGLOBAL) formats.push_back(format);
  }
  enumerator->Release();
  return S_OK;
}

// Reads what the clipboard holds, afresh on every call.
class CClipboardDataObject final : public IDataObject, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (!format || !medium) return E_INVALIDARG;
    *medium = STGMEDIUM{};
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!(format->tymed & (TYMED_HGLOBAL | TYMED_ISTREAM))) return DV_E_TYMED;
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    HGLOBAL copy = GlobalDuplicate(GetClipboardData(format->cfFormat));
    CloseClipboard();
    if (!copy) return IsClipboardFormatAvailable(format->cfFormat) ? E_OUTOFMEMORY : DV_E_FORMATETC;
    return MediumFromGlobal(copy, format->tymed, medium);
  }

  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }

  HRESULT QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!(format->tymed & (TYMED_HGLOBAL | TYMED_ISTREAM))) return DV_E_TYMED;
    return IsClipboardFormatAvailable(format->cfFormat) ? S_OK : DV_E_FORMATETC;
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
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    std::vector<FORMATETC> formats;
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
      formats.push_back(FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    CloseClipboard();
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), enumerator);
  }

  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IDataObject) {
      *ppv = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
};

}  // namespace

HRESULT OleSetClipboard(IDataObject* data) {
  std::vector<FORMATETC> formats;
  if (data) {
    const HRESULT hr = GlobalFormats(data, formats);
    if (FAILED(hr)) return CLIPBRD_E_CANT_SET;
  }
  if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
  if (!data) {
    if (IsCurrent()) EmptyClipboard();
    CloseClipboard();
    DropCurrent();
    return S_OK;
  }
  // Read every format before emptying, so that a source that fails leaves the clipboard as
  // it was.
  std::vector<std::pair<UINT, HGLOBAL>> copies;
  HRESULT result = S_OK;
  for (FORMATETC format : formats) {
    format.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium)) || medium.tymed != TYMED_HGLOBAL) {
      if (SUCCEEDED(data->QueryGetData(&format))) result = CLIPBRD_E_CANT_SET;
      ReleaseStgMedium(&medium);
      if (FAILED(result)) break;
      continue;
    }
    HGLOBAL copy = GlobalDuplicate(medium.hGlobal);
    ReleaseStgMedium(&medium);
    if (!copy) {
      result = E_OUTOFMEMORY;
      break;
    }
    copies.emplace_back(format.cfFormat, copy);
  }
  if (FAILED(result)) {
    for (auto& entry : copies) GlobalFree(entry.second);
    CloseClipboard();
    return result;
  }
  EmptyClipboard();
  for (auto& entry : copies)
    if (!SetClipboardData(entry.first, entry.second)) GlobalFree(entry.second);
  CloseClipboard();
  data->AddRef();
  DropCurrent();
  g_current = data;
  g_currentSequence = GetClipboardSequenceNumber();
  return S_OK;
}

HRESULT OleGetClipboard(IDataObject** data) {
  if (!data) return E_INVALIDARG;
  auto* reader = new CClipboardDataObject;
  reader->AddRef();
  *data = reader;
  return S_OK;
}

HRESULT OleFlushClipboard() {
  DropCurrent();
  return S_OK;
}

HRESULT OleIsCurrentClipboard(IDataObject* data) {
  return data && data == g_current && IsCurrent() ? S_OK : S_FALSE;
}
