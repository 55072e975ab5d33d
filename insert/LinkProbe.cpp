#include "insert/LinkProbe.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <mutex>

#include "platform/base/Utf.h"

namespace {

bool StartsNoCase(const std::u16string& text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(context);
  return cancel && cancel->load() ? 1 : 0;
}

// The answer's headers are all a test needs: the first byte of a body ends the transfer.
size_t StopAtBody(char*, size_t, size_t, void*) { return 0; }
size_t IgnoreHeader(char*, size_t size, size_t count, void*) { return size * count; }

// The address as a browser sends it: in the path and what follows, blanks, control
// characters, non-ASCII (as UTF-8 bytes) and the characters no address may hold raw become %XX
// escapes; escapes already written stay. The host stays as written (a Japanese host name is
// looked up by its international form).
std::string AsRequestAddress(const std::u16string& url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string text = Utf16ToUtf8(url);
  const size_t scheme = text.find("://");
  const size_t path = scheme == std::string::npos ? 0 : text.find_first_of("/?#", scheme + 3);
  if (path == std::string::npos) return text;
  std::string out = text.substr(0, path);
  for (const unsigned char c : text.substr(path)) {
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
        c == '{' || c == '|' || c == '}') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void StartCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The final status code of a request, 0 when no answer came.
long Request(const std::string& url, bool headOnly, const LinkProbeLimits& limits, const std::atomic<bool>* cancel,
             bool& cancelled) {
  CURL* curl = curl_easy_init();
  if (!curl) return 0;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, headOnly ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quorvane link check");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &StopAtBody);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &IgnoreHeader);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  // A body stopped at its first byte (CURLE_WRITE_ERROR) still has its status.
  if (code == CURLE_OK || code == CURLE_WRITE_ERROR) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  cancelled = code == CURLE_ABORTED_BY_CALLBACK;
  curl_easy_cleanup(curl);
  return status;
}

}  // namespace

std::string FileUrlToLocalPath(const std::u16string& url) {
  if (!StartsNoCase(url, u"file:")) return std::string();
  std::string text = Utf16ToUtf8(url.substr(5));
  const size_t cut = text.find_first_of("?#");
  if (cut != std::string::npos) text.resize(cut);
  if (text.rfind("//", 0) == 0) {
    // file://host/path: only the local host (empty or "localhost") names a local file.
    const size_t slash = text.find('/', 2);
    const std::string host = text.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    if (!host.empty() && host != "localhost") return std::string();
    text = slash == std::string::npos ? std::string("/") : text.substr(slash);
  }
  std::string path;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      path += text[i];
    }
  }
  return path;
}

LinkStatus ProbeUrl(const std::u16string& url, const LinkProbeLimits& limits, const std::atomic<bool>* cancel) {
  if (cancel && cancel->load()) return LinkStatus::NotTested;
  if (StartsNoCase(url, u"file:")) {
    const std::string path = FileUrlToLocalPath(url);
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 ? LinkStatus::Ok : LinkStatus::Broken;
  }
  if (!StartsNoCase(url, u"http://") && !StartsNoCase(url, u"https://")) return LinkStatus::Broken;
  StartCurl();
  const std::string address = AsRequestAddress(url);
  bool cancelled = false;
  long status = Request(address, true, limits, cancel, cancelled);
  // Servers that refuse HEAD are asked with GET, which ends at the first byte of the body.
  if (!cancelled && (status == 405 || status == 501))
    status = Request(address, false, limits, cancel, cancelled);
  if (cancelled) return LinkStatus::NotTested;
  return status >= 200 && status < 400 ? LinkStatus::Ok : LinkStatus::Broken;
}
