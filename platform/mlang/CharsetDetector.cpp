/*
 * Tries the surest signs of an encoding first and returns at the first that fits: a UTF-16 mark,
 * pure 7-bit text, strict UTF-8, then the two Japanese multi-byte encodings, and last ICU's
 * statistics. The order carries the result, since later steps would also accept bytes that belong
 * to earlier ones. The Japanese step decodes the sample both ways and compares how Japanese the
 * results look. The statistical step turns ICU's names into code pages through the service's own
 * table, so it reports only code pages listed there.
 */
#include "platform/mlang/CharsetDetector.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <algorithm>
#include <string>

#include "platform/mlang/CodePageTable.h"

namespace mlang {
namespace {

constexpr UINT kLangJapanese = 0x0411;

// Takes the family, not the code page itself, so 54936 gets the language of 936 and 51949 that of
// 949.
UINT LangIdOfFamily(UINT family) {
  switch (family) {
    case 932: return kLangJapanese;
    case 936: return 0x0804;
    case 950: return 0x0404;
    case 949: return 0x0412;
    default: return 0;  // not known
  }
}

bool Contains(const char* bytes, std::size_t count, std::string_view needle) {
  return std::string_view(bytes, count).find(needle) != std::string_view::npos;
}

bool AllSevenBit(const char* bytes, std::size_t count) {
  // Where char is signed, a byte such as 0xE3 is negative and would pass the test without the
  // cast.
  return std::all_of(bytes, bytes + count, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A strict decode that tolerates a character cut at the end of the sample.
bool DecodesCleanly(const char* converter, const char* bytes, std::size_t count, std::u16string* text) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(converter, &err);
  if (U_FAILURE(err) || !cnv) return false;
  ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  const char* src = bytes;
  const char* srcEnd = bytes + count;
  UChar buf[1024];
  bool ok = U_SUCCESS(err);
  while (ok) {
    // ICU calls do nothing when handed a failure code, so the overflow of the previous round must
    // be cleared first.
    err = U_ZERO_ERROR;
    UChar* target = buf;
    // Flush stays false, so an incomplete character at the end is held back instead of reported as
    // an error; a malformed one earlier still stops the loop. Units decoded before the stop are
    // appended even when the result is false.
    ucnv_toUnicode(cnv, &target, buf + 1024, &src, srcEnd, nullptr, false, &err);
    if (text) text->append(buf, static_cast<std::size_t>(target - buf));
    if (err != U_BUFFER_OVERFLOW_ERROR) {
      ok = U_SUCCESS(err);
      break;
    }
  }
  ucnv_close(cnv);
  return ok;
}

// How Japanese a decoded text looks: kana weigh most, then kanji and CJK punctuation;
// characters a Japanese text seldom holds count against it.
int JapaneseScore(const std::u16string& text) {
  int score = 0;
  for (char16_t c : text) {
    if (c < 0x80) continue;
    if (c >= 0x3041 && c <= 0x30FF)
      score += 3;
    else if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF))
      score += 2;
    else if (c >= 0x3000 && c <= 0x303F)
      score += 2;
    else if (c >= 0xFF01 && c <= 0xFF5E)
      score += 1;
    else if (c >= 0xFF61 && c <= 0xFF9F)
      score -= 1;
    else if (c >= 0xE000 && c <= 0xF8FF)
      score -= 5;
    else
      score -= 1;
  }
  return score;
}

struct JapaneseCandidate {
  UINT codePage;
  int score;
};

std::vector<DetectedCodePage> DetectJapaneseMultiByte(const char* bytes, std::size_t count, UINT preferred) {
  std::vector<JapaneseCandidate> valid;
  std::u16string text;
  if (DecodesCleanly("windows-932", bytes, count, &text)) valid.push_back({932, JapaneseScore(text)});
  text.clear();
  if (DecodesCleanly("EUC-JP", bytes, count, &text)) valid.push_back({51932, JapaneseScore(text)});
  const bool preferEuc = preferred == 51932 || preferred == 20932;
  std::stable_sort(valid.begin(), valid.end(), [&](const JapaneseCandidate& a, const JapaneseCandidate& b) {
    // On equal scores 932 wins unless the caller prefers either EUC code page; 20932 counts too,
    // though EUC is reported as 51932.
    if (a.score != b.score) return a.score > b.score;
    return preferEuc ? a.codePage == 51932 : a.codePage == 932;
  });
  std::vector<DetectedCodePage> out;
  // A best score of zero or less hands the bytes on to the statistical step, and also keeps the
  // divisions below from dividing by zero.
  if (valid.empty() || valid.front().score <= 0) return out;
  const int best = valid.front().score;
  // A negative runner-up counts as 0, or the confidence would pass 100. The bytes A4 A2 score 3 as
  // EUC-JP and -2 as two halfwidth characters in 932, giving 50 + 50 * 3 / 3 = 100. Scores of 10
  // and 4 give 80 and 20.
  const int second = valid.size() > 1 ? std::max(valid[1].score, 0) : 0;
  out.push_back({valid.front().codePage, kLangJapanese, 50 + 50 * (best - second) / best});
  if (valid.size() > 1 && valid[1].score > 0)
    out.push_back({valid[1].codePage, kLangJapanese, 50 * valid[1].score / best});
  return out;
}

std::vector<DetectedCodePage> DetectStatistically(const char* bytes, std::size_t count, bool html) {
  std::vector<DetectedCodePage> out;
  UErrorCode err = U_ZERO_ERROR;
  UCharsetDetector* det = ucsdet_open(&err);
  if (U_FAILURE(err) || !det) return out;
  const std::size_t limit = std::min<std::size_t>(count, 0x7FFFFFFF);
  ucsdet_setText(det, bytes, static_cast<int32_t>(limit), &err);
  ucsdet_enableInputFilter(det, html);
  int32_t found = 0;
  const UCharsetMatch** matches = U_SUCCESS(err) ? ucsdet_detectAll(det, &found, &err) : nullptr;
  for (int32_t i = 0; matches && U_SUCCESS(err) && i < found; ++i) {
    const char* name = ucsdet_getName(matches[i], &err);
    if (U_FAILURE(err) || !name) break;
    std::u16string wide(name, name + std::char_traits<char>::length(name));
    const CodePageEntry* entry = FindCharset(wide.c_str());
    // ICU can name charsets the table lacks; those are passed over, and of several names leading
    // to one code page the first is kept.
    if (!entry) continue;
    const bool seen = std::any_of(out.begin(), out.end(),
                                  [&](const DetectedCodePage& d) { return d.codePage == entry->codePage; });
    if (seen) continue;
    out.push_back({entry->codePage, LangIdOfFamily(entry->familyCodePage), ucsdet_getConfidence(matches[i], &err)});
  }
  ucsdet_close(det);
  return out;
}

}  // namespace

std::vector<DetectedCodePage> DetectCodePages(const char* bytes, std::size_t count, UINT preferred, bool html) {
  if (!bytes || count == 0) return {};
  const auto* u = reinterpret_cast<const unsigned char*>(bytes);
  if (count >= 2 && u[0] == 0xFF && u[1] == 0xFE) return {{1200, 0, 100}};
  if (count >= 2 && u[0] == 0xFE && u[1] == 0xFF) return {{1201, 0, 100}};
  if (AllSevenBit(bytes, count)) {
    // ISO-2022-JP consists of 7-bit bytes alone, so only its escape sequences tell it from ASCII.
    if (Contains(bytes, count, "\x1b$B") || Contains(bytes, count, "\x1b$@") || Contains(bytes, count, "\x1b(I") ||
        Contains(bytes, count, "\x1b$(D"))
      return {{50220, kLangJapanese, 100}};
    return {{20127, 0, 100}};
  }
  // Must come before the Japanese step: E3 81 82 is one kana in UTF-8, but also passes as 932, as
  // a kanji and a cut lead byte.
  if (DecodesCleanly("UTF-8", bytes, count, nullptr)) return {{65001, 0, 100}};
  std::vector<DetectedCodePage> out = DetectJapaneseMultiByte(bytes, count, preferred);
  if (!out.empty()) return out;
  return DetectStatistically(bytes, count, html);
}

}  // namespace mlang
