// The analysis window of the running editor on a 1 MB Japanese page with a style sheet of a
// few hundred rules: choosing an element in its tree (the property list, the CSS trace and the
// source pane follow), opening and closing one property of the trace, and opening and closing
// the BODY's item of the element tree, each with its repaint. Beside them, gumbo's parse of
// the same page in the same run, as the machine's yardstick. Times are the UI thread's own
// processor time (the machine may be shared).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/RealPages.h"
#include "bench/ShownPage.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/CommCtrl.h"
#include "source/ETreeImpl.h"
#include "windows/Anal.h"
#include "windows/ElemTree2.h"
#include "windows/MidView.h"
#include "windows/StyleAppliedView.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kAnalysisWindow = 32810;

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("qv-anal-bench-" + std::to_string(::getpid()) + "-" + name);
}

// Rules for every kind of element of the body, repeated with classes and nesting, so that an
// element's trace holds many properties, each with several rules down its chain of parents.
std::string StyleSheet() {
  std::string css;
  const char* const kinds[] = {"body", "h2", "p", "b", "i", "ul", "li", "table", "td", "#chosen", ".note"};
  for (int i = 0; i < 30; ++i)
    for (const char* kind : kinds)
      css += std::string(i % 2 ? "body " : "") + kind + " { color: #" + std::to_string(100 + i) +
             "; margin: " + std::to_string(i) + "px; padding: 1px " + std::to_string(i) +
             "px; font-size: " + std::to_string(10 + i % 8) + "px; line-height: 1." + std::to_string(i % 9) +
             "; letter-spacing: 0; border-left: 1px solid gray }\n";
  return css;
}

std::string PageText() {
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>分析の見本</title>\n<style>\n" +
         StyleSheet() + "</style>\n</head>\n<body>\n<p id=\"chosen\" class=\"note\">最初の<b id=\"bold\">段落</b></p>\n" +
         benchpages::JapaneseBody(1u << 20) + "</body>\n</html>\n";
}

const fs::path& BigPage() {
  static const fs::path path = [] {
    const fs::path file = Scratch("page.html");
    std::ofstream(file, std::ios::binary) << PageText();
    return file;
  }();
  return path;
}

CHeadlessDriver* g_driver = nullptr;

// One editor with the window shown for every case, closed at the end.
CHeadlessDriver& Editor() {
  static CHeadlessDriver* driver = g_driver = [] {
    auto* d = new CHeadlessDriver(Scratch("home").string());
    if (!d->Start({}, true)) return d;
    benchpages::ShowInEditor(*d, BigPage());
    d->Advance(2000);
    d->Command(kAnalysisWindow);
    d->Pump();
    // The trace's page in front, as when the user reads it.
    if (CAnal* anal = d->Frame() ? d->Frame()->GetAnal() : nullptr)
      if (CWnd* page = anal->GetStyleAppliedView()->GetParent())
        static_cast<CMidAnalDlg*>(page)->SelectPage(1);
    d->Pump();
    return d;
  }();
  return *driver;
}

CAnal* Anal() {
  CHeadlessDriver& driver = Editor();
  CAnal* anal = driver.Frame() ? driver.Frame()->GetAnal() : nullptr;
  return anal && anal->IsWindowVisible() ? anal : nullptr;
}

int IndexOf(const char16_t* id) {
  CHeadlessDriver& driver = Editor();
  engine::Element* element = driver.DesignDocument() ? driver.DesignDocument()->elementById(id) : nullptr;
  return element ? driver.Frame()->GetElementTree()->IndexOfElement(static_cast<IHTMLElement*>(element)) : -1;
}

// Choosing one element, then the other, in the tree: the middle pane and the source pane follow.
void BM_AnalysisChooseElement(benchmark::State& state) {
  CAnal* anal = Anal();
  const int first = IndexOf(u"chosen"), second = IndexOf(u"bold");
  if (!anal || first < 0 || second < 0) {
    state.SkipWithError("the analysis window did not show the page");
    return;
  }
  CElemTree2* tree = anal->GetTreePane();
  bool flip = false;
  double ms = 0;
  for (auto _ : state) {
    flip = !flip;
    ms += benchpages::TimeMs([&] {
      tree->SelectTargetItem(flip ? first : second);
      Editor().Pump();
    });
  }
  state.counters["thread_ms"] = benchmark::Counter(ms / static_cast<double>(state.iterations()));
  state.counters["trace_rows"] = static_cast<double>(anal->GetStyleAppliedView()->GetTreeList().m_rows.size());
}
BENCHMARK(BM_AnalysisChooseElement)->Unit(benchmark::kMillisecond)->Iterations(10);

// One property of the bold element's trace opened and closed, each with its repaint.
void BM_AnalysisTraceExpandCollapse(benchmark::State& state) {
  CAnal* anal = Anal();
  const int bold = IndexOf(u"bold");
  if (!anal || bold < 0) {
    state.SkipWithError("the analysis window did not show the page");
    return;
  }
  anal->GetTreePane()->SelectTargetItem(bold);
  Editor().Pump();
  CTreeList& list = anal->GetStyleAppliedView()->GetTreeList();
  CTLRow* property = nullptr;
  for (const CTLRowPtr& row : list.m_rows)
    if (row->Depth() == 1 && row->m_children.size() > 1) {
      property = row.get();
      break;
    }
  if (!property) {
    state.SkipWithError("the trace shows no property with rules");
    return;
  }
  // A toggle repaints the list at once; the editor's idle pass that follows any message is
  // left out of the time (BM_IdlePass of IdleUpdateBench times it).
  double ms = 0;
  for (auto _ : state) {
    ms += benchpages::TimeMs([&] {
      property->ToggleExpanded();
      property->ToggleExpanded();
    });
    state.PauseTiming();
    Editor().Pump();
    state.ResumeTiming();
  }
  state.counters["thread_ms_each"] = benchmark::Counter(ms / 2 / static_cast<double>(state.iterations()));
  state.counters["trace_rows"] = static_cast<double>(list.m_rows.size());
}
BENCHMARK(BM_AnalysisTraceExpandCollapse)->Unit(benchmark::kMillisecond)->Iterations(10);

// The BODY's item of the element tree (thousands of children) closed and opened again.
void BM_AnalysisTreeCollapseExpand(benchmark::State& state) {
  CAnal* anal = Anal();
  engine::Document* page = Editor().DesignDocument();
  const int body = anal && page ? Editor().Frame()->GetElementTree()->IndexOfElement(
                                      static_cast<IHTMLElement*>(page->body()))
                                : -1;
  if (!anal || body < 0) {
    state.SkipWithError("the analysis window did not show the page");
    return;
  }
  CElemTree2* tree = anal->GetTreePane();
  HTREEITEM item = tree->GetKeyedTree().ItemFromKey(tree->KeyOfNode(body));
  if (!item) {
    state.SkipWithError("the BODY has no item");
    return;
  }
  double ms = 0;
  for (auto _ : state)
    ms += benchpages::TimeMs([&] {
      tree->GetTreeCtrl().Expand(item, TVE_COLLAPSE);
      tree->UpdateWindow();
      tree->GetTreeCtrl().Expand(item, TVE_EXPAND);
      tree->UpdateWindow();
      Editor().Pump();
    });
  state.counters["thread_ms_each"] = benchmark::Counter(ms / 2 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AnalysisTreeCollapseExpand)->Unit(benchmark::kMillisecond)->Iterations(10);

// gumbo's parse of the same page.
void BM_GumboParseSamePage(benchmark::State& state) {
  const std::string page = PageText();
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(output);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_GumboParseSamePage)->Unit(benchmark::kMillisecond);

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
