// Colouring in the source view of Japanese pages of 100 KB and 1 MB with the completion thread at work:
// colouring every tag and text run of the page, and the delay from one keystroke to the
// colours of its place. The keystroke is a completion character, so each one also runs a
// completion analysis on the completion thread. Then, typing at the end of the page while the
// colouring and completion threads work on each key: how long a key takes to reach the text.
// Last, on real pages of 1 and 4 MB, the whole path from a key to the completion and tip
// analyses of its place being ready, near the top of the page and at its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "foundation/AppNotify.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "bench/RealPages.h"
#include "bench/ShownPage.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "source/BinderArray2.h"
#include "source/ColJob.h"
#include "source/ColThread.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/KeyJob.h"
#include "source/KeyResult.h"
#include "source/RichSView.h"
#include "source/TipWinThread2.h"
#include "sync/UndoStore.h"
#include "sync/UpdateLocA2.h"

namespace {

namespace fs = std::filesystem;

// This run's pages, settings and backups, all removed when the run ends.
fs::path ScratchDir() {
  static const fs::path dir = [] {
    const fs::path made = fs::temp_directory_path() / ("qv-colour-bench-" + std::to_string(::getpid()));
    fs::create_directories(made);
    return made;
  }();
  return dir;
}

// A page of `bytes` of UTF-8 (1 MB unless told): headings, paragraphs with attributes, inline
// markup, lists and tables, and a style element.
const fs::path& BigPage(std::size_t bytes = 1u << 20) {
  static std::map<std::size_t, fs::path> pages;
  fs::path& path = pages[bytes];
  if (!path.empty()) return path;
  path = ScratchDir() / ("big-" + std::to_string(bytes) + ".html");
  std::string body;
  for (int i = 0; body.size() < bytes; ++i) {
    body += "<h2 class=\"head\">見出し " + std::to_string(i) + "：ひらがな・カタカナ・漢字</h2>\n";
    body += "<p title=\"段落の説明です\" style=\"color:#336699; margin-left:2em\">これは日本語の段落です。"
            "<b>太字</b>と<i>斜体</i>と<a href=\"#top\">リンク</a>の文字もあります。</p>\n";
    body += "<ul><li>りんご</li><li>ミカン</li></ul>\n";
    body += "<table border=\"1\"><tr><td>お茶</td><td>百二十円</td></tr></table>\n";
  }
  std::ofstream(path, std::ios::binary)
      << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>大きな見本</title>\n"
      << "<style>\np { color: navy; }\n.head { font-weight: bold }\n</style>\n"
      << "</head>\n<body>\n<p id=\"first\">最初の段落</p>\n" << body << "</body>\n</html>\n";
  return path;
}

std::string Home() { return (ScratchDir() / "home").string(); }

bool ShowBigPage(CHeadlessDriver& driver, std::size_t bytes = 1u << 20) {
  return benchpages::ShowInEditor(driver, BigPage(bytes));
}

// The real fixture pages repeated up to `bytes`, as a file the editor opens.
fs::path RealPageFile(std::size_t bytes) {
  const fs::path file = ScratchDir() / ("real-" + std::to_string(bytes) + ".html");
  if (!fs::exists(file)) std::ofstream(file, std::ios::binary) << benchpages::PageUtf8(bytes);
  return file;
}

// CPU time of the calling thread (the editor's UI thread), in milliseconds: on a busy machine
// the wall time of the work between keys also counts the waits for a processor.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void Walk(CETreeNode* node, const std::function<void(CETreeNode*)>& visit) {
  if (!node) return;
  visit(node);
  for (int i = 0; i < node->GetChildCount(); ++i) Walk(node->GetChild(i), visit);
}

// A completion job typed somewhere in the page, so that the completion thread is busy.
void KeepCompletionBusy(CHeadlessDriver& driver, int at) {
  driver.SourceEdit()->SetSel(at, at);
  const MSG typed{driver.SourceWindow(), WM_CHAR, u'<', 1, 0, {}};
  driver.SourceEdit()->PostTypedChar(&typed);
}

// Every start tag, end tag and text run of the page coloured and applied, as the colouring
// thread's analysis and the source view's application do it, on one thread.
void BM_ColourWholePage_1MB(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !ShowBigPage(driver)) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  CRichSView* edit = driver.SourceEdit();
  const int middle = driver.SourceText().GetLength() / 2;
  int applied = 0;
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) KeepCompletionBusy(driver, middle);
    CColAnal anal;
    applied = 0;
    Walk(&driver.Frame()->GetElementTree()->Root(), [&](CETreeNode* node) {
      if (node->m_idx < 0 || node->type != CETreeNode::kElement) return;
      for (int kind : {-2, -3, 0}) {
        auto job = std::make_unique<CColJob>();
        if (edit->FillColourJob(*job, node->m_idx, -1, kind) != 1) continue;
        anal.Colour(*job);
        applied += edit->ApplyColourResult(job.release());
      }
    });
    state.PauseTiming();
    driver.Pump();
    state.ResumeTiming();
  }
  state.counters["applied"] = applied;
}
BENCHMARK(BM_ColourWholePage_1MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// A character typed into a paragraph in the middle of the page: wall time until the colouring
// thread's result for that place was applied and taken as an undo step, and as "ui_cpu_ms" the UI
// thread's processor time over it. The editor asks for the colours after a fixed delay on its
// clock ("clock_ms", from the key to the result). The clock goes over that delay in steps of
// 10 ms, each step's messages handled and idle work only where one of them starts it, as in the
// program's own loop; then it stands while the colouring thread works, and its result is handled
// when it comes (looked for every 0.1 ms at most). So the figure is the editor's own work (the
// key, its timers, the design view's update and the result) and the colouring thread's, not idle
// passes and sleeps of the waiting.
// Keys each iteration of BM_KeystrokeToColour types, each waited for until its colours are
// applied: QV_BENCH_KEYS, 1 unless set. A profiler run sets a few hundred, so that the keys
// outweigh loading the page; the time and "ui_cpu_ms" are then per key.
int KeysPerIteration() {
  const char* given = std::getenv("QV_BENCH_KEYS");
  const int keys = given ? std::atoi(given) : 1;
  return keys > 0 ? keys : 1;
}

// One "=" typed at `at` and handled until the colouring thread's result for it was applied and
// taken as an undo step: false when the colours never came. Kept out of line under its own name,
// so that bench/source/keystroke-instructions.sh can count the instructions of this work alone.
__attribute__((noinline)) bool TypeOneKeyUntilItsColours(CHeadlessDriver& driver, CRichSView* edit, int at) {
  const int before = driver.UndoStore().CountSnapshots();
  edit->SetSel(at, at);
  const auto start = std::chrono::steady_clock::now();
  // "=" starts a completion job as well as a colouring request.
  driver.TypeText(driver.SourceWindow(), u"=");
  driver.Advance(CUpdateLocA2::kDelay, 10);
  while (driver.UndoStore().CountSnapshots() == before &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    MSG waiting;
    if (::PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE))
      driver.Pump();
    else  // a short nap: a spin would count as the UI thread's work
      std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  return driver.UndoStore().CountSnapshots() != before;
}

void BM_KeystrokeToColour(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !ShowBigPage(driver, static_cast<std::size_t>(state.range(0)))) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  // The full update's confirming stages rewrite the source on the editor's clock: they finish
  // before the place to type is found, or the first key's time would hold the rewrite and the
  // keys after it would land wherever the rewrite moved the text.
  driver.Advance(1000);
  CRichSView* edit = driver.SourceEdit();
  const std::u16string text = driver.SourceText().GetString();
  int at = static_cast<int>(text.find(u"これは日本語の段落です。", text.size() / 2));
  const int keys = KeysPerIteration();
  DWORD clock = 0;
  double cpu = 0;
  bool failed = false;
  for (auto _ : state) {
    double seconds = 0;
    for (int key = 0; key < keys && !failed; ++key) {
      // In the program a second passes between a key and its colours, in which the undo writer
      // has long written the snapshot of the key before; here the clock jumps over that second,
      // so the writer is given its time before the key.
      driver.UndoStore().Flush();
      const auto start = std::chrono::steady_clock::now();
      const double startCpu = ThreadCpuMs();
      const DWORD startClock = CHeadlessDriver::Now();
      const bool coloured = TypeOneKeyUntilItsColours(driver, edit, at++);
      clock = CHeadlessDriver::Now() - startClock;
      cpu += ThreadCpuMs() - startCpu;
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!coloured) {
        state.SkipWithError("the colours never came");
        failed = true;
      }
    }
    if (failed) break;
    state.SetIterationTime(seconds / keys);
  }
  state.counters["clock_ms"] = clock;
  state.counters["ui_cpu_ms"] = cpu / (static_cast<double>(state.iterations()) * keys);
}
// On pages of 100 KB and 1 MB: the work beyond the fixed delay should not grow with the page.
BENCHMARK(BM_KeystrokeToColour)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The source view painted again whole at the place in the middle of the page the keystroke
// bench types at, with nothing else between paints: what one paint of the view costs on pages
// of 100 KB and 1 MB, apart from what the rest of a key leaves in the caches.
void BM_SourcePaint(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !ShowBigPage(driver, static_cast<std::size_t>(state.range(0)))) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  driver.Advance(1000);
  CRichSView* edit = driver.SourceEdit();
  const std::u16string text = driver.SourceText().GetString();
  const int at = static_cast<int>(text.find(u"これは日本語の段落です。", text.size() / 2));
  edit->SetSel(at, at);
  ::SendMessageW(edit->GetSafeHwnd(), EM_SCROLLCARET, 0, 0);
  driver.Pump();
  for (auto _ : state) {
    ::InvalidateRect(edit->GetSafeHwnd(), nullptr, FALSE);
    ::UpdateWindow(edit->GetSafeHwnd());
  }
}
BENCHMARK(BM_SourcePaint)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(300);

// Forty characters typed one by one before "</body>", a tenth of a second of the editor's clock
// between keys so that each key's colouring and completion arrive while the next ones are typed.
// The time is per key, from the key to its character standing in the text with every message
// that arrived meanwhile handled; "key_max_ms" is the slowest key, "between_keys_ms" the work
// the editor did between two keys (the colours and completion of the last one arriving), in
// wall time and, as "between_keys_cpu_ms", in the UI thread's processor time.
void BM_TypingAtTheEndOfThePage_1MB(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !ShowBigPage(driver)) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  CRichSView* edit = driver.SourceEdit();
  double keyMax = 0;
  double handlingCpu = 0;
  std::chrono::steady_clock::duration handling{};
  for (auto _ : state) {
    const std::u16string text = driver.SourceText().GetString();
    const int at = static_cast<int>(text.rfind(u"</body>"));
    edit->SetSel(at, at);
    const auto start = std::chrono::steady_clock::now();
    driver.TypeText(driver.SourceWindow(), u"x");
    driver.Pump();
    const auto took = std::chrono::steady_clock::now() - start;
    if (std::u16string(driver.SourceText().GetString()).compare(at, 8, u"x</body>") != 0) {
      state.SkipWithError("the key did not reach the text");
      break;
    }
    const double seconds = std::chrono::duration<double>(took).count();
    keyMax = std::max(keyMax, seconds * 1000);
    state.SetIterationTime(seconds);
    state.PauseTiming();
    const auto between = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuMs();
    driver.Advance(100, 10);
    handlingCpu += ThreadCpuMs() - cpu;
    handling += std::chrono::steady_clock::now() - between;
    state.ResumeTiming();
  }
  state.counters["key_max_ms"] = keyMax;
  state.counters["between_keys_ms"] =
      std::chrono::duration<double, std::milli>(handling).count() / static_cast<double>(state.iterations());
  state.counters["between_keys_cpu_ms"] = handlingCpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TypingAtTheEndOfThePage_1MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// The records the source view posted to this thread: the last completion job and cursor
// packet. The other packets (mouse moves the driver's pumping turned into tip requests) are
// received by the tip cache before they are freed, as the tip thread's step receives every
// packet, so that the packets measured find what a running tip thread would hold. (The view
// posts one completion job per key here, and each is taken.)
struct Posted {
  std::unique_ptr<key_job> job;
  std::unique_ptr<CTipWinThread2::cursor_packet> packet;
};
void ReceiveDropped(const CTipWinThread2::cursor_packet& packet) {
  if (packet.view) packet.view->ReceiveTipRecord(packet.edits, packet.start, packet.text, packet.piece);
}
Posted TakePosted() {
  Posted out;
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, WM_APP_NOTIFY, WM_APP_NOTIFY, PM_REMOVE)) {
    if (msg.hwnd) continue;
    if (AppNotifyCode(msg.wParam) == APN_KEY_JOB) out.job.reset(reinterpret_cast<key_job*>(msg.lParam));
    if (AppNotifyCode(msg.wParam) == APN_TIP) {
      if (out.packet) ReceiveDropped(*out.packet);
      out.packet.reset(reinterpret_cast<CTipWinThread2::cursor_packet*>(msg.lParam));
    }
  }
  return out;
}

// One key ("<", which makes a completion job) typed into a real page of state.range(0) bytes,
// near the top of its body (range(1) 0) or before "</body>" (1), and the text put back with a
// deletion after each. Timed on one thread, in processor time, the completion thread's and the
// tip thread's parts run here on the records the view posted: the key in the source view
// (reading the node at the caret for its job, inserting the character, the tree moved),
// "completion_ms" the completion analysis and candidates of the job, "tip_ms" the tip at the
// key's place asked right after it (the view reading the node, and its analysis). The time of
// an iteration is the key and the completion. The first key at the place goes before the
// iterations, as "first_key_ms", "first_completion_ms" and "first_tip_ms": the workers then
// meet the body's text for the first time and analyse it whole.
void BM_KeyToAnalysis(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !benchpages::ShowInEditor(driver, RealPageFile(static_cast<std::size_t>(state.range(0))))) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  CRichSView* edit = driver.SourceEdit();
  const std::u16string text = driver.SourceText().GetString();
  const std::size_t body = text.find(u"<body");
  const std::size_t bodyEnd = text.rfind(u"</body>");
  if (body == std::u16string::npos || bodyEnd == std::u16string::npos) {
    state.SkipWithError("no body in the source");
    return;
  }
  // The records come to this thread from here on; the worker threads see none.
  edit->SetWorkerThreads(::GetCurrentThreadId(), ::GetCurrentThreadId(), 0);
  const int at = state.range(1) == 0 ? static_cast<int>(text.find(u'>', body)) + 1 : static_cast<int>(bodyEnd);
  CBinderArray2 completion;
  // One key and the tip after it: the milliseconds of each part; false with `error` set when
  // a record did not come. `undo` deletes the key again.
  const char* error = nullptr;
  auto step = [&](double& key, double& analysis, double& tip) {
    edit->SetSel(at, at);
    ::SendMessageW(edit->GetSafeHwnd(), EM_SCROLLCARET, 0, 0);
    POINT point = edit->PosFromChar(static_cast<UINT>(at));
    ::ClientToScreen(edit->GetSafeHwnd(), &point);
    ::SetCursorPos(point.x + 1, point.y + 2);
    if (Posted before = TakePosted(); before.packet) ReceiveDropped(*before.packet);
    const double t0 = ThreadCpuMs();
    MSG typed{edit->GetSafeHwnd(), WM_CHAR, u'<', 1, 0, {}};
    edit->PreTranslateMessage(&typed);
    const double t1 = ThreadCpuMs();
    Posted posted = TakePosted();
    if (!posted.job) {
      error = "no completion job";
      return false;
    }
    key_result result;
    completion.BuildResult(*posted.job, result);
    const double t2 = ThreadCpuMs();
    edit->RequestTipAtCursor();
    posted = TakePosted();
    if (!posted.packet) {
      error = "no cursor packet";
      return false;
    }
    CTipWinThread2::tip_packet made;
    CTipWinThread2::MakeTip(*posted.packet, made);
    const double t4 = ThreadCpuMs();
    key = t1 - t0;
    analysis = t2 - t1;
    tip = t4 - t2;
    return true;
  };
  auto undo = [&] {
    edit->DeleteCharBefore();
    // The driver's pumping turns the mouse move of SetCursorPos into a cursor packet, which
    // its message loop would take and free unread: no tips are asked meanwhile.
    edit->SetWorkerThreads(::GetCurrentThreadId(), 0, 0);
    driver.Pump();
    edit->SetWorkerThreads(::GetCurrentThreadId(), ::GetCurrentThreadId(), 0);
    if (Posted after = TakePosted(); after.packet) ReceiveDropped(*after.packet);
  };
  // The first key at the place, reported on its own: the workers meet the body's text and
  // analyse it whole once.
  double firstKey = 0, firstAnalysis = 0, firstTip = 0;
  if (!step(firstKey, firstAnalysis, firstTip)) {
    state.SkipWithError(error);
    return;
  }
  undo();
  double key = 0, analysis = 0, tip = 0;  // milliseconds over all iterations
  for (auto _ : state) {
    double k = 0, c = 0, t = 0;
    if (!step(k, c, t)) {
      state.SkipWithError(error);
      break;
    }
    state.SetIterationTime((k + c) / 1000);
    key += k;
    analysis += c;
    tip += t;
    state.PauseTiming();
    undo();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["key_ms"] = key / n;
  state.counters["completion_ms"] = analysis / n;
  state.counters["tip_ms"] = tip / n;
  state.counters["first_key_ms"] = firstKey;
  state.counters["first_completion_ms"] = firstAnalysis;
  state.counters["first_tip_ms"] = firstTip;
  edit->SetWorkerThreads(0, 0, 0);
}
BENCHMARK(BM_KeyToAnalysis)
    ->ArgsProduct({{1 << 20, 4 << 20}, {0, 1}})
    ->ArgNames({"bytes", "at_end"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Nobody reads the pages, settings and backups of this run afterwards, and those of large
  // pages add up over runs.
  std::error_code ignored;
  fs::remove_all(ScratchDir(), ignored);
  return 0;
}
