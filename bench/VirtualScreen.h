#pragma once
// A virtual X server (Xvfb) for the benchmarks that show windows, on a display number it
// chooses itself, for the life of the object; and finding a program on the path.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace benchscreen {

// The program's full path when it is on the path, else empty.
inline std::string Which(const char* name) {
  const char* path = std::getenv("PATH");
  const std::string all = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= all.size();) {
    std::size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::filesystem::path candidate = std::filesystem::path(all.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

class VirtualScreen {
 public:
  // screen: Xvfb's "WxHxDEPTH". Display() is empty when no server could be started.
  explicit VirtualScreen(const char* screen) {
    const std::string xvfb = Which("Xvfb");
    int fds[2];
    if (xvfb.empty() || ::pipe(fds) != 0) return;
    std::vector<std::string> args = {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The server writes its display number once it takes connections, then a line feed in a
    // write of its own: the pipe stays open until that line feed, or the server's second write
    // fails and it ends at once with the number already given out.
    std::string number;
    char c = 0;
    while (spawned && number.size() < 16 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    if (c == '\n' && !number.empty()) m_display = ":" + number;
    ::close(fds[0]);
  }
  ~VirtualScreen() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;
  const std::string& Display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
};

}  // namespace benchscreen
