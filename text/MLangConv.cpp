#include "text/MLangConv.h"

#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CharClass.h"
#include "platform/com/ComRegistry.h"
#include "platform/mlang/MultiLanguage.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr DWORD kServerContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER |
                                  CLSCTX_REMOTE_SERVER;  // 0x17
constexpr UINT kMaxTryLength = 10;
// From this many bytes a double-byte code page is decoded by pairs at once (below it, the
// pairs' table would cost more than the conversion it spares).
constexpr UINT kPairsFirstFrom = 4096;

bool EqualsNoCase(const WCHAR* a, LPCWSTR b) {
  for (; *a && *b; ++a, ++b)
    if (CharFoldCase(*a) != CharFoldCase(*b)) return false;
  return *a == *b;
}

// The two calls of a measured conversion to bytes: the size, then the bytes. The output
// is replaced; a refused first call leaves it untouched.
template <typename Call>
BOOL MeasuredToBytes(Call call, CByteArray& out) {
  DWORD mode = 0;
  UINT size = 0;
  if (call(&mode, nullptr, &size) != S_OK) return FALSE;
  out.SetSize(size);
  UINT got = size;
  const HRESULT hr = call(&mode, reinterpret_cast<CHAR*>(out.GetData()), &got);
  if (hr != S_OK) got = 0;
  if (got < size) out.SetSize(got);
  return got > 0;
}

template <typename Call>
BOOL MeasuredToText(Call call, CString& text) {
  DWORD mode = 0;
  UINT size = 0;
  if (call(&mode, nullptr, &size) != S_OK) return FALSE;
  if (size > static_cast<UINT>(INT_MAX)) return FALSE;
  std::u16string& buffer = text.str();
  buffer.assign(size, u'\0');
  UINT got = size;
  const HRESULT hr = call(&mode, buffer.data(), &got);
  if (hr != S_OK) got = 0;
  // The whole converted text is kept: a NUL inside it is text like any other.
  if (got < size) buffer.resize(got);
  return got > 0;
}

// The same with a buffer of `room` characters first: a text that fits is converted once, not
// measured by a conversion of its own first. False when it did not fit or did not convert;
// `text` is then as it was.
template <typename Call>
BOOL ConvertedToText(Call call, UINT room, CString& text) {
  if (room == 0 || room > static_cast<UINT>(INT_MAX)) return FALSE;
  DWORD mode = 0;
  std::u16string buffer(room, u'\0');
  UINT got = room;
  if (call(&mode, buffer.data(), &got) != S_OK || got == 0) return FALSE;
  buffer.resize(got);
  // A page of three-byte characters holds a third of the room: the rest is not kept for as
  // long as the text lives.
  if (got < room / 2) buffer.shrink_to_fit();
  text.str() = std::move(buffer);
  return TRUE;
}

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool CMLangConv::CTaskMem::Allocate(SIZE_T size) {
  void* block = m_block ? CoTaskMemRealloc(m_block, size) : CoTaskMemAlloc(size);
  if (!block) return false;
  m_block = block;
  m_size = size;
  if (size) std::memset(m_block, 0, size);
  return true;
}

void CMLangConv::CTaskMem::Free() {
  if (m_block) CoTaskMemFree(m_block);
  m_block = nullptr;
  m_size = 0;
}

CMLangConv::CMLangConv() : m_pMultiLanguage(nullptr), m_pMultiLanguage2(nullptr), m_count(0), m_initialised(FALSE) {}

CMLangConv::~CMLangConv() {
  m_codePages.Free();
  ReleaseService();
}

void CMLangConv::ReleaseService() {
  if (m_pMultiLanguage2) m_pMultiLanguage2->Release();
  m_pMultiLanguage2 = nullptr;
  if (m_pMultiLanguage) m_pMultiLanguage->Release();
  m_pMultiLanguage = nullptr;
}

UINT CMLangConv::CreateMLang() {
  if (m_initialised) return m_count;
  // A failed earlier attempt may have left one interface behind.
  ReleaseService();
  CoCreateInstance(CLSID_CMultiLanguage, nullptr, kServerContexts, IID_IMultiLanguage,
                   reinterpret_cast<void**>(&m_pMultiLanguage));
  CoCreateInstance(CLSID_CMultiLanguage, nullptr, kServerContexts, IID_IMultiLanguage2,
                   reinterpret_cast<void**>(&m_pMultiLanguage2));
  if (!m_pMultiLanguage || !m_pMultiLanguage2) {
    ReleaseService();
    MessageBoxW(nullptr, u"MLang.dllが見つかりません！", nullptr, MB_ICONERROR);
    return 0;
  }
  m_count = 0;
  IEnumCodePage* codePages = nullptr;
  if (m_pMultiLanguage->EnumCodePages(0, &codePages) != S_OK || !codePages) return 0;
  UINT records = 0;
  if (m_pMultiLanguage->GetNumberOfCodePageInfo(&records) != S_OK) records = 0;
  if (!m_codePages.Allocate(static_cast<SIZE_T>(records) * sizeof(MIMECPINFO))) {
    m_count = 0;
    codePages->Release();
    return 0;
  }
  ULONG fetched = 0;
  if (records) codePages->Next(records, static_cast<MIMECPINFO*>(m_codePages.Get()), &fetched);
  m_count = fetched <= records ? fetched : records;
  m_initialised = TRUE;
  codePages->Release();
  return m_count;
}

MIMECPINFO* CMLangConv::GetCodePageInfos() { return static_cast<MIMECPINFO*>(m_codePages.Get()); }

BOOL CMLangConv::CharsetToCodePage(UINT& codePage, LPCWSTR charset) const {
  if (!m_initialised || !charset || !*charset) return FALSE;
  const auto* table = static_cast<const MIMECPINFO*>(m_codePages.Get());
  for (UINT i = 0; i < m_count; ++i) {
    if (EqualsNoCase(table[i].wszWebCharset, charset)) {
      codePage = table[i].uiCodePage;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CMLangConv::IsKnownCharset(LPCWSTR charset) const {
  UINT codePage = 0;
  return CharsetToCodePage(codePage, charset);
}

// Encoding

BOOL CMLangConv::EncodeToCodePage(const CString& text, UINT codePage, CByteArray& bytes) {
  if (EncodeEntitized(text, codePage, bytes)) return TRUE;
  // The references are appended; what the caller's array held is not part of the text.
  bytes.RemoveAll();
  return ConvertToCodePageWithRefs(text, codePage, bytes);
}

BOOL CMLangConv::EncodeToCharset(const CString& text, LPCWSTR charset, CByteArray& bytes) {
  UINT codePage = 0;
  return CharsetToCodePage(codePage, charset) && EncodeToCodePage(text, codePage, bytes);
}

BOOL CMLangConv::EncodeEntitized(const CString& text, UINT codePage, CByteArray& bytes) {
  if (!m_pMultiLanguage2) return FALSE;
  const UINT length = static_cast<UINT>(text.GetLength());
  return MeasuredToBytes(
      [&](DWORD* mode, CHAR* out, UINT* size) {
        UINT srcSize = length;
        return m_pMultiLanguage2->ConvertStringFromUnicodeEx(mode, codePage, text.GetString(), &srcSize, out, size,
                                                             MLCONVCHARF_NCR_ENTITIZE, u"");
      },
      bytes);
}

BOOL CMLangConv::EncodeEntitizedCharset(const CString& text, LPCWSTR charset, CByteArray& bytes) {
  UINT codePage = 0;
  return CharsetToCodePage(codePage, charset) && EncodeEntitized(text, codePage, bytes);
}

BOOL CMLangConv::ConvertToCodePageWithRefs(const CString& text, UINT codePage, CByteArray& bytes) {
  const int length = text.GetLength();
  CByteArray piece;
  for (int i = 0; i < length;) {
    // A surrogate pair is one character: it is converted, or referenced, as a whole.
    const WCHAR unit = text[i];
    const int units = (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(text[i + 1])) ? 2 : 1;
    const CString character = text.Mid(i, units);
    if (EncodePlain(character, codePage, piece)) {
      bytes.Append(piece);
    } else {
      const DWORD value =
          units == 2 ? 0x10000 + ((static_cast<DWORD>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00) : unit;
      CString reference;
      reference.Format(u"&#x%x;", static_cast<unsigned>(value));
      if (!EncodePlain(reference, codePage, piece)) return FALSE;
      bytes.Append(piece);
    }
    i += units;
  }
  return TRUE;
}

BOOL CMLangConv::ConvertToCharsetWithRefs(const CString& text, LPCWSTR charset, CByteArray& bytes) {
  UINT codePage = 0;
  return CharsetToCodePage(codePage, charset) && ConvertToCodePageWithRefs(text, codePage, bytes);
}

BOOL CMLangConv::EncodePlain(const CString& text, UINT codePage, CByteArray& bytes) {
  if (!m_pMultiLanguage) return FALSE;
  const UINT length = static_cast<UINT>(text.GetLength());
  return MeasuredToBytes(
      [&](DWORD* mode, CHAR* out, UINT* size) {
        UINT srcSize = length;
        return m_pMultiLanguage->ConvertStringFromUnicode(mode, codePage, text.GetString(), &srcSize, out, size);
      },
      bytes);
}

BOOL CMLangConv::EncodePlainCharset(const CString& text, LPCWSTR charset, CByteArray& bytes) {
  UINT codePage = 0;
  return CharsetToCodePage(codePage, charset) && EncodePlain(text, codePage, bytes);
}

// Decoding

BOOL CMLangConv::DecodeFromCodePage(const char* bytes, UINT codePage, UINT count, CString& text) {
  // Where bytes that decode plainly give the same text by pairs, the pairs spare a large page
  // its whole conversion, and one that fails near its end the conversion made in vain.
  if (count >= kPairsFirstFrom && IsDoubleByteAtMost(codePage)) return DecodeByteWise(bytes, codePage, count, text);
  if (DecodePlain(bytes, codePage, count, text)) return TRUE;
  return DecodeByteWise(bytes, codePage, count, text);
}

BOOL CMLangConv::DecodeFromCharset(const char* bytes, LPCWSTR charset, UINT count, CString& text) {
  UINT codePage = 0;
  return CharsetToCodePage(codePage, charset) && DecodeFromCodePage(bytes, codePage, count, text);
}

BOOL CMLangConv::DecodePlain(const char* bytes, UINT codePage, UINT count, CString& text) {
  if (!m_pMultiLanguage || (!bytes && count)) return FALSE;
  const auto convert = [&](DWORD* mode, WCHAR* out, UINT* size) {
    UINT srcSize = count;
    return m_pMultiLanguage->ConvertStringToUnicode(mode, codePage, bytes, &srcSize, out, size);
  };
  // No code page makes more UTF-16 characters of a text than it has bytes: a buffer of that
  // size takes the text in one conversion (the strict check of a large page opened converted
  // it twice); only a text that does not convert is tried the measured way.
  return ConvertedToText(convert, count, text) || MeasuredToText(convert, text);
}

BOOL CMLangConv::DecodePlainCharset(const char* bytes, LPCWSTR charset, UINT count, CString& text) {
  UINT codePage = 0;
  return CharsetToCodePage(codePage, charset) && DecodePlain(bytes, codePage, count, text);
}

BOOL CMLangConv::DecodeByteWise(const char* bytes, UINT codePage, UINT count, CString& text) {
  // Without the service no byte decodes: that is a failure, not a text of "(?)".
  if (!m_pMultiLanguage || (!bytes && count)) return FALSE;
  text.Empty();
  if (IsDoubleByteAtMost(codePage)) {
    DecodeByteWiseByPairs(bytes, codePage, count, text);
    return TRUE;
  }
  for (UINT position = 0; position < count;) position += DecodeAt(bytes, codePage, count, position, text);
  return TRUE;
}

bool CMLangConv::IsDoubleByteAtMost(UINT codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

void CMLangConv::DecodeByteWiseByPairs(const char* bytes, UINT codePage, UINT count, CString& text) {
  // In these code pages a character is one or two bytes and decodes alone, so the shortest
  // run that decodes at a position is its first byte or its first two, or none: a longer run
  // holds the same undecodable first character. Each byte and pair is asked of the service
  // once; a page decoded byte by byte (a UTF-8 page read as Shift_JIS to find its
  // declaration) then costs one look-up a character instead of up to ten conversions.
  struct Piece {
    int at = -2;  // in `decoded`; -1 when the bytes do not decode, -2 before they are asked
    int length = 0;
  };
  // The single bytes, and the pairs by their lead byte, each lead's row made when first met.
  std::array<Piece, 256> singles;
  std::vector<std::unique_ptr<std::array<Piece, 256>>> pairs(256);
  std::u16string decoded;
  auto ask = [&](Piece& piece, const char* at, UINT n) -> const Piece& {
    if (piece.at == -2) {
      CString one;
      if (DecodePlain(at, codePage, n, one)) {
        piece.at = static_cast<int>(decoded.size());
        piece.length = one.GetLength();
        decoded += one.str();
      } else {
        piece.at = -1;
      }
    }
    return piece;
  };
  std::u16string& out = text.str();
  out.reserve(count);
  const auto* u = reinterpret_cast<const unsigned char*>(bytes);
  for (UINT position = 0; position < count;) {
    const Piece* piece = &ask(singles[u[position]], bytes + position, 1);
    UINT used = 1;
    if (piece->at < 0 && position + 1 < count) {
      std::unique_ptr<std::array<Piece, 256>>& row = pairs[u[position]];
      if (!row) row = std::make_unique<std::array<Piece, 256>>();
      piece = &ask((*row)[u[position + 1]], bytes + position, 2);
      used = 2;
    }
    if (piece->at < 0) {
      out += u"(?)";
      used = 1;
    } else {
      out.append(decoded, static_cast<std::size_t>(piece->at), static_cast<std::size_t>(piece->length));
    }
    position += used;
  }
}

UINT CMLangConv::DecodeAt(const char* bytes, UINT codePage, UINT count, UINT position, CString& text) {
  const UINT remaining = position < count ? count - position : 0;
  const UINT longest = remaining < kMaxTryLength ? remaining : kMaxTryLength;
  CString piece;
  for (UINT n = 1; n <= longest; ++n) {
    if (DecodePlain(bytes + position, codePage, n, piece)) {
      text += piece;
      return n;
    }
  }
  text += u"(?)";
  return 1;
}

// Between code pages

BOOL CMLangConv::ConvertCodePages(const char* bytes, UINT srcCodePage, UINT count, CByteArray& out,
                                  UINT dstCodePage) {
  if (!m_pMultiLanguage || (!bytes && count)) return FALSE;
  return MeasuredToBytes(
      [&](DWORD* mode, CHAR* dst, UINT* size) {
        UINT srcSize = count;
        return m_pMultiLanguage->ConvertString(mode, srcCodePage, dstCodePage, reinterpret_cast<const BYTE*>(bytes),
                                               &srcSize, reinterpret_cast<BYTE*>(dst), size);
      },
      out);
}

BOOL CMLangConv::ConvertCharsets(const char* bytes, LPCWSTR srcCharset, UINT count, CByteArray& out,
                                 LPCWSTR dstCharset) {
  UINT srcCodePage = 0;
  UINT dstCodePage = 0;
  return CharsetToCodePage(srcCodePage, srcCharset) && CharsetToCodePage(dstCodePage, dstCharset) &&
         ConvertCodePages(bytes, srcCodePage, count, out, dstCodePage);
}
