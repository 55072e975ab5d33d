// Full analysis of pages made of real documentation pages, beside gumbo's parse of the same
// bytes in the same run; both report MB/s of the page's UTF-8 size. Then the incremental
// update after one typed character at 1 %, 50 % and 99 % of a 1 MB, a 1.9 MB and a 4 MB page,
// told the edit's place and handed the whole edited page. The program ends with a summary: the
// analyser's throughput as a multiple of gumbo's at 0.25 to 4 MB, and the log-log slope of the
// full analysis over those sizes (1.0 is linear), both timed by the thread's processor time.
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
    ->ArgsProduct({{static_cast<int64_t>(kMB), static_cast<int64_t>(19 * kMB / 10), static_cast<int64_t>(4 * kMB)},
                   {1, 50, 99}})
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
    ->ArgsProduct({{static_cast<int64_t>(kMB), static_cast<int64_t>(19 * kMB / 10), static_cast<int64_t>(4 * kMB)},
                   {1, 50, 99}})
    ->Unit(benchmark::kMillisecond);

// This thread's processor time in milliseconds: on a shared machine the wall clock counts
// the time other work holds the processor, which tilts both the ratio and the slope.
double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One run of each, in milliseconds of the thread's processor time.
double AnalyseOnceMs(std::size_t bytes) {
  const CString& page = PageUtf16(bytes);
  const double begin = ThreadMs();
  {
    CTagAnal2 anal;
    anal.AnalyzeText(page.GetString(), 0);
  }
  return ThreadMs() - begin;
}

double GumboOnceMs(std::size_t bytes) {
  const std::string& page = PageUtf8(bytes);
  const double begin = ThreadMs();
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return ThreadMs() - begin;
}

// The least-squares slope of log(time) against log(size).
double Slope(const std::vector<std::size_t>& sizes, const std::vector<double>& ms) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const double x = std::log(static_cast<double>(sizes[i]));
    const double y = std::log(ms[i]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// Every size is analysed, and parsed by gumbo, once a round, the rounds going round the sizes,
// so that a stretch of load from other work falls on all of them alike; each figure is the
// best of its rounds, as load can only slow a run. The slope is fitted over all sizes.
void Summary() {
  CTagAnal::GetTagsInfo().Load();
  const std::vector<std::size_t> sizes = {kMB / 4, kMB / 2, kMB, 2 * kMB, 4 * kMB};
  constexpr int kRounds = 7;
  std::vector<double> ours(sizes.size(), 1e30), gumbo(sizes.size(), 1e30);
  for (int round = 0; round < kRounds; ++round)
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      ours[i] = std::min(ours[i], AnalyseOnceMs(sizes[i]));
      gumbo[i] = std::min(gumbo[i], GumboOnceMs(sizes[i]));
    }
  std::vector<double> ratios;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    ratios.push_back(gumbo[i] / ours[i]);
    std::printf("full analysis of %.2f MB: %.2f ms, gumbo %.2f ms: %.2fx gumbo's throughput\n",
                static_cast<double>(sizes[i]) / kMB, ours[i], gumbo[i], ratios.back());
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("median over the sizes: %.2fx gumbo's throughput\n", ratios[ratios.size() / 2]);
  std::printf("full analysis 0.25 MB to 4 MB: log-log slope %.2f (gumbo %.2f)\n", Slope(sizes, ours),
              Slope(sizes, gumbo));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary();
  return 0;
}
