// Start-up of the real program to a shown page, beside a browser's cold start to a picture of
// the same page, in one run: `quorvane --screenshot` under a virtual X server (Xvfb) and
// `chromium --headless --screenshot`, each a fresh process with a fresh home or profile, timed
// by the wall clock from its start to its exit with the picture written. Pages: 20 lines,
// 100 KB and 1.9 MB of real pages (the documentation pages under tests/fixtures/pages,
// repeated). The program ends with a table of the mean times and their ratios.
//
// Needs Xvfb (scripts/install-deps installs it); the browser's side runs when `chromium` is
// on the path (scripts/install-bench-peers installs Debian's package) and is skipped
// otherwise. QV_BENCH_PROGRAM names another build of the editor to time instead of the one
// built beside this benchmark (for figures before and after a change).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/RealPages.h"
#include "bench/VirtualScreen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKB = 1024;
// The main window takes this part of the 1280 x 960 screen; the browser draws the same area.
constexpr const char* kScreen = "1280x960x24";
constexpr const char* kBrowserWindow = "--window-size=960,720";
constexpr int kPatienceSeconds = 180;

fs::path Scratch() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("qv-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// A page of 20 lines: a heading, paragraphs, a list and a small table with a style sheet.
std::string SmallPage() {
  return "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>小さなページ</title>\n"
         "<style>body { font-family: sans-serif; margin: 24px; } h1 { color: #1f4e79; }</style>\n</head>\n<body>\n"
         "<h1>ようこそ</h1>\n<p>これは二十行のページです。<strong>太字</strong>と<em>斜体</em>があります。</p>\n"
         "<ul>\n<li>見出し</li>\n<li>段落</li>\n</ul>\n<table border=\"1\">\n"
         "<tr><th>名前</th><th>値</th></tr>\n<tr><td>一</td><td>1</td></tr>\n</table>\n</body>\n</html>\n";
}

// The page file for a size (0 for the 20-line page), written once.
const fs::path& PageFile(std::size_t bytes) {
  static std::map<std::size_t, fs::path> files;
  auto found = files.find(bytes);
  if (found != files.end()) return found->second;
  const fs::path file = Scratch() / ("page-" + std::to_string(bytes) + ".html");
  std::ofstream(file, std::ios::binary) << (bytes ? benchpages::PageUtf8(bytes) : SmallPage());
  return files[bytes] = file;
}

using benchscreen::Which;

std::string EditorProgram() {
  if (const char* given = std::getenv("QV_BENCH_PROGRAM")) return given;
  // Built beside this benchmark: <build>/bench/app/ and <build>/app/.
  return (fs::canonical("/proc/self/exe").parent_path() / "../../app/quorvane").lexically_normal().string();
}

// Why the last run failed: its exit status or signal, and the last line it wrote to its errors.
std::string& LastFailure() {
  static std::string why;
  return why;
}

// Runs a program to its end with `env` added to the environment, its output thrown away and its
// errors kept in `errors`; the wall-clock seconds it took, or a negative number when it failed
// or ran too long (LastFailure says why).
double TimeRun(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& errors) {
  std::vector<std::string> environment = env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool overridden = name == "QUORVANE_DISPLAY";  // the editor must use the X server
    for (const std::string& own : env) overridden = overridden || own.compare(0, name.size() + 1, name + "=") == 0;
    if (!overridden) environment.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto begin = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() - begin > std::chrono::seconds(kPatienceSeconds)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      LastFailure() = "no end after " + std::to_string(kPatienceSeconds) + " s";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return seconds;
  std::ifstream in(errors);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  LastFailure() = (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                     : "signal " + std::to_string(WTERMSIG(status))) +
                  (last.empty() ? "" : "; its last error: " + last);
  return -1;
}

benchscreen::VirtualScreen& Screen() {
  static benchscreen::VirtualScreen screen(kScreen);
  return screen;
}

std::map<std::string, double>& Means() {
  static std::map<std::string, double> means;
  return means;
}

std::string PageName(std::size_t bytes) {
  return bytes == 0 ? "20 lines" : bytes < kKB * kKB ? std::to_string(bytes / kKB) + " KB" : "1.9 MB";
}

// One fresh start of the editor on the page; seconds, negative on failure.
double EditorRun(std::size_t bytes, int run) {
  const fs::path home = Scratch() / ("home-" + std::to_string(bytes) + "-" + std::to_string(run));
  fs::remove_all(home);
  fs::create_directories(home);
  const fs::path picture = Scratch() / "editor.png";
  fs::remove(picture);
  LastFailure() = "it ended well but wrote no picture";
  const double seconds = TimeRun({EditorProgram(), "--screenshot", picture.string(), PageFile(bytes).string()},
                                 {"DISPLAY=" + Screen().Display(), "QUORVANE_HOME=" + home.string()},
                                 Scratch() / "editor-errors.txt");
  return seconds >= 0 && fs::exists(picture) ? seconds : -1;
}

// One cold start of the browser on the page, with a profile of its own.
double BrowserRun(const std::string& browser, std::size_t bytes, int run) {
  const fs::path profile = Scratch() / ("profile-" + std::to_string(bytes) + "-" + std::to_string(run));
  fs::remove_all(profile);
  const fs::path picture = Scratch() / "browser.png";
  fs::remove(picture);
  std::vector<std::string> args = {browser, "--headless", "--user-data-dir=" + profile.string(),
                                   "--screenshot=" + picture.string(), kBrowserWindow};
  if (::geteuid() == 0) args.push_back("--no-sandbox");  // the browser refuses root otherwise
  args.push_back("file://" + PageFile(bytes).string());
  LastFailure() = "it ended well but wrote no picture";
  const double seconds = TimeRun(args, {}, Scratch() / "browser-errors.txt");
  return seconds >= 0 && fs::exists(picture) ? seconds : -1;
}

template <class Run>
void Timed(benchmark::State& state, const std::string& key, Run run) {
  run(-1);  // a first start, untimed, so that both sides start from a warm file cache
  double total = 0;
  int count = 0;
  for (auto _ : state) {
    const double seconds = run(count);
    if (seconds < 0) {
      state.SkipWithError(("the program did not write its picture (" + LastFailure() + ")").c_str());
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
    ++count;
  }
  if (count) Means()[key] = total / count;
}

void BM_EditorStartUpToShownPage(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  if (Screen().Display().empty()) {
    state.SkipWithError("no Xvfb to run the editor under");
    return;
  }
  Timed(state, "editor " + PageName(bytes), [bytes](int run) { return EditorRun(bytes, run); });
}

void BM_BrowserColdStartToPicture(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  const std::string browser = Which("chromium");
  if (browser.empty()) {
    state.SkipWithError("chromium is not installed (scripts/install-bench-peers installs it)");
    return;
  }
  Timed(state, "browser " + PageName(bytes), [&browser, bytes](int run) { return BrowserRun(browser, bytes, run); });
}

void Pages(benchmark::internal::Benchmark* b) {
  for (std::size_t bytes : {std::size_t{0}, 100 * kKB, 1900 * kKB}) b->Arg(static_cast<int64_t>(bytes));
  b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_EditorStartUpToShownPage)->Apply(Pages);
BENCHMARK(BM_BrowserColdStartToPicture)->Apply(Pages);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nStart-up to a shown page (mean wall seconds), the editor beside the browser:\n");
  std::printf("  %-9s %9s %9s %7s\n", "page", "editor", "browser", "ratio");
  for (std::size_t bytes : {std::size_t{0}, 100 * kKB, 1900 * kKB}) {
    const auto editor = Means().find("editor " + PageName(bytes));
    const auto browser = Means().find("browser " + PageName(bytes));
    if (editor == Means().end()) continue;
    if (browser == Means().end())
      std::printf("  %-9s %9.2f %9s %7s\n", PageName(bytes).c_str(), editor->second, "-", "-");
    else
      std::printf("  %-9s %9.2f %9.2f %6.2fx\n", PageName(bytes).c_str(), editor->second, browser->second,
                  editor->second / browser->second);
  }
  std::error_code ignored;
  fs::remove_all(Scratch(), ignored);
  benchmark::Shutdown();
  return 0;
}
