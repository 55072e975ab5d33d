// Region-aware forward search over a generated 1 MB page, beside a plain find over the same
// text. Both walk every occurrence of the sought text from the start to the end of the page.
#include <benchmark/benchmark.h>

#include <string>

#include "text/HtmlStr.h"

namespace {

// About 1 MB of UTF-16 text: paragraphs with quoted attributes, comments, scripts and style
// blocks, so the region search has every kind of region to pass.
const std::u16string& Page() {
  static const std::u16string page = [] {
    std::u16string s = u"<html><head><title>Bench</title></head><body>\n";
    int i = 0;
    while (s.size() * sizeof(char16_t) < (1u << 20)) {
      s += u"<div class=\"item\" title='row <b>'><p>Paragraph text with <b>bold</b> and "
           u"<a href=\"page.htm\">a link</a>.</p></div>\n";
      if (i % 8 == 0) s += u"<!-- a comment with <b>tags</b> inside -->\n";
      if (i % 16 == 0) s += u"<script>if (a < b) { x = '<b>'; }</script>\n";
      if (i % 32 == 0) s += u"<style>/* <b> */ p { color: red; }</style>\n";
      ++i;
    }
    s += u"</body></html>";
    return s;
  }();
  return page;
}

void BM_FindInPlainText(benchmark::State& state) {
  const std::u16string& page = Page();
  long found = 0;
  for (auto _ : state) {
    CHtmlStr text(page.c_str());  // a fresh dictionary each round, built as the search goes
    for (int p = text.FindInPlainText(0, u"<b>"); p >= 0; p = text.FindInPlainText(p + 1, u"<b>"))
      ++found;
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size() * sizeof(char16_t)));
  state.counters["hits"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindInPlainText)->Unit(benchmark::kMillisecond);

void BM_U16StringFind(benchmark::State& state) {
  const std::u16string& page = Page();
  long found = 0;
  for (auto _ : state) {
    for (auto p = page.find(u"<b>"); p != std::u16string::npos; p = page.find(u"<b>", p + 1))
      ++found;
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(page.size() * sizeof(char16_t)));
  state.counters["hits"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_U16StringFind)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
