#include "platform/richedit/RtfCodePage.h"

#include <unicode/ucnv.h>

#include <string>

UINT CodePageOfCharset(int charset, UINT documentCodePage) {
  switch (charset) {
    case 0: return 1252;    // ANSI
    case 2: return 1252;    // symbol fonts: their glyphs sit on the Latin code points
    case 77: return 10000;  // Macintosh Roman
    case 128: return 932;   // Shift JIS
    case 129: return 949;   // Hangul
    case 134: return 936;   // simplified Chinese
    case 136: return 950;   // traditional Chinese
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 222: return 874;   // Thai
    case 238: return 1250;  // Eastern European
    default: return documentCodePage;
  }
}

void RtfCodePages::Closer::operator()(UConverter* c) const { ucnv_close(c); }

RtfCodePages::RtfCodePages() = default;
RtfCodePages::~RtfCodePages() = default;

UConverter* RtfCodePages::Converter(UINT codePage) {
  auto it = converters_.find(codePage);
  if (it == converters_.end()) {
    // The Windows tables, never the IBM ones ICU opens for a bare number.
    const std::string name = codePage == 10000 ? "macintosh" : "windows-" + std::to_string(codePage);
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UConverter, Closer> cnv(ucnv_open(name.c_str(), &err));
    if (U_FAILURE(err)) cnv.reset();
    it = converters_.emplace(codePage, std::move(cnv)).first;
  }
  return it->second.get();
}

void RtfCodePages::Decode(UINT codePage, std::string_view bytes, std::u16string& out) {
  UConverter* cnv = Converter(codePage);
  if (!cnv) cnv = Converter(kRtfDefaultCodePage);
  if (!cnv) {
    for (const char b : bytes) out += static_cast<unsigned char>(b) < 0x80 ? static_cast<char16_t>(b) : u'\uFFFD';
    return;
  }
  ucnv_reset(cnv);
  const std::size_t start = out.size();
  out.resize(start + bytes.size() * 2 + 2);
  UChar* target = out.data() + start;
  const char* source = bytes.data();
  UErrorCode err = U_ZERO_ERROR;
  // The default callback substitutes for what does not decode; flushing substitutes for
  // a lead byte cut off at the end too.
  ucnv_toUnicode(cnv, &target, out.data() + out.size(), &source, bytes.data() + bytes.size(), nullptr, true,
                 &err);
  if (U_FAILURE(err)) target = out.data() + start;
  out.resize(static_cast<std::size_t>(target - out.data()));
}

std::string RtfCodePages::Encode(UINT codePage, char16_t unit) {
  UConverter* cnv = Converter(codePage);
  if (!cnv) return {};
  ucnv_reset(cnv);
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  char bytes[8];
  const UChar source[1] = {unit};
  err = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(cnv, bytes, sizeof bytes, source, 1, &err);
  if (U_FAILURE(err) || n <= 0) return {};
  return std::string(bytes, static_cast<std::size_t>(n));
}
