#include "app/FatalSignals.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <mutex>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::size_t kCount = sizeof kSignals / sizeof kSignals[0];

// The record's descriptor (-1: none) and whether a handler wrote its line already. Any thread.
std::atomic<int> g_recordFd{-1};
std::atomic<bool> g_marked{false};
// What handled each signal before ours: written once, before our handler is installed for
// it, and only read afterwards (by the handlers).
struct sigaction g_previous[kCount];

std::size_t IndexOf(int signal) {
  for (std::size_t i = 0; i < kCount; ++i)
    if (kSignals[i] == signal) return i;
  return kCount;
}

// Only write(2) and arithmetic: both are safe in a signal handler.
void WriteMark(int signal) {
  const int fd = g_recordFd.load();
  if (fd < 0 || g_marked.exchange(true)) return;
  char line[32] = {'s', 'i', 'g', 'n', 'a', 'l', '\t'};
  std::size_t length = 7;
  char digits[12];
  int count = 0;
  unsigned value = static_cast<unsigned>(signal);
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value && count < 12);
  while (count) line[length++] = digits[--count];
  line[length++] = '\n';
  const ssize_t ignored = ::write(fd, line, length);
  (void)ignored;
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  WriteMark(signal);
  const std::size_t i = IndexOf(signal);
  if (i < kCount) ::sigaction(signal, &g_previous[i], nullptr);
  // A fault the processor raised returns to its instruction, which faults again and meets the
  // previous handling; a signal that was sent is sent again, to be handled so as soon as this
  // handler returns (it is blocked until then).
  const bool fault = info && info->si_code > 0 &&
                     (signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE);
  if (!fault) ::raise(signal);
  errno = savedErrno;
}

}  // namespace

void InstallFatalSignalMarks() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (std::size_t i = 0; i < kCount; ++i) {
      if (::sigaction(kSignals[i], nullptr, &g_previous[i]) != 0) continue;
      if (!(g_previous[i].sa_flags & SA_SIGINFO) && g_previous[i].sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_sigaction = &OnFatalSignal;
      sigemptyset(&action.sa_mask);
      // On the alternate stack where the thread has one (a sanitizer gives each thread one),
      // so that even a stack overflow is marked.
      action.sa_flags = SA_SIGINFO | SA_ONSTACK;
      ::sigaction(kSignals[i], &action, nullptr);
    }
  });
}

void SetFatalSignalRecord(int fd) { g_recordFd.store(fd); }

int GetFatalSignalRecord() { return g_recordFd.load(); }
