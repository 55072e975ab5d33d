/*
 * Reads formats from a wrapped data object, whether handed in or taken from the clipboard.
 * Attaching sets the pointer with two flags, one for ownership and one for a clipboard source;
 * Detach resets all of it, and Release builds on Detach to drop an owned reference. GetNextFormat
 * yields nothing until BeginEnumFormats has run.
 */
#include "platform/mfc/OleDataObject.h"

#include "platform/com/ComRegistry.h"
#include "platform/com/OleClipboard.h"
#include "platform/win/Clipboard.h"

COleDataObject::~COleDataObject() { Release(); }

void COleDataObject::Attach(LPDATAOBJECT data, BOOL autoRelease) {
  Release();
  m_lpDataObject = data;
  m_bAutoRelease = autoRelease;
  m_bClipboard = FALSE;
}

LPDATAOBJECT COleDataObject::Detach() {
  if (m_lpEnumerator) m_lpEnumerator->Release();
  m_lpEnumerator = nullptr;
  LPDATAOBJECT data = m_lpDataObject;
  m_lpDataObject = nullptr;
  m_bAutoRelease = FALSE;
  m_bClipboard = FALSE;
  return data;
}

void COleDataObject::Release() {
  // Detach clears the ownership flag, so it is read first; otherwise an owned reference would
  // never be released.
  const BOOL owned = m_bAutoRelease;
  LPDATAOBJECT data = Detach();
  if (data && owned) data->Release();
}

BOOL COleDataObject::AttachClipboard() {
  LPDATAOBJECT data = nullptr;
  if (FAILED(OleGetClipboard(&data)) || !data) return FALSE;
  Attach(data, TRUE);
  // Set after Attach, which resets this flag.
  m_bClipboard = TRUE;
  return TRUE;
}

void COleDataObject::BeginEnumFormats() {
  if (m_lpEnumerator) m_lpEnumerator->Release();
  m_lpEnumerator = nullptr;
  if (m_lpDataObject) m_lpDataObject->EnumFormatEtc(DATADIR_GET, &m_lpEnumerator);
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC format) {
  if (!format || !m_lpEnumerator) return FALSE;
  ULONG fetched = 0;
  // At the end of the list Next answers S_FALSE, which SUCCEEDED would take for success, hence the
  // exact comparison.
  return m_lpEnumerator->Next(1, format, &fetched) == S_OK && fetched == 1;
}

FORMATETC COleDataObject::FillFormatEtc(CLIPFORMAT format, const FORMATETC* formatEtc) {
  FORMATETC request = formatEtc ? *formatEtc : FORMATETC{0, nullptr, DVASPECT_CONTENT, -1, 0xFFFFFFFFu};
  request.cfFormat = format;
  return request;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc) {
  if (!m_lpDataObject) return FALSE;
  if (m_bClipboard) return IsClipboardFormatAvailable(format);
  FORMATETC request = FillFormatEtc(format, formatEtc);
  return m_lpDataObject->QueryGetData(&request) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc) {
  if (!medium) return FALSE;
  *medium = STGMEDIUM{};
  if (!m_lpDataObject) return FALSE;
  FORMATETC request = FillFormatEtc(format, formatEtc);
  return SUCCEEDED(m_lpDataObject->GetData(&request, medium));
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc) {
  FORMATETC request = FillFormatEtc(format, formatEtc);
  // GetData copies this request through FillFormatEtc, so the restriction to global memory
  // survives the second filling.
  request.tymed = TYMED_HGLOBAL;
  STGMEDIUM medium{};
  if (!GetData(format, &medium, &request)) return nullptr;
  // Without pUnkForRelease the receiver owns the memory, so the handle passes on as it is;
  // ReleaseStgMedium would free it.
  if (medium.tymed == TYMED_HGLOBAL && !medium.pUnkForRelease) return medium.hGlobal;
  // Global memory the data object keeps: the caller gets its own copy.
  HGLOBAL copy = medium.tymed == TYMED_HGLOBAL ? GlobalDuplicate(medium.hGlobal) : nullptr;
  ReleaseStgMedium(&medium);
  return copy;
}

LPDATAOBJECT COleDataObject::GetIDataObject(BOOL addRef) {
  if (m_lpDataObject && addRef) m_lpDataObject->AddRef();
  return m_lpDataObject;
}
