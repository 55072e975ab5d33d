/*
 * Starts programs with posix_spawn and reports the outcome as a StepResult, in two ways.
 * StartDetached returns once the child exists and leaves collecting it to a thread. RunToEnd ties
 * the child's outputs to two pipes, relays them while keeping their tails until both close, and
 * only then waits for the child and turns its status into a result. Both share the argument list,
 * the signal attributes and the wording of a failed start.
 */
#include "launcher/ProgramStart.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/base/Utf.h"

extern char** environ;

namespace {

// How much of each output is kept for the report: its end, which says how it ended.
constexpr size_t kKeptOutput = 8192;
constexpr size_t kReportedLines = 6;

std::u16string Quoted(const std::string& program) { return u"「" + Utf8ToUtf16(program) + u"」"; }

// The error number is passed in because posix_spawn returns it instead of setting errno; for a
// failed pipe2 the caller hands over the errno it saved.
std::u16string SpawnFailure(const std::string& program, int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return Quoted(program) + u"がありません。";
    case EACCES:
    case EPERM:
      return Quoted(program) + u"を実行する権限がありません。";
    case ENOEXEC:
      return Quoted(program) + u"は実行できる形式のファイルではありません。";
    default:
      return Quoted(program) + u"を起動できません（" + Utf8ToUtf16(std::strerror(error)) + u"）。";
  }
}

// The result only borrows: its pointers lead into `program` and `arguments`, so both must stay
// alive and unchanged until posix_spawn has returned. The closing null marks the end of the list.
std::vector<char*> ArgumentVector(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The last `count` lines of `text` that hold more than blanks, joined with CR LF.
std::string LastLines(const std::string& text, size_t count) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(std::move(line));
    start = end + 1;
  }
  std::string joined;
  // With five lines and a count of 2 this starts at index 3. With no more lines than `count` it
  // starts at 0, as the unsigned subtraction would otherwise wrap around.
  for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
    joined += (joined.empty() ? "" : "\r\n") + lines[i];
  return joined;
}

void Keep(std::string& kept, const char* bytes, size_t size) {
  kept.append(bytes, size);
  // Drops the oldest bytes: 8000 kept plus 4096 new make 12096, so the first 3904 go.
  if (kept.size() > kKeptOutput) kept.erase(0, kept.size() - kKeptOutput);
}

void PassOn(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // an output nobody reads is no reason to stop
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

// The programs started get the default handling of every signal the launcher may ignore (a
// closed output pipe, say): they must not inherit its choices.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&m_attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&m_attributes, &defaults);
    // The signal set above has no effect unless this flag is set.
    posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
  // A copy would destroy the same attributes a second time.
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* Get() const { return &m_attributes; }

 private:
  posix_spawnattr_t m_attributes;
};

}  // namespace

StepResult StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These opens take place in the child, so the launcher's own descriptors 0 to 2 stay as they
  // are.
  for (int fd : {0, 1, 2})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  std::vector<char*> argv = ArgumentVector(program, arguments);
  pid_t child = 0;
  SpawnAttributes attributes;
  const int error = posix_spawn(&child, program.c_str(), &actions, attributes.Get(), argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return StepResult{false, SpawnFailure(program, error)};
  // An ended child stays a zombie until someone waits for it. The pid is captured by value because
  // this function returns before the thread is done.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return StepResult{true, {}};
}

StepResult RunToEnd(const std::string& program, const std::vector<std::string>& arguments) {
  int out[2] = {-1, -1}, err[2] = {-1, -1};
  // Close-on-exec keeps the pipe ends themselves out of the started program; the duplicates made
  // below at 1 and 2 do not carry the flag and survive. If only the second pipe fails, the first
  // is already open, and the -1 entries tell the cleanup what to skip.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    // Saved first, since close may overwrite errno.
    const int error = errno;
    for (int fd : {out[0], out[1], err[0], err[1]})
      if (fd >= 0) close(fd);
    return StepResult{false, SpawnFailure(program, error)};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> argv = ArgumentVector(program, arguments);
  pid_t child = 0;
  SpawnAttributes attributes;
  const int error = posix_spawn(&child, program.c_str(), &actions, attributes.Get(), argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The launcher must give up its own write ends: while it held them, read would not report the
  // end of the output and the loop below would not finish.
  close(out[1]);
  close(err[1]);
  if (error != 0) {
    close(out[0]);
    close(err[0]);
    return StepResult{false, SpawnFailure(program, error)};
  }

  // Both outputs are read as they come, so that neither fills up while the other is waited on.
  std::string kept[2];
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Once set to -1, an entry is ignored by poll, so the other output is still served. A
      // hang-up without data is let through as well, because the read that returns 0 is what
      // closes the entry.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
        continue;
      }
      PassOn(i == 0 ? 1 : 2, buffer, static_cast<size_t>(got));
      Keep(kept[i], buffer, static_cast<size_t>(got));
    }
  }
  // Finds something to close only when the loop was left through a failed poll.
  for (const pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);
  int status = 0;
  // The wait comes after the draining: a child blocked on a full pipe would not end, and waiting
  // for it first could last forever.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return StepResult{false, Quoted(program) + u"の終わりを待てませんでした。"};
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return StepResult{true, Utf8ToUtf16(LastLines(kept[0], 1))};
  std::u16string reason =
      WIFEXITED(status)
          ? Quoted(program) + u"が終了コード " + Utf8ToUtf16(std::to_string(WEXITSTATUS(status))) + u" で終わりました。"
          : Quoted(program) + u"がシグナル " + Utf8ToUtf16(std::to_string(WTERMSIG(status))) + u" で止まりました。";
  const std::string lines = LastLines(kept[1], kReportedLines);
  if (!lines.empty()) reason += u"\r\n" + Utf8ToUtf16(lines);
  return StepResult{false, reason};
}
