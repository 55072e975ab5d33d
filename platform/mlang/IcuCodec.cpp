#include "platform/mlang/IcuCodec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/mlang/CodePageTable.h"

namespace mlang {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Opening a converter costs far more than resetting one, and the byte-wise decoder of
// the program tries many short conversions; each thread keeps the converters it opened.
UConverter* ConverterFor(const CodePageEntry& entry, bool reading) {
  thread_local std::map<std::pair<UINT, bool>, ConverterPtr> cache;
  const auto key = std::make_pair(entry.codePage, reading);
  auto it = cache.find(key);
  if (it == cache.end()) {
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr cnv(ucnv_open(reading && entry.decoder ? entry.decoder : entry.converter, &err));
    if (U_FAILURE(err)) cnv.reset();
    it = cache.emplace(key, std::move(cnv)).first;
  }
  UConverter* cnv = it->second.get();
  if (cnv) ucnv_reset(cnv);
  return cnv;
}

// ICU's own stop and escape callbacks pass over the default-ignorable characters (zero width
// space and joiners, the byte order mark, the soft hyphen, variation selectors, directional
// marks and formatting characters, tags) as if they were not in the text, so a page saved in a
// code page without them would lose them silently. These two callbacks treat them as every
// other character the code page cannot hold.

// Stops the conversion: ICU has already set the error that says why.
void U_CALLCONV StopAtUnencodable(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                                  UConverterCallbackReason, UErrorCode*) {}

// Writes "&#NNN;" with the decimal code point: one reference for a surrogate pair, the unit's
// own value for a lone surrogate.
void U_CALLCONV WriteReference(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                               UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // a reset, close or clone: nothing to write
  std::u16string reference = u"&#";
  for (const char digit : std::to_string(codePoint)) reference += static_cast<char16_t>(digit);
  reference += u';';
  // The reference goes through the converter, so that a shifting encoding returns to ASCII
  // first; should the code page lack a character of it, that one is substituted rather than
  // coming back here.
  UConverterFromUCallback own = nullptr;
  const void* ownContext = nullptr;
  UErrorCode setErr = U_ZERO_ERROR;
  ucnv_setFromUCallBack(args->converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, &own, &ownContext, &setErr);
  *err = U_ZERO_ERROR;
  const UChar* source = reference.data();
  ucnv_cbFromUWriteUChars(args, &source, source + reference.size(), 0, err);
  ucnv_setFromUCallBack(args->converter, own, ownContext, nullptr, nullptr, &setErr);
}

bool EncodeRun(UConverter* cnv, const char16_t* text, std::size_t length, std::string& bytes) {
  const UChar* src = text;
  const UChar* srcEnd = text + length;
  char buf[4096];
  UErrorCode err;
  do {
    err = U_ZERO_ERROR;
    char* target = buf;
    ucnv_fromUnicode(cnv, &target, buf + sizeof buf, &src, srcEnd, nullptr, true, &err);
    bytes.append(buf, static_cast<std::size_t>(target - buf));
  } while (err == U_BUFFER_OVERFLOW_ERROR);
  return U_SUCCESS(err);
}

bool IsHalfwidthKatakana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The 7-bit JIS forms with halfwidth katakana: a run of them is written as their JIS X 0201
// codes less 0x80, after ESC ( I or between SO and SI; the rest goes through the
// converter, which ends every run it writes in ASCII. No escape sequence directly follows
// another, since readers refuse that: a run's closing ESC ( B gives way to the ESC ( I
// that follows, and an ESC ( I run is closed only when what follows opens with no escape.
bool EncodeJisWithKatakana(UConverter* cnv, CodecKind kind, const char16_t* text, std::size_t length,
                           std::string& bytes) {
  static constexpr std::string_view kToAscii = "\x1b(B";
  const bool shiftOut = kind == CodecKind::JisKatakanaShiftOut;
  bool inKatakana = false;
  std::size_t i = 0;
  while (i < length) {
    std::size_t j = i;
    if (IsHalfwidthKatakana(text[i])) {
      while (j < length && IsHalfwidthKatakana(text[j])) ++j;
      if (shiftOut) {
        bytes += '\x0e';
      } else {
        if (EndsWith(bytes, kToAscii)) bytes.resize(bytes.size() - kToAscii.size());
        bytes += "\x1b(I";
        inKatakana = true;
      }
      for (std::size_t k = i; k < j; ++k) bytes += static_cast<char>(text[k] - 0xFF61 + 0x21);
      if (shiftOut) bytes += '\x0f';
    } else {
      while (j < length && !IsHalfwidthKatakana(text[j])) ++j;
      std::string run;
      ucnv_reset(cnv);
      if (!EncodeRun(cnv, text + i, j - i, run)) return false;
      if (inKatakana && (run.empty() || run[0] != '\x1b')) bytes += kToAscii;
      inKatakana = false;
      bytes += run;
    }
    i = j;
  }
  if (inKatakana) bytes += kToAscii;
  return true;
}

// Halfwidth katakana in their fullwidth forms, a voiced or semi-voiced mark joined to the
// kana before it (ｶﾞ becomes ガ) and a mark left alone written as the spacing mark.
// ICU's fallback mappings would do the first part, but they also map other characters
// one way (U+2014 to the JIS dash that reads back as U+2015), losing them.
bool WidenKatakana(const char16_t* text, std::size_t length, std::u16string& wide) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfkc = unorm2_getNFKCInstance(&err);
  if (U_FAILURE(err)) return false;
  wide.clear();
  std::size_t i = 0;
  while (i < length) {
    std::size_t j = i;
    while (j < length && IsHalfwidthKatakana(text[j])) ++j;
    if (j == i) {
      wide += text[i++];
      continue;
    }
    // The whole run at once, so that no mark is cut off from its kana.
    const auto runLength = static_cast<int32_t>(j - i);
    std::u16string run(static_cast<std::size_t>(runLength) * 2, u'\0');
    err = U_ZERO_ERROR;
    const int32_t got =
        unorm2_normalize(nfkc, text + i, runLength, run.data(), static_cast<int32_t>(run.size()), &err);
    if (U_FAILURE(err)) return false;
    for (int32_t k = 0; k < got; ++k)
      wide += run[k] == 0x3099 ? u'\u309B' : run[k] == 0x309A ? u'\u309C' : run[k];
    i = j;
  }
  return true;
}

// Decodes all the bytes, and with `offsets` where each unit was read from.
bool DecodeRun(const CodePageEntry& entry, const char* bytes, std::size_t count, std::u16string& text,
               std::vector<std::uint32_t>* offsets) {
  text.clear();
  if (offsets) offsets->clear();
  UConverter* cnv = ConverterFor(entry, true);
  if (!cnv) return false;
  // A byte makes a character at most: the text is not copied again at every growth.
  text.reserve(count);
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  if (U_FAILURE(err)) return false;
  const char* src = bytes;
  const char* srcEnd = bytes + count;
  UChar buf[2048];
  int32_t at[2048];
  do {
    err = U_ZERO_ERROR;
    UChar* target = buf;
    // The offsets ICU gives count from the start of each call's source.
    const char* from = src;
    ucnv_toUnicode(cnv, &target, buf + 2048, &src, srcEnd, offsets ? at : nullptr, true, &err);
    const std::size_t got = static_cast<std::size_t>(target - buf);
    text.append(buf, got);
    // A unit ICU held back from the call before (the second of a pair cut by the buffer's
    // end) has no offset of its own: it was read with the unit before it.
    if (offsets)
      for (std::size_t k = 0; k < got; ++k)
        offsets->push_back(at[k] >= 0 ? static_cast<std::uint32_t>(from - bytes + at[k])
                                      : offsets->empty() ? 0u : offsets->back());
  } while (err == U_BUFFER_OVERFLOW_ERROR);
  if (U_FAILURE(err)) {
    text.clear();
    if (offsets) offsets->clear();
    return false;
  }
  return true;
}

}  // namespace

bool DecodeBytes(const CodePageEntry& entry, const char* bytes, std::size_t count, std::u16string& text) {
  return DecodeRun(entry, bytes, count, text, nullptr);
}

bool DecodeBytesWithOffsets(const CodePageEntry& entry, const char* bytes, std::size_t count, std::u16string& text,
                            std::vector<std::uint32_t>& offsets) {
  // ICU's offsets are 32-bit.
  if (count > static_cast<std::size_t>(INT32_MAX)) return false;
  if (!DecodeRun(entry, bytes, count, text, &offsets)) return false;
  offsets.push_back(static_cast<std::uint32_t>(count));
  return true;
}

bool EncodeText(const CodePageEntry& entry, const char16_t* text, std::size_t length, Unencodable how,
                std::string& bytes) {
  bytes.clear();
  UConverter* cnv = ConverterFor(entry, false);
  if (!cnv) return false;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(cnv, how == Unencodable::Reference ? &WriteReference : &StopAtUnencodable, nullptr,
                        nullptr, nullptr, &err);
  if (U_FAILURE(err)) return false;
  bool ok = false;
  if (entry.kind == CodecKind::JisKatakanaEscape || entry.kind == CodecKind::JisKatakanaShiftOut) {
    ok = EncodeJisWithKatakana(cnv, entry.kind, text, length, bytes);
  } else if (entry.kind == CodecKind::JisFullwidthKatakana) {
    std::u16string wide;
    ok = WidenKatakana(text, length, wide) && EncodeRun(cnv, wide.data(), wide.size(), bytes);
  } else {
    ok = EncodeRun(cnv, text, length, bytes);
  }
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace mlang
