// Full analysis of a 1 MB page made of real documentation pages, beside gumbo's parse of
// the same bytes in the same run; both report MB/s of the page's UTF-8 size. A third
// figure is the incremental update after one edit near the end of the page.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "text/TagAnalConstructs.h"

namespace {

// The fixture pages, repeated in turn until the page holds 1 MB of UTF-8.
const std::string& PageUtf8() {
  static const std::string page = [] {
    const std::filesystem::path dir =
        std::filesystem::path(__FILE__).parent_path() / "../../tests/fixtures/pages";
    std::vector<std::string> pages;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      pages.push_back(ss.str());
    }
    std::sort(pages.begin(), pages.end());
    std::string s;
    for (std::size_t i = 0; !pages.empty() && s.size() < (1u << 20); ++i)
      s += pages[i % pages.size()];
    return s;
  }();
  return page;
}

const CString& PageUtf16() {
  static const CString page = CString::FromUtf8(PageUtf8());
  return page;
}

void BM_TagAnalFull(benchmark::State& state) {
  const CString& page = PageUtf16();
  CTagAnal::GetTagsInfo().Load();
  long nodes = 0;
  for (auto _ : state) {
    CTagAnal2 anal;
    anal.AnalyzeText(page.GetString(), 0);
    nodes = static_cast<long>(anal.root.ChildCount());
    benchmark::DoNotOptimize(nodes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(PageUtf8().size()));
  state.counters["top_nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_TagAnalFull)->Unit(benchmark::kMillisecond);

void BM_GumboParse(benchmark::State& state) {
  const std::string& page = PageUtf8();
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(output);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_GumboParse)->Unit(benchmark::kMillisecond);

// One element typed at 1 %, 50 % or 98 % of the page (the argument, in per cent).
void BM_TagAnalIncrementalEdit(benchmark::State& state) {
  const CString& page = PageUtf16();
  std::u16string edited = page.str();
  edited.insert(edited.size() * static_cast<std::size_t>(state.range(0)) / 100, u"<b>x</b>");
  CTagAnal2 anal;
  for (auto _ : state) {
    state.PauseTiming();
    anal.UpdateText(page.GetString());
    state.ResumeTiming();
    anal.UpdateText(edited.c_str());
    benchmark::DoNotOptimize(anal.root.ChildCount());
  }
}
BENCHMARK(BM_TagAnalIncrementalEdit)->Arg(1)->Arg(50)->Arg(98)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
