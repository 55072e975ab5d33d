// The whole editor through the headless driver on Japanese pages of 100 KB to 2 MB: start-up to page
// ready beside the engine's own load of the same file, the full design-to-source update, and
// the delay from one typed character in either view to the other view showing it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <time.h>
#include <unistd.h>

#include "bench/RealPages.h"
#include "bench/ShownPage.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/Billboards.h"
#include "document/DocHelper.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Paint.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "source/RichSView.h"
#include "sync/UndoStore.h"
#include "sync/UpdateLocA2.h"
#include "text/StrArray.h"

namespace {

namespace fs = std::filesystem;

std::u16string VisibleText(engine::Node* node) {
  std::u16string text;
  if (!node) return text;
  for (engine::Node* n = node->firstChild(); n; n = n->nextInTree(node))
    if (n->kind() == engine::NodeKind::Text) text += n->data();
  return text;
}

// A page of `bytes` of UTF-8 (1 MB unless told): Japanese headings, paragraphs, lists and
// tables repeated.
const fs::path& BigPage(std::size_t bytes = 1u << 20) {
  static std::map<std::size_t, fs::path> pages;
  fs::path& path = pages[bytes];
  if (!path.empty()) return path;
  path = fs::temp_directory_path() / ("qv-bench-" + std::to_string(::getpid()) + "-" + std::to_string(bytes) + ".html");
  std::ofstream(path, std::ios::binary)
      << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>大きな見本</title>\n"
      << "</head>\n<body>\n<p id=\"first\">最初の段落</p>\n" << benchpages::JapaneseBody(bytes) << "</body>\n</html>\n";
  return path;
}

// The page's first paragraph in the design view.
engine::Element* FirstParagraph(CHeadlessDriver& driver) {
  engine::Document* document = driver.DesignDocument();
  for (engine::Node* node = document ? document->body() : nullptr; node; node = node->nextInTree(document->body()))
    if (engine::Element* element = node->asElement(); element && element->is(u"p")) return element;
  return nullptr;
}

// CPU time of the calling thread (the editor's UI thread), in milliseconds.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string Home() { return (fs::temp_directory_path() / ("qv-bench-home-" + std::to_string(::getpid()))).string(); }

bool ShowBigPage(CHeadlessDriver& driver, std::size_t bytes = 1u << 20) {
  return benchpages::ShowInEditor(driver, BigPage(bytes));
}

void BM_StartUpToPageReady_1MB(benchmark::State& state) {
  for (auto _ : state) {
    CHeadlessDriver driver(Home());
    if (!driver.Start({}, true) || !ShowBigPage(driver)) {
      state.SkipWithError("the editor did not reach page ready");
      break;
    }
    state.PauseTiming();
    driver.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToPageReady_1MB)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EngineLoad_1MB(benchmark::State& state) {
  const std::string page = BigPage().string();
  for (auto _ : state) {
    CComPtr<engine::Document> document = engine::Document::Create();
    document->loadFromFile(page);
    benchmark::DoNotOptimize(document->body());
  }
}
BENCHMARK(BM_EngineLoad_1MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// The full update of pages of 1 and 2 MB.
void BM_FullDesignToSource(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !ShowBigPage(driver, static_cast<std::size_t>(state.range(0)))) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  for (auto _ : state) driver.Command(32798);
}
BENCHMARK(BM_FullDesignToSource)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond)->Iterations(2);

// Keys each iteration of BM_TypedCharSourceToDesign types, one after the other, each waited for
// until the page shows it: QV_BENCH_KEYS, 1 unless set. A profiler run sets a few hundred, so
// that the keys outweigh loading the page; "ui_cpu_ms" is then per key, the time per iteration.
int KeysPerIteration() {
  const char* given = std::getenv("QV_BENCH_KEYS");
  const int keys = given ? std::atoi(given) : 1;
  return keys > 0 ? keys : 1;
}

// One "x" typed at the source caret and handled until `shown` holds or five seconds passed on
// the editor's clock. Kept out of line under its own name, so that a profiler can count the
// instructions of this work alone (callgrind --toggle-collect='*TypeOneKeyUntilShown*').
template <class Shown>
__attribute__((noinline)) void TypeOneKeyUntilShown(CHeadlessDriver& driver, Shown shown) {
  const DWORD start = CHeadlessDriver::Now();
  driver.TypeText(driver.SourceWindow(), u"x");
  driver.Advance(CUpdateLocA2::kDelay, 10);
  while (!shown() && CHeadlessDriver::Now() - start < 5000) driver.Advance(10, 10);
}

// One character typed in the source view: wall time until the design page shows it, and as
// "ui_cpu_ms" the UI thread's processor time over it. The editor re-renders the place after a
// fixed delay on its clock ("clock_ms", from the key to the page showing it). The clock goes over
// that delay in steps of 10 ms, each step's messages handled and idle work only where one of them
// starts it, as in the program's own loop; past it, in single steps until the page shows the
// character. So the figure is the editor's own work beyond the delay, not idle passes of the
// waiting.
void BM_TypedCharSourceToDesign(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !ShowBigPage(driver, static_cast<std::size_t>(state.range(0)))) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  // The full update's confirming stages rewrite the source on the editor's clock: they finish
  // before the place to type is found, and the undo writer writes their snapshots in the
  // seconds a person takes before typing.
  driver.Advance(1000);
  driver.UndoStore().Flush();
  DWORD clock = 0;
  double cpu = 0;
  // Where to type is found before the clock starts: reading the whole source is no part of a
  // keystroke.
  const int at = static_cast<int>(driver.SourceText().str().find(u"最初の段落"));
  const int keys = KeysPerIteration();
  // The k-th key typed shows as k characters before the paragraph's text.
  auto shown = [&](int typed) {
    return VisibleText(FirstParagraph(driver)).find(std::u16string(static_cast<std::size_t>(typed), u'x') + u"最初") !=
           std::u16string::npos;
  };
  int typed = 0;
  for (auto _ : state) {
    for (int key = 0; key < keys; ++key) {
      // The writer has long written the snapshot of the key before, as it would have in the
      // second a person takes between keys (the clock jumps over it).
      if (key > 0) driver.UndoStore().Flush();
      driver.SourceEdit()->SetSel(at, at);
      const DWORD start = CHeadlessDriver::Now();
      const double startCpu = ThreadCpuMs();
      TypeOneKeyUntilShown(driver, [&] { return shown(typed + 1); });
      ++typed;
      clock = CHeadlessDriver::Now() - start;
      cpu += ThreadCpuMs() - startCpu;
    }
  }
  state.counters["clock_ms"] = clock;
  state.counters["ui_cpu_ms"] = cpu / (static_cast<double>(state.iterations()) * keys);
}
// One iteration: a second character would find the first one already shown. Five editors,
// one keystroke each, give a median steadier than one keystroke on a busy machine.
// On pages of 100 KB and 1 MB: the work beyond the fixed delay should not grow with the page.
BENCHMARK(BM_TypedCharSourceToDesign)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The labels of the page's first paragraph, painted once as at each paint of the design view
// while it is selected: one for it and one for each of its siblings, every block of the page.
void BM_BillboardPaint(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !ShowBigPage(driver, static_cast<std::size_t>(state.range(0)))) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  CBillboards boards;
  boards.Build(FirstParagraph(driver));
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 1280, 1024);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  for (auto _ : state) boards.PaintAll(dc);
  state.counters["labels"] = boards.GetSize();
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
}
BENCHMARK(BM_BillboardPaint)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

// The values of an attribute over the page, asked for again while the page stands (as the
// completion list asks at each "=" typed).
void BM_AttributeValuesAgain(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !ShowBigPage(driver, static_cast<std::size_t>(state.range(0)))) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  CDocHelper helper;
  helper.m_document = static_cast<IHTMLDocument2*>(driver.DesignDocument());
  CStrArray first;
  helper.CollectAttributeValues(u"title", first);
  for (auto _ : state) {
    CStrArray values;
    helper.CollectAttributeValues(u"title", values);
    benchmark::DoNotOptimize(values.GetSize());
  }
  state.counters["values"] = static_cast<double>(first.GetSize());
}
BENCHMARK(BM_AttributeValuesAgain)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(5);

// One character put into the design page by a design edit and carried by its element.
void BM_TypedCharDesignToSource_1MB(benchmark::State& state) {
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !ShowBigPage(driver)) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  for (auto _ : state) {
    engine::Element* first = FirstParagraph(driver);
    engine::Document::ReplaceData(first->firstChild(), 0, 0, u"y");
    driver.Frame()->CommitEdit(CEditCommit{true, CEditCommit::Follow::ElementLive, first, u""});
    benchmark::DoNotOptimize(driver.SourceText());
  }
}
BENCHMARK(BM_TypedCharDesignToSource_1MB)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
