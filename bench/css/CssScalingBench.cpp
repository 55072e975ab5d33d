// How the style-sheet parser's time grows with the sheet: parse and colour ranges of sheets
// made of one rule repeated, of a mixed sheet and of kinds only a tool or a mistake writes
// (one huge block; open constructs without spaces; long text without '{', one selector full
// of unclosed pseudo-classes and attribute selectors), at doubling sizes. Prints each size's
// times and the log-log slope of time against size (1.0 is linear). The slope is meant to
// be the same on a busy machine as on an idle one, so:
// - each size is run seven times and the median is taken (one run slowed by other work, or
//   one lucky run, moves it less than a best or a mean), and the runs go round the sizes;
// - the time is the thread's processor time (page faults included), which does not count
//   the time the thread waits while other work has the processor; wall time is printed too;
// - every run starts with the heap's free memory (and the parser's own kept blocks) given back
//   to the system, as on the first parse of a sheet: otherwise the small sheets reuse pages the previous run faulted in
//   while the large ones, whose memory the heap gives back, fault in all of theirs, and
//   the slope measures the heap's caching more than the parser;
// - the slope is fitted by least squares over all sizes, not read off the two ends; it is
//   printed for the fastest runs too, which other work can only slow, never speed up.
// Then, on the 1 MB mixed sheet: the incremental re-parse after one typed character at
// 1 %, 50 % and 99 %, given the whole new text and given the edit, and the parse beside
// lightningcss's parse and print of the same sheet when node and the package are there
// (scripts/install-bench-peers), skipped otherwise.
// `bench_CssScalingBench [--runs=N] [WORD]` runs each size N times and only the series whose
// name holds WORD. To tell the parser's work from the machine's memory, count each parse's
// instructions and cache misses under a simulator, one profile per parse:
//   valgrind --tool=callgrind --cache-sim=yes --dump-after='*ParseOnce*' bench_CssScalingBench --runs=1 import
// Instructions that grow in step with the sheet while the time grows faster mean the time
// goes to memory (first touch, a cache shared with other work), not to more work per character.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include "platform/mfc/String.h"

#include "css/CssArea.h"
#include "css/NodeArena.h"

namespace {

const std::u16string kMixedRules[] = {
    u"/* section */\nbody, html { margin: 0; padding: 0; font-family: 'Noto Sans', sans-serif; }\n",
    u"a[href^=\"http\"]:hover > span.note#n1::after { content: \"→\"; color: #ff8800; }\n",
    u"@media screen and (max-width: 600px) {\n  .nav li + li { display: none; margin: 0 auto }\n"
    u"  .box { background: rgb(10,20,30) url( 'img/a b.png' ) no-repeat, url(b.png); }\n}\n",
    u"div.card { box-shadow: 0 1px 2px rgba(0,0,0,.2), inset 0 0 4px #333; width: calc(100% - (2px * 3)); }\n",
    u"h1, h2, h3 { font-weight: bold; color: navy }\n",
    u"@font-face { font-family: X; src: url(x.woff) format('woff'); }\n",
    u"ul > li:nth-child(2n+1):not(.skip) ~ li { border: 1px solid hsl(120, 50%, 50%); }\n"};

std::u16string Repeat(const std::u16string& rule, std::size_t count) {
  std::u16string sheet;
  sheet.reserve(rule.size() * count);
  for (std::size_t i = 0; i < count; ++i) sheet += rule;
  return sheet;
}

std::u16string Mixed(std::size_t size) {
  std::u16string sheet;
  for (std::size_t i = 0; sheet.size() < size; ++i) sheet += kMixedRules[i % std::size(kMixedRules)];
  return sheet;
}

double ThreadProcessorMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

long ThreadPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// One run: the parse, the detail pass and the colour ranges of the sheet.
struct Run {
  double processor;  // milliseconds of this thread's processor time
  double wall;       // milliseconds
  long faults;       // page faults
};

Run ParseOnce(const std::u16string& sheet) {
  malloc_trim(0);
  cssarena::GiveBackSpares();
  const long faults = ThreadPageFaults();
  const double processor = ThreadProcessorMs();
  const auto begin = std::chrono::steady_clock::now();
  CMildCss2 css;
  css.Text().SetText(sheet.c_str());
  css.Dic().ParseRange(0, css.Text().GetLength() - 1);
  css.Dic().Root().Analyse();
  CMildCss::CAreaDic::ColRangeA marks;
  css.Dic().CollectColourRanges(marks);
  const auto end = std::chrono::steady_clock::now();
  return {ThreadProcessorMs() - processor, std::chrono::duration<double, std::milli>(end - begin).count(),
          ThreadPageFaults() - faults};
}

// Runs of each size (--runs=N, 7 unless told; one is enough to count instructions under a
// simulator). Set by main before any series runs.
int g_runs = 7;

// The shortest of g_runs runs in wall time, as the peer's figure is its best run.
double BestParseMs(const std::u16string& sheet) {
  double best = 1e30;
  for (int run = 0; run < g_runs; ++run) best = std::min(best, ParseOnce(sheet).wall);
  return best;
}

// The least-squares slope of log(time) against log(size).
double Slope(const std::vector<std::u16string>& sheets, const std::vector<double>& ms) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(sheets.size());
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const double x = std::log(static_cast<double>(sheets[i].size()));
    const double y = std::log(ms[i]);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// The word a series' name must hold to run (empty: all, then the typed characters and the
// peer). Set by main before any series runs.
std::string g_only;

// The runs go round the sizes, so that a stretch of load from other work falls on all sizes
// alike rather than on the runs of one.
void Series(const char* name, const std::vector<std::u16string>& sheets) {
  if (std::string_view(name).find(g_only) == std::string_view::npos) return;
  std::printf("%s (medians of %d runs)\n", name, g_runs);
  std::vector<std::vector<Run>> runs(sheets.size());
  for (int run = 0; run < g_runs; ++run)
    for (std::size_t i = 0; i < sheets.size(); ++i) runs[i].push_back(ParseOnce(sheets[i]));
  std::vector<double> processors, fastest, walls;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    std::vector<Run>& r = runs[i];
    const auto byProcessor = [](const Run& a, const Run& b) { return a.processor < b.processor; };
    std::sort(r.begin(), r.end(), byProcessor);
    const Run median = r[g_runs / 2];
    std::vector<double> wall;
    for (const Run& one : r) wall.push_back(one.wall);
    std::sort(wall.begin(), wall.end());
    const double medianWall = wall[g_runs / 2];
    processors.push_back(median.processor);
    fastest.push_back(r.front().processor);
    walls.push_back(medianWall);
    std::printf("  %8zu chars  processor %9.2f ms (runs %.2f to %.2f)  %6.2f MB/s  wall %9.2f ms  %6ld page faults\n",
                sheets[i].size(), median.processor, r.front().processor, r.back().processor,
                sheets[i].size() * 2 / 1e6 / (median.processor / 1e3), medianWall, median.faults);
  }
  std::printf("  log-log slope %.2f in processor time (fastest runs %.2f, wall time %.2f)\n",
              Slope(sheets, processors), Slope(sheets, fastest), Slope(sheets, walls));
}

// Best of the runs of one typed character at the offset, in milliseconds: the text
// changes, the re-parse from there and the re-analysis; the character is taken back
// between runs. With the whole text given (as a caller that holds only the new text does)
// the text is replaced and the parser finds the unchanged end by comparing; with the edit
// given, the character is put into the text and the parser is told where.
double TypedCharacterMs(const std::u16string& sheet, std::size_t at, bool editGiven) {
  CMildCss2 css;
  css.Text().SetText(sheet.c_str());
  css.Dic().ParseRange(0, css.Text().GetLength() - 1);
  css.Dic().Root().Analyse();
  std::u16string edited = sheet;
  edited.insert(at, u"x");
  const int offset = static_cast<int>(at);
  double best = 1e30;
  for (int run = 0; run < 10; ++run) {
    const bool typing = run % 2 == 0;
    const auto begin = std::chrono::steady_clock::now();
    if (!editGiven) {
      css.Text().SetText(typing ? edited.c_str() : sheet.c_str());
      css.Dic().ReparseFrom(offset);
    } else if (typing) {
      css.Text().InsertAt(u"x", offset);
      css.Dic().ReparseEdit(offset, 0, 1);
    } else {
      css.Text().DeleteRange(offset, offset);
      css.Dic().ReparseEdit(offset, 1, 0);
    }
    css.Dic().ReanalyseFrom(offset);
    const auto end = std::chrono::steady_clock::now();
    if (typing) best = std::min(best, std::chrono::duration<double, std::milli>(end - begin).count());
  }
  return best;
}

// lightningcss's best parse and print of the sheet in milliseconds; below 0 when it cannot run.
double PeerMs(const std::u16string& sheet) {
  const std::filesystem::path here = std::filesystem::path(QV_SOURCE_DIR) / "bench/css";
  const char* given = std::getenv("QV_BENCH_PEERS");
  const std::filesystem::path modules =
      given ? std::filesystem::path(given) : here / "../../build/bench-peers/node_modules";
  if (!std::filesystem::exists(modules / "lightningcss") || std::system("node --version > /dev/null 2>&1") != 0)
    return -1;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "qv-css-bench-sheet.css";
  std::ofstream(file, std::ios::binary) << CString(sheet.c_str()).ToUtf8();
  const std::string command = "node \"" + (here / "lightningcss-parse.cjs").string() + "\" \"" + modules.string() +
                              "\" \"" + file.string() + "\" 5";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  double ms = -1;
  if (!pipe || std::fscanf(pipe.get(), "%lf", &ms) != 1) ms = -1;
  std::filesystem::remove(file);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with("--runs="))
      g_runs = std::max(1, std::atoi(argv[i] + 7));
    else
      g_only = arg;
  }
  std::vector<std::u16string> repeated;
  // 22 characters a rule: 0.25 M to 4 M characters.
  for (std::size_t count = 12000; count <= 192000; count *= 2)
    repeated.push_back(Repeat(u"a.href { color: red }\n", count));
  Series("a.href { color: red } repeated 12,000 to 192,000 times", repeated);

  std::vector<std::u16string> mixed;
  for (std::size_t size = 256 * 1024; size <= 4096 * 1024; size *= 2) mixed.push_back(Mixed(size));
  Series("mixed sheet, 256 K to 4 M characters", mixed);

  // Sheets no one writes by hand but a tool or a mistake may: one block of a great many
  // quoted values and url references, and at-rules and colour functions left open in a sheet
  // without spaces. Their searches once ran on through the rest of the block or sheet.
  std::vector<std::u16string> block, open;
  for (std::size_t count = 12000; count <= 192000; count *= 2) {
    block.push_back(u"a{" + Repeat(u"b:'x' url(y);", count + count / 2) + u"}");
    open.push_back(Repeat(u"@import'x';a{b:rgb(1}", count));
  }
  Series("one block of 18,000 to 288,000 quoted values and url references", block);
  Series("@import'x';a{b:rgb(1} repeated 12,000 to 192,000 times", open);

  // Text with no '{' is one selector: every unclosed functional pseudo-class and attribute
  // selector in it searched the rest of it for its ')', '=' or ']'.
  std::vector<std::u16string> lang, quoted;
  for (std::size_t size = 24 * 1024; size <= 192 * 1024; size *= 2) {
    lang.push_back(Repeat(u":lang([", size / 7));
    quoted.push_back(Repeat(u":nth-child('a[b\"c[d='e:lang(f ", size / 30));
  }
  Series(":lang([ repeated, 24 K to 192 K characters, no '{'", lang);
  Series(":nth-child('a[b\"c[d='e:lang(f and a space, repeated, 24 K to 192 K characters, no '{'", quoted);

  if (!g_only.empty()) return 0;
  const std::u16string& sheet = mixed[2];
  std::printf("one typed character in the 1 MB mixed sheet (re-parse and re-analysis)\n");
  for (int percent : {1, 50, 99}) {
    const std::size_t at = sheet.size() * percent / 100;
    std::printf("  at %2d %%  %8.3f ms whole text given  %8.3f ms edit given\n", percent,
                TypedCharacterMs(sheet, at, false), TypedCharacterMs(sheet, at, true));
  }

  const double ours = BestParseMs(sheet);
  const double peer = PeerMs(sheet);
  if (peer < 0)
    std::printf("lightningcss: skipped (no node, or no package under build/bench-peers)\n");
  else
    std::printf("1 MB mixed sheet: parse and colour ranges %.2f ms, lightningcss parse and print %.2f ms: "
                "%.2fx lightningcss's throughput\n", ours, peer, peer / ours);
  return 0;
}
