// The whole editor through the headless driver on two 10 MB pages (9.9 MB of Japanese text and
// markup; 10 MB of log lines), opened from the command line: a key typed in the source view
// into BODY's own text halfway down the page (before a heading or a paragraph), and what
// follows it: a second later the design view takes the character, and then the source caret
// as its selection.
//
// - key_longest_ms: the longest 10 ms step of the editor's clock (every message and idle pass
//   due in it) in the three seconds after the key: input that arrives meanwhile waits that
//   long. Goal: under 1 s;
// - key_cpu_ms: the UI thread's processor time in those three seconds;
// - selection_cpu_ms: the source selection carried to the design view once more on its own
//   (CRichSView::sel_design_view, as the synchronisation asks it), UI thread processor time.
// The label shows what the design view selected (the character after the caret) and the text
// that holds it, for comparing builds: the place must not change.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/RealPages.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

std::string Home() { return (fs::temp_directory_path() / ("qv-bench-srckey-" + std::to_string(::getpid()))).string(); }

fs::path Written(const std::string& name, const std::string& html) {
  const fs::path file = fs::temp_directory_path() / ("qv-bench-srckey-" + std::to_string(::getpid()) + name);
  std::ofstream(file, std::ios::binary) << html;
  return file;
}

// Until the design view shows the page complete and the views are in step. The engine parses a
// large page on a worker thread, which needs real time: a step that handled nothing waits a
// millisecond, as the program's own loop would wait for the worker's message.
bool OpenShown(CHeadlessDriver& driver, const fs::path& page) {
  const std::u16string name = Utf8ToUtf16(page.filename().string());
  const auto limit = Clock::now() + std::chrono::minutes(20);
  while (Clock::now() < limit) {
    driver.Advance(10, 10);
    engine::Document* document = driver.DesignDocument();
    if (document && document->readyState() == u"complete" && document->url().find(name) != std::u16string::npos &&
        driver.SyncState() == 0)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// The design selection's text and the start of the text node it starts in.
std::string DesignSelection(CHeadlessDriver& driver) {
  CComPtr<IHTMLDOMRange> range;
  driver.Frame()->GetDesignView()->GetSelectionRange(&range);
  if (!range) return "(none)";
  CComBSTR selected;
  range->toString(&selected);
  CComPtr<IHTMLDOMNode> container;
  range->get_startContainer(&container);
  CComQIPtr<IHTMLDOMTextNode> text(container.p);
  CComBSTR data;
  if (text) text->toString(&data);
  const std::u16string around(data.m_str ? data.m_str : u"", std::min<size_t>(SysStringLen(data), 12));
  return "[" + Utf16ToUtf8(selected.m_str ? selected.m_str : u"") + "] in \"" + Utf16ToUtf8(around) + "\"";
}

void KeyInBody(benchmark::State& state, const std::string& html, const char16_t* before) {
  const fs::path page = Written(".html", html);
  for (auto _ : state) {
    CHeadlessDriver driver(Home());
    if (!driver.Start({Utf8ToUtf16(page.string())}, true) || !OpenShown(driver, page)) {
      state.SkipWithError("the page was not shown");
      break;
    }
    // The open's own confirmations and colouring.
    for (int i = 0; i < 500; ++i) driver.Advance(10, 10);
    CRichSView* edit = driver.SourceEdit();
    const CString source = driver.SourceText();
    const int caret = source.Find(before, source.GetLength() / 2);
    if (!edit || caret < 0) {
      state.SkipWithError("no place in BODY's own text");
      break;
    }
    ::SetFocus(driver.SourceWindow());
    edit->SetSel(caret, caret);
    const double cpuStart = benchpages::ThreadMs();
    driver.TypeText(driver.SourceWindow(), u"q");
    double longest = 0;
    for (int tick = 0; tick < 300; ++tick) {
      const auto start = Clock::now();
      driver.Advance(10, 10);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["key_cpu_ms"] = benchpages::ThreadMs() - cpuStart;
    state.counters["key_longest_ms"] = longest;
    const std::string shown = DesignSelection(driver);
    state.counters["selection_cpu_ms"] = benchpages::TimeMs([&] { edit->sel_design_view(); });
    if (DesignSelection(driver) != shown) state.SkipWithError("the selection moved when carried again");
    if (driver.SyncState() != 0) state.SkipWithError("the views are out of step after the key");
    state.SetLabel(shown);
    state.PauseTiming();
    driver.Close();
    state.ResumeTiming();
  }
  fs::remove_all(Home());
  fs::remove(page);
}

void BM_KeyInBody_Japanese_9_9MB(benchmark::State& state) {
  KeyInBody(state, benchpages::LargeJapanesePage(), u"<h2>");
}
BENCHMARK(BM_KeyInBody_Japanese_9_9MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KeyInBody_Log_10MB(benchmark::State& state) {
  KeyInBody(state, benchpages::LogLinesPage(), u"<p>");
}
BENCHMARK(BM_KeyInBody_Log_10MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
