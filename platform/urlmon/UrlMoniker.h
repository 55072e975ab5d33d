#pragma once
// Reading a URL into a stream: http and https through libcurl, with connection and stall
// time limits and redirects followed (to http and https only); "file:" URLs from the disk.
// The caller's bind-status callback hears the progress and can abort.
#include "platform/com/DataObject.h"

constexpr HRESULT INET_E_INVALID_URL = static_cast<HRESULT>(0x800C0002);
constexpr HRESULT INET_E_CANNOT_CONNECT = static_cast<HRESULT>(0x800C0004);
constexpr HRESULT INET_E_CONNECTION_TIMEOUT = static_cast<HRESULT>(0x800C000B);
constexpr HRESULT INET_E_UNKNOWN_PROTOCOL = static_cast<HRESULT>(0x800C000D);
constexpr HRESULT INET_E_SECURITY_PROBLEM = static_cast<HRESULT>(0x800C000E);
constexpr HRESULT INET_E_REDIRECT_FAILED = static_cast<HRESULT>(0x800C0014);

// Progress codes handed to IBindStatusCallback::OnProgress.
constexpr ULONG BINDSTATUS_FINDINGRESOURCE = 1;
constexpr ULONG BINDSTATUS_CONNECTING = 2;
constexpr ULONG BINDSTATUS_REDIRECTING = 3;
constexpr ULONG BINDSTATUS_BEGINDOWNLOADDATA = 4;
constexpr ULONG BINDSTATUS_DOWNLOADINGDATA = 5;
constexpr ULONG BINDSTATUS_ENDDOWNLOADDATA = 6;
constexpr ULONG BINDSTATUS_SENDINGREQUEST = 11;

constexpr DWORD BINDF_ASYNCHRONOUS = 0x00000001;
constexpr DWORD BINDF_GETNEWESTVERSION = 0x00000010;
constexpr DWORD BINDF_NOWRITECACHE = 0x00000020;
constexpr DWORD BINDF_PULLDATA = 0x00000080;
constexpr DWORD BINDVERB_GET = 0;

struct BINDINFO {
  ULONG cbSize;
  LPWSTR szExtraInfo;
  STGMEDIUM stgmedData;
  DWORD grfBindInfoF;
  DWORD dwBindVerb;
  LPWSTR szCustomVerb;
  DWORD cbstgmedData;
  DWORD dwOptions;
  DWORD dwOptionsFlags;
  DWORD dwCodePage;
  IID iid;
  IUnknown* pUnk;
  DWORD dwReserved;
};

struct IBinding;

struct IBindStatusCallback : IUnknown {
  virtual HRESULT OnStartBinding(DWORD dwReserved, IBinding* pib) = 0;
  virtual HRESULT GetPriority(LONG* pnPriority) = 0;
  virtual HRESULT OnLowResource(DWORD reserved) = 0;
  virtual HRESULT OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode, LPCWSTR szStatusText) = 0;
  virtual HRESULT OnStopBinding(HRESULT hresult, LPCWSTR szError) = 0;
  virtual HRESULT GetBindInfo(DWORD* grfBINDF, BINDINFO* pbindinfo) = 0;
  virtual HRESULT OnDataAvailable(DWORD grfBSCF, DWORD dwSize, FORMATETC* pformatetc, STGMEDIUM* pstgmed) = 0;
  virtual HRESULT OnObjectAvailable(REFIID riid, IUnknown* punk) = 0;

 protected:
  ~IBindStatusCallback() = default;
};

extern const IID IID_IBindStatusCallback;
QV_INTERFACE_ID(IBindStatusCallback, IID_IBindStatusCallback);

// Limits of an http read: seconds to connect, seconds without a byte before the read is given
// up (INET_E_CONNECTION_TIMEOUT), redirects followed, and bytes kept (more fails with
// INET_E_DOWNLOAD_FAILURE). Set at start-up, or by a test on its main thread, while no read
// runs.
struct UrlReadLimits {
  long connectSeconds = 30;
  long stallSeconds = 60;
  long maxRedirects = 10;
  size_t maxBytes = 256u << 20;
};
extern UrlReadLimits g_urlReadLimits;

// Reads the whole resource, then answers a stream over its bytes at position 0. The callback
// (optional) hears OnStartBinding, GetBindInfo, OnProgress with the codes above (the byte
// counts so far and the expected total, 0 when unknown) and OnStopBinding with the result;
// E_ABORT from OnStartBinding or OnProgress stops the read, which then answers E_ABORT.
// OnDataAvailable is not called: the data comes through the stream. Failures: an
// INET_E_ code above, INET_E_RESOURCE_NOT_FOUND (404, 410, no such file, unknown host) or
// INET_E_DOWNLOAD_FAILURE (other http errors).
HRESULT URLOpenBlockingStreamW(IUnknown* caller, LPCWSTR url, IStream** stream, DWORD reserved,
                               IBindStatusCallback* callback);
inline HRESULT URLOpenBlockingStream(IUnknown* caller, LPCWSTR url, IStream** stream, DWORD reserved,
                                     IBindStatusCallback* callback) {
  return URLOpenBlockingStreamW(caller, url, stream, reserved, callback);
}
