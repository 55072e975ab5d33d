#pragma once
// The multi-language service: the table of code pages the program offers, conversion
// between those code pages and UTF-16, and detection of the code page of unlabelled
// bytes. Created through CoCreateInstance with CLSID_CMultiLanguage once
// RegisterMultiLanguageClass has run.
//
// Every conversion call converts one whole text: the mode word is accepted for the
// platform's signature but no state is carried in it between calls. A call without an
// output buffer answers the size the output needs; a call with one fills it.
#include "platform/base/Bstr.h"
#include "platform/base/Unknown.h"

using LANGID = WORD;

constexpr int MAX_MIMECP_NAME = 64;
constexpr int MAX_MIMECSET_NAME = 50;
constexpr int MAX_MIMEFACE_NAME = 32;

// dwFlags of MIMECPINFO, and the filter of EnumCodePages.
constexpr DWORD MIMECONTF_MAILNEWS = 0x00000001;
constexpr DWORD MIMECONTF_BROWSER = 0x00000002;
constexpr DWORD MIMECONTF_MINIMAL = 0x00000004;
constexpr DWORD MIMECONTF_IMPORT = 0x00000008;
constexpr DWORD MIMECONTF_SAVABLE_MAILNEWS = 0x00000100;
constexpr DWORD MIMECONTF_SAVABLE_BROWSER = 0x00000200;
constexpr DWORD MIMECONTF_EXPORT = 0x00000400;
constexpr DWORD MIMECONTF_PRIVCONVERTER = 0x00010000;
constexpr DWORD MIMECONTF_VALID = 0x00020000;
constexpr DWORD MIMECONTF_VALID_NLS = 0x00040000;
constexpr DWORD MIMECONTF_MIME_IE4 = 0x10000000;
constexpr DWORD MIMECONTF_MIME_LATEST = 0x20000000;
constexpr DWORD MIMECONTF_MIME_REGISTRY = 0x40000000;

// dwFlag of ConvertStringFromUnicodeEx: characters the code page cannot hold are
// written as numeric character references ("&#12354;", one per code point).
constexpr DWORD MLCONVCHARF_NCR_ENTITIZE = 0x2;
constexpr DWORD MLCONVCHARF_ENTITIZE = MLCONVCHARF_NCR_ENTITIZE;

// dwFlag of DetectInputCodepage.
constexpr DWORD MLDETECTCP_NONE = 0;
constexpr DWORD MLDETECTCP_7BIT = 1;
constexpr DWORD MLDETECTCP_8BIT = 2;
constexpr DWORD MLDETECTCP_DBCS = 4;
constexpr DWORD MLDETECTCP_HTML = 8;

struct MIMECPINFO {
  DWORD dwFlags;
  UINT uiCodePage;
  UINT uiFamilyCodePage;
  WCHAR wszDescription[MAX_MIMECP_NAME];
  WCHAR wszWebCharset[MAX_MIMECSET_NAME];
  WCHAR wszHeaderCharset[MAX_MIMECSET_NAME];
  WCHAR wszBodyCharset[MAX_MIMECSET_NAME];
  WCHAR wszFixedWidthFont[MAX_MIMEFACE_NAME];
  WCHAR wszProportionalFont[MAX_MIMEFACE_NAME];
  BYTE bGDICharset;
};
using PMIMECPINFO = MIMECPINFO*;

struct MIMECSETINFO {
  UINT uiCodePage;          // the family (Windows) code page of the charset
  UINT uiInternetEncoding;  // the code page the charset names
  WCHAR wszCharset[MAX_MIMECSET_NAME];
};
using PMIMECSETINFO = MIMECSETINFO*;

struct DetectEncodingInfo {
  UINT nLangID;
  UINT nCodePage;
  INT nDocPercent;
  INT nConfidence;
};

extern const CLSID CLSID_CMultiLanguage;
extern const IID IID_IMultiLanguage;
extern const IID IID_IMultiLanguage2;
extern const IID IID_IEnumCodePage;

struct IEnumCodePage : IUnknown {
  // Copies up to celt records; S_OK when celt were copied, S_FALSE when fewer.
  virtual HRESULT Next(ULONG celt, MIMECPINFO* rgelt, ULONG* pceltFetched) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Skip(ULONG celt) = 0;

 protected:
  ~IEnumCodePage() = default;
};

struct IMultiLanguage : IUnknown {
  virtual HRESULT GetNumberOfCodePageInfo(UINT* pcCodePage) = 0;
  // grfFlags 0 lists every code page; otherwise those whose dwFlags hold all of grfFlags.
  virtual HRESULT EnumCodePages(DWORD grfFlags, IEnumCodePage** ppEnumCodePage) = 0;
  // Bytes of one code page to bytes of another. S_FALSE: a code page is not supported;
  // E_FAIL: the bytes do not decode, or the text does not fit the destination.
  virtual HRESULT ConvertString(DWORD* pdwMode, DWORD dwSrcEncoding, DWORD dwDstEncoding, const BYTE* pSrcStr,
                                UINT* pcSrcSize, BYTE* pDstStr, UINT* pcDstSize) = 0;
  // A null pcSrcSize means the bytes end at a zero byte (a zero UTF-16 unit for 1200/1201).
  // S_FALSE: the code page is not supported; E_FAIL: a byte sequence does not decode.
  virtual HRESULT ConvertStringToUnicode(DWORD* pdwMode, DWORD dwEncoding, const CHAR* pSrcStr, UINT* pcSrcSize,
                                         WCHAR* pDstStr, UINT* pcDstSize) = 0;
  // A null pcSrcSize means the text ends at its terminating NUL. E_FAIL when a character
  // cannot be held by the code page.
  virtual HRESULT ConvertStringFromUnicode(DWORD* pdwMode, DWORD dwEncoding, const WCHAR* pSrcStr, UINT* pcSrcSize,
                                           CHAR* pDstStr, UINT* pcDstSize) = 0;

 protected:
  ~IMultiLanguage() = default;
};

struct IMultiLanguage2 : IUnknown {
  virtual HRESULT GetCodePageInfo(UINT uiCodePage, LANGID LangId, PMIMECPINFO pCodePageInfo) = 0;
  // Accepts the table's web, header and body names and the other names of their converters
  // (for example "x-sjis", "csShiftJIS", "utf-16"), ignoring case.
  virtual HRESULT GetCharsetInfo(BSTR Charset, PMIMECSETINFO pCharsetInfo) = 0;
  // dwFlag 0 behaves as ConvertStringFromUnicode; MLCONVCHARF_NCR_ENTITIZE writes what the
  // code page cannot hold as references. Other flags answer E_NOTIMPL.
  virtual HRESULT ConvertStringFromUnicodeEx(DWORD* pdwMode, DWORD dwEncoding, const WCHAR* pSrcStr, UINT* pcSrcSize,
                                             CHAR* pDstStr, UINT* pcDstSize, DWORD dwFlag,
                                             const WCHAR* lpFallBack) = 0;
  // Ranks the code pages the bytes may be in, best first. *pnScores gives the room of
  // lpEncoding and receives the number filled. S_FALSE when nothing fits.
  virtual HRESULT DetectInputCodepage(DWORD dwFlag, DWORD dwPrefWinCodePage, const CHAR* pSrcStr, INT* pcSrcSize,
                                      DetectEncodingInfo* lpEncoding, INT* pnScores) = 0;

 protected:
  ~IMultiLanguage2() = default;
};

// Makes the service creatable through CoCreateInstance. Called by the application at
// start-up (and by tests); calling it again is harmless.
void RegisterMultiLanguageClass();
