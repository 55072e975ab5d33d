/*
 * Implements the multi-language service as two reference-counted COM objects: the service itself,
 * with its two interfaces, and an enumerator over the code page table. Each conversion looks up
 * its code page entries, settles the source length, converts the whole text in memory through the
 * ICU codec and only then hands the result out, so a failed call writes no partial output. A size
 * query runs the same full conversion as the call that fills the buffer. Clients reach the service
 * through the factory function at the end, once it is registered.
 */
#include "platform/mlang/MultiLanguage.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <string>

#include "platform/com/ComRegistry.h"
#include "platform/mlang/CharsetDetector.h"
#include "platform/mlang/CodePageTable.h"
#include "platform/mlang/IcuCodec.h"

// QueryInterface and class creation compare these values bit for bit, so a changed digit makes the
// class or interface impossible to find.
const CLSID CLSID_CMultiLanguage = {0x275C23E2, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
const IID IID_IMultiLanguage = {0x275C23E1, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
const IID IID_IEnumCodePage = {0x275C23E3, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
const IID IID_IMultiLanguage2 = {0xDCCFC164, 0x2B38, 0x11D2, {0xB7, 0xEC, 0x00, 0xC0, 0x4F, 0x8F, 0x5D, 0x9A}};

namespace {

using mlang::CodePageEntry;

// The length of a source whose size the caller left to its terminator.
std::size_t TerminatedByteLength(const CHAR* src, UINT codePage) {
  // In the 16-bit code pages a single zero byte is ordinary data, so the scan goes in pairs and
  // stops only where both bytes are zero. The bytes 41 00 42 00 00 00 give 4; the terminator is
  // not counted.
  if (codePage == 1200 || codePage == 1201) {
    std::size_t n = 0;
    while (src[n] || src[n + 1]) n += 2;
    return n;
  }
  return std::strlen(src);
}

std::size_t TerminatedTextLength(const WCHAR* src) {
  std::size_t n = 0;
  while (src[n]) ++n;
  return n;
}

// The length of a conversion's source: the given size, else up to the terminator. A null
// source is only allowed with a size of 0.
template <typename Unit, typename Terminated>
HRESULT SourceLength(const Unit* src, const UINT* pcSrcSize, Terminated terminatedLength, std::size_t* length) {
  if (pcSrcSize) {
    if (!src && *pcSrcSize) return E_INVALIDARG;
    *length = *pcSrcSize;
  } else {
    if (!src) return E_INVALIDARG;
    *length = terminatedLength(src);
  }
  return S_OK;
}

// Hands a converted result out: its size alone when there is no buffer, else the result
// in a buffer that must hold all of it.
template <typename Unit, typename Out>
HRESULT Deliver(const std::basic_string<Unit>& result, Out* dst, UINT* pcDstSize) {
  // Sizes are reported as UINT; without this check the cast below would cut a longer length down
  // to a wrong, smaller one.
  if (result.size() > UINT_MAX) {
    *pcDstSize = 0;
    return E_OUTOFMEMORY;
  }
  const UINT size = static_cast<UINT>(result.size());
  if (!dst) {
    *pcDstSize = size;
    return S_OK;
  }
  // On entry *pcDstSize is the room in the buffer, on return what was written. A result that does
  // not fit is not truncated: nothing is copied and the size becomes 0.
  if (*pcDstSize < size) {
    *pcDstSize = 0;
    return E_FAIL;
  }
  // Sizes count units, memcpy counts bytes: three UTF-16 units copy 6 bytes and report 3. No
  // terminator is added.
  if (size) std::memcpy(dst, result.data(), size * sizeof(Unit));
  *pcDstSize = size;
  return S_OK;
}

// Walks the code page table by index, passing over entries the filter rejects. It stores no
// entries of its own; each call asks for the table again and goes on from m_next.
class CEnumCodePage final : public IEnumCodePage {
 public:
  explicit CEnumCodePage(DWORD filter) : m_filter(filter) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IEnumCodePage) {
      *ppv = static_cast<IEnumCodePage*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG r = --m_refs;
    // The count is copied to a local first, since no member may be read once the object has
    // deleted itself.
    if (r == 0) delete this;
    return r;
  }

  HRESULT Next(ULONG celt, MIMECPINFO* rgelt, ULONG* pceltFetched) override {
    if (!rgelt && celt) return E_POINTER;
    std::size_t count = 0;
    const CodePageEntry* entries = mlang::CodePageEntries(&count);
    ULONG fetched = 0;
    // The index moves past rejected entries too, so a later call resumes just after the last
    // record copied. With fewer than celt matches left, the loop runs to the table's end and the
    // call answers S_FALSE with the partial count.
    while (fetched < celt && m_next < count) {
      const CodePageEntry& e = entries[m_next++];
      if (Matches(e)) mlang::FillCodePageInfo(e, &rgelt[fetched++]);
    }
    if (pceltFetched) *pceltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_next = 0;
    return S_OK;
  }
  HRESULT Skip(ULONG celt) override {
    std::size_t count = 0;
    const CodePageEntry* entries = mlang::CodePageEntries(&count);
    ULONG skipped = 0;
    while (skipped < celt && m_next < count)
      if (Matches(entries[m_next++])) ++skipped;
    return skipped == celt ? S_OK : S_FALSE;
  }

  // An entry must have all the filter's bits. With filter 0x3, flags of 0x201 leave 0x1 and are
  // rejected; filter 0 accepts everything.
  bool Matches(const CodePageEntry& e) const { return (e.flags & m_filter) == m_filter; }

 private:
  // Private, so that outside code cannot delete the object or put it on the stack; it ends through
  // Release.
  ~CEnumCodePage() = default;

  // Starts at 1: the creator already owns a reference and must not add one.
  std::atomic<ULONG> m_refs{1};
  DWORD m_filter;
  // Position in the whole table, not among the matching entries.
  std::size_t m_next = 0;
};

class CMultiLanguage final : public IMultiLanguage, public IMultiLanguage2 {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // Both bases derive from IUnknown, so one must be chosen for it. Answering with the
    // IMultiLanguage pointer every time keeps COM's identity rule, by which clients compare
    // IUnknown pointers to tell objects apart.
    if (riid == IID_IUnknown || riid == IID_IMultiLanguage)
      *ppv = static_cast<IMultiLanguage*>(this);
    else if (riid == IID_IMultiLanguage2)
      *ppv = static_cast<IMultiLanguage2*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG r = --m_refs;
    if (r == 0) delete this;
    return r;
  }

  // IMultiLanguage

  HRESULT GetNumberOfCodePageInfo(UINT* pcCodePage) override {
    if (!pcCodePage) return E_POINTER;
    // Counts the whole table, with no filter applied.
    std::size_t count = 0;
    mlang::CodePageEntries(&count);
    *pcCodePage = static_cast<UINT>(count);
    return S_OK;
  }

  HRESULT EnumCodePages(DWORD grfFlags, IEnumCodePage** ppEnumCodePage) override {
    if (!ppEnumCodePage) return E_POINTER;
    *ppEnumCodePage = new CEnumCodePage(grfFlags);
    return S_OK;
  }

  HRESULT ConvertString(DWORD*, DWORD dwSrcEncoding, DWORD dwDstEncoding, const BYTE* pSrcStr, UINT* pcSrcSize,
                        BYTE* pDstStr, UINT* pcDstSize) override {
    if (!pcDstSize) return E_POINTER;
    const CodePageEntry* from = mlang::FindCodePage(dwSrcEncoding);
    const CodePageEntry* to = mlang::FindCodePage(dwDstEncoding);
    // Tested before the source is looked at, so an unknown code page answers S_FALSE even when the
    // source arguments are invalid.
    if (!from || !to) return Unsupported(pcDstSize);
    const auto* src = reinterpret_cast<const CHAR*>(pSrcStr);
    std::size_t length = 0;
    HRESULT hr = SourceLength(
        src, pcSrcSize, [&](const CHAR* s) { return TerminatedByteLength(s, dwSrcEncoding); }, &length);
    if (FAILED(hr)) return hr;
    std::u16string text;
    std::string bytes;
    // UTF-16 is the pivot between the two code pages. Equal source and destination take the same
    // route, so malformed bytes are still refused.
    if (!mlang::DecodeBytes(*from, src, length, text) ||
        !mlang::EncodeText(*to, text.data(), text.size(), mlang::Unencodable::Fail, bytes))
      return Failed(pcDstSize);
    hr = Deliver(bytes, reinterpret_cast<CHAR*>(pDstStr), pcDstSize);
    if (SUCCEEDED(hr) && pcSrcSize) *pcSrcSize = static_cast<UINT>(length);
    return hr;
  }

  HRESULT ConvertStringToUnicode(DWORD*, DWORD dwEncoding, const CHAR* pSrcStr, UINT* pcSrcSize, WCHAR* pDstStr,
                                 UINT* pcDstSize) override {
    if (!pcDstSize) return E_POINTER;
    const CodePageEntry* entry = mlang::FindCodePage(dwEncoding);
    if (!entry) return Unsupported(pcDstSize);
    std::size_t length = 0;
    HRESULT hr = SourceLength(
        pSrcStr, pcSrcSize, [&](const CHAR* s) { return TerminatedByteLength(s, dwEncoding); }, &length);
    if (FAILED(hr)) return hr;
    std::u16string text;
    if (!mlang::DecodeBytes(*entry, pSrcStr, length, text)) return Failed(pcDstSize);
    hr = Deliver(text, pDstStr, pcDstSize);
    if (SUCCEEDED(hr) && pcSrcSize) *pcSrcSize = static_cast<UINT>(length);
    return hr;
  }

  HRESULT ConvertStringFromUnicode(DWORD* pdwMode, DWORD dwEncoding, const WCHAR* pSrcStr, UINT* pcSrcSize,
                                   CHAR* pDstStr, UINT* pcDstSize) override {
    return FromUnicode(dwEncoding, pSrcStr, pcSrcSize, pDstStr, pcDstSize, mlang::Unencodable::Fail);
  }

  // IMultiLanguage2

  HRESULT GetCodePageInfo(UINT uiCodePage, LANGID, PMIMECPINFO pCodePageInfo) override {
    if (!pCodePageInfo) return E_POINTER;
    const CodePageEntry* entry = mlang::FindCodePage(uiCodePage);
    if (!entry) return E_FAIL;
    mlang::FillCodePageInfo(*entry, pCodePageInfo);
    return S_OK;
  }

  HRESULT GetCharsetInfo(BSTR Charset, PMIMECSETINFO pCharsetInfo) override {
    if (!pCharsetInfo) return E_POINTER;
    const CodePageEntry* entry = mlang::FindCharset(Charset);
    if (!entry) return E_FAIL;
    *pCharsetInfo = MIMECSETINFO{};
    pCharsetInfo->uiCodePage = entry->familyCodePage;
    pCharsetInfo->uiInternetEncoding = entry->codePage;
    std::size_t i = 0;
    // The caller's spelling is copied, not the table's. At most 49 characters are taken, leaving
    // the last of the 50 places for the zero.
    for (; Charset[i] && i + 1 < MAX_MIMECSET_NAME; ++i) pCharsetInfo->wszCharset[i] = Charset[i];
    pCharsetInfo->wszCharset[i] = 0;
    return S_OK;
  }

  HRESULT ConvertStringFromUnicodeEx(DWORD*, DWORD dwEncoding, const WCHAR* pSrcStr, UINT* pcSrcSize,
                                     CHAR* pDstStr, UINT* pcDstSize, DWORD dwFlag, const WCHAR*) override {
    // The flag must be exactly 0 or the one supported value; a combination with other bits is
    // refused before any argument is touched.
    if (dwFlag != 0 && dwFlag != MLCONVCHARF_NCR_ENTITIZE) return E_NOTIMPL;
    return FromUnicode(dwEncoding, pSrcStr, pcSrcSize, pDstStr, pcDstSize,
                       dwFlag ? mlang::Unencodable::Reference : mlang::Unencodable::Fail);
  }

  HRESULT DetectInputCodepage(DWORD dwFlag, DWORD dwPrefWinCodePage, const CHAR* pSrcStr, INT* pcSrcSize,
                              DetectEncodingInfo* lpEncoding, INT* pnScores) override {
    // lpEncoding may be null only when *pnScores offers no room.
    if (!pcSrcSize || !pnScores || (!lpEncoding && *pnScores > 0)) return E_POINTER;
    // A negative size has to be refused here, as the cast to size_t below would turn it into a
    // huge length.
    if (*pcSrcSize < 0 || (!pSrcStr && *pcSrcSize > 0)) return E_INVALIDARG;
    const auto found = mlang::DetectCodePages(pSrcStr, static_cast<std::size_t>(*pcSrcSize), dwPrefWinCodePage,
                                              (dwFlag & MLDETECTCP_HTML) != 0);
    INT filled = 0;
    for (const auto& d : found) {
      if (filled >= *pnScores) break;
      lpEncoding[filled++] = DetectEncodingInfo{d.langId, d.codePage, 100, d.confidence};
    }
    *pnScores = filled;
    // The answer depends on what was found, not on what was stored: with no room, a successful
    // detection still returns S_OK with a count of 0.
    return found.empty() ? S_FALSE : S_OK;
  }

 private:
  ~CMultiLanguage() = default;

  // S_FALSE passes a SUCCEEDED test, so callers must compare the result itself to notice an
  // unsupported code page.
  static HRESULT Unsupported(UINT* pcDstSize) {
    *pcDstSize = 0;
    return S_FALSE;
  }
  static HRESULT Failed(UINT* pcDstSize) {
    *pcDstSize = 0;
    return E_FAIL;
  }

  // Shared body of both conversions from UTF-16, which differ only in what happens to characters
  // the code page cannot hold.
  HRESULT FromUnicode(DWORD dwEncoding, const WCHAR* pSrcStr, UINT* pcSrcSize, CHAR* pDstStr, UINT* pcDstSize,
                      mlang::Unencodable how) {
    if (!pcDstSize) return E_POINTER;
    const CodePageEntry* entry = mlang::FindCodePage(dwEncoding);
    if (!entry) return Unsupported(pcDstSize);
    std::size_t length = 0;
    HRESULT hr = SourceLength(pSrcStr, pcSrcSize, TerminatedTextLength, &length);
    if (FAILED(hr)) return hr;
    std::string bytes;
    if (!mlang::EncodeText(*entry, pSrcStr, length, how, bytes)) return Failed(pcDstSize);
    hr = Deliver(bytes, pDstStr, pcDstSize);
    // The source is consumed whole or not at all, so success reports the full length. It fits a
    // UINT because with pcSrcSize present it came from there.
    if (SUCCEEDED(hr) && pcSrcSize) *pcSrcSize = static_cast<UINT>(length);
    return hr;
  }

  std::atomic<ULONG> m_refs{1};
};

HRESULT CreateMultiLanguage(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* obj = new CMultiLanguage;
  const HRESULT hr = obj->QueryInterface(riid, ppv);
  // Drops the creator's reference. After a successful QueryInterface the caller's reference
  // remains; after a failed one the count reaches 0 and the object is destroyed.
  static_cast<IMultiLanguage*>(obj)->Release();
  return hr;
}

}  // namespace

void RegisterMultiLanguageClass() { CoRegisterInProcClass(CLSID_CMultiLanguage, &CreateMultiLanguage); }
