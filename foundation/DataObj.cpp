// The COM side of the data object: its identity, the IDataObject and IDropSource operations
// and the stored records. The setters are in DataObj_Setters.cpp.
#include "foundation/DataObj.h"

#include <cstring>

#include "platform/com/ComRegistry.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"

namespace {

// Whether two medium-type sets share a type.
bool MediumsMeet(DWORD a, DWORD b) { return (a & b) != 0; }

// The structure has a variable length: tdSize covers the names stored behind its fixed part, so
// sizeof would cut them off. Gives null for no device and also when memory runs out. The copy must
// be freed with CoTaskMemFree, as Release does.
DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* device) {
  if (!device) return nullptr;
  auto* copy = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(device->tdSize));
  if (copy) std::memcpy(copy, device, device->tdSize);
  return copy;
}

}  // namespace

// ---- stored records -------------------------------------------------------------------------

void CDataObj::data_stg::Release() {
  // Freed whether or not the medium is owned, because each stored record has its own device copy.
  // Clearing the pointer lets Release run twice without harm.
  if (fe.ptd) CoTaskMemFree(fe.ptd);
  fe.ptd = nullptr;
  if (!owned) return;
  owned = FALSE;
  // Files, GDI objects and metafiles never reach a data object of this program (SetData takes
  // global memory only, the setters store global memory); ReleaseStgMedium frees what can.
  ReleaseStgMedium(&stg);
}

CDataObj::data_stg CDataObj::data_stg::Copy() const {
  data_stg copy = *this;
  // The plain copy above still points at the other record's device; sharing it would free it
  // twice. The owned flag is copied along with the handle, so only one of the two records may free
  // the block.
  copy.fe.ptd = CopyTargetDevice(fe.ptd);
  return copy;
}

// ---- identity ---------------------------------------------------------------------------------

CDataObj::CDataObj() { CDataObj::InitFormats(); }

// Records have no destructor, so dropping the vector alone would leak their blocks. SetData and
// StoreGlobal rely on that as well: their local record goes out of scope without freeing what was
// just stored.
CDataObj::~CDataObj() {
  // The clipboard and the drop targets work on copies, so the blocks die with the object.
  for (data_stg& record : m_stored) record.Release();
}

// IUnknown is reached through the IDataObject base, since the class inherits it by more than one
// path. COM needs the same pointer on each request for IUnknown, so this choice must stay fixed.
HRESULT CDataObj::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDataObject) {
    *ppv = static_cast<IDataObject*>(this);
  } else if (riid == IID_IDropSource) {
    *ppv = static_cast<IDropSource*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// Registering the same name gives the same number in every process of the session, which is how a
// reader in another instance finds these formats. The constructor calls this by its qualified
// name, so an override in a derived class does not run during construction.
void CDataObj::InitFormats() {
  using namespace DataObjFormats;
  m_cfCssListData = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kCssListData));
  m_cfPidData = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kPidData));
  m_cfHwndInformation = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kHwndInformation));
  m_cfViewInfo = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kViewInfo));
  m_cfAnchorReference = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kAnchorReference));
  m_cfAnchorReferee = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kAnchorReferee));
  m_cfTableInformation = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kTableInformation));
  m_cfTableInformation2 = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kTableInformation2));
  m_cfHtmlFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kHtmlFormat));
  m_cfCellLocation = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kCellLocation));
  m_cfBlockSelect = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kBlockSelect));
  // Dropped files are the one format a drop target may hand back.
  AddFormat(static_cast<CLIPFORMAT>(CF_HDROP), 2);
}

// ---- IDataObject --------------------------------------------------------------------------------

const CDataObj::data_stg* CDataObj::FindServed(const FORMATETC& format) const {
  // Aspect, index and target device of the request are ignored. The medium types are bit sets: a
  // request for global memory or a stream (1 | 4 = 5) meets a record of global memory (1). With
  // two records of one format the earlier one is served.
  for (const data_stg& record : m_stored) {
    if (record.kind == 1 && record.fe.cfFormat == format.cfFormat && MediumsMeet(record.fe.tymed, format.tymed))
      return &record;
  }
  return nullptr;
}

HRESULT CDataObj::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium) return E_INVALIDARG;
  *medium = STGMEDIUM{};
  const data_stg* record = FindServed(*format);
  if (!record) return DV_E_FORMATETC;
  // The receiver gets its own block and frees it with ReleaseStgMedium, as pUnkForRelease is null.
  // The stored block stays here and can be served again.
  HGLOBAL copy = GlobalDuplicate(record->stg.hGlobal);
  if (!copy) return E_OUTOFMEMORY;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = copy;
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

HRESULT CDataObj::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT CDataObj::QueryGetData(FORMATETC* format) {
  if (!format) return E_INVALIDARG;
  // Uses the same lookup as GetData, so both agree on what can be had.
  return FindServed(*format) ? S_OK : DV_E_FORMATETC;
}

HRESULT CDataObj::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) {
  // Cleared although the call is refused, so the caller finds no stale device pointer to follow or
  // free.
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT CDataObj::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
  if (!format || !medium) return E_INVALIDARG;
  bool settable = false;
  for (const FORMATETC& entry : m_settable) {
    // Compares the type of the medium actually handed over, not the types named in the format.
    if (entry.cfFormat == format->cfFormat && entry.tymed == medium->tymed) settable = true;
  }
  // Only global memory is ever on the settable list; anything else is refused untouched.
  if (!settable || medium->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
  // The block is copied even when `release` hands the medium over. The caller's medium is released
  // only after the record is stored, so on every failure it still belongs to the caller.
  HGLOBAL copy = GlobalDuplicate(medium->hGlobal);
  if (!copy) return E_OUTOFMEMORY;
  data_stg record;
  record.fe = *format;
  record.fe.ptd = CopyTargetDevice(format->ptd);
  record.stg.tymed = TYMED_HGLOBAL;
  record.stg.hGlobal = copy;
  record.kind = 0;
  record.owned = TRUE;
  m_stored.push_back(record);
  if (release) ReleaseStgMedium(medium);
  return S_OK;
}

// Any direction other than DATADIR_GET walks the settable list. The new enumerator needs the
// AddRef to give the caller its reference.
HRESULT CDataObj::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = new CEnumFORMATETC(this, 0, direction == DATADIR_GET ? 1 : 2);
  (*enumerator)->AddRef();
  return S_OK;
}

HRESULT CDataObj::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return E_NOTIMPL; }
HRESULT CDataObj::DUnadvise(DWORD) { return E_NOTIMPL; }
HRESULT CDataObj::EnumDAdvise(IEnumSTATDATA**) { return E_NOTIMPL; }

// ---- IDropSource ----------------------------------------------------------------------------------

HRESULT CDataObj::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  // Escape is tested first, so it cancels even when the button is released at the same moment.
  if (escapePressed) return DRAGDROP_S_CANCEL;
  // Only the left button keeps the drag alive; other buttons and modifier keys do not count.
  if (keyState & MK_LBUTTON) return S_OK;
  return DRAGDROP_S_DROP;
}

// Leaves the drawing of the drag cursors to OLE.
HRESULT CDataObj::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

// ---- storing ----------------------------------------------------------------------------------------

void CDataObj::OfferFormat(const FORMATETC& format) {
  // Format and medium type together identify an entry. A repeated format keeps its first place in
  // the offering order.
  for (const FORMATETC& entry : m_offered) {
    if (entry.cfFormat == format.cfFormat && entry.tymed == format.tymed) return;
  }
  FORMATETC offered = format;
  // The list never frees device pointers, so it must not carry one that belongs to someone else.
  offered.ptd = nullptr;
  m_offered.push_back(offered);
}

// Lists a format without storing data for it: GetData still refuses an offered format until a
// setter has stored a record.
void CDataObj::AddFormat(CLIPFORMAT format, int list) {
  const FORMATETC entry{format, nullptr, 0, -1, TYMED_HGLOBAL};
  (list == 1 ? m_offered : m_settable).push_back(entry);
}

// Takes over the block, so the caller must neither free nor change it afterwards. The record is
// stored before its format is offered.
void CDataObj::StoreGlobal(CLIPFORMAT format, HGLOBAL memory) {
  if (!memory) return;  // memory ran out: the format is simply not offered
  data_stg record;
  record.fe = FORMATETC{format, nullptr, 0, 0, TYMED_HGLOBAL};
  record.stg.tymed = TYMED_HGLOBAL;
  record.stg.hGlobal = memory;
  record.kind = 1;
  record.owned = TRUE;
  m_stored.push_back(record);
  OfferFormat(record.fe);
}

void CDataObj::StoreMemory(CLIPFORMAT format, const void* bytes, SIZE_T count) {
  CGlobalMem block;
  if (!block.SetBytes(bytes, count)) return;
  // Detach gives up the block; otherwise `block` would free it on return while the record still
  // pointed at it.
  StoreGlobal(format, block.Detach());
}

void CDataObj::StoreBytes(CLIPFORMAT format, const CByteArray& bytes) {
  StoreMemory(format, bytes.GetData(), static_cast<SIZE_T>(bytes.GetSize()));
}

void CDataObj::StoreUnicode(CLIPFORMAT format, LPCWSTR text) {
  const CString value(text ? text : u"");
  // The closing zero is stored too: "ab" takes (2 + 1) * 2 = 6 bytes. A null text is stored as an
  // empty one, so the format is still offered.
  StoreMemory(format, value.GetString(), (static_cast<SIZE_T>(value.GetLength()) + 1) * sizeof(char16_t));
}

void CDataObj::StoreAnsi(CLIPFORMAT format, const char* text) {
  const char* value = text ? text : "";
  // Counts up to the first zero byte and includes it, so "ab" takes 3 bytes.
  StoreMemory(format, value, std::strlen(value) + 1);
}
