// The first layout of a page that links style sheets and pictures on web servers that do not
// answer (as when the network is gone but the names are still being looked for), beside the
// first layout of the same page without them in the same run: a page must not wait for the
// network, so the two should cost the same. A third case serves the sheets after a delay and
// times how long after the first layout the page shows them.
//
// The servers are on the loopback address: one accepts and never answers, one answers after
// kSlowAnswer. A read that waited would wait as long as the stall limit, set here to 5 s (about
// what a name look-up takes to give up). The page is 100 KB of real pages
// (tests/fixtures/pages) with five sheets and five pictures added. Counters: `threads` is the
// number of threads the process has at the end.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/RealPages.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StyleSheet.h"
#include "platform/urlmon/UrlMoniker.h"

using namespace engine;

namespace {

constexpr std::size_t kPageBytes = 100 * 1024;
constexpr int kSheets = 5;
constexpr auto kSlowAnswer = std::chrono::milliseconds(300);

// An http server on the loopback address: `silent` ones take every request and never answer;
// the others answer each sheet with a rule after kSlowAnswer. Runs until the program ends.
class Server {
 public:
  explicit Server(bool silent) : m_silent(silent) {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listener, 64);
    socklen_t length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    std::thread([this] { Run(); }).detach();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

 private:
  void Run() {
    for (;;) {
      const int client = accept(m_listener, nullptr, nullptr);
      if (client < 0) continue;
      if (m_silent) {
        m_open.push_back(client);  // kept open: the reader waits for bytes that never come
        continue;
      }
      std::thread([client] {
        char buffer[2048];
        recv(client, buffer, sizeof buffer, 0);
        std::this_thread::sleep_for(kSlowAnswer);
        const std::string body = "p { margin-left: 7px }";
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/css\r\nContent-Length: " +
                                   std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(client);
      }).detach();
    }
  }

  bool m_silent;
  int m_listener = -1;
  int m_port = 0;
  std::vector<int> m_open;
};

Server& Silent() {
  static Server* server = new Server(true);
  return *server;
}

Server& Slow() {
  static Server* server = new Server(false);
  return *server;
}

// The real page with the sheets linked at the top of its first head and the pictures at the
// top of its first body; `round` makes the addresses new, as a page opened for the first time.
std::u16string Page(Server* server, int round) {
  std::string page = benchpages::PageUtf8(kPageBytes);
  if (server) {
    std::string links, pictures;
    for (int i = 0; i < kSheets; ++i) {
      const std::string query = "?" + std::to_string(round) + "-" + std::to_string(i);
      links += "<link rel=stylesheet href='" + server->Url("/sheet.css" + query) + "'>";
      pictures += "<img src='" + server->Url("/picture.png" + query) + "' alt=''>";
    }
    const size_t head = page.find("<head>");
    page.insert(head == std::string::npos ? 0 : head + 6, links);
    const size_t body = page.find("<body");
    const size_t bodyEnd = body == std::string::npos ? std::string::npos : page.find('>', body);
    page.insert(bodyEnd == std::string::npos ? 0 : bodyEnd + 1, pictures);
  }
  return Document::DecodePage(page);
}

int Threads() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return 0;
}

// A first layout of the page without its sheets, untimed, so that every case starts with the
// fonts and the built-in sheet ready.
void WarmUp() {
  static const bool done = [] {
    CComPtr<Document> doc = Document::Create();
    doc->loadFromString(Page(nullptr, 0));
    doc->layout().update();
    return true;
  }();
  (void)done;
}

void FirstLayout(benchmark::State& state, Server* server) {
  // A read that waits, waits as long as a name look-up that gets no answer.
  g_urlReadLimits.stallSeconds = 5;
  WarmUp();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::u16string text = Page(server, ++round);
    state.ResumeTiming();
    CComPtr<Document> doc = Document::Create();
    doc->loadFromString(text);
    doc->layout().update();
    benchmark::DoNotOptimize(doc->layout().documentExtent());
  }
  state.counters["threads"] = Threads();
}

void BM_FirstLayout_WithoutRemoteSheets(benchmark::State& state) { FirstLayout(state, nullptr); }
BENCHMARK(BM_FirstLayout_WithoutRemoteSheets)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstLayout_RemoteSheetsNotAnswering(benchmark::State& state) { FirstLayout(state, &Silent()); }
BENCHMARK(BM_FirstLayout_RemoteSheetsNotAnswering)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the first layout of a page whose sheets take kSlowAnswer to come until the page is laid
// out with them (arrived_ms, wall clock, polling every millisecond as a view's queue would).
void BM_FirstLayout_RemoteSheetsArriving(benchmark::State& state) {
  WarmUp();
  double arrived = 0;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::u16string text = Page(&Slow(), ++round);
    state.ResumeTiming();
    CComPtr<Document> doc = Document::Create();
    doc->loadFromString(text);
    doc->layout().update();
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    int taken = 0;
    while (taken < kSheets && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (doc->resourcesArrived()) {
        doc->layout().update();
        taken = 0;
        for (const auto& sheet : doc->cascade().sheets()) taken += sheet->rules().empty() ? 0 : 1;
      }
    }
    arrived += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["arrived_ms"] = arrived / static_cast<double>(state.iterations());
  state.counters["threads"] = Threads();
}
BENCHMARK(BM_FirstLayout_RemoteSheetsArriving)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
