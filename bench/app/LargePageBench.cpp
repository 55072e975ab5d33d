// The whole editor through the headless driver on three extreme pages (9.9 MB of Japanese text
// and markup; 10 MB of log lines; 50,000 nested DIVs): how long the window goes without
// answering input while the page opens, and how much the editor works while it is idle
// afterwards.
//
// - open_ms: from the start with the page on the command line to both views showing it;
// - longest_unanswered_ms: the longest single step of the UI thread's loop (one message, or
//   one idle pass) in that time: input that arrives as such a step begins waits that long;
// - idle_cpu_percent: the process's CPU time (the UI thread's loop and every worker; the bench's
//   own thread only sleeps) during one real minute with the design view focused and
//   nothing happening, as a share of that minute. The open runs on a manual clock
//   that the bench moves as fast as the editor answers; the idle minute is real time, after
//   the open's work has settled, and the UI thread waits in the program's own loop (it blocks
//   until a message comes or a timer is due);
// - key_longest_ms, save_ms, after_save_longest_ms: a key typed in the source view after the
//   idle minute (where its caret stands) and the longest step of the three seconds after it
//   (the design view follows the key after a pause), then Save: the save's own step, and the
//   longest step of the ten seconds that follow it;
// - idle_timer_ticks, idle_paints: WM_TIMER and WM_PAINT messages handled in that minute, and
//   idle_presents: pictures of the main window handed to the display;
// - settle_s: real seconds the open's remaining work (undo writer, colouring) took to finish
//   before the minute began.
// Goals: the longest unanswered step under 1 s; idle CPU under 1 %; no paint without a change.
// QV_BENCH_STEPS=1 prints every step that took over 200 ms, with its message; QV_BENCH_TRACE=1
// prints every paint and timer message with its window's class, to find who works while idle.
// The idle minute's timer ticks and paints by window class and id, and its CPU by thread, are
// always printed to stderr.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench/RealPages.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/ServiceSlot.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/engine/dom/Document.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ProcessCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string Home() { return (fs::temp_directory_path() / ("qv-bench-large-" + std::to_string(::getpid()))).string(); }

// 9.9 MB of UTF-8: Japanese headings, paragraphs, lists and tables repeated.
fs::path JapanesePage() {
  const fs::path file = fs::temp_directory_path() / ("qv-bench-large-" + std::to_string(::getpid()) + ".html");
  std::ofstream(file, std::ios::binary) << benchpages::LargeJapanesePage();
  return file;
}

// The hostile-page run's 10 MB log page, written to a file.
fs::path LogPage() {
  const fs::path file = fs::temp_directory_path() / ("qv-bench-log-" + std::to_string(::getpid()) + ".html");
  std::ofstream(file, std::ios::binary) << benchpages::LogLinesPage();
  return file;
}

fs::path NestedPage() {
  const fs::path file = fs::temp_directory_path() / ("qv-bench-nested-" + std::to_string(::getpid()) + ".html");
  std::ofstream(file, std::ios::binary) << benchpages::NestedDivsPage();
  return file;
}

// Run time of every thread of the process, by thread id, with its name: the kernel's own count
// in nanoseconds (schedstat), finer than the clock ticks of getrusage.
struct ThreadTime {
  std::string name;
  double seconds = 0;
};
std::map<long, ThreadTime> ThreadTimes() {
  std::map<long, ThreadTime> times;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc/self/task", ignored)) {
    const long tid = std::strtol(entry.path().filename().c_str(), nullptr, 10);
    std::ifstream stat(entry.path() / "schedstat");
    unsigned long long ns = 0;
    if (!(stat >> ns)) continue;
    std::string name;
    std::getline(std::ifstream(entry.path() / "comm"), name);
    times[tid] = ThreadTime{name, static_cast<double>(ns) / 1e9};
  }
  return times;
}

// The bench's own clock. While the page opens it is moved by the loop below, in steps, in
// place of the driver's; for the idle minute it follows real time from where it stood. Read
// by every thread; moved and switched on the bench's.
std::atomic<DWORD> g_benchNow{0};
std::atomic<bool> g_realTime{false};
Clock::time_point g_realStart;  // written before g_realTime turns on, read after
DWORD BenchNow() {
  const DWORD now = g_benchNow.load(std::memory_order_relaxed);
  if (!g_realTime.load(std::memory_order_acquire)) return now;
  return now + static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_realStart).count());
}
void FollowRealTime() {
  g_realStart = Clock::now();
  g_realTime.store(true, std::memory_order_release);
}
void StopRealTime() {
  g_benchNow = BenchNow();
  g_realTime.store(false, std::memory_order_release);
}

const bool g_traceMessages = std::getenv("QV_BENCH_TRACE") != nullptr;
const bool g_printSteps = std::getenv("QV_BENCH_STEPS") != nullptr;

std::string ClassOf(HWND hwnd) {
  char16_t name[64] = {};
  if (hwnd && ::IsWindow(hwnd)) ::GetClassNameW(hwnd, reinterpret_cast<LPWSTR>(name), 64);
  return hwnd ? Utf16ToUtf8(name) : std::string("(thread)");
}

// The UI thread's loop. While the page opens, one step at a time on the manual clock: each
// message is one step, and so is the idle pass after the queue ran dry. For the idle minute,
// the program's own loop in real time.
class Loop {
 public:
  Loop() : m_clock(g_timeSource, &BenchNow) {}

  // Lets `ms` of the clock pass in steps of 10 ms, handling everything due after each.
  void Run(DWORD ms) {
    for (DWORD passed = 0; passed < ms; passed += 10) Tick();
  }
  // Until the condition holds or the clock passed the limit; false when it never held.
  template <class Done>
  bool RunUntil(Done done, DWORD limit) {
    for (DWORD passed = 0; passed < limit; passed += 10) {
      Tick();
      if (done()) return true;
    }
    return false;
  }

  // The program's own loop (CWinThread::Run) for `ms` of real time, the clock following it:
  // the idle passes while the queue is empty after a message that starts them, then the next
  // message, waited for in GetMessage (it blocks until one is posted or a timer is due). A
  // thread of the bench's own sleeps meanwhile and ends it with a message; a timer would
  // itself wake the waiting loop. False when the editor ended meanwhile.
  // Kept out of line, so that a profile tells the idle minute from the opening.
  __attribute__((noinline)) bool RunRealTime(DWORD ms) {
    CWinThread* thread = AfxGetThread();
    const DWORD ui = ::GetCurrentThreadId();
    std::thread timekeeper([ui, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      ::PostThreadMessageW(ui, kStopMessage, 0, 0);
    });
    const bool running = RunUntilStopped(thread);
    timekeeper.join();
    // A stop that came after the editor ended stays behind in the queue: it is the bench's.
    MSG left;
    while (::PeekMessageW(&left, nullptr, kStopMessage, kStopMessage, PM_REMOVE)) {
    }
    return running;
  }

  double longestMs = 0;
  // Timer ticks and paints since the tallies were last cleared, by window class (and id).
  int timerTicks = 0;
  int paints = 0;
  std::map<std::string, int> tally;

  void ClearTallies() {
    timerTicks = paints = 0;
    tally.clear();
  }

 private:
  // The bench's own thread message that ends a stretch of real time; nothing of the editor
  // handles it.
  static constexpr UINT kStopMessage = WM_APP + 0x3F00;

  bool RunUntilStopped(CWinThread* thread) {
    MSG peek;
    for (;;) {
      while (m_idle && !::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE))
        if (!thread->OnIdle(m_idleCount++)) m_idle = false;
      do {
        if (!thread->PumpMessage()) return false;
        MSG& msg = thread->m_msgCur;
        if (msg.message == kStopMessage && !msg.hwnd) return true;
        Count(msg);
        if (thread->IsIdleMessage(&msg)) m_idle = true, m_idleCount = 0;
      } while (::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
  }

  void Count(const MSG& msg) {
    if (msg.message != WM_TIMER && msg.message != WM_PAINT) return;
    const std::string name = ClassOf(msg.hwnd);
    if (g_traceMessages)
      std::fprintf(stderr, "message 0x%x window %p class %s wParam 0x%lx\n", msg.message, static_cast<void*>(msg.hwnd),
                   name.c_str(), static_cast<unsigned long>(msg.wParam));
    if (msg.message == WM_PAINT) {
      ++paints;
      ++tally["paint " + name];
    } else {
      ++timerTicks;
      ++tally["timer " + name + " id " + std::to_string(msg.wParam)];
    }
  }

  void Tick() {
    g_benchNow.fetch_add(10, std::memory_order_relaxed);
    CWinThread* thread = AfxGetThread();
    MSG msg;
    int handled = 0;
    for (int i = 0; i < 100000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i, ++handled) {
      if (msg.message == WM_QUIT) return;
      Count(msg);
      if (thread->IsIdleMessage(&msg)) m_idle = true, m_idleCount = 0;
      const auto start = Clock::now();
      thread->PumpMessage();
      const double took = Ms(Clock::now() - start);
      longestMs = std::max(longestMs, took);
      // The window's class names the step's owner; the message may have destroyed it.
      if (g_printSteps && took > 200)
        std::fprintf(stderr, "step %.0f ms: message 0x%x wParam 0x%lx window class %s\n", took, msg.message,
                     static_cast<unsigned long>(msg.wParam), ClassOf(msg.hwnd).c_str());
    }
    // The idle passes, as the thread's loop runs them: after a message that starts idle work,
    // until they say there is no more.
    while (m_idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      const auto start = Clock::now();
      if (!thread->OnIdle(m_idleCount++)) m_idle = false;
      const double took = Ms(Clock::now() - start);
      longestMs = std::max(longestMs, took);
      if (g_printSteps && took > 200) std::fprintf(stderr, "step %.0f ms: idle pass\n", took);
    }
    // The editor's clock moves without waiting, but a worker thread (the engine parses a large
    // page on one) needs real time: with nothing to handle, give it a millisecond, as the
    // program's own loop would wait for the worker's message.
    if (handled == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  bool m_idle = true;
  LONG m_idleCount = 0;

  ScopedServiceOverride<TimeSource> m_clock;
};

bool PageShown(CHeadlessDriver& driver, const fs::path& page) {
  engine::Document* document = driver.DesignDocument();
  return document && document->readyState() == u"complete" &&
         document->url().find(Utf8ToUtf16(page.filename().string())) != std::u16string::npos && driver.SyncState() == 0;
}

void OpenAndIdle(benchmark::State& state, const fs::path& page) {
  for (auto _ : state) {
    CHeadlessDriver driver(Home());
    g_realTime = false;
    g_benchNow = CHeadlessDriver::Now();
    auto loop = std::make_unique<Loop>();
    const auto start = Clock::now();
    if (!driver.Start({Utf8ToUtf16(page.string())}, true)) {
      state.SkipWithError("the editor did not start");
      break;
    }
    // The start itself, with the messages it handles, is one step too.
    loop->longestMs = Ms(Clock::now() - start);
    if (!loop->RunUntil([&] { return PageShown(driver, page); }, 30 * 60 * 1000)) {
      state.SkipWithError("the page was not shown");
      break;
    }
    state.counters["open_ms"] = Ms(Clock::now() - start);
    state.counters["longest_unanswered_ms"] = loop->longestMs;
    // Settle on the manual clock (the confirmation stages, the colouring), then with the design
    // view focused, once the caret the focus placed has blinked its time and rests.
    loop->Run(5000);
    ::SetFocus(driver.DesignWindow());
    loop->Run(kCaretBlinkTimeout + 1000);
    // The open's work on other threads (the undo writer, the colouring) needs real time: the
    // program's loop runs in real time until a second passes in which the process works less
    // than 2 % of it.
    FollowRealTime();
    const auto settleStart = Clock::now();
    for (int second = 0; second < 60; ++second) {
      const double before = ProcessCpuSeconds();
      if (!loop->RunRealTime(1000)) break;
      if (ProcessCpuSeconds() - before < 0.02) break;
    }
    state.counters["settle_s"] = std::chrono::duration<double>(Clock::now() - settleStart).count();
    loop->ClearTallies();
    const int presentsBefore = driver.Display()->DamageCount(driver.Frame()->GetSafeHwnd());
    const auto timesBefore = ThreadTimes();
    const double cpuBefore = ProcessCpuSeconds();
    const auto idleStart = Clock::now();
    if (!loop->RunRealTime(60000)) {
      state.SkipWithError("the editor ended while idle");
      break;
    }
    const double idleSeconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
    const double cpuAfter = ProcessCpuSeconds();
    const auto timesAfter = ThreadTimes();
    StopRealTime();
    state.counters["idle_cpu_percent"] = (cpuAfter - cpuBefore) / idleSeconds * 100.0;
    state.counters["idle_timer_ticks"] = loop->timerTicks;
    state.counters["idle_paints"] = loop->paints;
    state.counters["idle_presents"] = driver.Display()->DamageCount(driver.Frame()->GetSafeHwnd()) - presentsBefore;
    // Who worked: the threads (one that ended in the minute counts only in the total above)
    // and the timer ticks and paints by window.
    const long uiThread = static_cast<long>(::gettid());
    for (const auto& [tid, time] : timesAfter) {
      const auto was = timesBefore.find(tid);
      const double used = time.seconds - (was != timesBefore.end() ? was->second.seconds : 0.0);
      if (used > 0.0005)
        std::fprintf(stderr, "idle cpu: thread %ld %s%s %.1f ms\n", tid, time.name.c_str(),
                     tid == uiThread ? " (UI)" : "", used * 1000.0);
    }
    for (const auto& [what, count] : loop->tally) std::fprintf(stderr, "idle: %d x %s\n", count, what.c_str());
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // A key in the source view and Save, as a person does: the save's own step, then the
    // longest step of the ten seconds after it.
    driver.TypeText(driver.SourceWindow(), u"q");
    loop->longestMs = 0;
    loop->Run(3000);
    state.counters["key_longest_ms"] = loop->longestMs;
    const auto saveStart = Clock::now();
    if (!driver.Frame()->SaveDocument()) {
      state.SkipWithError("the page was not saved");
      break;
    }
    state.counters["save_ms"] = Ms(Clock::now() - saveStart);
    loop->longestMs = 0;
    loop->Run(10000);
    state.counters["after_save_longest_ms"] = loop->longestMs;
    state.PauseTiming();
    // The driver closes on its own clock.
    loop.reset();
    driver.Close();
    state.ResumeTiming();
  }
  fs::remove_all(Home());
}

void BM_OpenJapanese_9_9MB(benchmark::State& state) {
  const fs::path page = JapanesePage();
  OpenAndIdle(state, page);
  fs::remove(page);
}
BENCHMARK(BM_OpenJapanese_9_9MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenLog_10MB(benchmark::State& state) {
  const fs::path page = LogPage();
  OpenAndIdle(state, page);
  fs::remove(page);
}
BENCHMARK(BM_OpenLog_10MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenNested_50000(benchmark::State& state) {
  const fs::path page = NestedPage();
  OpenAndIdle(state, page);
  fs::remove(page);
}
BENCHMARK(BM_OpenNested_50000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
