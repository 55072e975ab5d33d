// The whole editor through the headless driver on the page of 100,000 nested DIVs (the parser
// stops nesting at 200 levels, so one DIV holds about 99,800 empty ones and the word): one key
// typed in the design view at the word, and the one-second update that carries it into the
// source. "ui_cpu_ms" is the UI thread's processor time from the key until the source shows
// it, beyond the clock's idle waiting, and "key_cpu_ms" the part the key's own handling in the
// design view takes; the goal is well under a second.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ShownPage.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/Window.h"
#include "sync/UpdateLocA.h"

namespace {

namespace fs = std::filesystem;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string Home() { return (fs::temp_directory_path() / ("qv-bench-deepkey-" + std::to_string(::getpid()))).string(); }

fs::path DeepPage() {
  const fs::path file = fs::temp_directory_path() / ("qv-bench-deepkey-" + std::to_string(::getpid()) + ".html");
  std::string html = "<body>";
  for (int i = 0; i < 100000; ++i) html += "<div>";
  std::ofstream(file, std::ios::binary) << html << "x";
  return file;
}

// The last text of the page: the word at the bottom of the nesting.
engine::Node* TheWord(engine::Document* document) {
  engine::Node* last = nullptr;
  for (engine::Node* n = document->body(); n; n = n->nextInTree(document->body()))
    if (n->kind() == engine::NodeKind::Text) last = n;
  return last;
}

void BM_KeyInTheDeepPage(benchmark::State& state) {
  const fs::path page = DeepPage();
  CHeadlessDriver driver(Home());
  if (!driver.Start({}, true) || !benchpages::ShowInEditor(driver, page)) {
    state.SkipWithError("the editor did not reach page ready");
    return;
  }
  driver.Advance(2000);
  CDesignView* view = driver.Frame()->GetDesignView();
  double cpu = 0, keyCpu = 0;
  int typed = 0;
  for (auto _ : state) {
    // The caret before the word, as a click there puts it.
    CComQIPtr<IDocumentRange> ranges(static_cast<IHTMLDocument2*>(driver.DesignDocument()));
    CComPtr<IHTMLDOMRange> range;
    ranges->createRange(&range);
    range->setStart(static_cast<IHTMLDOMNode*>(TheWord(driver.DesignDocument())), 0);
    range->collapse(VARIANT_TRUE);
    view->SetSelectionRange(range);
    ::SetFocus(view->GetDocumentView()->window());
    const double start = ThreadCpuMs();
    driver.TypeText(view->GetSafeHwnd(), u"q");
    keyCpu += ThreadCpuMs() - start;
    ++typed;
    driver.Advance(CUpdateLocA::kDelay + 100, 10);
    cpu += ThreadCpuMs() - start;
    if (driver.SourceText().Find(CString(std::u16string(static_cast<size_t>(typed), u'q') + u"x").GetString()) < 0)
      state.SkipWithError("the source does not show the key");
  }
  state.counters["ui_cpu_ms"] = cpu / static_cast<double>(state.iterations());
  state.counters["key_cpu_ms"] = keyCpu / static_cast<double>(state.iterations());
  driver.Close();
  fs::remove(page);
}
BENCHMARK(BM_KeyInTheDeepPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
