/*
 * Bridges COM data objects and the system clipboard. Setting takes a snapshot of an object's
 * global-memory formats and remembers the object together with the clipboard's sequence number, so
 * that a later clipboard change makes the numbers differ and the object stops counting as current.
 * Getting hands out a reader that stores no data: it opens the clipboard when it needs the
 * contents and closes it before returning.
 */
#include "platform/com/OleClipboard.h"

#include <vector>

#include "platform/com/ComRegistry.h"
#include "platform/com/ReadOnlyDataObject.h"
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
    // The target device block comes from the enumerator as task memory for the caller to free. The
    // pointer is then cleared, or the stored format would carry a dangling one.
    if (format.ptd) CoTaskMemFree(format.ptd);
    format.ptd = nullptr;
    if (format.tymed & TYMED_HGLOBAL) formats.push_back(format);
  }
  enumerator->Release();
  return S_OK;
}

// Reads what the clipboard holds, afresh on every call.
class CClipboardDataObject final : public CReadOnlyDataObject {
 private:
  HRESULT ListFormats(std::vector<UINT>& formats) override {
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format))
      formats.push_back(format);
    CloseClipboard();
    return S_OK;
  }

  bool Holds(UINT format) override { return IsClipboardFormatAvailable(format) != FALSE; }

  HRESULT CopyFormat(UINT format, HGLOBAL* copy) override {
    if (!OpenClipboard(nullptr)) return CLIPBRD_E_CANT_OPEN;
    *copy = GlobalDuplicate(GetClipboardData(format));
    CloseClipboard();
    // A null copy is ambiguous, so availability decides: a format still on the clipboard is
    // reported as out of memory, an absent one as not offered.
    if (!*copy) return IsClipboardFormatAvailable(format) ? E_OUTOFMEMORY : DV_E_FORMATETC;
    return S_OK;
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
      // A listed format that QueryGetData now refuses as well is merely skipped; one the object
      // still claims to deliver fails the whole call.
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
  // The clipboard owns a handle once SetClipboardData accepts it, so only a refused copy is freed
  // here.
  for (auto& entry : copies)
    if (!SetClipboardData(entry.first, entry.second)) GlobalFree(entry.second);
  CloseClipboard();
  // The new reference is taken before the old one is dropped, so setting the same object again
  // cannot destroy it in between.
  data->AddRef();
  DropCurrent();
  g_current = data;
  // Read last, because emptying the clipboard and setting formats both move the number.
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
