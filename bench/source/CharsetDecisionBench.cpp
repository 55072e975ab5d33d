// Reading a page to edit: the bytes read, the charset decided from the page's own declaration
// and the text decoded, as the open does it for the 9.9 MB Japanese page of the large-page
// benchmark (UTF-8, declared in its head) and for a 1 MB Shift_JIS page declared only by a
// charset= far down its body. Thread CPU, so that a loaded machine shows the work, not the wait.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "bench/RealPages.h"
#include "document/StartUp.h"
#include "source/SourceCont.h"
#include "text/MLangConv.h"

namespace {

namespace fs = std::filesystem;

fs::path Write(const std::string& name, const std::string& bytes) {
  const fs::path file = fs::temp_directory_path() / ("qv-bench-charset-" + std::to_string(::getpid()) + name);
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

void Read(benchmark::State& state, const std::string& bytes, const char* expected) {
  const fs::path file = Write(".html", bytes);
  const CString path = CString::FromUtf8(file.string());
  StartUp();
  CMLangConv conv;
  conv.CreateMLang();
  double ms = 0;
  for (auto _ : state) {
    const double start = benchpages::ThreadMs();
    CSourceCont cont;
    cont.SetConverter(&conv);
    CString text, charset;
    const int read = cont.ReadWithCharset(text, path.GetString(), charset);
    if (read != 0 || charset.CompareNoCase(CString::FromUtf8(expected)) != 0) {
      std::fprintf(stderr, "read %d as %s: %s\n", read, charset.ToUtf8().c_str(), cont.GetRefusal().ToUtf8().c_str());
      state.SkipWithError("the page was not read in its charset");
      break;
    }
    ms += benchpages::ThreadMs() - start;
    benchmark::DoNotOptimize(text);
  }
  state.counters["thread_ms"] = benchmark::Counter(ms / static_cast<double>(state.iterations()));
  fs::remove(file);
}

// Shift_JIS text with its declaration after 1 MB of body: the page is searched to its end.
std::string LateDeclaredShiftJis() {
  std::string page = "<html><head><title>x</title></head><body>\n";
  const std::string line = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\x82\xc5\x82\xb7\x81\x42<br>\n";
  while (page.size() < 1024u * 1024u) page += line;
  return page + "<p>charset=\"shift_jis\"</p></body></html>\n";
}

void BM_ReadJapanese_9_9MB(benchmark::State& state) { Read(state, benchpages::LargeJapanesePage(), "utf-8"); }
BENCHMARK(BM_ReadJapanese_9_9MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadLateDeclared_1MB(benchmark::State& state) { Read(state, LateDeclaredShiftJis(), "shift_jis"); }
BENCHMARK(BM_ReadLateDeclared_1MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
