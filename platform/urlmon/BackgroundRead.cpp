#include "platform/urlmon/BackgroundRead.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Utf.h"

// Long enough for a sheet or a picture on a slow line, short enough that a page on a dead
// server is not waited for: the page is laid out without it meanwhile.
UrlReadLimits g_backgroundReadLimits{10, 15, 10, 64u << 20};

namespace {

using Clock = std::chrono::steady_clock;

// At most this many reads at once; each may also run one thread of curl's to find its host.
constexpr int kReaders = 4;
// At most this many of them on one host, so that a host that does not answer holds up no more
// than these while the others are read.
constexpr int kReadersPerHost = 2;
// A failed read, or a host that could not be found or reached, is tried again only after this.
constexpr auto kRetryAfter = std::chrono::seconds(30);
// How long the answer whether a network is up is trusted.
constexpr auto kNetworkCheckEvery = std::chrono::seconds(2);
// The bytes kept of finished reads; the oldest go first.
constexpr size_t kKeptBytes = 256u << 20;

struct Entry {
  BackgroundReadState state = BackgroundReadState::Pending;
  std::shared_ptr<const std::string> bytes;
  Clock::time_point ended;
  std::vector<std::function<void()>> waiting;
};

// Everything below is guarded by `lock`. Made once and never freed: reading threads may still
// run when the program ends.
struct Reads {
  std::mutex lock;
  std::condition_variable wake;
  std::unordered_map<std::string, Entry> entries;  // by URL
  std::deque<std::string> queue;                   // URLs waiting for a reader
  std::deque<std::string> keptOrder;               // finished URLs, oldest first
  size_t keptBytes = 0;
  std::unordered_map<std::string, Clock::time_point> unreachable;  // by host and port
  std::unordered_map<std::string, int> reading;                    // reads running, by host and port
  int readers = 0;
  int idle = 0;
  bool networkUp = false;
  Clock::time_point networkChecked;
  bool networkKnown = false;
};

Reads& State() {
  static Reads* reads = new Reads;
  return *reads;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= text.size() || (text[i] | 0x20) != prefix[i]) return false;
  return true;
}

// "host:port" of an http URL, lower case; empty when there is none.
std::string AuthorityOf(const std::string& url) {
  const size_t start = url.find("://");
  if (start == std::string::npos) return {};
  size_t begin = start + 3;
  const size_t end = url.find_first_of("/?#", begin);
  std::string authority = url.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  for (char& c : authority)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return authority;
}

// Hosts reached without a network.
bool IsLoopback(const std::string& authority) {
  return authority.rfind("localhost", 0) == 0 || authority.rfind("127.", 0) == 0 || authority.rfind("[::1]", 0) == 0;
}

// Whether some interface other than the loopback one is up with an address.
bool AnyNetworkUp() {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return true;  // cannot tell: let the read find out
  bool up = false;
  for (ifaddrs* i = all; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_addr->sa_family != AF_INET && i->ifa_addr->sa_family != AF_INET6)) continue;
    up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(all);
  return up;
}

bool NetworkUpLocked(Reads& reads, Clock::time_point now) {
  if (!reads.networkKnown || now - reads.networkChecked > kNetworkCheckEvery) {
    reads.networkUp = AnyNetworkUp();
    reads.networkChecked = now;
    reads.networkKnown = true;
  }
  return reads.networkUp;
}

// Whether a read of this host would fail at once: no network for it, or it failed lately.
bool HopelessLocked(Reads& reads, const std::string& authority, Clock::time_point now) {
  if (!IsLoopback(authority) && !NetworkUpLocked(reads, now)) return true;
  auto found = reads.unreachable.find(authority);
  return found != reads.unreachable.end() && now - found->second < kRetryAfter;
}

void KeepLocked(Reads& reads, const std::string& url, size_t size) {
  reads.keptOrder.push_back(url);
  reads.keptBytes += size;
  while (reads.keptBytes > kKeptBytes && reads.keptOrder.size() > 1) {
    auto found = reads.entries.find(reads.keptOrder.front());
    if (found != reads.entries.end() && found->second.state == BackgroundReadState::Done) {
      reads.keptBytes -= found->second.bytes->size();
      reads.entries.erase(found);
    }
    reads.keptOrder.pop_front();
  }
}

void ReaderLoop() {
  Reads& reads = State();
  for (;;) {
    std::string url;
    UrlReadLimits limits;
    bool hopeless;
    std::string authority;
    {
      std::unique_lock<std::mutex> guard(reads.lock);
      // The first read waiting whose host has a reader to spare.
      auto next = reads.queue.end();
      const auto found = [&] {
        next = std::find_if(reads.queue.begin(), reads.queue.end(),
                            [&](const std::string& u) {
                              const auto running = reads.reading.find(AuthorityOf(u));
                              return running == reads.reading.end() || running->second < kReadersPerHost;
                            });
        return next != reads.queue.end();
      };
      ++reads.idle;
      reads.wake.wait(guard, found);
      --reads.idle;
      url = std::move(*next);
      reads.queue.erase(next);
      authority = AuthorityOf(url);
      ++reads.reading[authority];
      limits = g_backgroundReadLimits;
      // A host found unreachable while this read waited is not tried again.
      hopeless = HopelessLocked(reads, authority, Clock::now());
    }
    std::string body;
    const HRESULT hr = hopeless ? INET_E_CANNOT_CONNECT : ReadHttpWithin(url, limits, body);
    std::vector<std::function<void()>> waiting;
    {
      std::lock_guard<std::mutex> guard(reads.lock);
      const Clock::time_point now = Clock::now();
      if (--reads.reading[authority] == 0) reads.reading.erase(authority);
      if (hr == INET_E_CANNOT_CONNECT || hr == INET_E_CONNECTION_TIMEOUT) reads.unreachable[authority] = now;
      Entry& entry = reads.entries[url];
      entry.ended = now;
      waiting.swap(entry.waiting);
      if (SUCCEEDED(hr)) {
        entry.state = BackgroundReadState::Done;
        entry.bytes = std::make_shared<const std::string>(std::move(body));
        KeepLocked(reads, url, entry.bytes->size());
      } else {
        entry.state = BackgroundReadState::Failed;
        entry.bytes.reset();
      }
    }
    // A read of this host may wait for the reader that is free now.
    reads.wake.notify_all();
    for (auto& settled : waiting) settled();
  }
}

}  // namespace

BackgroundRead ReadUrlInBackground(const std::u16string& wideUrl, std::function<void()> settled) {
  const std::string url = Utf16ToUtf8(wideUrl);
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return {};
  const std::string authority = AuthorityOf(url);
  if (authority.empty()) return {};
  Reads& reads = State();
  std::lock_guard<std::mutex> guard(reads.lock);
  const Clock::time_point now = Clock::now();
  auto found = reads.entries.find(url);
  if (found != reads.entries.end()) {
    Entry& entry = found->second;
    if (entry.state == BackgroundReadState::Done) return {BackgroundReadState::Done, entry.bytes};
    if (entry.state == BackgroundReadState::Pending) {
      if (settled) entry.waiting.push_back(std::move(settled));
      return {BackgroundReadState::Pending, nullptr};
    }
    if (now - entry.ended < kRetryAfter) return {};
  }
  Entry& entry = reads.entries[url];
  if (HopelessLocked(reads, authority, now)) {
    entry = Entry{BackgroundReadState::Failed, nullptr, now, {}};
    return {};
  }
  entry = Entry{};
  if (settled) entry.waiting.push_back(std::move(settled));
  reads.queue.push_back(url);
  if (reads.idle == 0 && reads.readers < kReaders) {
    ++reads.readers;
    std::thread(ReaderLoop).detach();
  } else {
    reads.wake.notify_all();
  }
  return {BackgroundReadState::Pending, nullptr};
}

void ForgetBackgroundReads() {
  Reads& reads = State();
  std::lock_guard<std::mutex> guard(reads.lock);
  for (auto it = reads.entries.begin(); it != reads.entries.end();)
    it = it->second.state == BackgroundReadState::Pending ? std::next(it) : reads.entries.erase(it);
  reads.keptOrder.clear();
  reads.keptBytes = 0;
  reads.unreachable.clear();
  reads.networkKnown = false;
}
