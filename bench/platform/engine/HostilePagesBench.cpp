// Loads, lays out, paints and hit-tests the extreme pages a person may be handed (deep
// nesting, in the page or built through the DOM, one element of very many attributes, very
// many siblings, some counted by :nth-child, many children appended one by one, a very large
// page, huge pictures drawn small, selectors of many rules over many elements) and prints the
// time and peak memory of each. Each page runs in a process of its own, so that one
// page's memory does not count against the next and a crash is reported, not fatal:
//   bench_HostilePagesBench [case-name-filter]
#include <cairo.h>
#include <stb_image_write.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/engine/style/Cascade.h"
#include "platform/gdi/Surface.h"

using namespace engine;

namespace {

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string TempDir() {
  static std::string dir = [] {
    char pattern[] = "/tmp/qv-hostile-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return dir;
}

// The resident memory now, in MB.
double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024.0) / 1024.0;
}

// Loads the page from a file (so that pictures beside it are found), lets build change
// it through the DOM, lays it out in a 1024 x 768 view, paints it and asks for the element
// at a few points.
void LoadLayOutPaint(const std::string& html, const std::function<void(Document*)>& build) {
  const std::string path = TempDir() + "/page.html";
  std::ofstream(path, std::ios::binary) << html;
  CComPtr<Document> doc = Document::Create();
  if (doc->loadFromFile(path) != S_OK) {
    std::printf("  (refused)");
    return;
  }
  if (build) {
    const auto start = std::chrono::steady_clock::now();
    build(doc);
    std::printf("  built through the DOM in %.2f s",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("  loaded %.0f MB", ResidentMb());
  std::fflush(stdout);
  doc->layout().setViewportSize(1024, 768);
  doc->layout().update();
  std::printf(", laid out %.0f MB", ResidentMb());
  std::fflush(stdout);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 1024, 768});
  PaintPage(doc, dc);
  GdiReleaseSurfaceDC(dc);
  cairo_surface_destroy(surface);
  for (int y = 0; y < 768; y += 100) doc->layout().elementFromPoint(50, y);
  const size_t serialised = doc->documentElement() ? doc->documentElement()->outerHtml().size() : 0;
  std::printf("  (%zu characters serialised)", serialised);
}

std::string HugePicturesPage() {
  const int side = 8192;
  std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i / 3) % 251);
  const std::string picture = TempDir() + "/huge.png";
  stbi_write_png_compression_level = 1;
  stbi_write_png(picture.c_str(), side, side, 3, pixels.data(), side * 3);
  std::string html = "<body>";
  for (int i = 0; i < 12; ++i) {
    const std::string copy = "huge" + std::to_string(i) + ".png";
    std::filesystem::copy_file(picture, TempDir() + "/" + copy, std::filesystem::copy_options::overwrite_existing);
    html += "<img src='" + copy + "' width=100 height=100>";
  }
  return html;
}

std::string ManyRulesPage() {
  std::string html = "<style>";
  for (int i = 0; i < 20000; ++i) html += "div p:nth-child(" + std::to_string(i % 50 + 1) + "n+1) span{color:red}\n";
  html += "</style><body>";
  html += Repeat("<div><p><span>x</span></p><p><span>y</span></p></div>", 5000);
  return html;
}

// A log turned into a page: one paragraph a line, about `bytes` long.
std::string LogPage(size_t bytes) {
  const std::string line = "<p>2026-12-12 13:57:35 INFO request handled in 12 ms for /index.html</p>\n";
  return "<body>" + Repeat(line, bytes / line.size());
}

// A chain of `levels` DIV elements built through the DOM (which the parser's nesting cut does
// not reach), from the bottom up, in BODY.
void AppendChain(Document* doc, int levels) {
  CComPtr<Element> top = doc->createElement(u"div");
  Document::InsertNode(top, doc->createTextNode(u"x"), nullptr);
  for (int i = 1; i < levels; ++i) {
    CComPtr<Element> outer = doc->createElement(u"div");
    Document::InsertNode(outer, top, nullptr);
    top = outer;
  }
  Document::InsertNode(doc->body(), top, nullptr);
}

// `count` paragraphs appended to one DIV one at a time, each styled as soon as it is in, as
// the editor styles what an edit puts in: the cascade's forgetting on each append is the cost.
void AppendStyledOneByOne(Document* doc, int count) {
  Element* list = static_cast<Element*>(doc->body()->firstChild());
  for (int i = 0; i < count; ++i) {
    CComPtr<Element> p = doc->createElement(u"p");
    Document::InsertNode(p, doc->createTextNode(u"x"), nullptr);
    Document::InsertNode(list, p, nullptr);
    doc->cascade().currentValue(p, u"color");
  }
}

// Siblings that :nth-child and kin count.
std::string ManySiblingsPage() {
  return "<style>p:nth-child(2n+1){color:red} p:nth-last-of-type(3n){color:blue} p:only-child{color:green}</style>"
         "<body><div>" +
         Repeat("<p>x</p>", 30000);
}

struct Case {
  const char* name;
  std::function<std::string()> page;
  std::function<void(Document*)> build;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"100000-levels", [] { return "<body>" + Repeat("<div>", 100000) + "x"; }},
      {"100000-levels-through-the-dom", [] { return std::string("<body>"); },
       [](Document* doc) { AppendChain(doc, 100000); }},
      {"100000-attributes",
       [] {
         std::string html = "<body><p";
         for (int i = 0; i < 100000; ++i) html += " a" + std::to_string(i) + "=v";
         return html + ">x</p>";
       }},
      {"1000000-siblings", [] { return "<body>" + Repeat("<span>x</span>", 1000000); }},
      {"100000-siblings", [] { return "<body>" + Repeat("<span>x</span>", 100000); }},
      // Past the page size bound: refused at once.
      {"50MB-page", [] { return LogPage(50u << 20); }},
      // At the bound.
      {"10MB-page", [] { return LogPage(Document::kMaxPageBytes - 64); }},
      {"12-pictures-8192x8192", HugePicturesPage},
      {"20000-rules-30000-elements", ManyRulesPage},
      {"30000-siblings-nth-child", ManySiblingsPage},
      {"30000-children-appended",
       [] { return std::string("<style>div p{color:red} .note{color:blue}</style><body><div></div>"); },
       [](Document* doc) { AppendStyledOneByOne(doc, 30000); }},
  };
  return cases;
}

void RunChild(const Case& c) {
  const std::string html = c.page();
  const auto start = std::chrono::steady_clock::now();
  LoadLayOutPaint(html, c.build);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("\n%-28s %8.2f s %8.0f MB peak\n", c.name, seconds, usage.ru_maxrss / 1024.0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const char* filter = argc > 1 ? argv[1] : "";
  int failures = 0;
  // Made before the children are forked, so that they all write into the one folder removed below.
  TempDir();
  for (const Case& c : Cases()) {
    if (!std::strstr(c.name, filter)) continue;
    std::printf("%s", c.name);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      RunChild(c);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ++failures;
      std::printf("\n%-28s FAILED (%s %d)\n", c.name, WIFSIGNALED(status) ? "signal" : "exit",
                  WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    }
  }
  std::filesystem::remove_all(TempDir());
  return failures ? 1 : 0;
}
