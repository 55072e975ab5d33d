/*
 * Implements the shared half of a read-only data object: it validates a request, then turns to the
 * derived class's hooks for the content. GetData and QueryGetData apply the same request check, so
 * they refuse the same aspects and media. Enumeration turns the derived class's plain format
 * numbers into full FORMATETC entries.
 */
#include "platform/com/ReadOnlyDataObject.h"

namespace {

// Content on global memory or a stream is all a read-only object offers.
HRESULT CheckContentRequest(const FORMATETC& format) {
  if (format.dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  // The media are a bit set, so one supported bit is enough: a request for global memory or a file
  // passes because of the first.
  if (!(format.tymed & (TYMED_HGLOBAL | TYMED_ISTREAM))) return DV_E_TYMED;
  return S_OK;
}

}  // namespace

HRESULT CReadOnlyDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  // The medium has been blanked by now, so a refused or failed request leaves the caller nothing
  // to release.
  if (const HRESULT refused = CheckContentRequest(*format); FAILED(refused)) return refused;
  HGLOBAL copy = nullptr;
  if (const HRESULT failed = CopyFormat(format->cfFormat, &copy); FAILED(failed)) return failed;
  return MediumFromGlobal(copy, format->tymed, medium);
}

HRESULT CReadOnlyDataObject::QueryGetData(FORMATETC* format) {
  if (!format) return E_INVALIDARG;
  if (const HRESULT refused = CheckContentRequest(*format); FAILED(refused)) return refused;
  return Holds(format->cfFormat) ? S_OK : DV_E_FORMATETC;
}

HRESULT CReadOnlyDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT CReadOnlyDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) {
  if (!enumerator) return E_INVALIDARG;
  *enumerator = nullptr;
  if (direction != DATADIR_GET) return E_NOTIMPL;
  std::vector<UINT> held;
  if (const HRESULT failed = ListFormats(held); FAILED(failed)) return failed;
  std::vector<FORMATETC> formats;
  // Entries name global memory only, although GetData also accepts a stream request; index -1
  // means the whole content.
  for (UINT format : held)
    formats.push_back(FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
  return SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), enumerator);
}

HRESULT CReadOnlyDataObject::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDataObject) {
    *ppv = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}
