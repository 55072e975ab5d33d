/*
 * Serves fixed HTTP answers on a loopback port, one connection at a time, from a single thread
 * that the constructor starts. Run reads a request up to the blank line after its headers, counts
 * it and hands its path without the query to Answer, which writes the reply for that route. The
 * connection is then closed, so the next request needs a new one. A slow or stalled answer
 * therefore keeps later clients waiting. The test's thread steers the serving one through atomic
 * flags.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Looked at only between connections, so an answer under way may outlast it.
constexpr auto kLifetime = std::chrono::seconds(20);

// One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a reader that hung
// up into an error return instead of a SIGPIPE that would end the test program.
void Send(int client, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// The length is what the caller claims, not measured, which lets /stall promise more than it
// sends. Extra headers must each end in \r\n.
std::string Head(const std::string& status, const std::string& extra, size_t length) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(length) + "\r\n" + extra +
         "Connection: close\r\n\r\n";
}

}  // namespace

LoopbackServer::LoopbackServer() {
  m_listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname below reads back which.
  address.sin_port = 0;
  bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(m_listener, 8);
  socklen_t length = sizeof address;
  getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
  m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { Run(); });
}

// The thread still polls the listener until it is joined, so the socket may be closed only
// afterwards.
LoopbackServer::~LoopbackServer() {
  m_stop = true;
  m_thread.join();
  close(m_listener);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

const std::string& LoopbackServer::DataBody() {
  static const std::string body = [] {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
    return bytes;
  }();
  return body;
}

const std::string& LoopbackServer::PictureBody() {
  // A BMP of 4 x 3 grey pixels, 24 bits each, rows padded to 12 bytes.
  static const std::string body = [] {
    auto le32 = [](std::string& b, uint32_t v) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto le16 = [](std::string& b, uint16_t v) {
      b.push_back(static_cast<char>(v & 0xFF));
      b.push_back(static_cast<char>(v >> 8));
    };
    std::string b = "BM";
    // 14 bytes of file header, 40 of picture header, then 3 rows of 12 bytes: 90 in all.
    le32(b, 54 + 36);
    le32(b, 0);
    le32(b, 54);
    le32(b, 40);
    le32(b, 4);
    le32(b, 3);
    le16(b, 1);
    le16(b, 24);
    for (int i = 0; i < 6; ++i) le32(b, 0);
    b.append(36, '\x80');
    return b;
  }();
  return body;
}

void LoopbackServer::Run() {
  const auto end = std::chrono::steady_clock::now() + kLifetime;
  while (!m_stop && std::chrono::steady_clock::now() < end) {
    pollfd waiting{m_listener, POLLIN, 0};
    // The short wait lets the loop notice m_stop even when nobody connects.
    if (poll(&waiting, 1, 50) <= 0) continue;
    const int client = accept(m_listener, nullptr, nullptr);
    if (client < 0) continue;
    std::string request;
    char buffer[1024];
    // Headers may come in several pieces. A client silent for two seconds or hanging up ends the
    // loop with whatever came.
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd readable{client, POLLIN, 0};
      if (poll(&readable, 1, 2000) <= 0) break;
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    // Counted before the answer goes out, so a test that has its reply finds the request counted.
    ++m_requests;
    const size_t space = request.find(' ');
    const size_t second = request.find(' ', space + 1);
    if (space != std::string::npos && second != std::string::npos) {
      const std::string target = request.substr(space + 1, second - space - 1);
      Answer(client, target.substr(0, target.find('?')));  // a query changes nothing here
    }
    close(client);
  }
}

// The fixed delay passes even when nothing is held; a stopping server ends the hold, or the
// destructor's join would hang.
void LoopbackServer::WaitSlowly() {
  std::this_thread::sleep_for(LoopbackServer::kSlowAnswer);
  while (m_held && !m_stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void LoopbackServer::Answer(int client, const std::string& path) {
  if (path == "/data") {
    const std::string& body = DataBody();
    Send(client, Head("200 OK", "Content-Type: text/css\r\n", body.size()));
    // In pieces, so that the reader sees the data arrive more than once.
    for (size_t at = 0; at < body.size(); at += 16384) {
      Send(client, body.substr(at, 16384));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  } else if (path == "/sheet.css") {
    // Shift_JIS bytes, declared by the sheet itself.
    const std::string sheet = "@charset \"Shift_JIS\";\np { font-family: \"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\" }";
    Send(client, Head("200 OK", "Content-Type: text/css\r\n", sheet.size()) + sheet);
  } else if (path == "/slow.css") {
    // A sheet that takes its time, as one on a far server does.
    WaitSlowly();
    const std::string sheet = "#wide { width: 123px }";
    Send(client, Head("200 OK", "Content-Type: text/css\r\n", sheet.size()) + sheet);
  } else if (path == "/picture.bmp") {
    WaitSlowly();
    const std::string& picture = LoopbackServer::PictureBody();
    Send(client, Head("200 OK", "Content-Type: image/bmp\r\n", picture.size()) + picture);
  } else if (path == "/redirect") {
    Send(client, Head("302 Found", "Location: /data\r\n", 0));
  } else if (path == "/to-file") {
    Send(client, Head("302 Found", "Location: file:///etc/passwd\r\n", 0));
  } else if (path == "/loop") {
    Send(client, Head("302 Found", "Location: /loop\r\n", 0));
  } else if (path == "/error") {
    Send(client, Head("500 Internal Server Error", "", 5) + "oops!");
  } else if (path == "/stall") {
    // Ten bytes of a promised hundred: the reader has a good head and some data, then waits for
    // the other 90.
    Send(client, Head("200 OK", "", 100) + "0123456789");
    // Silent until the reader hangs up (or a few seconds pass), so the next request is served.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    char byte;
    while (!m_stop && std::chrono::steady_clock::now() < until) {
      pollfd closed{client, POLLIN, 0};
      // Readable with nothing to receive means the reader hung up; a byte that does arrive is
      // dropped and the wait goes on.
      if (poll(&closed, 1, 20) > 0 && recv(client, &byte, 1, 0) <= 0) break;
    }
  } else {
    Send(client, Head("404 Not Found", "", 9) + "not found");
  }
}
