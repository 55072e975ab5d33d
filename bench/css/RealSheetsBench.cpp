// The style-sheet parser on the largest real sheets at hand, beside lightningcss on the same
// bytes in the same run: the sheets of five widely used style frameworks, which
// scripts/install-bench-peers puts under build/bench-peers with the peer. For each sheet the
// parse, detail pass and colour ranges (best of several runs, this thread's processor time)
// and lightningcss's parse and print (best of its runs, the node process's processor time);
// then the median of the five ratios. A sheet or the peer that is missing is skipped.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <time.h>

#include "platform/mfc/String.h"

#include "css/CssArea.h"

namespace {

const char* const kSheets[] = {
    "bulma/css/bulma.css",
    "semantic-ui-css/semantic.css",
    "uikit/dist/css/uikit.css",
    "bootstrap/dist/css/bootstrap.css",
    "foundation-sites/dist/css/foundation.css",
};

std::filesystem::path Modules() {
  const char* given = std::getenv("QV_BENCH_PEERS");
  return given ? std::filesystem::path(given)
               : std::filesystem::path(QV_SOURCE_DIR) / "build/bench-peers/node_modules";
}

double ThreadProcessorMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The best of the runs of the parse, the detail pass and the colour ranges, in milliseconds.
double OursMs(const std::u16string& sheet, int runs) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    const double begin = ThreadProcessorMs();
    CMildCss2 css;
    css.Text().SetText(sheet.c_str());
    css.Dic().ParseRange(0, css.Text().GetLength() - 1);
    css.Dic().Root().Analyse();
    CMildCss::CAreaDic::ColRangeA marks;
    css.Dic().CollectColourRanges(marks);
    best = std::min(best, ThreadProcessorMs() - begin);
  }
  return best;
}

// lightningcss's best parse and print of the file in processor milliseconds; below 0 when it
// cannot run.
double PeerMs(const std::filesystem::path& file, int runs) {
  const std::filesystem::path script = std::filesystem::path(QV_SOURCE_DIR) / "bench/css/lightningcss-parse.cjs";
  const std::string command = "node \"" + script.string() + "\" \"" + Modules().string() + "\" \"" +
                              file.string() + "\" " + std::to_string(runs) + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  double wall = -1, processor = -1;
  if (!pipe || std::fscanf(pipe.get(), "%lf %lf", &wall, &processor) != 2) return -1;
  return processor;
}

}  // namespace

int main() {
  std::vector<double> ratios;
  for (const char* name : kSheets) {
    const std::filesystem::path file = Modules() / name;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::printf("%-42s missing (scripts/install-bench-peers)\n", name);
      continue;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::u16string sheet = CString::FromUtf8(bytes.str()).str();
    const double ours = OursMs(sheet, 15);
    const double peer = PeerMs(file, 15);
    if (peer <= 0) {
      std::printf("%-42s %7zu bytes  ours %7.2f ms  lightningcss skipped (no node or no package)\n", name,
                  bytes.str().size(), ours);
      continue;
    }
    ratios.push_back(peer / ours);
    std::printf("%-42s %7zu bytes  ours %7.2f ms  lightningcss %7.2f ms  %.2fx its throughput\n", name,
                bytes.str().size(), ours, peer, peer / ours);
  }
  if (ratios.empty()) return 0;
  std::sort(ratios.begin(), ratios.end());
  std::printf("median over %zu sheets: %.2fx lightningcss's throughput\n", ratios.size(), ratios[ratios.size() / 2]);
  return 0;
}
