#pragma once
// A small http server on the loopback address for the URL tests. It answers one connection at
// a time from a table of routes and stops by itself after a few seconds even if the test
// forgets it, so a failing test cannot leave it running.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  int Port() const { return m_port; }
  std::string Url(const std::string& path) const;
  // The body /data answers with.
  static const std::string& DataBody();
  // The 4 x 3 picture /picture.bmp answers with.
  static const std::string& PictureBody();
  // How long /slow.css and /picture.bmp take before they answer.
  static constexpr std::chrono::milliseconds kSlowAnswer{400};
  // While held, /slow.css and /picture.bmp answer only once released (or the server stops):
  // a test then knows that whatever it saw meanwhile came without them, however slow the
  // machine is.
  void HoldSlowAnswers() { m_held = true; }
  void ReleaseSlowAnswers() { m_held = false; }
  int Requests() const { return m_requests.load(); }

 private:
  void Run();
  void Answer(int client, const std::string& path);
  void WaitSlowly();

  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_held{false};
  std::atomic<int> m_requests{0};
  std::thread m_thread;
};
