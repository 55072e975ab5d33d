/*
 * Reads URLs through URLOpenBlockingStreamW, over http from a loopback server and from local
 * files, and checks the result code, the stream's bytes and what the callback was told. Each test
 * opens through the fixture, usually with a RecordingCallback that logs the calls and can abort
 * the read. The log is examined after the blocking call has returned. Some tests tighten the
 * global read limits, which the fixture puts back afterwards.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/urlmon/UrlMoniker.h"

namespace fs = std::filesystem;

namespace {

// One OnProgress call. The status comes first here, unlike in the call's arguments, and the text
// is kept as a UTF-8 copy, empty when the call passed null.
struct Progress {
  ULONG status;
  ULONG done;
  ULONG total;
  std::string text;
};

// Records what the read reports; aborts at a chosen status when asked to.
class RecordingCallback final : public IBindStatusCallback, public CRefCounted {
 public:
  QV_IUNKNOWN_MEMBERS

  std::vector<Progress> progress;
  bool started = false, askedBindInfo = false;
  // A list rather than a flag, so that a second OnStopBinding would show as a second entry.
  std::vector<HRESULT> stopped;
  ULONG abortAt = 0;  // a BINDSTATUS code; 0 never aborts
  // Refuses in OnStartBinding, before any progress is reported.
  bool abortAtStart = false;

  HRESULT OnStartBinding(DWORD, IBinding*) override {
    started = true;
    return abortAtStart ? E_ABORT : S_OK;
  }
  HRESULT GetPriority(LONG*) override { return E_NOTIMPL; }
  HRESULT OnLowResource(DWORD) override { return E_NOTIMPL; }
  HRESULT OnProgress(ULONG done, ULONG total, ULONG status, LPCWSTR text) override {
    // Recorded before the answer is chosen, so the status that aborts is itself the last entry.
    progress.push_back(Progress{status, done, total, text ? Utf16ToUtf8(text) : ""});
    return status == abortAt ? E_ABORT : S_OK;
  }
  HRESULT OnStopBinding(HRESULT hr, LPCWSTR) override {
    stopped.push_back(hr);
    return S_OK;
  }
  HRESULT GetBindInfo(DWORD* flags, BINDINFO* info) override {
    askedBindInfo = true;
    *flags = BINDF_PULLDATA;
    info->dwBindVerb = BINDVERB_GET;
    return S_OK;
  }
  // The program's callback releases what it is given and stops: never called for a blocking
  // read, whose data comes through the stream.
  HRESULT OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM* medium) override {
    ReleaseStgMedium(medium);
    return E_ABORT;
  }
  HRESULT OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }

  std::vector<ULONG> Statuses() const {
    std::vector<ULONG> codes;
    for (const Progress& p : progress) codes.push_back(p.status);
    return codes;
  }

 private:
  HRESULT QueryInterfaceImpl(REFIID riid, void** ppv) {
    if (riid == IID_IUnknown || riid == IID_IBindStatusCallback) {
      *ppv = static_cast<IBindStatusCallback*>(this);
      // The pointer handed out carries its own reference, which the caller releases.
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
};

// Takes the size from Stat and reads once from the current position, so the stream must still be
// at its start. A short read shortens the result, and the comparison in the test then fails.
// STATFLAG_NONAME spares a name that would have to be freed.
std::string ReadStream(IStream* stream) {
  STATSTG stat{};
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  ULONG got = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got);
  bytes.resize(got);
  return bytes;
}

// The limits are global to the program, so they are saved when the fixture is built and restored
// in TearDown, which runs even after a failed ASSERT. Each test has a server of its own, with its
// own request count.
class UrlMoniker : public ::testing::Test {
 protected:
  void TearDown() override { g_urlReadLimits = m_saved; }

  // The callback may be null, for reads nobody follows.
  HRESULT Open(const std::string& url, CComPtr<IStream>& stream, IBindStatusCallback* callback) {
    const std::u16string wide = Utf8ToUtf16(url);
    return URLOpenBlockingStreamW(nullptr, wide.c_str(), &stream, 0, callback);
  }

  LoopbackServer m_server;
  UrlReadLimits m_saved = g_urlReadLimits;
};

TEST_F(UrlMoniker, HttpReadReturnsTheBytesAndReportsProgressInOrder) {
  CComPtr<RecordingCallback> callback(new RecordingCallback);
  CComPtr<IStream> stream;
  ASSERT_EQ(Open(m_server.Url("/data"), stream, callback), S_OK);
  ASSERT_TRUE(stream);
  EXPECT_EQ(ReadStream(stream), LoopbackServer::DataBody());
  EXPECT_TRUE(callback->started);
  EXPECT_TRUE(callback->askedBindInfo);
  EXPECT_EQ(callback->stopped, std::vector<HRESULT>{S_OK});

  const std::vector<ULONG> codes = callback->Statuses();
  // Four opening statuses, at least one for arriving data, and the end.
  ASSERT_GE(codes.size(), 6u);
  EXPECT_EQ(std::vector<ULONG>(codes.begin(), codes.begin() + 4),
            (std::vector<ULONG>{BINDSTATUS_FINDINGRESOURCE, BINDSTATUS_CONNECTING, BINDSTATUS_SENDINGREQUEST,
                                BINDSTATUS_BEGINDOWNLOADDATA}));
  EXPECT_EQ(codes.back(), BINDSTATUS_ENDDOWNLOADDATA);
  const ULONG size = static_cast<ULONG>(LoopbackServer::DataBody().size());
  ULONG last = 0;
  int downloading = 0;
  for (const Progress& p : callback->progress) {
    // Compares the codes as numbers, relying on the downloading status lying between begin and
    // end. Earlier statuses are skipped because they carry no body size to check.
    if (p.status < BINDSTATUS_BEGINDOWNLOADDATA || p.status > BINDSTATUS_ENDDOWNLOADDATA) continue;
    downloading += p.status == BINDSTATUS_DOWNLOADINGDATA;
    // The count may stand still between reports but never fall, and it must end at 200000.
    EXPECT_GE(p.done, last);
    EXPECT_EQ(p.total, size);
    last = p.done;
  }
  EXPECT_GE(downloading, 1);  // the body came in pieces
  EXPECT_EQ(last, size);
  EXPECT_EQ(callback->progress.front().text, m_server.Url("/data"));
}

TEST_F(UrlMoniker, RedirectsAreFollowedAndReported) {
  CComPtr<RecordingCallback> callback(new RecordingCallback);
  CComPtr<IStream> stream;
  ASSERT_EQ(Open(m_server.Url("/redirect"), stream, callback), S_OK);
  EXPECT_EQ(ReadStream(stream), LoopbackServer::DataBody());
  bool reported = false;
  // The reported text is the Location header as the server sent it, not the full address.
  for (const Progress& p : callback->progress)
    reported |= p.status == BINDSTATUS_REDIRECTING && p.text == "/data";
  EXPECT_TRUE(reported);
}

// Abort where the program aborts (the data about to begin), and at the start.
TEST_F(UrlMoniker, AbortFromTheCallbackStopsTheReadWithoutAStream) {
  for (bool atStart : {false, true}) {
    CComPtr<RecordingCallback> callback(new RecordingCallback);
    // Set in both rounds, but in the round that aborts at the start no status is ever reported, so
    // it does not come into play there.
    callback->abortAt = BINDSTATUS_BEGINDOWNLOADDATA;
    callback->abortAtStart = atStart;
    CComPtr<IStream> stream;
    // Both rounds share one server and the first already made a request, so the count is compared
    // with its value here rather than with zero.
    const int before = m_server.Requests();
    EXPECT_EQ(Open(m_server.Url("/data"), stream, callback), E_ABORT) << atStart;
    EXPECT_FALSE(stream) << atStart;
    // An aborted read still reports its stop, once and with the abort code.
    EXPECT_EQ(callback->stopped, std::vector<HRESULT>{E_ABORT}) << atStart;
    const std::vector<ULONG> codes = callback->Statuses();
    if (atStart) {
      EXPECT_TRUE(codes.empty());
      EXPECT_EQ(m_server.Requests(), before);  // nothing was asked of the server
    } else {
      ASSERT_FALSE(codes.empty());
      EXPECT_EQ(codes.back(), BINDSTATUS_BEGINDOWNLOADDATA);  // nothing reported after the abort
    }
  }
}

TEST_F(UrlMoniker, FailuresAnswerTheirOwnCodes) {
  // /loop redirects to itself, so only this limit ends that read.
  g_urlReadLimits.maxRedirects = 3;
  // A port nobody listens on: bound and closed again.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  // The socket was bound but never listened, and is now gone, so a connection to its port is
  // refused.
  close(probe);
  const std::string closed = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

  const struct {
    std::string url;
    HRESULT result;
  } cases[] = {
      {m_server.Url("/missing"), INET_E_RESOURCE_NOT_FOUND},
      {m_server.Url("/error"), INET_E_DOWNLOAD_FAILURE},
      {m_server.Url("/loop"), INET_E_REDIRECT_FAILED},
      // A web server must not lead the reader to a local file.
      {m_server.Url("/to-file"), INET_E_UNKNOWN_PROTOCOL},
      {closed, INET_E_CANNOT_CONNECT},
      {"gopher://127.0.0.1/", INET_E_UNKNOWN_PROTOCOL},
      {"no scheme at all", INET_E_INVALID_URL},
  };
  for (const auto& c : cases) {
    CComPtr<RecordingCallback> callback(new RecordingCallback);
    CComPtr<IStream> stream;
    EXPECT_EQ(Open(c.url, stream, callback), c.result) << c.url;
    EXPECT_FALSE(stream) << c.url;
    // The callback hears the same code as the caller, once, even for an address that could not be
    // parsed.
    EXPECT_EQ(callback->stopped, std::vector<HRESULT>{c.result}) << c.url;
  }
}

TEST_F(UrlMoniker, AStalledServerAndAnOversizedBodyAreGivenUp) {
  // Shorter than the four seconds the server stays silent, so an end before then comes from the
  // reader's own limit, not from the server closing.
  g_urlReadLimits.stallSeconds = 1;
  CComPtr<IStream> stream;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Open(m_server.Url("/stall"), stream, nullptr), INET_E_CONNECTION_TIMEOUT);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_FALSE(stream);

  // The body has 200000 bytes. The read fails as a whole; no cut-off stream is handed out.
  g_urlReadLimits.maxBytes = 1000;
  EXPECT_EQ(Open(m_server.Url("/data"), stream, nullptr), INET_E_DOWNLOAD_FAILURE);
  EXPECT_FALSE(stream);
}

TEST_F(UrlMoniker, FileUrlsReadTheFileWithEscapesDecoded) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/qv-url-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // The explicit length 5 keeps the zero byte, where a plain literal would stop. The temporary
  // stream closes at the end of the statement, so the file is complete before it is read.
  std::ofstream(dir + "/a b#.css", std::ios::binary) << std::string("p{}\0\xff", 5);
  const struct {
    std::string url;
    HRESULT result;
  } cases[] = {
      {"file://" + dir + "/a%20b%23.css", S_OK},
      {"FILE://localhost" + dir + "/a%20b%23.css?query", S_OK},
      {"file://" + dir + "/none.css", INET_E_RESOURCE_NOT_FOUND},
      {"file://elsewhere" + dir + "/a%20b%23.css", INET_E_INVALID_URL},
      {"file://" + dir + "/a%00b.css", INET_E_INVALID_URL},
  };
  // %20 and %23 decode to the space and # of the file's name. The scheme's case and a query make
  // no difference, and localhost counts as this machine; another host or an encoded zero byte
  // makes the address invalid.
  for (const auto& c : cases) {
    CComPtr<RecordingCallback> callback(new RecordingCallback);
    CComPtr<IStream> stream;
    EXPECT_EQ(Open(c.url, stream, callback), c.result) << c.url;
    if (c.result == S_OK && stream) {
      EXPECT_EQ(ReadStream(stream), std::string("p{}\0\xff", 5));
      // A file read reports no connecting or sending, and no downloading step between begin and
      // end.
      EXPECT_EQ(callback->Statuses(), (std::vector<ULONG>{BINDSTATUS_FINDINGRESOURCE, BINDSTATUS_BEGINDOWNLOADDATA,
                                                          BINDSTATUS_ENDDOWNLOADDATA}));
    }
  }
  fs::remove_all(dir);
}

}  // namespace
