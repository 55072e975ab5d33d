// Loading a page from a local file: the charset comes from a byte-order mark, else
// from a META declaration near the start of the file, else UTF-8 is assumed.
#include <unicode/ucnv.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"

namespace engine {

namespace {

constexpr size_t kMaxPageBytes = 256u * 1024u * 1024u;
// Declarations must lie in the first bytes of the page, as a browser's prescan reads.
constexpr size_t kPrescanBytes = 4096;

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The charset named by a META element in the first bytes: charset="x" or
// content="text/html; charset=x".
std::string DeclaredCharset(std::string_view bytes) {
  std::string head = LowerAscii(bytes.substr(0, kPrescanBytes));
  size_t pos = 0;
  while ((pos = head.find("<meta", pos)) != std::string::npos) {
    size_t end = head.find('>', pos);
    if (end == std::string::npos) break;
    std::string_view tag(head.data() + pos, end - pos);
    size_t cs = tag.find("charset");
    while (cs != std::string::npos) {
      size_t i = cs + 7;
      while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
      if (i < tag.size() && tag[i] == '=') {
        ++i;
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '"' || tag[i] == '\'')) ++i;
        size_t start = i;
        while (i < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[i])) || tag[i] == '-' ||
                                  tag[i] == '_' || tag[i] == ':' || tag[i] == '.'))
          ++i;
        if (i > start) return std::string(tag.substr(start, i - start));
      }
      cs = tag.find("charset", cs + 7);
    }
    pos = end;
  }
  return {};
}

// Decodes with an ICU converter; false when the charset is unknown.
bool Decode(std::string_view bytes, const char* charset, std::u16string& out) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(charset, &status);
  if (U_FAILURE(status) || !conv) return false;
  out.resize(bytes.size() * 2 + 16);
  status = U_ZERO_ERROR;
  int32_t length = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                 bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<size_t>(length) + 1);
    status = U_ZERO_ERROR;
    length = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                           bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  }
  ucnv_close(conv);
  if (U_FAILURE(status)) return false;
  out.resize(static_cast<size_t>(length));
  return true;
}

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
  std::string ignored;
  std::string& used = charset ? *charset : ignored;
  std::u16string text;
  used = "utf-8";
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return Utf8ToUtf16(bytes.substr(3));
  used = "utf-16le";
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE" && Decode(bytes.substr(2), "UTF-16LE", text)) return text;
  used = "utf-16be";
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF" && Decode(bytes.substr(2), "UTF-16BE", text)) return text;
  std::string declared = DeclaredCharset(bytes);
  // A page that declares a 16-bit charset in ASCII bytes is not in it.
  used = declared;
  if (!declared.empty() && declared.rfind("utf-16", 0) != 0 && declared != "utf-8" && declared != "utf8" &&
      Decode(bytes, declared.c_str(), text))
    return text;
  used = "utf-8";
  return Utf8ToUtf16(bytes);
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
