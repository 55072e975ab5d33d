#pragma once
// The code pages behind an RTF stream's 8-bit text: a font's \fcharset names the code page
// of the bytes written in that font (\'hh escapes and raw bytes), \ansicpg the one of text
// in fonts without a charset.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Types.h"

struct UConverter;

// The Japanese charset; the writer gives it to faces with non-ASCII names.
constexpr int kRtfShiftJisCharset = 128;
constexpr UINT kRtfShiftJisCodePage = 932;
// What text without a declared code page is read in.
constexpr UINT kRtfDefaultCodePage = 1252;

// The code page of a font charset; `documentCodePage` for the default charset (1) and
// for charsets this table does not know.
UINT CodePageOfCharset(int charset, UINT documentCodePage);

// Converters between code pages and UTF-16, opened on first use and closed with the
// object. One object per stream; not shared between threads.
class RtfCodePages {
 public:
  RtfCodePages();
  ~RtfCodePages();
  RtfCodePages(const RtfCodePages&) = delete;
  RtfCodePages& operator=(const RtfCodePages&) = delete;

  // Appends the decoded bytes to `out`; a byte sequence the code page does not hold is
  // substituted (U+FFFD, or U+001A in single-byte code pages). A code page ICU cannot
  // open is read as windows-1252.
  void Decode(UINT codePage, std::string_view bytes, std::u16string& out);

  // The bytes of one UTF-16 code unit in the code page; empty when it has none.
  std::string Encode(UINT codePage, char16_t unit);

 private:
  struct Closer {
    void operator()(UConverter* c) const;
  };
  UConverter* Converter(UINT codePage);

  std::map<UINT, std::unique_ptr<UConverter, Closer>> converters_;
};
