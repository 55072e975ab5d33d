/*
 * Packs global memory into storage mediums, frees them again, and enumerates the formats on offer.
 * MediumFromGlobal passes a block on as it is or under a stream from CreateStreamOnHGlobal, and
 * ReleaseStgMedium undoes either form. SHCreateStdEnumFmtEtc builds an enumerator on its own copy
 * of the caller's array; a clone copies that list and the position, then advances independently.
 */
#include "platform/com/DataObject.h"

#include <vector>

#include "platform/com/ComRegistry.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/RefCounted.h"

const IID IID_IEnumFORMATETC = {0x00000103, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else {
    switch (medium->tymed) {
      case TYMED_HGLOBAL: GlobalFree(medium->hGlobal); break;
      case TYMED_FILE: CoTaskMemFree(medium->lpszFileName); break;
      case TYMED_ISTREAM:
        if (medium->pstm) medium->pstm->Release();
        break;
      case TYMED_ISTORAGE:
        if (medium->pstg) medium->pstg->Release();
        break;
      default: break;  // GDI objects and metafiles are never handed around here
    }
  }
  *medium = STGMEDIUM{};
}

HRESULT MediumFromGlobal(HGLOBAL memory, DWORD tymed, STGMEDIUM* medium) {
  *medium = STGMEDIUM{};
  // Global memory wins when both are allowed: a tymed of 5 (TYMED_HGLOBAL | TYMED_ISTREAM) gets
  // the block itself.
  if (tymed & TYMED_HGLOBAL) {
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    return S_OK;
  }
  IStream* stream = nullptr;
  // TRUE ties the block to the stream, so releasing pstm later frees it. A failed creation leaves
  // the block alone, hence the GlobalFree below.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return E_OUTOFMEMORY;
  }
  medium->tymed = TYMED_ISTREAM;
  medium->pstm = stream;
  return S_OK;
}

namespace {

class CFormatEnumerator final : public IEnumFORMATETC, public CRefCounted {
 public:
  explicit CFormatEnumerator(std::vector<FORMATETC> formats) : m_formats(std::move(formats)) {}

  QV_IUNKNOWN_MEMBERS

  HRESULT Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override {
    if (pceltFetched) *pceltFetched = 0;
    // A short fetch of several elements needs pceltFetched to tell how many entries of rgelt are
    // filled.
    if (!rgelt || (celt > 1 && !pceltFetched)) return E_INVALIDARG;
    // With three formats and m_next at 2, a request for 2 copies one, moves m_next to 3 and
    // answers S_FALSE.
    ULONG fetched = 0;
    while (fetched < celt && m_next < m_formats.size()) rgelt[fetched++] = m_formats[m_next++];
    if (pceltFetched) *pceltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG celt) override {
    // Next and Skip both stop m_next at the end of the list, so this subtraction cannot wrap.
    const size_t left = m_formats.size() - m_next;
    m_next += celt < left ? celt : left;
    return celt <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_next = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumFORMATETC** ppenum) override {
    if (!ppenum) return E_INVALIDARG;
    auto* copy = new CFormatEnumerator(m_formats);
    copy->m_next = m_next;
    copy->AddRef();
    *ppenum = copy;
    return S_OK;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IEnumFORMATETC) {
      *ppv = static_cast<IEnumFORMATETC*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }

  std::vector<FORMATETC> m_formats;
  size_t m_next = 0;
};

}  // namespace

HRESULT SHCreateStdEnumFmtEtc(UINT count, const FORMATETC* formats, IEnumFORMATETC** enumerator) {
  if (!enumerator || (count && !formats)) return E_INVALIDARG;
  *enumerator = nullptr;
  std::vector<FORMATETC> copy(formats, formats + count);
  // The vector copies only the ptd pointer, which would leave the enumerator dependent on the
  // caller's memory.
  for (const FORMATETC& format : copy)
    if (format.ptd) return E_INVALIDARG;
  auto* created = new CFormatEnumerator(std::move(copy));
  created->AddRef();
  *enumerator = created;
  return S_OK;
}
