/*
 * Opens a URL, reads all of it on the calling thread and hands it back as a memory stream.
 * URLOpenBlockingStreamW picks the reader by the scheme: ReadHttp runs a CHttpTransfer, ReadFile
 * loads a local file. Both fill a string, which is copied into global memory for the stream only
 * after the whole read succeeded. One CProgress goes through all the steps and remembers that the
 * callback asked to stop, so that each step can end with E_ABORT.
 */
#include "platform/urlmon/UrlMoniker.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/urlmon/HttpTransfer.h"

const IID IID_IBindStatusCallback = {0x79eac9c1, 0xbaf9, 0x11ce, {0x8c, 0x82, 0x00, 0xaa, 0x00, 0x4b, 0xa9, 0x0b}};

UrlReadLimits g_urlReadLimits;

namespace {

// Tells the callback how a read goes; remembers whether it asked to stop.
class CProgress {
 public:
  // The callback may be null and is held without a reference, so it must outlive this object.
  CProgress(IBindStatusCallback* callback, std::u16string url) : m_callback(callback), m_url(std::move(url)) {}

  // Answers whether to go on. Only E_ABORT from the callback stops the read; other results are
  // ignored, and after a stop the callback gets no more progress.
  bool Report(ULONG status, ULONGLONG done, ULONGLONG total, const std::u16string& text = {}) {
    if (!m_callback || m_aborted) return !m_aborted;
    // OnProgress takes 32-bit counts: 5 GiB is told as 4294967295, where a plain cast would give
    // 1073741824.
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

HRESULT ReadHttp(const std::string& url, const UrlReadLimits& limits, CProgress& progress, std::string& body) {
  if (!progress.Report(BINDSTATUS_CONNECTING, 0, 0) || !progress.Report(BINDSTATUS_SENDINGREQUEST, 0, 0)) return E_ABORT;
  CHttpTransfer transfer(url, limits, [&progress](ULONG status, ULONGLONG done, ULONGLONG total, const std::u16string& text) {
    return progress.Report(status, done, total, text);
  });
  if (!transfer.Handle()) return E_OUTOFMEMORY;
  // Blocks until the transfer ends; the report above runs on this thread meanwhile, so holding
  // `progress` by reference is enough.
  const HRESULT hr = transfer.Result(curl_easy_perform(transfer.Handle()));
  if (SUCCEEDED(hr)) body = transfer.TakeBody();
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
  // Drops "file:", in whatever case; the caller has matched the scheme, so five characters are
  // there.
  std::string rest = url.substr(5);
  if (rest.compare(0, 2, "//") == 0) {
    rest.erase(0, 2);
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return {};
    const std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    rest.erase(0, slash);
  }
  // "file:/tmp/a", without the slashes of a host, is accepted too; "file:a" is not.
  if (rest.empty() || rest[0] != '/') return {};
  // Cut before the escapes are decoded, so that an escaped '?' stays in the name: "/a%3Fb?x" gives
  // "/a?b".
  const size_t end = rest.find_first_of("?#");
  if (end != std::string::npos) rest.erase(end);
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // A '%' without two hex digits after it is kept as it is: "/100%" stays "/100%", while "%20"
    // gives 2 * 16 + 0 = 32, a space.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path.push_back(static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2])));
      i += 2;
    } else {
      path.push_back(rest[i]);
    }
  }
  // A decoded "%00" would end the name early when the file is opened, and another path than the
  // one given would be read.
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
  // Checked before the buffer is made, so a huge file costs no memory.
  if (static_cast<ULONGLONG>(size) > g_urlReadLimits.maxBytes) return INET_E_DOWNLOAD_FAILURE;
  file.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  // Fails when fewer bytes come than the size promised, for instance because the file was
  // shortened meanwhile.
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

HRESULT URLOpenBlockingStreamW(IUnknown*, LPCWSTR url, IStream** stream, DWORD, IBindStatusCallback* callback) {
  // Leaves before the callback hears of anything; past this point OnStopBinding is called at the
  // end, whatever the result.
  if (!url || !stream) return E_INVALIDARG;
  *stream = nullptr;
  const std::u16string wide(url);
  const std::string text = Utf16ToUtf8(wide);
  CProgress progress(callback, wide);
  HRESULT hr = S_OK;
  if (callback) {
    // A refusal here does not return at once: the read is skipped below and the binding still ends
    // with OnStopBinding.
    if (callback->OnStartBinding(0, nullptr) == E_ABORT) progress.Abort();
    DWORD flags = 0;
    BINDINFO info{};
    info.cbSize = sizeof info;
    // Only GET is offered; the answer is read for the callback's sake and otherwise unused.
    callback->GetBindInfo(&flags, &info);
    // The callback may have put data into the medium, which is ours to release.
    ReleaseStgMedium(&info.stgmedData);
  }
  std::string body;
  const std::string scheme = Scheme(text);
  if (progress.Aborted() || !progress.Report(BINDSTATUS_FINDINGRESOURCE, 0, 0)) hr = E_ABORT;
  else if (scheme == "http" || scheme == "https") hr = ReadHttp(text, g_urlReadLimits, progress, body);
  else if (scheme == "file") hr = ReadFile(text, progress, body);
  else hr = scheme.empty() ? INET_E_INVALID_URL : INET_E_UNKNOWN_PROTOCOL;
  // The callback can still stop here; the body is then dropped and no stream is made.
  if (SUCCEEDED(hr) && !progress.Report(BINDSTATUS_ENDDOWNLOADDATA, body.size(), body.size())) hr = E_ABORT;
  IStream* result = nullptr;
  if (SUCCEEDED(hr)) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, body.size());
    if (!memory) {
      hr = E_OUTOFMEMORY;
    } else {
      if (!body.empty()) std::memcpy(GlobalLock(memory), body.data(), body.size());
      GlobalUnlock(memory);
      // TRUE gives the memory to the stream, which frees it on its last release. When no stream
      // was made, the memory is still ours and is freed below.
      hr = CreateStreamOnHGlobal(memory, TRUE, &result);
      if (FAILED(hr)) GlobalFree(memory);
    }
  }
  if (callback) callback->OnStopBinding(hr, nullptr);
  *stream = result;
  return hr;
}
