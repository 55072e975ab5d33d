#pragma once
// One http or https read through libcurl, set up by the reading rules: http and https only,
// also where a redirect leads; redirects followed up to the limit; the connection, the host's
// look-up included, within the connect time; given up when no byte came for the stall time
// (a slow but living transfer may take as long as it needs); at most maxBytes kept. Its
// handle is run by curl_easy_perform on the caller's thread or by a multi handle that runs
// many at once; the result comes as the URL reader's failure codes (UrlMoniker.h).
//
// Threads: one thread at a time uses an object.
#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/urlmon/UrlMoniker.h"

class CHttpTransfer {
 public:
  // Progress: a BINDSTATUS_ code with the bytes so far and the expected total (0 when unknown),
  // and for BINDSTATUS_REDIRECTING the address led to; false stops the read (E_ABORT).
  using Report = std::function<bool(ULONG status, ULONGLONG done, ULONGLONG total, const std::u16string& text)>;

  // Makes libcurl ready, once, before a first transfer or multi handle is made.
  static void StartUp();

  CHttpTransfer(const std::string& url, const UrlReadLimits& limits, Report report = nullptr);
  ~CHttpTransfer();
  CHttpTransfer(const CHttpTransfer&) = delete;
  CHttpTransfer& operator=(const CHttpTransfer&) = delete;

  // Null when curl could not make one (E_OUTOFMEMORY).
  CURL* Handle() const { return m_curl; }
  // Once curl ended the transfer with `code`: S_OK, E_ABORT when the report stopped it, or
  // one of the URL reader's INET_E_ failures.
  HRESULT Result(CURLcode code) const;
  std::string TakeBody() { return std::move(m_body); }

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* context);
  static int OnTransferInfo(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  static size_t OnHeader(char* data, size_t size, size_t count, void* context);
  bool Tell(ULONG status, ULONGLONG done, ULONGLONG total, const std::u16string& text = {});

  UrlReadLimits m_limits;
  Report m_report;
  CURL* m_curl = nullptr;
  std::string m_body;
  curl_off_t m_expected = 0;
  bool m_begun = false;
  bool m_aborted = false;
  bool m_tooLarge = false;
  bool m_stalled = false;
  std::chrono::steady_clock::time_point m_lastByte = std::chrono::steady_clock::now();
};
