// The whole editor through the headless driver on two extreme pages (9.9 MB of Japanese text
// and markup; 50,000 nested DIVs): how long the window goes without answering input while the
// page opens, and how much the editor works while it is idle afterwards.
//
// - open_ms: from the start with the page on the command line to both views showing it;
// - longest_unanswered_ms: the longest single step of the UI thread's loop (one message, or
//   one idle pass) in that time: input that arrives as such a step begins waits that long;
// - idle_cpu_percent: the process's CPU time (every thread) during one minute of the editor's
//   clock with the design view focused and nothing happening, as a share of that minute;
// - idle_paints: WM_PAINT messages handled in that minute, and idle_presents: pictures of the
//   main window handed to the display.
// Goals: the longest unanswered step under 1 s; idle CPU under 1 %; no paint without a change.
// QV_BENCH_STEPS=1 prints every step that took over 200 ms, with its message; QV_BENCH_TRACE=1
// prints every paint and timer message with its window's class, to find who works while idle.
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
#include <memory>
#include <string>
#include <thread>

#include "bench/RealPages.h"
#include "app/HeadlessDriver.h"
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

fs::path NestedPage() {
  const fs::path file = fs::temp_directory_path() / ("qv-bench-nested-" + std::to_string(::getpid()) + ".html");
  std::ofstream(file, std::ios::binary) << benchpages::NestedDivsPage();
  return file;
}

// The bench's own clock, moved by the loop below in place of the driver's: read by every
// thread, moved on the bench's.
std::atomic<DWORD> g_benchNow{0};
DWORD BenchNow() { return g_benchNow.load(std::memory_order_relaxed); }

// The UI thread's loop, one step at a time, on a manual clock: each message is one step, and
// so is the idle pass after the queue ran dry.
class Loop {
 public:
  Loop() : m_clock(g_timeSource, &BenchNow) {}

  // Lets `ms` of the clock pass in steps of 10 ms, handling everything due after each.
  // Kept out of line, so that a profile tells the idle minute from the opening.
  __attribute__((noinline)) void Run(DWORD ms) {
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

  double longestMs = 0;
  int paints = 0;

 private:
  void Tick() {
    g_benchNow.fetch_add(10, std::memory_order_relaxed);
    CWinThread* thread = AfxGetThread();
    MSG msg;
    int handled = 0;
    for (int i = 0; i < 100000 && ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i, ++handled) {
      if (msg.message == WM_QUIT) return;
      if (msg.message == WM_PAINT) ++paints;
      if (std::getenv("QV_BENCH_TRACE") && (msg.message == WM_PAINT || msg.message == WM_TIMER)) {
        char16_t name[64] = {};
        ::GetClassNameW(msg.hwnd, reinterpret_cast<LPWSTR>(name), 64);
        std::fprintf(stderr, "message 0x%x window %p class %s wParam 0x%lx\n", msg.message, static_cast<void*>(msg.hwnd),
                     Utf16ToUtf8(name).c_str(), static_cast<unsigned long>(msg.wParam));
      }
      if (thread->IsIdleMessage(&msg)) m_idle = true, m_idleCount = 0;
      const auto start = Clock::now();
      thread->PumpMessage();
      const double took = Ms(Clock::now() - start);
      longestMs = std::max(longestMs, took);
      if (std::getenv("QV_BENCH_STEPS") && took > 200) {
        // The window's class names the step's owner; the message may have destroyed it.
        char16_t name[64] = {};
        if (::IsWindow(msg.hwnd)) ::GetClassNameW(msg.hwnd, reinterpret_cast<LPWSTR>(name), 64);
        std::fprintf(stderr, "step %.0f ms: message 0x%x wParam 0x%lx window class %s\n", took, msg.message,
                     static_cast<unsigned long>(msg.wParam), Utf16ToUtf8(name).c_str());
      }
    }
    // The idle passes, as the thread's loop runs them: after a message that starts idle work,
    // until they say there is no more.
    while (m_idle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      const auto start = Clock::now();
      if (!thread->OnIdle(m_idleCount++)) m_idle = false;
      longestMs = std::max(longestMs, Ms(Clock::now() - start));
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
    // Settle (the confirmation stages, the colouring), then one idle minute with the design
    // view focused, once the caret the focus placed has blinked its time and rests.
    loop->Run(5000);
    ::SetFocus(driver.DesignWindow());
    loop->Run(kCaretBlinkTimeout + 1000);
    loop->paints = 0;
    const int presentsBefore = driver.Display()->DamageCount(driver.Frame()->GetSafeHwnd());
    const double cpuBefore = ProcessCpuSeconds();
    loop->Run(60000);
    state.counters["idle_cpu_percent"] = (ProcessCpuSeconds() - cpuBefore) / 60.0 * 100.0;
    state.counters["idle_paints"] = loop->paints;
    state.counters["idle_presents"] = driver.Display()->DamageCount(driver.Frame()->GetSafeHwnd()) - presentsBefore;
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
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

void BM_OpenNested_50000(benchmark::State& state) {
  const fs::path page = NestedPage();
  OpenAndIdle(state, page);
  fs::remove(page);
}
BENCHMARK(BM_OpenNested_50000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
