#include "platform/urlmon/UrlMoniker.h"

#include <curl/curl.h>
#include <strings.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Utf.h"

const IID IID_IBindStatusCallback = {0x79eac9c1, 0xbaf9, 0x11ce, {0x8c, 0x82, 0x00, 0xaa, 0x00, 0x4b, 0xa9, 0x0b}};

UrlReadLimits g_urlReadLimits;

namespace {

// Tells the callback how a read goes; remembers whether it asked to stop.
class CProgress {
 public:
  CProgress(IBindStatusCallback* callback, std::u16string url) : m_callback(callback), m_url(std::move(url)) {}

  bool Report(ULONG status, ULONGLONG done, ULONGLONG total, const std::u16string& text = {}) {
    if (!m_callback || m_aborted) return !m_aborted;
    const auto clamp = [](ULONGLONG n) { return static_cast<ULONG>(n > 0xFFFFFFFFull ? 0xFFFFFFFFull : n); };
    if (m_callback->OnProgress(clamp(done), clamp(total), status, text.empty() ? m_url.c_str() : text.c_str()) == E_ABORT)
      m_aborted = true;
    return !m_aborted;
  }
  // Reports the data's arrival: the first bytes begin the download, later ones continue it.
  bool Data(ULONGLONG done, ULONGLONG total) {
    const ULONG status = m_begun ? BINDSTATUS_DOWNLOADINGDATA : BINDSTATUS_BEGINDOWNLOADDATA;
    m_begun = true;
    return Report(status, done, total);
  }
  bool Aborted() const { return m_aborted; }
  void Abort() { m_aborted = true; }

 private:
  IBindStatusCallback* m_callback;
  std::u16string m_url;
  bool m_aborted = false;
  bool m_begun = false;
};

struct HttpRead {
  const UrlReadLimits* limits;
  CProgress* progress;
  std::string body;
  curl_off_t expected = 0;
  CURL* curl = nullptr;
  bool tooLarge = false;
  bool stalled = false;
  std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
};

size_t OnBody(char* data, size_t size, size_t count, void* context) {
  auto* read = static_cast<HttpRead*>(context);
  const size_t bytes = size * count;
  if (read->body.size() + bytes > read->limits->maxBytes) {
    read->tooLarge = true;
    return 0;
  }
  if (read->expected == 0) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(read->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
      read->expected = length;
  }
  read->body.append(data, bytes);
  read->lastByte = std::chrono::steady_clock::now();
  const ULONGLONG total = read->expected > 0 ? static_cast<ULONGLONG>(read->expected) : 0;
  return read->progress->Data(read->body.size(), total) ? bytes : 0;
}

// Gives up a transfer that has delivered nothing for the stall time, counted from the start
// or the last byte: a slow but living transfer may take as long as it needs.
int OnTransferInfo(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* read = static_cast<HttpRead*>(context);
  if (std::chrono::steady_clock::now() - read->lastByte < std::chrono::seconds(read->limits->stallSeconds)) return 0;
  read->stalled = true;
  return 1;
}

// A redirect is reported with the address it leads to.
size_t OnHeader(char* data, size_t size, size_t count, void* context) {
  auto* read = static_cast<HttpRead*>(context);
  const std::string line(data, size * count);
  // Header names come in any case.
  if (line.size() > 9 && strncasecmp(line.c_str(), "location:", 9) == 0) {
    std::string target = line.substr(9);
    while (!target.empty() && (target.front() == ' ' || target.front() == '\t')) target.erase(0, 1);
    while (!target.empty() && (target.back() == '\r' || target.back() == '\n')) target.pop_back();
    if (!read->progress->Report(BINDSTATUS_REDIRECTING, 0, 0, Utf8ToUtf16(target))) return 0;
  }
  return size * count;
}

HRESULT FromCurl(CURLcode code) {
  switch (code) {
    case CURLE_OK: return S_OK;
    case CURLE_UNSUPPORTED_PROTOCOL: return INET_E_UNKNOWN_PROTOCOL;
    case CURLE_URL_MALFORMAT: return INET_E_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return INET_E_RESOURCE_NOT_FOUND;
    case CURLE_COULDNT_CONNECT: return INET_E_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return INET_E_CONNECTION_TIMEOUT;
    case CURLE_TOO_MANY_REDIRECTS: return INET_E_REDIRECT_FAILED;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return INET_E_SECURITY_PROBLEM;
    default: return INET_E_DOWNLOAD_FAILURE;
  }
}

HRESULT ReadHttp(const std::string& url, const UrlReadLimits& limits, CProgress& progress, std::string& body) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) return E_OUTOFMEMORY;
  HttpRead read{&limits, &progress, {}, 0, curl, false};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Only http and https, also where a redirect leads: a page must never make us read a
  // local file or talk another protocol.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  // Finding the host counts towards the connection's time.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &read);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &read);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &read);
  HRESULT hr = S_OK;
  if (!progress.Report(BINDSTATUS_CONNECTING, 0, 0) || !progress.Report(BINDSTATUS_SENDINGREQUEST, 0, 0)) {
    hr = E_ABORT;
  } else {
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (progress.Aborted()) hr = E_ABORT;
    else if (read.tooLarge) hr = INET_E_DOWNLOAD_FAILURE;
    else if (read.stalled) hr = INET_E_CONNECTION_TIMEOUT;
    else if (code != CURLE_OK) hr = FromCurl(code);
    else if (status == 404 || status == 410) hr = INET_E_RESOURCE_NOT_FOUND;
    else if (status >= 400) hr = INET_E_DOWNLOAD_FAILURE;
  }
  curl_easy_cleanup(curl);
  if (SUCCEEDED(hr)) body = std::move(read.body);
  return hr;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "file:///path" or "file://localhost/path", percent escapes decoded; empty when the URL
// names another host or no absolute path.
std::string FilePath(const std::string& url) {
  std::string rest = url.substr(5);
  if (rest.compare(0, 2, "//") == 0) {
    rest.erase(0, 2);
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return {};
    const std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    rest.erase(0, slash);
  }
  if (rest.empty() || rest[0] != '/') return {};
  const size_t end = rest.find_first_of("?#");
  if (end != std::string::npos) rest.erase(end);
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path.push_back(static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2])));
      i += 2;
    } else {
      path.push_back(rest[i]);
    }
  }
  if (path.find('\0') != std::string::npos) return {};
  return path;
}

HRESULT ReadFile(const std::string& url, CProgress& progress, std::string& body) {
  const std::string path = FilePath(url);
  if (path.empty()) return INET_E_INVALID_URL;
  std::ifstream file(path, std::ios::binary);
  if (!file) return INET_E_RESOURCE_NOT_FOUND;
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0) return INET_E_RESOURCE_NOT_FOUND;  // a folder, or a device without a size
  if (static_cast<ULONGLONG>(size) > g_urlReadLimits.maxBytes) return INET_E_DOWNLOAD_FAILURE;
  file.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!file.read(bytes.data(), size)) return INET_E_DOWNLOAD_FAILURE;
  if (!progress.Data(bytes.size(), bytes.size())) return E_ABORT;
  body = std::move(bytes);
  return S_OK;
}

std::string Scheme(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return {};
  }
  return scheme;
}

}  // namespace

HRESULT ReadHttpWithin(const std::string& url, const UrlReadLimits& limits, std::string& body) {
  CProgress progress(nullptr, {});
  const std::string scheme = Scheme(url);
  if (scheme != "http" && scheme != "https") return scheme.empty() ? INET_E_INVALID_URL : INET_E_UNKNOWN_PROTOCOL;
  return ReadHttp(url, limits, progress, body);
}

HRESULT URLOpenBlockingStreamW(IUnknown*, LPCWSTR url, IStream** stream, DWORD, IBindStatusCallback* callback) {
  if (!url || !stream) return E_INVALIDARG;
  *stream = nullptr;
  const std::u16string wide(url);
  const std::string text = Utf16ToUtf8(wide);
  CProgress progress(callback, wide);
  HRESULT hr = S_OK;
  if (callback) {
    if (callback->OnStartBinding(0, nullptr) == E_ABORT) progress.Abort();
    DWORD flags = 0;
    BINDINFO info{};
    info.cbSize = sizeof info;
    // Only GET is offered; the answer is read for the callback's sake and otherwise unused.
    callback->GetBindInfo(&flags, &info);
    ReleaseStgMedium(&info.stgmedData);
  }
  std::string body;
  const std::string scheme = Scheme(text);
  if (progress.Aborted() || !progress.Report(BINDSTATUS_FINDINGRESOURCE, 0, 0)) hr = E_ABORT;
  else if (scheme == "http" || scheme == "https") hr = ReadHttp(text, g_urlReadLimits, progress, body);
  else if (scheme == "file") hr = ReadFile(text, progress, body);
  else hr = scheme.empty() ? INET_E_INVALID_URL : INET_E_UNKNOWN_PROTOCOL;
  if (SUCCEEDED(hr) && !progress.Report(BINDSTATUS_ENDDOWNLOADDATA, body.size(), body.size())) hr = E_ABORT;
  IStream* result = nullptr;
  if (SUCCEEDED(hr)) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, body.size());
    if (!memory) {
      hr = E_OUTOFMEMORY;
    } else {
      if (!body.empty()) std::memcpy(GlobalLock(memory), body.data(), body.size());
      GlobalUnlock(memory);
      hr = CreateStreamOnHGlobal(memory, TRUE, &result);
      if (FAILED(hr)) GlobalFree(memory);
    }
  }
  if (callback) callback->OnStopBinding(hr, nullptr);
  *stream = result;
  return hr;
}
