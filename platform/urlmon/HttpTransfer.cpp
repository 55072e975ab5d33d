/*
 * Reads one http or https URL through a curl easy handle and turns the outcome into the URL
 * reader's HRESULTs. The constructor sets the reading rules and registers callbacks that get the
 * object back through a context pointer. While curl runs the handle, they collect the body, watch
 * for a stall and pass progress to the owner through Tell. A callback can stop curl only by its
 * return value, so the reason stays behind in a flag, which Result reads once the transfer has
 * ended.
 */
#include "platform/urlmon/HttpTransfer.h"

#include <strings.h>

#include <mutex>

#include "platform/base/Utf.h"

namespace {

// Codes without a case of their own become INET_E_DOWNLOAD_FAILURE, among them those curl gives
// when a callback stops it; Result therefore looks at the flags first.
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

}  // namespace

void CHttpTransfer::StartUp() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CHttpTransfer::CHttpTransfer(const std::string& url, const UrlReadLimits& limits, Report report)
    : m_limits(limits), m_report(std::move(report)) {
  StartUp();
  m_curl = curl_easy_init();
  // The object can still be used without a handle: Handle answers null, Result E_OUTOFMEMORY, and
  // the destructor frees nothing.
  if (!m_curl) return;
  curl_easy_setopt(m_curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
  // Only http and https, also where a redirect leads: a page must never make us read a
  // local file or talk another protocol.
  curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(m_curl, CURLOPT_MAXREDIRS, m_limits.maxRedirects);
  // Finding the host counts towards the connection's time.
  curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, m_limits.connectSeconds);
  // Curl calls the transfer info function only while NOPROGRESS is off; without this line a stall
  // would go unnoticed.
  curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &CHttpTransfer::OnTransferInfo);
  curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CHttpTransfer::OnBody);
  curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &CHttpTransfer::OnHeader);
  curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
}

CHttpTransfer::~CHttpTransfer() {
  if (m_curl) curl_easy_cleanup(m_curl);
}

bool CHttpTransfer::Tell(ULONG status, ULONGLONG done, ULONGLONG total, const std::u16string& text) {
  // Once the report has asked to stop, it is not called again.
  if (m_aborted) return false;
  if (m_report && !m_report(status, done, total, text)) m_aborted = true;
  return !m_aborted;
}

HRESULT CHttpTransfer::Result(CURLcode code) const {
  if (!m_curl) return E_OUTOFMEMORY;
  long status = 0;
  curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
  if (m_aborted) return E_ABORT;
  if (m_tooLarge) return INET_E_DOWNLOAD_FAILURE;
  if (m_stalled) return INET_E_CONNECTION_TIMEOUT;
  if (code != CURLE_OK) return FromCurl(code);
  // Curl ends with CURLE_OK for an error page too, so the HTTP status is judged separately.
  if (status == 404 || status == 410) return INET_E_RESOURCE_NOT_FOUND;
  if (status >= 400) return INET_E_DOWNLOAD_FAILURE;
  return S_OK;
}

size_t CHttpTransfer::OnBody(char* data, size_t size, size_t count, void* context) {
  auto* self = static_cast<CHttpTransfer*>(context);
  const size_t bytes = size * count;
  // Checked before the piece is added, so the body never exceeds the limit: with 100 allowed and
  // 90 held, a piece of 20 is refused whole.
  if (self->m_body.size() + bytes > self->m_limits.maxBytes) {
    self->m_tooLarge = true;
    return 0;
  }
  // The length is known only after the headers, so it is asked for here; 0 stays for "unknown",
  // where curl answers -1.
  if (self->m_expected == 0) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(self->m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
      self->m_expected = length;
  }
  self->m_body.append(data, bytes);
  self->m_lastByte = std::chrono::steady_clock::now();
  const ULONGLONG total = self->m_expected > 0 ? static_cast<ULONGLONG>(self->m_expected) : 0;
  // The first bytes begin the download, later ones continue it.
  const ULONG status = self->m_begun ? BINDSTATUS_DOWNLOADINGDATA : BINDSTATUS_BEGINDOWNLOADDATA;
  self->m_begun = true;
  // Any count other than the bytes given makes curl end the transfer.
  return self->Tell(status, self->m_body.size(), total) ? bytes : 0;
}

int CHttpTransfer::OnTransferInfo(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* self = static_cast<CHttpTransfer*>(context);
  // The clock starts when the object is made and only body bytes set it again, so connecting and
  // waiting for the headers count as well.
  if (std::chrono::steady_clock::now() - self->m_lastByte < std::chrono::seconds(self->m_limits.stallSeconds)) return 0;
  self->m_stalled = true;
  return 1;
}

// A redirect is reported with the address it leads to.
size_t CHttpTransfer::OnHeader(char* data, size_t size, size_t count, void* context) {
  auto* self = static_cast<CHttpTransfer*>(context);
  const std::string line(data, size * count);
  // Header names come in any case.
  if (line.size() > 9 && strncasecmp(line.c_str(), "location:", 9) == 0) {
    std::string target = line.substr(9);
    while (!target.empty() && (target.front() == ' ' || target.front() == '\t')) target.erase(0, 1);
    while (!target.empty() && (target.back() == '\r' || target.back() == '\n')) target.pop_back();
    // The target is passed on as the server wrote it, so it may be a relative address.
    if (!self->Tell(BINDSTATUS_REDIRECTING, 0, 0, Utf8ToUtf16(target))) return 0;
  }
  return size * count;
}
