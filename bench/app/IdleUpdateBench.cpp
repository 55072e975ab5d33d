// The idle update of the running editor on a 1 MB Japanese page with every bar shown: one
// idle pass (every tool-bar button and status pane asks the frame for its state), the same
// right after a character typed in the source view, and the handler lookup alone for every
// button (no handler run), which the message maps answer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/ShownPage.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/ControlBar.h"
#include "platform/mfc/ToolBar.h"
#include "platform/mfc/WinThread.h"
#include "source/RichSView.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("qv-idle-bench-" + std::to_string(::getpid()) + "-" + name);
}

// About a megabyte of headings, paragraphs, lists and tables in Japanese.
const fs::path& BigPage() {
  static const fs::path path = [] {
    const fs::path file = Scratch("page.html");
    std::string body;
    for (int i = 0; body.size() < (1u << 20); ++i) {
      body += "<h2>見出し " + std::to_string(i) + "：ひらがな・カタカナ・漢字</h2>\n";
      body += "<p class=\"note\">これは日本語の段落です。<b>太字</b>と<i>斜体</i>の文字もあります。</p>\n";
      body += "<ul><li>りんご</li><li>ミカン</li></ul>\n<table border=\"1\"><tr><td>お茶</td><td>百円</td></tr></table>\n";
    }
    std::ofstream(file, std::ios::binary)
        << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>大きな見本</title>\n"
        << "</head>\n<body>\n<p id=\"first\">最初の段落</p>\n" << body << "</body>\n</html>\n";
    return file;
  }();
  return path;
}

// One editor for every case (starting it on a megabyte takes seconds), closed at the end.
CHeadlessDriver* g_driver = nullptr;

CHeadlessDriver& Editor() {
  static CHeadlessDriver* driver = g_driver = [] {
    auto* d = new CHeadlessDriver(Scratch("home").string());
    if (!d->Start({}, true)) return d;
    benchpages::ShowInEditor(*d, BigPage());
    d->Advance(2000);
    return d;
  }();
  return *driver;
}

// The command ids of the buttons of the frame's visible tool bars.
std::vector<UINT> VisibleButtons(CMainFrame* frame) {
  std::vector<UINT> ids;
  for (CControlBar* bar : frame->GetControlBars()) {
    auto* toolBar = dynamic_cast<CToolBar*>(bar);
    if (!toolBar || !bar->IsVisible()) continue;
    const int count = toolBar->GetToolBarCtrl().GetButtonCount();
    for (int i = 0; i < count; ++i)
      if (const UINT id = toolBar->GetItemID(i); id != ID_SEPARATOR) ids.push_back(id);
  }
  return ids;
}

bool Ready(benchmark::State& state) {
  CHeadlessDriver& driver = Editor();
  if (driver.Frame() && driver.DesignDocument()) return true;
  state.SkipWithError("the editor did not show the page");
  return false;
}

void BM_IdlePass(benchmark::State& state) {
  if (!Ready(state)) return;
  CWinThread* thread = AfxGetThread();
  for (auto _ : state) thread->OnIdle(0);
  state.counters["buttons"] = static_cast<double>(VisibleButtons(Editor().Frame()).size());
  state.counters["bars"] = static_cast<double>(Editor().Frame()->GetControlBars().size());
}
BENCHMARK(BM_IdlePass)->Unit(benchmark::kMillisecond);

// The idle pass that follows a character typed in the source view (the typing untimed).
void BM_IdlePassAfterSourceKeystroke(benchmark::State& state) {
  if (!Ready(state)) return;
  CHeadlessDriver& driver = Editor();
  CWinThread* thread = AfxGetThread();
  const int at = static_cast<int>(driver.SourceText().str().find(u"最初の段落"));
  for (auto _ : state) {
    state.PauseTiming();
    driver.SourceEdit()->SetSel(at, at);
    driver.TypeText(driver.SourceWindow(), u"x");
    state.ResumeTiming();
    thread->OnIdle(0);
  }
}
BENCHMARK(BM_IdlePassAfterSourceKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

// The handler search of the frame's routing (active view, frame, application) for every
// visible button, as the idle update starts it, without running a handler.
void BM_HandlerLookupOfEveryButton(benchmark::State& state) {
  if (!Ready(state)) return;
  CMainFrame* frame = Editor().Frame();
  const std::vector<UINT> ids = VisibleButtons(frame);
  for (auto _ : state)
    for (UINT id : ids) {
      AFX_CMDHANDLERINFO info{nullptr, nullptr};
      benchmark::DoNotOptimize(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, nullptr, &info));
      benchmark::DoNotOptimize(frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info));
    }
  state.counters["buttons"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_HandlerLookupOfEveryButton)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_driver) {
    g_driver->Close();
    delete g_driver;
  }
  std::error_code ignored;
  fs::remove(BigPage(), ignored);
  fs::remove_all(Scratch("home"), ignored);
  return 0;
}
