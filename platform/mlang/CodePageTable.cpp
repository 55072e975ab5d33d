/*
 * Keeps the fixed table of code pages and finds entries in it by number or by charset name. A name
 * is compared with the table's own names first, and only when none matches is ICU asked which
 * converter it opens for it; that converter's canonical name is then compared with those of the
 * table's converters. The canonical names are worked out once, on first need, and shared by all
 * threads. The entries are constant and live as long as the program, so the pointers handed out
 * are never freed. Since searches stop at the first match, moving an entry can change what a name
 * finds.
 */
#include "platform/mlang/CodePageTable.h"

#include <unicode/ucnv.h>

#include <array>
#include <mutex>
#include <string>

#include "platform/base/CharClass.h"
#include "platform/mlang/MultiLanguage.h"

namespace mlang {
namespace {

// GDI character-set numbers.
constexpr BYTE kAnsi = 0, kDefault = 1, kShiftJis = 128, kHangul = 129, kGb2312 = 134, kBig5 = 136, kGreek = 161,
               kTurkish = 162, kVietnamese = 163, kHebrew = 177, kArabic = 178, kBaltic = 186, kRussian = 204,
               kThai = 222, kEastEurope = 238;

// Every entry below carries this same set, so a change here alters the flags reported for all code
// pages at once.
constexpr DWORD kListed = MIMECONTF_MAILNEWS | MIMECONTF_BROWSER | MIMECONTF_SAVABLE_MAILNEWS |
                          MIMECONTF_SAVABLE_BROWSER | MIMECONTF_VALID | MIMECONTF_VALID_NLS | MIMECONTF_MIME_LATEST;

// The Japanese pair serves the Unicode entries as well as the Japanese ones; all others, Chinese
// and Korean included, take the Latin pair. A name too long for the record's font field would be
// cut by CopyName.
constexpr const char16_t* kJaFixed = u"ＭＳ ゴシック";
constexpr const char16_t* kJaProp = u"ＭＳ Ｐゴシック";
constexpr const char16_t* kLatinFixed = u"Courier New";
constexpr const char16_t* kLatinProp = u"Arial";

// ICU's JIS writers: version 0 writes JIS X 0208 and nothing else a reader of these code
// pages would not expect (version 3 also switches to GB 2312 and Latin-1 sets); the
// halfwidth katakana of 50221 and 50222 are written by the service itself.
// ICU's plain ISO-2022-JP reader refuses an escape sequence that directly follows another
// (ESC ( B ESC $ B), which other writers produce; the JIS X 0212 reader accepts it and
// reads everything the plain one does.
constexpr const char* kJisReader = "ISO_2022,locale=ja,version=1";

// Japanese first, then Unicode, then the other scripts; the listing order is also the
// order in which names are looked up, so "euc-jp" finds 51932 before 20932.
// Each code page names its ICU converter explicitly: numbered aliases of ICU ("cp1200",
// "cp949", "ibm-932") open different tables than the Windows code pages of that number.
const CodePageEntry kEntries[] = {
    {932, 932, u"日本語 (シフト JIS)", u"shift_jis", u"iso-2022-jp", u"iso-2022-jp", kJaFixed, kJaProp, kShiftJis,
     kListed, "windows-932", CodecKind::Plain},
    {51932, 932, u"日本語 (EUC)", u"euc-jp", u"euc-jp", u"euc-jp", kJaFixed, kJaProp, kShiftJis, kListed, "EUC-JP",
     CodecKind::Plain},
    {20932, 932, u"日本語 (JIS 0208-1990 および 0212-1990)", u"EUC-JP", u"EUC-JP", u"EUC-JP", kJaFixed, kJaProp,
     kShiftJis, kListed, "EUC-JP", CodecKind::Plain},
    {50220, 932, u"日本語 (JIS)", u"iso-2022-jp", u"iso-2022-jp", u"iso-2022-jp", kJaFixed, kJaProp, kShiftJis,
     kListed, "ISO_2022,locale=ja,version=0", CodecKind::JisFullwidthKatakana, kJisReader},
    {50221, 932, u"日本語 (JIS 1 バイト カタカナ可)", u"csISO2022JP", u"iso-2022-jp", u"iso-2022-jp", kJaFixed,
     kJaProp, kShiftJis, kListed, "ISO_2022,locale=ja,version=0", CodecKind::JisKatakanaEscape, kJisReader},
    {50222, 932, u"日本語 (JIS 1 バイト カタカナ可 - SO/SI)", u"_iso-2022-jp$SIO", u"iso-2022-jp", u"iso-2022-jp",
     kJaFixed, kJaProp, kShiftJis, kListed, "ISO_2022,locale=ja,version=0", CodecKind::JisKatakanaShiftOut,
     "ISO_2022,locale=ja,version=3"},
    {65001, 1200, u"Unicode (UTF-8)", u"utf-8", u"utf-8", u"utf-8", kJaFixed, kJaProp, kDefault, kListed, "UTF-8",
     CodecKind::Plain},
    {1200, 1200, u"Unicode", u"unicode", u"unicode", u"unicode", kJaFixed, kJaProp, kDefault, kListed, "UTF-16LE",
     CodecKind::Plain},
    {1201, 1200, u"Unicode (Big-Endian)", u"unicodeFFFE", u"unicodeFFFE", u"unicodeFFFE", kJaFixed, kJaProp, kDefault,
     kListed, "UTF-16BE", CodecKind::Plain},
    {20127, 1252, u"US-ASCII", u"us-ascii", u"us-ascii", u"us-ascii", kLatinFixed, kLatinProp, kAnsi, kListed,
     "US-ASCII", CodecKind::Plain},
    {1252, 1252, u"西ヨーロッパ言語 (Windows)", u"windows-1252", u"iso-8859-1", u"iso-8859-1", kLatinFixed,
     kLatinProp, kAnsi, kListed, "windows-1252", CodecKind::Plain},
    {28591, 1252, u"西ヨーロッパ言語 (ISO)", u"iso-8859-1", u"iso-8859-1", u"iso-8859-1", kLatinFixed, kLatinProp,
     kAnsi, kListed, "ISO-8859-1", CodecKind::Plain},
    {28605, 1252, u"ラテン 9 (ISO)", u"iso-8859-15", u"iso-8859-15", u"iso-8859-15", kLatinFixed, kLatinProp, kAnsi,
     kListed, "ISO-8859-15", CodecKind::Plain},
    {1250, 1250, u"中央ヨーロッパ言語 (Windows)", u"windows-1250", u"iso-8859-2", u"iso-8859-2", kLatinFixed,
     kLatinProp, kEastEurope, kListed, "windows-1250", CodecKind::Plain},
    {28592, 1250, u"中央ヨーロッパ言語 (ISO)", u"iso-8859-2", u"iso-8859-2", u"iso-8859-2", kLatinFixed, kLatinProp,
     kEastEurope, kListed, "ISO-8859-2", CodecKind::Plain},
    {28593, 1254, u"ラテン 3 (ISO)", u"iso-8859-3", u"iso-8859-3", u"iso-8859-3", kLatinFixed, kLatinProp, kTurkish,
     kListed, "ISO-8859-3", CodecKind::Plain},
    {1251, 1251, u"キリル言語 (Windows)", u"windows-1251", u"koi8-r", u"koi8-r", kLatinFixed, kLatinProp, kRussian,
     kListed, "windows-1251", CodecKind::Plain},
    {28595, 1251, u"キリル言語 (ISO)", u"iso-8859-5", u"iso-8859-5", u"iso-8859-5", kLatinFixed, kLatinProp, kRussian,
     kListed, "ISO-8859-5", CodecKind::Plain},
    {20866, 1251, u"キリル言語 (KOI8-R)", u"koi8-r", u"koi8-r", u"koi8-r", kLatinFixed, kLatinProp, kRussian, kListed,
     "KOI8-R", CodecKind::Plain},
    {21866, 1251, u"キリル言語 (KOI8-U)", u"koi8-u", u"koi8-u", u"koi8-u", kLatinFixed, kLatinProp, kRussian, kListed,
     "KOI8-U", CodecKind::Plain},
    {1253, 1253, u"ギリシャ語 (Windows)", u"windows-1253", u"iso-8859-7", u"iso-8859-7", kLatinFixed, kLatinProp,
     kGreek, kListed, "windows-1253", CodecKind::Plain},
    {28597, 1253, u"ギリシャ語 (ISO)", u"iso-8859-7", u"iso-8859-7", u"iso-8859-7", kLatinFixed, kLatinProp, kGreek,
     kListed, "ISO-8859-7", CodecKind::Plain},
    {1254, 1254, u"トルコ語 (Windows)", u"windows-1254", u"iso-8859-9", u"iso-8859-9", kLatinFixed, kLatinProp,
     kTurkish, kListed, "windows-1254", CodecKind::Plain},
    {28599, 1254, u"トルコ語 (ISO)", u"iso-8859-9", u"iso-8859-9", u"iso-8859-9", kLatinFixed, kLatinProp, kTurkish,
     kListed, "ISO-8859-9", CodecKind::Plain},
    {1255, 1255, u"ヘブライ語 (Windows)", u"windows-1255", u"windows-1255", u"windows-1255", kLatinFixed, kLatinProp,
     kHebrew, kListed, "windows-1255", CodecKind::Plain},
    {28598, 1255, u"ヘブライ語 (ISO-Visual)", u"iso-8859-8", u"iso-8859-8", u"iso-8859-8", kLatinFixed, kLatinProp,
     kHebrew, kListed, "ISO-8859-8", CodecKind::Plain},
    {1256, 1256, u"アラビア語 (Windows)", u"windows-1256", u"windows-1256", u"windows-1256", kLatinFixed, kLatinProp,
     kArabic, kListed, "windows-1256", CodecKind::Plain},
    {28596, 1256, u"アラビア語 (ISO)", u"iso-8859-6", u"iso-8859-6", u"iso-8859-6", kLatinFixed, kLatinProp, kArabic,
     kListed, "ISO-8859-6", CodecKind::Plain},
    {1257, 1257, u"バルト言語 (Windows)", u"windows-1257", u"windows-1257", u"windows-1257", kLatinFixed, kLatinProp,
     kBaltic, kListed, "windows-1257", CodecKind::Plain},
    {28594, 1257, u"バルト言語 (ISO)", u"iso-8859-4", u"iso-8859-4", u"iso-8859-4", kLatinFixed, kLatinProp, kBaltic,
     kListed, "ISO-8859-4", CodecKind::Plain},
    {28603, 1257, u"エストニア語 (ISO)", u"iso-8859-13", u"iso-8859-13", u"iso-8859-13", kLatinFixed, kLatinProp,
     kBaltic, kListed, "ISO-8859-13", CodecKind::Plain},
    {1258, 1258, u"ベトナム語 (Windows)", u"windows-1258", u"windows-1258", u"windows-1258", kLatinFixed, kLatinProp,
     kVietnamese, kListed, "windows-1258", CodecKind::Plain},
    {874, 874, u"タイ語 (Windows)", u"windows-874", u"windows-874", u"windows-874", kLatinFixed, kLatinProp, kThai,
     kListed, "windows-874", CodecKind::Plain},
    {936, 936, u"簡体字中国語 (GB2312)", u"gb2312", u"gb2312", u"gb2312", kLatinFixed, kLatinProp, kGb2312, kListed,
     "windows-936", CodecKind::Plain},
    {54936, 936, u"簡体字中国語 (GB18030)", u"GB18030", u"GB18030", u"GB18030", kLatinFixed, kLatinProp, kGb2312,
     kListed, "GB18030", CodecKind::Plain},
    {950, 950, u"繁体字中国語 (Big5)", u"big5", u"big5", u"big5", kLatinFixed, kLatinProp, kBig5, kListed,
     "windows-950", CodecKind::Plain},
    {949, 949, u"韓国語", u"ks_c_5601-1987", u"ks_c_5601-1987", u"ks_c_5601-1987", kLatinFixed, kLatinProp, kHangul,
     kListed, "windows-949", CodecKind::Plain},
    {51949, 949, u"韓国語 (EUC)", u"euc-kr", u"euc-kr", u"euc-kr", kLatinFixed, kLatinProp, kHangul, kListed, "EUC-KR",
     CodecKind::Plain},
};

// Taken from the table itself, so an added entry also enlarges the array of canonical names, which
// runs parallel to the table by index.
constexpr std::size_t kEntryCount = sizeof kEntries / sizeof kEntries[0];

// The loop ends at the first difference or at the end of the shorter string, and the last
// comparison is true only if both ended together: "euc" against "euc-jp" stops at the terminator
// and the hyphen, which differ. Neither pointer may be null.
bool EqualsNoCase(const char16_t* a, const char16_t* b) {
  for (; *a && *b; ++a, ++b)
    if (CharFoldCase(*a) != CharFoldCase(*b)) return false;
  return *a == *b;
}

// The name ICU gives the converter it opens for a name; empty when it opens none.
std::string CanonicalConverterName(const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(name, &err);
  if (U_FAILURE(err) || !cnv) return {};
  // The string ICU returns belongs to the converter, so it is copied before the converter is
  // closed.
  std::string canonical = ucnv_getName(cnv, &err);
  ucnv_close(cnv);
  return U_SUCCESS(err) ? canonical : std::string();
}

// Opening a converter for every entry is costly, so it is put off until a name is not found in the
// table, and call_once makes it happen a single time even when several threads arrive together.
// After that the array is only read, which needs no lock. A converter that ICU cannot open leaves
// an empty string in its place; FindCharset turns away empty canonical names before comparing, so
// such an entry is never matched this way.
const std::array<std::string, kEntryCount>& CanonicalNames() {
  static std::array<std::string, kEntryCount> names;
  static std::once_flag once;
  std::call_once(once, [] {
    for (std::size_t i = 0; i < kEntryCount; ++i) names[i] = CanonicalConverterName(kEntries[i].converter);
  });
  return names;
}

// Copies at most room - 1 units and then ends the string, so a longer name is cut: with room for
// 4, "utf-8" becomes "utf". A null source gives an empty string. The room must be at least 1,
// since the terminator is written in any case.
void CopyName(char16_t* dst, std::size_t room, const char16_t* src) {
  std::size_t i = 0;
  for (; src && src[i] && i + 1 < room; ++i) dst[i] = src[i];
  dst[i] = 0;
}

}  // namespace

// The count may be left out by passing null. The pointer leads to the table itself, not to a copy.
const CodePageEntry* CodePageEntries(std::size_t* count) {
  if (count) *count = kEntryCount;
  return kEntries;
}

// Each number stands in the table once, so the order of entries does not matter here, unlike in
// the search by name. An unlisted number gives null, which callers have to expect.
const CodePageEntry* FindCodePage(UINT codePage) {
  for (const auto& e : kEntries)
    if (e.codePage == codePage) return &e;
  return nullptr;
}

const CodePageEntry* FindCharset(const char16_t* name) {
  // The comparisons below read through the pointer, so null has to be turned away first; an empty
  // name ends here too and never reaches ICU.
  if (!name || !*name) return nullptr;
  // Web names get a pass of their own over the whole table before the mail names count. Entry 932
  // stands first and has "iso-2022-jp" as its header name, so a single combined pass would answer
  // 932 for it, where this one finds 50220. In the same way "iso-8859-1" finds 28591 and not 1252,
  // which is listed earlier with that header name.
  for (const auto& e : kEntries)
    if (EqualsNoCase(name, e.webCharset)) return &e;
  for (const auto& e : kEntries)
    if (EqualsNoCase(name, e.headerCharset) || EqualsNoCase(name, e.bodyCharset)) return &e;
  // ICU's converter names are invariant ASCII; anything else is no name it knows.
  std::string narrow;
  for (const char16_t* p = name; *p; ++p) {
    // This check also makes the narrowing below lossless: without it U+0141 would be cut to 0x41
    // and taken for the letter A.
    if (*p >= 0x80 || *p < 0x20) return nullptr;
    narrow += static_cast<char>(*p);
  }
  // Reached only by names the table does not spell out. For "utf-16le" ICU opens its UTF-16LE
  // converter, the one entry 1200 uses, so the alias finds 1200 although that entry's own name is
  // "unicode". This opens a converter on each call, which is why the cheaper comparisons come
  // first.
  const std::string canonical = CanonicalConverterName(narrow.c_str());
  if (canonical.empty()) return nullptr;
  const auto& names = CanonicalNames();
  // Position i in the names belongs to entry i. Several entries share a converter, and the first
  // listed wins: an alias known only to ICU for EUC-JP gives 51932, not 20932.
  for (std::size_t i = 0; i < kEntryCount; ++i)
    if (names[i] == canonical) return &kEntries[i];
  return nullptr;
}

// The record is reset as a whole first, so nothing the caller left in it survives, not even behind
// a short name. It must not be null. The converter, the decoder and the codec kind have no field
// in it and stay inside the service.
void FillCodePageInfo(const CodePageEntry& e, MIMECPINFO* info) {
  *info = MIMECPINFO{};
  info->dwFlags = e.flags;
  info->uiCodePage = e.codePage;
  info->uiFamilyCodePage = e.familyCodePage;
  // Each limit must be the size of the array being filled, terminator included; the description,
  // the charset names and the font names each have their own.
  CopyName(info->wszDescription, MAX_MIMECP_NAME, e.description);
  CopyName(info->wszWebCharset, MAX_MIMECSET_NAME, e.webCharset);
  CopyName(info->wszHeaderCharset, MAX_MIMECSET_NAME, e.headerCharset);
  CopyName(info->wszBodyCharset, MAX_MIMECSET_NAME, e.bodyCharset);
  CopyName(info->wszFixedWidthFont, MAX_MIMEFACE_NAME, e.fixedFont);
  CopyName(info->wszProportionalFont, MAX_MIMEFACE_NAME, e.proportionalFont);
  info->bGDICharset = e.gdiCharset;
}

}  // namespace mlang
