// The reader's availability tests and typed reads. Table cells are decoded in
// DataObjReader_Cells.cpp.
#include "foundation/DataObjReader.h"

#include <algorithm>
#include <cstring>

#include "foundation/DataObj.h"
#include "foundation/HtmlFile.h"
#include "foundation/IPageViews.h"
#include "foundation/TransferTokens.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/com/ComRegistry.h"
#include "platform/com/DragDrop.h"
#include "platform/win/Clipboard.h"
#include "platform/win/ShellDrop.h"
#include "platform/win/Thread.h"
#include "text/HtmlStr.h"
#include "platform/base/Utf.h"
#include "text/MLangConv.h"

namespace {

// The system gives the same number to every program that registers the same name, so writer and
// reader agree through the name alone. Registered numbers lie in 0xC000 to 0xFFFF and fit a
// CLIPFORMAT; a failed registration gives 0.
CLIPFORMAT Register(LPCWSTR name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name)); }

// Frees a block the reader took when it goes out of scope.
struct BlockHolder {
  // May be null, which means there is nothing to free. The struct can be copied, and two copies
  // would free the same block twice, so keep it a plain local.
  HGLOBAL block;
  ~BlockHolder() {
    if (block) GlobalFree(block);
  }
};

// The number after "Name:" in the header lines of clipboard HTML (before its first '<');
// -1 when absent or not a number.
long long HeaderOffset(const BYTE* bytes, size_t size, const char* name) {
  // The search stops at the first '<', so page text that happens to contain "StartFragment:" is
  // not taken for a header line. Without a '<' the whole text counts as header.
  const size_t header = static_cast<size_t>(std::find(bytes, bytes + size, '<') - bytes);
  const std::string_view text(reinterpret_cast<const char*>(bytes), header);
  const std::string key = std::string(name) + ":";
  size_t at = 0;
  while ((at = text.find(key, at)) != std::string_view::npos) {
    // The name must start a line.
    if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r') break;
    // Steps past a match in the middle of a line; without this the next find would return the same
    // place forever.
    ++at;
  }
  if (at == std::string_view::npos) return -1;
  long long value = 0;
  bool digits = false;
  // Digits must follow the colon directly: "StartFragment:0000000105" gives 105, while a blank
  // after the colon gives -1.
  for (size_t i = at + key.size(); i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    digits = true;
    // Stops as soon as the number passes the block size, which also keeps long digit runs from
    // overflowing. A value equal to the size is allowed, because an end offset may point just past
    // the last byte.
    if (value > static_cast<long long>(size)) return -1;
  }
  return digits ? value : -1;
}

}  // namespace

BOOL CDataObjReader::DecodeUtf8(const BYTE* bytes, SIZE_T count, CString& text) {
  text.Empty();
  // Nothing to decode is a success with empty text, and the pointer is not touched, so an empty
  // array may be passed.
  if (count == 0) return TRUE;
  const char* data = reinterpret_cast<const char*>(bytes);
  if (HtmlFileCharsetService().DecodeFromCharset(data, u"utf-8", static_cast<UINT>(count), text)) return TRUE;
  // Without the charset service the bytes are still decoded, here.
  text = CString(Utf8ToUtf16(std::string_view(data, count)));
  return TRUE;
}

CDataObjReader::CDataObjReader() {
  using namespace DataObjFormats;
  m_cfCssListData = Register(kCssListData);
  m_cfHwndInformation = Register(kHwndInformation);
  m_cfPidData = Register(kPidData);
  m_cfPerformedDropEffect = Register(kPerformedDropEffect);
  m_cfHtmlFormat = Register(kHtmlFormat);
  m_cfViewInfo = Register(kViewInfo);
  m_cfAnchorReference = Register(kAnchorReference);
  m_cfAnchorReferee = Register(kAnchorReferee);
  m_cfUrlW = Register(kUrlW);
  m_cfTableInformation = Register(kTableInformation);
  m_cfTableInformation2 = Register(kTableInformation2);
  m_cfCellLocation = Register(kCellLocation);
  m_cfBlockSelect = Register(kBlockSelect);
}

CDataObjReader::~CDataObjReader() = default;

// ---- availability ------------------------------------------------------------------------------

BOOL CDataObjReader::IsGlobalAvailable(CLIPFORMAT format) {
  // Asks for global memory explicitly, the only medium GetGlobalBlock accepts. The tests that pass
  // no request leave the medium to the base class, so a TRUE from them does not promise that a
  // read will succeed.
  FORMATETC request{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  return IsDataAvailable(format, &request);
}

BOOL CDataObjReader::HasText() { return IsDataAvailable(static_cast<CLIPFORMAT>(CF_TEXT)); }
BOOL CDataObjReader::HasUnicodeText() { return IsGlobalAvailable(static_cast<CLIPFORMAT>(CF_UNICODETEXT)); }
BOOL CDataObjReader::HasCssListData() { return IsGlobalAvailable(m_cfCssListData); }
BOOL CDataObjReader::HasFileDrop() { return IsDataAvailable(static_cast<CLIPFORMAT>(CF_HDROP)); }
BOOL CDataObjReader::HasPidData() { return IsDataAvailable(m_cfPidData); }
BOOL CDataObjReader::HasHtmlFormat() { return IsDataAvailable(m_cfHtmlFormat); }
BOOL CDataObjReader::HasAnchorReference() { return IsDataAvailable(m_cfAnchorReference); }
BOOL CDataObjReader::HasAnchorReferee() { return IsDataAvailable(m_cfAnchorReferee); }
BOOL CDataObjReader::HasUrl() { return IsDataAvailable(m_cfUrlW); }
BOOL CDataObjReader::HasTableInformation() { return IsDataAvailable(m_cfTableInformation); }
BOOL CDataObjReader::HasTableInformation2() { return IsDataAvailable(m_cfTableInformation2); }
BOOL CDataObjReader::HasBlockSelect() { return IsDataAvailable(m_cfBlockSelect); }

// ---- blocks ------------------------------------------------------------------------------------------

HGLOBAL CDataObjReader::GetGlobalBlock(CLIPFORMAT format) {
  STGMEDIUM medium{};
  if (!GetData(format, &medium)) return nullptr;
  // Another medium than global memory counts as missing.
  if (medium.tymed != TYMED_HGLOBAL) {
    // The medium was still handed to this reader, so it must be released even though its content
    // is not used.
    ReleaseStgMedium(&medium);
    return nullptr;
  }
  // With no release object the receiver owns the memory, so the handle itself goes to the caller
  // without a copy.
  if (!medium.pUnkForRelease) return medium.hGlobal;
  // Here the provider keeps ownership and may free the memory on release. The copy must therefore
  // be made first, and it gives the caller a block to free in both cases.
  HGLOBAL copy = GlobalDuplicate(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return copy;
}

BOOL CDataObjReader::GetBytes(CLIPFORMAT format, void* record, SIZE_T size) {
  BlockHolder held{GetGlobalBlock(format)};
  if (!held.block) return FALSE;
  // A block shorter than the record fills only its front: 4 bytes read into a 16-byte record leave
  // the last 12 as the caller set them, and the answer is still TRUE. Preset the record when that
  // matters.
  const SIZE_T count = std::min(size, GlobalSize(held.block));
  const void* bytes = GlobalLock(held.block);
  if (bytes && count) std::memcpy(record, bytes, count);
  GlobalUnlock(held.block);
  return TRUE;
}

BOOL CDataObjReader::GetBytesAlloc(CLIPFORMAT format, BYTE*& buffer, SIZE_T& size) {
  buffer = nullptr;
  size = 0;
  BlockHolder held{GetGlobalBlock(format)};
  if (!held.block) return FALSE;
  const SIZE_T count = GlobalSize(held.block);
  // At least one byte is allocated, so an empty block still gives a valid buffer with size 0,
  // which the caller must delete[] as well.
  buffer = new BYTE[count ? count : 1];
  const void* bytes = GlobalLock(held.block);
  if (bytes && count) std::memcpy(buffer, bytes, count);
  GlobalUnlock(held.block);
  size = count;
  return TRUE;
}

void CDataObjReader::ReadBytes(CLIPFORMAT format, CByteArray& bytes) {
  BlockHolder held{GetGlobalBlock(format)};
  // A missing format leaves the array as it was. Callers pass a fresh array or clear it first,
  // otherwise old bytes would pass for the new data.
  if (!held.block) return;
  const SIZE_T count = GlobalSize(held.block);
  bytes.SetSize(static_cast<INT_PTR>(count));
  const void* data = GlobalLock(held.block);
  if (data && count) std::memcpy(bytes.GetData(), data, count);
  GlobalUnlock(held.block);
}

INT_PTR CDataObjReader::GetBytesToArray(CLIPFORMAT format, CByteArray& bytes) {
  // This return comes before the array is cleared, so for an absent format the caller's old
  // contents remain; go by the returned size.
  if (!IsDataAvailable(format)) return 0;
  bytes.RemoveAll();
  ReadBytes(format, bytes);
  return bytes.GetSize();
}

BOOL CDataObjReader::GetDword(CLIPFORMAT format, DWORD& value) {
  value = 0;
  CByteArray bytes;
  ReadBytes(format, bytes);
  // Longer blocks are accepted and only their first four bytes count. A shorter one gives FALSE
  // with the value left at 0.
  if (bytes.GetSize() < static_cast<INT_PTR>(sizeof value)) return FALSE;
  std::memcpy(&value, bytes.GetData(), sizeof value);
  return TRUE;
}

// ---- texts -------------------------------------------------------------------------------------------

CString CDataObjReader::GetUnicodeText(CLIPFORMAT format) {
  CByteArray bytes;
  ReadBytes(format, bytes);
  // An odd last byte is dropped: 7 bytes give 3 units.
  const auto units = static_cast<size_t>(bytes.GetSize()) / sizeof(char16_t);
  std::u16string text(units, u'\0');
  if (units) std::memcpy(text.data(), bytes.GetData(), units * sizeof(char16_t));
  // Global memory can be larger than the size its writer asked for, so whatever follows the first
  // NUL is cut off as padding.
  text.resize(std::find(text.begin(), text.end(), u'\0') - text.begin());
  return CString(std::move(text));
}

std::string CDataObjReader::GetAnsiText(CLIPFORMAT format) {
  CByteArray bytes;
  ReadBytes(format, bytes);
  const char* data = reinterpret_cast<const char*>(bytes.GetData());
  const size_t size = static_cast<size_t>(bytes.GetSize());
  return std::string(data, static_cast<size_t>(std::find(data, data + size, '\0') - data));
}

INT_PTR CDataObjReader::GetHtmlFormatBytes(CByteArray& bytes) { return GetBytesToArray(m_cfHtmlFormat, bytes); }

BOOL CDataObjReader::GetHtmlFormatText(CString& text) {
  text.Empty();
  CByteArray bytes;
  // An empty block is treated like a missing format.
  if (GetHtmlFormatBytes(bytes) == 0) return FALSE;
  return DecodeUtf8(bytes.GetData(), static_cast<SIZE_T>(bytes.GetSize()), text);
}

BOOL CDataObjReader::GetHtmlFormatFragment(CString& fragment) {
  fragment.Empty();
  CByteArray bytes;
  if (GetHtmlFormatBytes(bytes) == 0) return FALSE;
  const BYTE* data = bytes.GetData();
  // The text ends at its first zero byte (writers append zeros after it).
  const size_t size = static_cast<size_t>(std::find(data, data + bytes.GetSize(), 0) - data);
  // The offsets count bytes from the start of the clipboard text, so the cut is made on the raw
  // bytes. After decoding they would no longer fit, since "é" is two bytes in UTF-8 but one UTF-16
  // unit.
  const long long start = HeaderOffset(data, size, "StartFragment");
  const long long end = HeaderOffset(data, size, "EndFragment");
  // The end offset is exclusive: 105 and 140 give the 35 bytes 105 to 139. Equal offsets are
  // usable and give an empty fragment with TRUE. An absent end is -1 and fails against a valid
  // start.
  if (start >= 0 && start <= end && end <= static_cast<long long>(size))
    return DecodeUtf8(data + start, static_cast<SIZE_T>(end - start), fragment);
  // No usable offsets: the text between the fragment markers.
  CString whole;
  DecodeUtf8(data, size, whole);
  CHtmlStr html(whole);
  html.GetClipboardFragment(fragment);
  return TRUE;
}

CString CDataObjReader::GetUrl() { return GetUnicodeText(m_cfUrlW); }

// ---- process, windows and objects ----------------------------------------------------------------------

DWORD CDataObjReader::GetSourceProcessId() {
  DWORD pid = 0;
  // The result can be ignored because GetDword sets the value to 0 before it reads.
  GetDword(m_cfPidData, pid);
  return pid;
}

BOOL CDataObjReader::IsFromThisProcess() {
  DWORD pid = 0;
  // The read must succeed as well as match, so data without a process id never counts as our own.
  return GetDword(m_cfPidData, pid) && pid == GetCurrentProcessId();
}

HWND CDataObjReader::GetSourceWindow() {
  DWORD token = 0;
  // A token has meaning only in the token table of the process that issued it; a number from
  // another process could match an unrelated window here.
  if (!GetDword(m_cfHwndInformation, token) || !IsFromThisProcess()) return nullptr;
  return CTransferTokens::Window(token);
}

BOOL CDataObjReader::IsFromDesignView() {
  // The text is compared after GetUnicodeText has cut it at its NUL, so padding in the block does
  // not disturb the match.
  return IsDataAvailable(m_cfViewInfo) && GetUnicodeText(m_cfViewInfo) == DataObjFormats::kDesignViewInfo;
}

BOOL CDataObjReader::GetTableInformation(IUnknown** tableBehaviour) {
  if (!tableBehaviour) return FALSE;
  *tableBehaviour = nullptr;
  DWORD token = 0;
  // Only the first 32 bits of the record are read, as the token. The same process test as for
  // windows applies, and on failure the output stays null.
  if (!GetDword(m_cfTableInformation, token) || !IsFromThisProcess()) return FALSE;
  *tableBehaviour = CTransferTokens::Object(token);
  return *tableBehaviour != nullptr;
}

// ---- dropped files ---------------------------------------------------------------------------------------

HGLOBAL CDataObjReader::GetHDrop() {
  if (!HasFileDrop()) return nullptr;
  return GetGlobalBlock(static_cast<CLIPFORMAT>(CF_HDROP));
}

CString CDataObjReader::GetDroppedFileLink(const IPageViews* page) {
  BlockHolder held{GetHDrop()};
  if (!held.block) return CString();
  // An HDROP is a handle to this same memory block. The holder frees it, so DragFinish must not be
  // called on it too.
  const HDROP drop = reinterpret_cast<HDROP>(held.block);
  // Called without a buffer, it answers the length without the terminator. For an 8-character path
  // the buffer gets 9 units, and the resize below drops the terminator again.
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return CString();
  std::u16string path(length + 1, u'\0');
  DragQueryFileW(drop, 0, path.data(), length + 1);
  path.resize(length);
  CString link(path);
  CComPtr<IHTMLDocument2> document;
  if (page) page->GetDesignDocument(&document);
  CComBSTR url;
  // Without a document or a non-empty URL there is no base to be relative to, and the full path is
  // kept.
  if (document && SUCCEEDED(document->get_URL(&url)) && url.Length() > 0) {
    CString relative;
    if (CHtmlStr().MakeRelativeReference(CString(url), link, relative)) link = relative;
  }
  return link;
}

// ---- writes back -----------------------------------------------------------------------------------------

HRESULT CDataObjReader::SetPerformedDropEffectNone() {
  if (!m_lpDataObject) return E_FAIL;
  const DWORD effect = DROPEFFECT_NONE;
  FORMATETC format{m_cfPerformedDropEffect, nullptr, 0, -1, TYMED_HGLOBAL};
  // Owns the memory until it is detached, so each early or failed return frees it.
  CGlobalMem block;
  if (!block.SetBytes(&effect, sizeof effect)) return E_OUTOFMEMORY;
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block.Get();
  // TRUE passes ownership of the memory to the source, but only if the call succeeds. Detaching
  // after a failure would leak the block; not detaching after a success would free it twice.
  const HRESULT hr = m_lpDataObject->SetData(&format, &medium, TRUE);
  // Passed on when the source took it; freed here otherwise.
  if (SUCCEEDED(hr)) block.Detach();
  return hr;
}

HRESULT CDataObjReader::MarkWithProcessId() {
  if (!m_lpDataObject) return E_FAIL;
  const DWORD pid = GetCurrentProcessId();
  FORMATETC format{m_cfPidData, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  CGlobalMem block;
  // Written as a bare DWORD because GetDword takes the first four bytes of this format as the
  // process id.
  if (!block.SetBytes(&pid, sizeof pid)) return E_OUTOFMEMORY;
  STGMEDIUM medium{};
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block.Get();
  const HRESULT hr = m_lpDataObject->SetData(&format, &medium, TRUE);
  // Ownership passes on success only, as in SetPerformedDropEffectNone.
  if (SUCCEEDED(hr)) block.Detach();
  return hr;
}

// ---- trace -----------------------------------------------------------------------------------------------

CString CDataObjReader::GetFormatName(UINT format) {
  static const char16_t* const kStandard[] = {
      u"CF_TEXT", u"CF_BITMAP", u"CF_METAFILEPICT", u"CF_SYLK", u"CF_DIF", u"CF_TIFF",
      u"CF_OEMTEXT", u"CF_DIB", u"CF_PALETTE", u"CF_PENDATA", u"CF_RIFF", u"CF_WAVE",
      u"CF_UNICODETEXT", u"CF_ENHMETAFILE", u"CF_HDROP", u"CF_LOCALE", u"CF_DIBV5"};
  // The standard numbers 1 to 17 have no gaps, so the number less one is the index: 13 picks entry
  // 12, CF_UNICODETEXT. The table order must not change.
  if (format >= 1 && format <= 17) return CString(kStandard[format - 1]);
  char16_t name[201] = {};
  // Answers 0 for a number without a registered name, which makes the result an empty string.
  const int length = GetClipboardFormatNameW(format, name, 200);
  return CString(name, std::max(0, std::min(length, 200)));
}

CString CDataObjReader::TraceFormats() {
  CString trace(u"[[\r\n");
  // Starts the enumeration that GetNextFormat steps through, so it must come first.
  BeginEnumFormats();
  FORMATETC format{};
  while (GetNextFormat(&format)) {
    // By COM's rules the receiver of an enumerated format frees its target device block; otherwise
    // each such format would leak one.
    if (format.ptd) CoTaskMemFree(format.ptd);
    trace.AppendFormat(u"%d %s\r\n", static_cast<int>(format.cfFormat), GetFormatName(format.cfFormat).GetString());
  }
  trace += u"]]\r\n";
  return trace;
}
