#pragma once
// CMLangConv: the program's one gateway to the multi-language service. Pages, style
// sheets and clipboard fragments are turned from the bytes of their character set into
// UTF-16 text and back through it; the character-set chooser lists its code-page table.
// Character sets are named by the table's web charset names, compared ignoring case, or
// given as code-page numbers.
//
// Every conversion is measured: the service is asked for the size first, the output is
// sized to it, and the service is asked again with the buffer. Texts and byte strings are
// converted with their lengths, so an embedded U+0000 or zero byte is kept.
#include "platform/base/Types.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

struct IMultiLanguage;
struct IMultiLanguage2;
struct MIMECPINFO;

class CMLangConv {
 public:
  CMLangConv();
  ~CMLangConv();
  CMLangConv(const CMLangConv&) = delete;
  CMLangConv& operator=(const CMLangConv&) = delete;

  // Set-up and lookup
  // Creates the service and reads its code-page table once; answers the number of
  // records, 0 on failure.
  UINT CreateMLang();
  // The first record of the table (null before the table is read).
  MIMECPINFO* GetCodePageInfos();
  // The number of records of the table.
  UINT GetCodePageCount() const { return m_count; }
  BOOL CharsetToCodePage(UINT& codePage, LPCWSTR charset) const;
  BOOL IsKnownCharset(LPCWSTR charset) const;

  // Encoding: entitized by the service, else unit by unit with "&#x%x;" references.
  BOOL EncodeToCodePage(const CString& text, UINT codePage, CByteArray& bytes);
  BOOL EncodeToCharset(const CString& text, LPCWSTR charset, CByteArray& bytes);
  // Decoding: plainly, else byte by byte with "(?)" for bytes that decode at no length.
  BOOL DecodeFromCodePage(const char* bytes, UINT codePage, UINT count, CString& text);
  BOOL DecodeFromCharset(const char* bytes, LPCWSTR charset, UINT count, CString& text);

  // The single steps of the conversions above.
  BOOL EncodeEntitized(const CString& text, UINT codePage, CByteArray& bytes);
  BOOL EncodeEntitizedCharset(const CString& text, LPCWSTR charset, CByteArray& bytes);
  // Appends to `bytes`.
  BOOL ConvertToCodePageWithRefs(const CString& text, UINT codePage, CByteArray& bytes);
  BOOL ConvertToCharsetWithRefs(const CString& text, LPCWSTR charset, CByteArray& bytes);
  BOOL EncodePlain(const CString& text, UINT codePage, CByteArray& bytes);
  BOOL EncodePlainCharset(const CString& text, LPCWSTR charset, CByteArray& bytes);
  BOOL DecodePlain(const char* bytes, UINT codePage, UINT count, CString& text);
  BOOL DecodePlainCharset(const char* bytes, LPCWSTR charset, UINT count, CString& text);
  BOOL ConvertCodePages(const char* bytes, UINT srcCodePage, UINT count, CByteArray& out, UINT dstCodePage);
  BOOL ConvertCharsets(const char* bytes, LPCWSTR srcCharset, UINT count, CByteArray& out, LPCWSTR dstCharset);
  BOOL DecodeByteWise(const char* bytes, UINT codePage, UINT count, CString& text);
  // Decodes the shortest run of 1 to 10 bytes at `position` that decodes and appends its
  // text, else appends "(?)"; answers the number of bytes consumed (at least 1).
  UINT DecodeAt(const char* bytes, UINT codePage, UINT count, UINT position, CString& text);
  // The code pages whose characters are one or two bytes, each decoding alone (Shift_JIS,
  // GBK, Big5, the Korean Windows page): their byte-by-byte decoding goes by pairs.
  static bool IsDoubleByteAtMost(UINT codePage);

 private:
  // A block of task memory that holds the code-page records.
  class CTaskMem {
   public:
    ~CTaskMem() { Free(); }
    // A new block of the size, or the block reallocated to it; zero-filled either way.
    bool Allocate(SIZE_T size);
    void Free();
    void* Get() const { return m_block; }

   private:
    void* m_block = nullptr;
    SIZE_T m_size = 0;
  };

  void ReleaseService();
  // DecodeByteWise for a code page of IsDoubleByteAtMost, with the same text.
  void DecodeByteWiseByPairs(const char* bytes, UINT codePage, UINT count, CString& text);

  IMultiLanguage* m_pMultiLanguage;
  IMultiLanguage2* m_pMultiLanguage2;
  CTaskMem m_codePages;
  UINT m_count;
  BOOL m_initialised;
};
