// Loading a page from a local file: the charset comes from a byte-order mark, else
// from a META declaration near the start of the file, else UTF-8 is assumed.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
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

}  // namespace

std::u16string Document::DecodePage(std::string_view bytes, std::string* charset) {
  mlang::PageCharset sniffed = mlang::SniffPageCharset(bytes);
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

HRESULT Document::loadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return STG_E_FILENOTFOUND;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return E_FAIL;
  if (static_cast<unsigned long long>(size) > kMaxPageBytes) return E_OUTOFMEMORY;
  in.seekg(0, std::ios::beg);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (size > 0 && !in.read(bytes.data(), size)) return E_FAIL;
  std::string charset;
  loadFromString(DecodePage(bytes, &charset));
  m_charset = charset;
  m_url = FileUrl(path);
  return S_OK;
}

}  // namespace engine
