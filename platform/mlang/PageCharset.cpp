#include "platform/mlang/PageCharset.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>

namespace mlang {

namespace {

// Declarations must lie in the first bytes of the page, as the prescan reads.
constexpr std::size_t kPrescanBytes = 4096;

struct Encoding {
  const char* name;  // canonical, lower case
  const char* icu;   // the converter that reads it
  std::initializer_list<const char*> labels;
};

// The Encoding Standard's encodings and their labels. The 2022 family the standard maps to
// its "replacement" decoder is read with its real converter here: an editor must not turn a
// person's page into one replacement character.
const std::array<Encoding, 41>& Encodings() {
  static const std::array<Encoding, 41> table{{
      {"utf-8", "UTF-8", {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8"}},
      {"ibm866", "IBM866", {"866", "cp866", "csibm866", "ibm866"}},
      {"iso-8859-2", "ISO-8859-2", {"csisolatin2", "iso-8859-2", "iso-ir-101", "iso8859-2", "iso88592", "iso_8859-2", "iso_8859-2:1987", "l2", "latin2"}},
      {"iso-8859-3", "ISO-8859-3", {"csisolatin3", "iso-8859-3", "iso-ir-109", "iso8859-3", "iso88593", "iso_8859-3", "iso_8859-3:1988", "l3", "latin3"}},
      {"iso-8859-4", "ISO-8859-4", {"csisolatin4", "iso-8859-4", "iso-ir-110", "iso8859-4", "iso88594", "iso_8859-4", "iso_8859-4:1988", "l4", "latin4"}},
      {"iso-8859-5", "ISO-8859-5", {"csisolatincyrillic", "cyrillic", "iso-8859-5", "iso-ir-144", "iso8859-5", "iso88595", "iso_8859-5", "iso_8859-5:1988"}},
      {"iso-8859-6", "ISO-8859-6", {"arabic", "asmo-708", "csiso88596e", "csiso88596i", "csisolatinarabic", "ecma-114", "iso-8859-6", "iso-8859-6-e", "iso-8859-6-i", "iso-ir-127", "iso8859-6", "iso88596", "iso_8859-6", "iso_8859-6:1987"}},
      {"iso-8859-7", "ISO-8859-7", {"csisolatingreek", "ecma-118", "elot_928", "greek", "greek8", "iso-8859-7", "iso-ir-126", "iso8859-7", "iso88597", "iso_8859-7", "iso_8859-7:1987", "sun_eu_greek"}},
      {"iso-8859-8", "ISO-8859-8", {"csiso88598e", "csisolatinhebrew", "hebrew", "iso-8859-8", "iso-8859-8-e", "iso-ir-138", "iso8859-8", "iso88598", "iso_8859-8", "iso_8859-8:1988", "visual"}},
      {"iso-8859-8-i", "ISO-8859-8", {"csiso88598i", "iso-8859-8-i", "logical"}},
      {"iso-8859-10", "ISO-8859-10", {"csisolatin6", "iso-8859-10", "iso-ir-157", "iso8859-10", "iso885910", "l6", "latin6"}},
      {"iso-8859-13", "ISO-8859-13", {"iso-8859-13", "iso8859-13", "iso885913"}},
      {"iso-8859-14", "ISO-8859-14", {"iso-8859-14", "iso8859-14", "iso885914"}},
      {"iso-8859-15", "ISO-8859-15", {"csisolatin9", "iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "l9"}},
      {"iso-8859-16", "ISO-8859-16", {"iso-8859-16"}},
      {"koi8-r", "KOI8-R", {"cskoi8r", "koi", "koi8", "koi8-r", "koi8_r"}},
      {"koi8-u", "KOI8-U", {"koi8-ru", "koi8-u"}},
      {"macintosh", "macintosh", {"csmacintosh", "mac", "macintosh", "x-mac-roman"}},
      {"windows-874", "windows-874", {"dos-874", "iso-8859-11", "iso8859-11", "iso885911", "tis-620", "windows-874"}},
      {"windows-1250", "windows-1250", {"cp1250", "windows-1250", "x-cp1250"}},
      {"windows-1251", "windows-1251", {"cp1251", "windows-1251", "x-cp1251"}},
      {"windows-1252", "windows-1252", {"ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1", "iso-ir-100", "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1", "us-ascii", "windows-1252", "x-cp1252"}},
      {"windows-1253", "windows-1253", {"cp1253", "windows-1253", "x-cp1253"}},
      {"windows-1254", "windows-1254", {"cp1254", "csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599", "iso_8859-9", "iso_8859-9:1989", "l5", "latin5", "windows-1254", "x-cp1254"}},
      {"windows-1255", "windows-1255", {"cp1255", "windows-1255", "x-cp1255"}},
      {"windows-1256", "windows-1256", {"cp1256", "windows-1256", "x-cp1256"}},
      {"windows-1257", "windows-1257", {"cp1257", "windows-1257", "x-cp1257"}},
      {"windows-1258", "windows-1258", {"cp1258", "windows-1258", "x-cp1258"}},
      {"x-mac-cyrillic", "x-mac-cyrillic", {"x-mac-cyrillic", "x-mac-ukrainian"}},
      {"gbk", "GBK", {"chinese", "csgb2312", "csiso58gb231280", "gb2312", "gb_2312", "gb_2312-80", "gbk", "iso-ir-58", "x-gbk"}},
      {"gb18030", "GB18030", {"gb18030"}},
      {"big5", "Big5-HKSCS", {"big5", "big5-hkscs", "cn-big5", "csbig5", "x-x-big5"}},
      {"euc-jp", "EUC-JP", {"cseucpkdfmtjapanese", "euc-jp", "x-euc-jp"}},
      {"iso-2022-jp", "ISO-2022-JP", {"csiso2022jp", "iso-2022-jp"}},
      {"shift_jis", "windows-31j", {"csshiftjis", "ms932", "ms_kanji", "shift-jis", "shift_jis", "sjis", "windows-31j", "x-sjis"}},
      {"euc-kr", "windows-949", {"cseuckr", "csksc56011987", "euc-kr", "iso-ir-149", "korean", "ks_c_5601-1987", "ks_c_5601-1989", "ksc5601", "ksc_5601", "windows-949"}},
      {"iso-2022-kr", "ISO-2022-KR", {"csiso2022kr", "iso-2022-kr"}},
      {"iso-2022-cn", "ISO-2022-CN", {"iso-2022-cn", "iso-2022-cn-ext", "hz-gb-2312"}},
      {"utf-16be", "UTF-16BE", {"unicodefffe", "utf-16be"}},
      {"utf-16le", "UTF-16LE", {"csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff", "utf-16", "utf-16le"}},
      {"x-user-defined", "", {"x-user-defined"}},
  }};
  return table;
}

const Encoding* FindEncoding(std::string_view label) {
  // Labels are matched without surrounding ASCII white space and without case.
  const char* space = " \t\n\f\r";
  const std::size_t first = label.find_first_not_of(space);
  if (first == std::string_view::npos) return nullptr;
  label = label.substr(first, label.find_last_not_of(space) - first + 1);
  std::string lower(label);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const Encoding& e : Encodings())
    for (const char* l : e.labels)
      if (lower == l) return &e;
  return nullptr;
}

const Encoding* FindCanonical(std::string_view name) {
  for (const Encoding& e : Encodings())
    if (name == e.name) return &e;
  return nullptr;
}

// ---- the prescan ----

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool StartsNoCase(std::string_view s, std::size_t at, std::string_view word) {
  if (at + word.size() > s.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (Lower(s[at + i]) != word[i]) return false;
  return true;
}

// The standard's "get an attribute": false when there is none more before the tag ends.
bool GetAttribute(std::string_view s, std::size_t& i, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  while (i < s.size() && (IsSpace(s[i]) || s[i] == '/')) ++i;
  if (i >= s.size() || s[i] == '>') return false;
  for (;; ++i) {
    if (i >= s.size()) return true;
    const char c = s[i];
    if (c == '=' && !name.empty()) {
      ++i;
      break;
    }
    if (IsSpace(c)) {
      while (i < s.size() && IsSpace(s[i])) ++i;
      if (i >= s.size() || s[i] != '=') return true;
      ++i;
      break;
    }
    if (c == '/' || c == '>') return true;
    name += Lower(c);
  }
  while (i < s.size() && IsSpace(s[i])) ++i;
  if (i >= s.size()) return true;
  if (s[i] == '"' || s[i] == '\'') {
    const char quote = s[i++];
    while (i < s.size() && s[i] != quote) value += Lower(s[i++]);
    if (i < s.size()) ++i;
    return true;
  }
  if (s[i] == '>') return true;
  while (i < s.size() && !IsSpace(s[i]) && s[i] != '>') value += Lower(s[i++]);
  return true;
}

// The standard's "extract a character encoding from a meta element": the name after
// "charset=" in a content attribute.
std::string CharsetFromContent(std::string_view s) {
  std::size_t i = 0;
  for (;;) {
    const std::size_t at = s.find("charset", i);
    if (at == std::string_view::npos) return {};
    i = at + 7;
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i < s.size() && s[i] == '=') break;
  }
  ++i;
  while (i < s.size() && IsSpace(s[i])) ++i;
  if (i >= s.size()) return {};
  if (s[i] == '"' || s[i] == '\'') {
    const std::size_t close = s.find(s[i], i + 1);
    if (close == std::string_view::npos) return {};
    return std::string(s.substr(i + 1, close - i - 1));
  }
  std::size_t end = i;
  while (end < s.size() && !IsSpace(s[end]) && s[end] != ';') ++end;
  return std::string(s.substr(i, end - i));
}

// After a META at i (just past "<meta"): the charset it declares, empty for none.
std::string MetaCharset(std::string_view s, std::size_t& i) {
  std::string name, value;
  const Encoding* charset = nullptr;
  bool gotPragma = false, needPragma = false, decided = false;
  bool seenEquiv = false, seenContent = false, seenCharset = false;  // only the first of each counts
  while (GetAttribute(s, i, name, value)) {
    if (name == "http-equiv" && !seenEquiv) {
      seenEquiv = true;
      if (value == "content-type") gotPragma = true;
    } else if (name == "content" && !seenContent) {
      seenContent = true;
      if (!charset) {
        const std::string named = CharsetFromContent(value);
        if (!named.empty() && (charset = FindEncoding(named))) {
          needPragma = true;
          decided = true;
        }
      }
    } else if (name == "charset" && !seenCharset) {
      seenCharset = true;
      if (!charset) {
        charset = FindEncoding(value);
        needPragma = false;
        decided = true;
      }
    }
    if (i >= s.size()) break;
  }
  if (!decided || !charset || (needPragma && !gotPragma)) return {};
  const std::string canonical = charset->name;
  // A 16-bit charset declared in ASCII bytes cannot be the page's.
  if (canonical == "utf-16be" || canonical == "utf-16le") return "utf-8";
  if (canonical == "x-user-defined") return "windows-1252";
  return canonical;
}

// Past the end of the raw text of a script or style element whose start tag ended before i.
std::size_t SkipRawText(std::string_view s, std::size_t i, std::string_view endTag) {
  for (;;) {
    const std::size_t lt = s.find("</", i);
    if (lt == std::string_view::npos) return s.size();
    if (StartsNoCase(s, lt + 2, endTag)) return lt + 2;
    i = lt + 2;
  }
}

}  // namespace

std::string CharsetOfLabel(std::string_view label) {
  const Encoding* e = FindEncoding(label);
  return e ? e->name : std::string();
}

std::string PrescanCharset(std::string_view bytes) {
  const std::string_view s = bytes.substr(0, kPrescanBytes);
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    if (s.compare(i, 4, "<!--") == 0) {
      // "<!-->" is a whole comment: the end is sought from the opening's last dash.
      const std::size_t end = s.find("-->", i + 2);
      if (end == std::string_view::npos) return {};
      i = end + 3;
    } else if (StartsNoCase(s, i, "<meta") && i + 5 < s.size() && (IsSpace(s[i + 5]) || s[i + 5] == '/')) {
      i += 5;
      std::string charset = MetaCharset(s, i);
      if (!charset.empty()) return charset;
    } else if ((i + 1 < s.size() && IsAlpha(s[i + 1])) ||
               (i + 2 < s.size() && s[i + 1] == '/' && IsAlpha(s[i + 2]))) {
      const bool start = s[i + 1] != '/';
      const bool script = start && StartsNoCase(s, i + 1, "script") &&
                          (i + 7 >= s.size() || IsSpace(s[i + 7]) || s[i + 7] == '>' || s[i + 7] == '/');
      const bool style = start && StartsNoCase(s, i + 1, "style") &&
                         (i + 6 >= s.size() || IsSpace(s[i + 6]) || s[i + 6] == '>' || s[i + 6] == '/');
      while (i < s.size() && !IsSpace(s[i]) && s[i] != '>') ++i;
      std::string name, value;
      while (GetAttribute(s, i, name, value) && i < s.size()) {
      }
      if (i < s.size()) ++i;  // the '>'
      // What a script or a style sheet holds is text, not markup.
      if (script) i = SkipRawText(s, i, "script");
      if (style) i = SkipRawText(s, i, "style");
    } else if (s.compare(i, 2, "<!") == 0 || s.compare(i, 2, "</") == 0 || s.compare(i, 2, "<?") == 0) {
      const std::size_t end = s.find('>', i + 2);
      if (end == std::string_view::npos) return {};
      i = end + 1;
    } else {
      ++i;
    }
  }
  return {};
}

std::string SniffUtf16WithoutMark(std::string_view bytes) {
  // The first kilobyte of a page is mostly markup, ASCII, whose every character has a zero
  // byte in UTF-16. Text of any 8-bit charset holds no zero byte at all; a few characters of
  // UTF-16 (U+3000, U+4E00, ...) put their zero on the other side, so that side may have a
  // few. Both counts are of whole pairs, so an odd last byte changes nothing.
  const std::size_t n = std::min<std::size_t>(bytes.size(), 1024) & ~static_cast<std::size_t>(1);
  const std::size_t pairs = n / 2;
  if (pairs < 2) return {};
  std::size_t zeroFirst = 0, zeroSecond = 0;
  for (std::size_t i = 0; i < n; i += 2) {
    if (bytes[i] == '\0') ++zeroFirst;
    if (bytes[i + 1] == '\0') ++zeroSecond;
  }
  if (zeroSecond * 4 >= pairs && zeroFirst * 4 <= zeroSecond) return "utf-16le";
  if (zeroFirst * 4 >= pairs && zeroSecond * 4 <= zeroFirst) return "utf-16be";
  return {};
}

CharsetRules PageCharsetRules() {
  CharsetRules rules;
  // A page declares its charset in a META that the prescan finds; unless the caller knows
  // better, a page that declares none is UTF-8, the standard's default.
  rules.sources.push_back({CharsetOrigin::Declaration, [](std::string_view bytes) { return PrescanCharset(bytes); }});
  rules.fallback = "utf-8";
  return rules;
}

PageCharset PageCharsetOf(const CharsetDecision& decision) {
  PageCharset result;
  result.name = decision.charset;
  result.skip = decision.skip;
  result.declared = decision.origin == CharsetOrigin::Declaration;
  return result;
}

PageCharset SniffPageCharset(std::string_view bytes) { return PageCharsetOf(DecideCharset(bytes, PageCharsetRules())); }

bool DecodePageBytes(std::string_view bytes, const PageCharset& charset, std::u16string& text) {
  bytes = bytes.substr(std::min(charset.skip, bytes.size()));
  const Encoding* e = FindCanonical(charset.name);
  if (!e) return false;
  if (charset.name == "x-user-defined") {
    // ASCII as itself, every other byte to the private-use character U+F780 + (byte - 0x80).
    text.clear();
    text.reserve(bytes.size());
    for (unsigned char c : bytes) text += c < 0x80 ? static_cast<char16_t>(c) : static_cast<char16_t>(0xF780 + c - 0x80);
    return true;
  }
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(e->icu, &status);
  if (U_FAILURE(status) || !conv) return false;
  // Each byte becomes at most two UTF-16 units.
  text.assign(bytes.size() * 2 + 2, u'\0');
  status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(conv, reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()),
                                       bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  ucnv_close(conv);
  if (U_FAILURE(status)) {
    text.clear();
    return false;
  }
  text.resize(static_cast<std::size_t>(length));
  return true;
}

}  // namespace mlang
