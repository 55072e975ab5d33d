// The find dialog on a 1 MB Japanese page in the running editor: one Find of a text near the
// page's end, a Mark of every hit of a word found in each paragraph, and a Replace all of such
// a word (each iteration replaces it and back, so that every iteration finds the same page).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/ShownPage.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "source/FindDlg.h"
#include "source/RichSView.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("qv-find-bench-" + std::to_string(::getpid()) + "-" + name);
}

// About a megabyte of paragraphs in Japanese, each with the words the cases look for once.
const fs::path& BigPage() {
  static const fs::path path = [] {
    const fs::path file = Scratch("page.html");
    std::string body;
    for (int i = 0; body.size() < (1u << 20); ++i)
      body += "<p id=\"p" + std::to_string(i) + "\">段落" + std::to_string(i) +
              "の文です。りんごとみかん apple banana cherry <b>太字</b>の日本語のテキスト。</p>\n";
    std::ofstream(file, std::ios::binary)
        << "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>大きな見本</title>\n"
        << "</head>\n<body>\n" << body << "<p id=\"end\">最後の目印</p>\n</body>\n</html>\n";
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
    // The message boxes (Find's "not found", Mark's count) are answered at once.
    d->Display()->SetModalHook([](const ModalRequest&) { return IDOK; });
    d->Command(32860);  // the find dialog
    return d;
  }();
  return *driver;
}

CFindDlg* Dialog() {
  CMainFrame* frame = Editor().Frame();
  return frame ? frame->GetFindDlg() : nullptr;
}

bool Ready(benchmark::State& state) {
  CHeadlessDriver& driver = Editor();
  if (driver.Frame() && driver.DesignDocument() && Dialog()) return true;
  state.SkipWithError("the editor did not show the page and its find dialog");
  return false;
}

void SetTexts(const char16_t* text, const char16_t* replacement) {
  Dialog()->SetDlgItemText(CFindDlg::kSearchText, text);
  Dialog()->SetDlgItemText(CFindDlg::kReplaceText, replacement);
  Dialog()->GetDlgItem(CFindDlg::kScope)->SendMessage(CB_SETCURSEL, 0);
}

void Click(UINT id) {
  Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(Dialog()->GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
}

int Hits(const char16_t* word) {
  const std::u16string text = Editor().SourceText().GetString();
  const std::u16string sought(word);
  int n = 0;
  for (size_t at = text.find(sought); at != std::u16string::npos; at = text.find(sought, at + 1)) ++n;
  return n;
}

void BM_FindNearTheEnd(benchmark::State& state) {
  if (!Ready(state)) return;
  SetTexts(u"最後の目印", u"");
  for (auto _ : state) Click(CFindDlg::kFind);
}
BENCHMARK(BM_FindNearTheEnd)->Unit(benchmark::kMillisecond);

void BM_MarkEveryHit(benchmark::State& state) {
  if (!Ready(state)) return;
  SetTexts(u"みかん", u"");
  for (auto _ : state) Click(CFindDlg::kMark);
  state.counters["hits"] = Hits(u"みかん");
}
BENCHMARK(BM_MarkEveryHit)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReplaceAllEveryHitAndBack(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    SetTexts(u"りんご", u"林檎");
    Click(CFindDlg::kReplaceAll);
    SetTexts(u"林檎", u"りんご");
    Click(CFindDlg::kReplaceAll);
  }
  state.counters["hits"] = Hits(u"りんご");
}
BENCHMARK(BM_ReplaceAllEveryHitAndBack)->Unit(benchmark::kMillisecond)->Iterations(1);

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
