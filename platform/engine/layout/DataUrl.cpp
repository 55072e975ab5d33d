/*
 * Turns a data: address into the bytes it carries. DecodeDataUrl lets IsDataUrl check the scheme,
 * splits the address at its first comma and undoes the percent escapes of what follows. Only when
 * the part before the comma ends in ";base64" do those bytes go on through DecodeBase64, so
 * escaped base64 is unescaped first. The functions share no state, and failure shows only in the
 * bool returned.
 */
#include "platform/engine/layout/DataUrl.h"

#include "platform/base/Utf.h"

namespace engine {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes both the common alphabet (+ and /) and the URL one (- and _), even mixed in one text.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;
  if (c == '/' || c == '_') return 63;
  return -1;
}

// Base64 to bytes; padding may be left out, nothing may follow it but more padding.
bool DecodeBase64(const std::string& text, std::string& bytes) {
  bytes.clear();
  bytes.reserve(text.size() / 4 * 3 + 3);
  unsigned bits = 0;
  int held = 0;
  bool padded = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') continue;
    if (c == '=') {
      padded = true;
      continue;
    }
    const int v = Base64Value(c);
    if (v < 0 || padded) return false;
    // Only the low `held` bits still count; older ones shift out of the top. For "TW", 19 and 22
    // make 12 bits, the upper 8 give 77 ('M') and 4 stay held.
    bits = (bits << 6) | static_cast<unsigned>(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<char>((bits >> held) & 0xFF));
    }
  }
  // A lone sixth of a byte left over is no base64.
  return held != 6;
}

// Only `text` is folded, so `tail` must be given in lower case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if ((text[text.size() - tail.size() + i] | 0x20) != tail[i]) return false;
  return true;
}

}  // namespace

bool IsDataUrl(std::u16string_view url) {
  size_t i = 0;
  while (i < url.size() && (url[i] == u' ' || url[i] == u'\t' || url[i] == u'\n' || url[i] == u'\r')) ++i;
  constexpr std::u16string_view kScheme = u"data:";
  if (url.size() - i < kScheme.size()) return false;
  for (size_t k = 0; k < kScheme.size(); ++k)
    if ((url[i + k] | 0x20) != kScheme[k]) return false;
  return true;
}

bool DecodeDataUrl(std::u16string_view url, std::string& bytes) {
  bytes.clear();
  if (!IsDataUrl(url)) return false;
  // Later commas belong to the data.
  const size_t comma = url.find(u',');
  if (comma == std::u16string_view::npos) return false;
  std::string type = Utf16ToUtf8(url.substr(0, comma));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
  const std::string body = Utf16ToUtf8(url.substr(comma + 1));
  std::string decoded;
  decoded.reserve(body.size());
  for (size_t i = 0; i < body.size(); ++i) {
    // An escape needs two hex digits: "%3C" gives 3 * 16 + 12 = 60 ('<'), while "%4" at the end or
    // "%zz" stays as written.
    const int high = body[i] == '%' && i + 2 < body.size() ? HexValue(body[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(body[i + 2]) : -1;
    if (low >= 0) {
      decoded.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      decoded.push_back(body[i]);
    }
  }
  if (!EndsWithIgnoringCase(type, ";base64")) {
    bytes = std::move(decoded);
    return true;
  }
  // On false, `bytes` may still hold what was decoded before the bad character.
  return DecodeBase64(decoded, bytes);
}

}  // namespace engine
