// Full analysis of pages made of real documentation pages, beside gumbo's parse of the same
// bytes in the same run; both report MB/s of the page's UTF-8 size. Then the incremental
// update after one typed character at 1 %, 50 % and 99 % of a 1 MB and a 4 MB page, told the
// edit's place and handed the whole edited page. The program ends with a summary: the
// analyser's throughput as a multiple of gumbo's, and the log-log slope of the full analysis
// from 0.25 to 4 MB (1.0 is linear), both timed by the thread's processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/RealPages.h"
#include "text/TagAnalConstructs.h"

namespace {

using benchpages::PageUtf8;

const CString& PageUtf16(std::size_t bytes) {
  static std::map<std::size_t, CString> made;
  auto found = made.find(bytes);
  if (found != made.end()) return found->second;
  return made[bytes] = CString::FromUtf8(PageUtf8(bytes));
}

constexpr std::size_t kMB = 1u << 20;

void BM_TagAnalFull(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  const CString& page = PageUtf16(bytes);
  CTagAnal::GetTagsInfo().Load();
  long nodes = 0;
  for (auto _ : state) {
    CTagAnal2 anal;
    anal.AnalyzeText(page.GetString(), 0);
    nodes = static_cast<long>(anal.root.ChildCount());
    benchmark::DoNotOptimize(nodes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(PageUtf8(bytes).size()));
  state.counters["top_nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_TagAnalFull)->Arg(kMB)->Unit(benchmark::kMillisecond);

void BM_GumboParse(benchmark::State& state) { benchpages::GumboParse(state); }
BENCHMARK(BM_GumboParse)->Arg(kMB)->Unit(benchmark::kMillisecond);

// One character typed at 1 %, 50 % or 99 % of the page (the second argument, in per cent),
// the page of the first argument's size: the update told the edit's place, as the editor
// knows it.
void BM_TagAnalTypedCharacter(benchmark::State& state) {
  const CString& page = PageUtf16(static_cast<std::size_t>(state.range(0)));
  const int at = static_cast<int>(page.str().size() * static_cast<std::size_t>(state.range(1)) / 100);
  CTagAnal2 anal;
  anal.AnalyzeText(page.GetString(), 0);
  bool typed = false;
  for (auto _ : state) {
    // Typing and taking it back in turn: each round is one character's update.
    if (typed)
      anal.ReplaceText(at, 1, u"", 0);
    else
      anal.ReplaceText(at, 0, u"x", 1);
    typed = !typed;
    benchmark::DoNotOptimize(anal.root.ChildCount());
  }
}
BENCHMARK(BM_TagAnalTypedCharacter)
    ->ArgsProduct({{static_cast<int64_t>(kMB), static_cast<int64_t>(4 * kMB)}, {1, 50, 99}})
    ->Unit(benchmark::kMillisecond);

// The same edit handed over as the whole edited page, which the update compares with the
// page it holds to find the edit.
void BM_TagAnalTypedCharacterWholeText(benchmark::State& state) {
  const CString& page = PageUtf16(static_cast<std::size_t>(state.range(0)));
  std::u16string edited = page.str();
  edited.insert(edited.size() * static_cast<std::size_t>(state.range(1)) / 100, u"x");
  CTagAnal2 anal;
  anal.AnalyzeText(page.GetString(), 0);
  bool typed = false;
  for (auto _ : state) {
    // Typing and taking it back in turn: each round is one character's update.
    anal.UpdateText(typed ? page.GetString() : edited.c_str());
    typed = !typed;
    benchmark::DoNotOptimize(anal.root.ChildCount());
  }
}
BENCHMARK(BM_TagAnalTypedCharacterWholeText)
    ->ArgsProduct({{static_cast<int64_t>(kMB), static_cast<int64_t>(4 * kMB)}, {1, 50, 99}})
    ->Unit(benchmark::kMillisecond);

// This thread's processor time in milliseconds: on a shared machine the wall clock counts
// the time other work holds the processor, which tilts both the ratio and the slope.
double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Best of `runs`, in milliseconds of the thread's processor time; the small page is run more
// often, so that a busy machine does not tilt the slope.
template <typename F>
double BestMs(F run, int runs = 5) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const double begin = ThreadMs();
    run();
    best = std::min(best, ThreadMs() - begin);
  }
  return best;
}

double AnalyseMs(std::size_t bytes) {
  const CString& page = PageUtf16(bytes);
  return BestMs(
      [&] {
        CTagAnal2 anal;
        anal.AnalyzeText(page.GetString(), 0);
      },
      bytes < kMB ? 20 : 5);
}

double GumboMs(std::size_t bytes) {
  const std::string& page = PageUtf8(bytes);
  return BestMs([&] {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  });
}

void Summary() {
  CTagAnal::GetTagsInfo().Load();
  const double small = AnalyseMs(kMB / 4), large = AnalyseMs(4 * kMB);
  const double ours = AnalyseMs(kMB), gumbo = GumboMs(kMB);
  std::printf("full analysis of 1 MB: %.2f ms, gumbo %.2f ms: %.2fx gumbo's throughput\n", ours, gumbo, gumbo / ours);
  std::printf("full analysis 0.25 MB %.2f ms, 4 MB %.2f ms: log-log slope %.2f\n", small, large,
              std::log(large / small) / std::log(16.0));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary();
  return 0;
}
