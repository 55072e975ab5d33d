#pragma once
// Pages made of the real documentation pages under tests/fixtures/pages, for the benchmarks
// that set our analysers beside gumbo's parse of the same bytes; and the generated pages
// (Japanese text and markup repeated, DIVs nested deep) that the editor's and the engine's
// benchmarks open, made in one place so that both open the same bytes.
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

// The body of the Japanese pages the editor's benchmarks open: headings, paragraphs (with
// bold and italic words), lists and tables repeated until it holds at least `bytes` of UTF-8.
inline std::string JapaneseBody(std::size_t bytes) {
  std::string body;
  for (int i = 0; body.size() < bytes; ++i) {
    body += "<h2>見出し " + std::to_string(i) + "：ひらがな・カタカナ・漢字</h2>\n";
    body += "<p title=\"段落の説明です\">これは日本語の段落です。漢字とかなを含みます。「東京」と『大阪』へ行きました。"
            "<b>太字</b>と<i>斜体</i>の文字もあります。</p>\n";
    body += "<ul><li>りんご</li><li>ミカン</li><li>葡萄</li></ul>\n";
    body += "<table border=\"1\"><tr><td>お茶</td><td>百二十円</td></tr></table>\n";
  }
  return body;
}

// The 9.9 MB Japanese page the large-page benchmarks open.
inline std::string LargeJapanesePage() {
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>大きな見本</title>\n</head>\n"
         "<body>\n" +
         JapaneseBody(9900u * 1024u - 200) + "</body>\n</html>\n";
}

// 10 MB of one short log line as a paragraph, after a bare <body>, as the hostile-page run
// opens it: 140,000 paragraphs of ASCII and no head.
inline std::string LogLinesPage() {
  const std::string line = "<p>2026-12-12 13:57:35 INFO request handled in 12 ms for /index.html</p>\n";
  std::string page = "<body>";
  for (std::size_t size = ((10u << 20) - 64) / line.size(); size > 0; --size) page += line;
  return page;
}

// 50,000 DIVs nested in each other around one word.
inline std::string NestedDivsPage() {
  std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>入れ子</title></head><body>\n";
  for (int i = 0; i < 50000; ++i) page += "<div>";
  page += "一番奥";
  for (int i = 0; i < 50000; ++i) page += "</div>";
  return page + "\n</body></html>\n";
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
