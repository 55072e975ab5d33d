#include "platform/urlmon/BackgroundRead.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/urlmon/HttpTransfer.h"

// Long enough for a sheet or a picture on a slow line, short enough that a page on a dead
// server is not waited for: the page is laid out without it meanwhile.
UrlReadLimits g_backgroundReadLimits{10, 15, 10, 64u << 20};

namespace {

using Clock = std::chrono::steady_clock;

// Connections at once, to one host and in all, as a browser keeps them; more reads wait.
constexpr long kConnectionsPerHost = 6;
constexpr long kConnections = 24;
// A failed read, or a host that could not be reached, is tried again only after this.
constexpr auto kRetryAfter = std::chrono::seconds(30);
// How long the answer whether a network is up is trusted.
constexpr auto kNetworkCheckEvery = std::chrono::seconds(2);
// The bytes and the number of finished reads kept; the oldest go first. Past that many
// addresses, failures are forgotten too: a page of endless made-up addresses must not fill the
// memory with them.
constexpr size_t kKeptBytes = 256u << 20;
constexpr size_t kMaxEntries = 4096;

struct Entry {
  BackgroundReadState state = BackgroundReadState::Pending;
  std::shared_ptr<const std::string> bytes;
  Clock::time_point ended;
  std::vector<std::function<void()>> waiting;
};

// Made once and never freed: the reading thread may still run when the program ends. The
// members are guarded by `lock`, except `multi`, which only the reading thread uses once it
// runs (curl_multi_wakeup may be called from any thread).
struct Reads {
  std::mutex lock;
  std::unordered_map<std::string, Entry> entries;  // by URL
  std::deque<std::string> queue;                   // URLs asked for, not yet handed to curl
  std::deque<std::string> keptOrder;               // finished URLs, oldest first
  size_t keptBytes = 0;
  std::unordered_map<std::string, Clock::time_point> unreachable;  // by host and port
  bool networkUp = false;
  bool networkKnown = false;
  Clock::time_point networkChecked;
  CURLM* multi = nullptr;  // made with the reading thread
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
  const size_t begin = start + 3;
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

bool Unreachable(HRESULT hr) { return hr == INET_E_CANNOT_CONNECT || hr == INET_E_CONNECTION_TIMEOUT; }

void KeepLocked(Reads& reads, const std::string& url, size_t size) {
  reads.keptOrder.push_back(url);
  reads.keptBytes += size;
  while ((reads.keptBytes > kKeptBytes || reads.keptOrder.size() > kMaxEntries) && reads.keptOrder.size() > 1) {
    auto found = reads.entries.find(reads.keptOrder.front());
    if (found != reads.entries.end() && found->second.state == BackgroundReadState::Done) {
      reads.keptBytes -= found->second.bytes->size();
      reads.entries.erase(found);
    }
    reads.keptOrder.pop_front();
  }
}

// Forgets failures, those that would be tried again anyway first.
void ForgetFailuresLocked(Reads& reads, Clock::time_point now) {
  for (bool all : {false, true}) {
    for (auto it = reads.entries.begin(); it != reads.entries.end();) {
      const bool failed = it->second.state == BackgroundReadState::Failed;
      it = failed && (all || now - it->second.ended >= kRetryAfter) ? reads.entries.erase(it) : std::next(it);
    }
    if (reads.entries.size() <= kMaxEntries / 2) return;
  }
}

struct Running {
  std::string url;
  std::string authority;
  std::unique_ptr<CHttpTransfer> transfer;
};

struct Ended {
  std::string url;
  HRESULT result;
  std::string body;
};

// Records the ends of reads and tells whoever waits for them.
void Settle(Reads& reads, std::vector<Ended>& ended) {
  std::vector<std::function<void()>> waiting;
  {
    std::lock_guard<std::mutex> guard(reads.lock);
    const Clock::time_point now = Clock::now();
    for (Ended& end : ended) {
      if (Unreachable(end.result)) reads.unreachable[AuthorityOf(end.url)] = now;
      Entry& entry = reads.entries[end.url];
      entry.ended = now;
      for (auto& w : entry.waiting) waiting.push_back(std::move(w));
      entry.waiting.clear();
      if (SUCCEEDED(end.result)) {
        entry.state = BackgroundReadState::Done;
        entry.bytes = std::make_shared<const std::string>(std::move(end.body));
        KeepLocked(reads, end.url, entry.bytes->size());
      } else {
        entry.state = BackgroundReadState::Failed;
        entry.bytes.reset();
      }
    }
  }
  ended.clear();
  for (auto& settled : waiting) settled();
}

// The one reading thread: every read runs in one curl multi handle, which keeps the
// connections and runs curl's look-ups of host names.
void ReadingLoop() {
  Reads& reads = State();
  CURLM* multi = reads.multi;
  std::vector<Running> running;
  std::vector<Ended> ended;
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(reads.lock);
      const Clock::time_point now = Clock::now();
      for (std::string& url : reads.queue) {
        std::string authority = AuthorityOf(url);
        // A host found unreachable while this read waited is not tried again.
        if (HopelessLocked(reads, authority, now)) {
          ended.push_back({std::move(url), INET_E_CANNOT_CONNECT, {}});
          continue;
        }
        auto transfer = std::make_unique<CHttpTransfer>(url, g_backgroundReadLimits);
        if (!transfer->Handle() || curl_multi_add_handle(multi, transfer->Handle()) != CURLM_OK) {
          ended.push_back({std::move(url), E_OUTOFMEMORY, {}});
          continue;
        }
        running.push_back({std::move(url), std::move(authority), std::move(transfer)});
      }
      reads.queue.clear();
    }
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running.begin(), running.end(),
                             [&](const Running& r) { return r.transfer->Handle() == message->easy_handle; });
      if (it == running.end()) continue;
      const HRESULT hr = it->transfer->Result(message->data.result);
      ended.push_back({it->url, hr, SUCCEEDED(hr) ? it->transfer->TakeBody() : std::string()});
      // The other reads of a host that could not be reached end now.
      if (Unreachable(hr)) {
        const std::string authority = it->authority;
        for (Running& r : running)
          if (r.authority == authority && r.transfer != it->transfer) ended.push_back({r.url, hr, {}});
        for (auto r = running.begin(); r != running.end();) {
          if (r->authority != authority) {
            ++r;
            continue;
          }
          curl_multi_remove_handle(multi, r->transfer->Handle());
          r = running.erase(r);
        }
      } else {
        curl_multi_remove_handle(multi, it->transfer->Handle());
        running.erase(it);
      }
    }
    if (!ended.empty()) Settle(reads, ended);
    // Woken early by a new read (curl_multi_wakeup); otherwise often enough for the stall
    // limits, which curl checks as it runs the transfers.
    curl_multi_poll(multi, nullptr, 0, running.empty() ? 1000 : 100, nullptr);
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
  } else if (reads.entries.size() >= kMaxEntries) {
    ForgetFailuresLocked(reads, now);
  }
  Entry& entry = reads.entries[url];
  if (HopelessLocked(reads, authority, now)) {
    entry = Entry{BackgroundReadState::Failed, nullptr, now, {}};
    return {};
  }
  if (!reads.multi) {
    CHttpTransfer::StartUp();
    reads.multi = curl_multi_init();
    if (!reads.multi) {
      entry = Entry{BackgroundReadState::Failed, nullptr, now, {}};
      return {};
    }
    curl_multi_setopt(reads.multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    curl_multi_setopt(reads.multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kConnections);
    std::thread(ReadingLoop).detach();
  }
  entry = Entry{};
  if (settled) entry.waiting.push_back(std::move(settled));
  reads.queue.push_back(url);
  curl_multi_wakeup(reads.multi);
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
