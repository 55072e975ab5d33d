#pragma once
// Pages made of the real documentation pages under tests/fixtures/pages, for the benchmarks
// that set our analysers beside gumbo's parse of the same bytes.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace benchpages {

// Processor time of this thread, in milliseconds: the machine may be shared, and time spent
// waiting for a processor belongs to neither side.
inline double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

template <typename F>
double TimeMs(F run) {
  const double begin = ThreadMs();
  run();
  return ThreadMs() - begin;
}

// The fixture pages in name order, repeated in turn until the page holds `bytes` of UTF-8.
// Only the benchmark's thread touches the cache.
inline const std::string& PageUtf8(std::size_t bytes) {
  static std::map<std::size_t, std::string> made;
  auto found = made.find(bytes);
  if (found != made.end()) return found->second;
  const std::filesystem::path dir = std::filesystem::path(QV_FIXTURES_DIR) / "pages";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".html") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> pages;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    pages.push_back(ss.str());
  }
  std::string s;
  for (std::size_t i = 0; !pages.empty() && s.size() < bytes; ++i) s += pages[i % pages.size()];
  return made[bytes] = s;
}

// gumbo's bare parse of the page of state.range(0) bytes: the peer both benchmarks report.
inline void GumboParse(benchmark::State& state) {
  const std::string& page = PageUtf8(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(output);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

}  // namespace benchpages
