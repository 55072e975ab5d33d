// Loading a page from a local file: the charset comes from a byte-order mark, else
// from a META declaration near the start of the file, else UTF-8 is assumed.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/HtmlParser.h"
#include "platform/engine/dom/PageTextCoding.h"
#include "platform/mlang/PageCharset.h"

namespace engine {

namespace {

std::u16string FileUrl(const std::string& path) {
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~' || c >= 0x80) {
      url.push_back(static_cast<char>(c));
    } else {
      static const char* hex = "0123456789ABCDEF";
      url.push_back('%');
      url.push_back(hex[c >> 4]);
      url.push_back(hex[c & 15]);
    }
  }
  return Utf8ToUtf16(url);
}

// Whether the bytes are UTF-8 throughout (a sequence cut by the end counts as whole).
bool IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
    if (n == 9 || (n == 1 && c < 0xC2)) return false;
    for (size_t k = 1; k <= n; ++k)
      if (i + k < bytes.size() && (static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

// How Japanese a decoded text reads: kana and kanji count for it, characters no converter
// could map against it.
long JapaneseScore(const std::u16string& text) {
  long score = 0;
  for (char16_t c : text) {
    if ((c >= 0x3040 && c <= 0x30FF)) score += 3;
    else if (c >= 0x4E00 && c <= 0x9FFF) score += 2;
    else if (c >= 0x3000 && c <= 0x303F) score += 2;
    else if (c == 0xFFFD) score -= 10;
    else if (c >= 0xFF61 && c <= 0xFF9F) score -= 1;
    else if (c >= 0xE000 && c <= 0xF8FF) score -= 5;
  }
  return score;
}

}  // namespace

namespace {

// The charset a page's bytes are read in. A page that names no charset and is not UTF-8 is
// read as browsers read such pages here: in the Japanese multi-byte charset that reads it best;
// the winner's text is kept in guessedText, so the page is not decoded again for it.
mlang::PageCharset PageCharsetOfBytes(std::string_view bytes, bool& guessed, std::u16string& guessedText) {
  mlang::CharsetRules rules = mlang::PageCharsetRules();
  rules.detect = [&guessedText](std::string_view page) -> std::string {
    if (IsUtf8(page)) return {};
    long best = 0;
    std::string bestName;
    for (const char* name : {"euc-jp", "shift_jis"}) {
      mlang::PageCharset candidate;
      candidate.name = name;
      std::u16string decoded;
      if (!mlang::DecodePageBytes(page, candidate, decoded)) continue;
      const long score = JapaneseScore(decoded);
      if (score > best) {
        best = score;
        bestName = name;
        guessedText = std::move(decoded);
      }
    }
    return bestName;
  };
  const mlang::CharsetDecision decision = mlang::DecideCharset(bytes, rules);
  guessed = decision.origin == mlang::CharsetOrigin::Detection;
  return mlang::PageCharsetOf(decision);
}

}  // namespace

std::u16string Document::DecodePage(std::string_view bytes, std::string* charset) {
  bool guessed = false;
  std::u16string guessedText;
  mlang::PageCharset sniffed = PageCharsetOfBytes(bytes, guessed, guessedText);
  if (guessed) {
    if (charset) *charset = sniffed.name;
    return guessedText;
  }
  std::u16string text;
  if (sniffed.name != "utf-8" && !mlang::DecodePageBytes(bytes, sniffed, text)) {
    // No converter for it here: the bytes are read as UTF-8, the standard's default.
    sniffed.name = "utf-8";
    sniffed.skip = 0;
  }
  if (sniffed.name == "utf-8") {
    text.clear();
    AppendUtf8AsUtf16(text, bytes.substr(sniffed.skip));
  }
  if (charset) *charset = sniffed.name;
  return text;
}

std::string Document::PageCharset(std::string_view bytes) {
  bool guessed = false;
  std::u16string guessedText;
  mlang::PageCharset sniffed = PageCharsetOfBytes(bytes, guessed, guessedText);
  if (guessed || sniffed.name == "utf-8") return sniffed.name;
  // A charset no converter here reads is read as UTF-8, as DecodePage does. Converting fails
  // only for want of a converter, never by the bytes, so nothing needs converting to tell.
  std::u16string none;
  return mlang::DecodePageBytes(std::string_view(), sniffed, none) ? sniffed.name : std::string("utf-8");
}

namespace {

HRESULT ReadPageFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return STG_E_FILENOTFOUND;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return E_FAIL;
  if (static_cast<unsigned long long>(size) > Document::kMaxPageBytes) return E_OUTOFMEMORY;
  in.seekg(0, std::ios::beg);
  bytes.assign(static_cast<size_t>(size), '\0');
  if (size > 0 && !in.read(bytes.data(), size)) return E_FAIL;
  return S_OK;
}

}  // namespace

Document::ParsedFile::ParsedFile() = default;
Document::ParsedFile::~ParsedFile() = default;

std::unique_ptr<Document::ParsedFile> Document::ParseFile(const std::string& path) {
  auto file = std::make_unique<ParsedFile>();
  std::string bytes;
  file->result = ReadPageFile(path, bytes);
  if (file->result != S_OK) return file;
  const std::u16string text = DecodePage(bytes, &file->charset);
  std::string().swap(bytes);  // the page's bytes are not needed while it is parsed
  file->parse = std::make_unique<PageParse>(text);
  file->textLength = text.size();
  file->url = FileUrl(path);
  return file;
}

bool Document::loadParsed(ParsedFile& file, const std::function<bool()>& timeUp) {
  CComPtr<Node> keep(this);
  if (!file.begun) {
    file.begun = true;
    while (Node* c = lastChild()) RemoveNode(c);
    m_readyState = u"loading";
    m_compatMode = CompatMode::Standards;
  }
  if (!file.parse || !file.parse->buildInto(this, timeUp)) return !file.parse;
  file.parse.reset();
  m_loadedTextLength = file.textLength;
  m_readyState = u"complete";
  m_charset = file.charset;
  m_url = file.url;
  return true;
}

HRESULT Document::loadFromFile(const std::string& path) {
  std::unique_ptr<ParsedFile> file = ParseFile(path);
  if (file->result != S_OK) return file->result;
  loadParsed(*file, nullptr);
  return S_OK;
}

}  // namespace engine
