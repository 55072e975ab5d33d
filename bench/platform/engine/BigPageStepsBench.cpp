// Where the engine's time goes when a very large page opens (9.9 MB of Japanese text and
// markup, and 50,000 nested DIVs, the pages the editor's large-page benchmark opens), step by
// step as a view takes them: decoding the file's bytes, the parse, the first layout (boxes
// and their geometry) and the first paint of a 1024 x 768 view at the top of the page, then
// the paint scrolled to the middle; then the same page the way the view opens a very large
// file: the empty page it shows meanwhile laid out, the file read and parsed (on a worker
// thread in the view), its nodes made in pieces of 40 ms, its first layout prepared in
// pieces of 40 ms, then laid out; with the longest piece of each.
// Times are this thread's processor time (the machine may be shared); every step is one piece
// of work the UI thread does between two messages unless the view splits it. --page=japanese
// or --page=nested runs one page alone (to profile it); --way=once or --way=pieces one way
// alone (each in a process of its own: the second way would find memory and measured words
// the first left).
#include <cairo.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/RealPages.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

using namespace engine;
using benchpages::TimeMs;

namespace {

using benchpages::LargeJapanesePage;
using benchpages::NestedDivsPage;

double PaintMs(Document* doc, int scrollY) {
  doc->layout().scrollDocumentTo(0, scrollY);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 1024, 768});
  const double ms = TimeMs([&] { PaintPage(doc, dc); });
  GdiReleaseSurfaceDC(dc);
  cairo_surface_destroy(surface);
  return ms;
}

void Steps(const char* name, const std::string& bytes) {
  std::u16string text;
  const double decode = TimeMs([&] { text = Document::DecodePage(bytes); });
  CComPtr<Document> doc = Document::Create();
  const double parse = TimeMs([&] { doc->loadFromString(text); });
  doc->layout().setViewportSize(1024, 768);
  const double layout = TimeMs([&] { doc->layout().update(); });
  const double paintTop = PaintMs(doc, 0);
  const int middle = doc->layout().documentExtent().cy / 2;
  const double paintMiddle = PaintMs(doc, middle);
  std::printf("%-9s %5.1f MB: decode %7.1f ms  parse %7.1f ms  first layout %7.1f ms  paint top %6.1f ms  paint middle %6.1f ms\n",
              name, static_cast<double>(bytes.size()) / (1 << 20), decode, parse, layout, paintTop, paintMiddle);
}

// Runs piece until it says it is done, each call given 40 ms of the clock: the pieces' count,
// their processor time in all, and the longest.
struct Pieces {
  int count = 0;
  double total = 0, longest = 0;
};
Pieces InPieces(const std::function<bool(const std::function<bool()>&)>& piece) {
  Pieces p;
  for (bool done = false; !done;) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(40);
    const double ms = TimeMs([&] { done = piece([until] { return std::chrono::steady_clock::now() >= until; }); });
    ++p.count;
    p.total += ms;
    p.longest = std::max(p.longest, ms);
  }
  return p;
}

void StepsInPieces(const char* name, const std::string& bytes) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qv-bench-big-page-" + std::to_string(::getpid()) + ".html");
  std::ofstream(file, std::ios::binary) << bytes;
  std::unique_ptr<Document::ParsedFile> parsed;
  const double read = TimeMs([&] { parsed = Document::ParseFile(file.string()); });
  std::filesystem::remove(file);
  CComPtr<Document> doc = Document::Create();
  doc->layout().setViewportSize(1024, 768);
  // The view paints the empty page it shows while the file is read.
  doc->layout().update();
  const Pieces build = InPieces([&](const std::function<bool()>& timeUp) { return doc->loadParsed(*parsed, timeUp); });
  const Pieces prepare = InPieces([&](const std::function<bool()>& timeUp) { return doc->layout().prepareFirstLayout(timeUp); });
  const double layout = TimeMs([&] { doc->layout().update(); });
  std::printf("%-9s in pieces: read and parse %7.1f ms (worker)  build %7.1f ms in %d, longest %5.1f  "
              "prepare layout %7.1f ms in %d, longest %5.1f  first layout %7.1f ms\n",
              name, read, build.total, build.count, build.longest, prepare.total, prepare.count, prepare.longest, layout);
}

}  // namespace

int main(int argc, char** argv) {
  const char* only = nullptr;
  const char* way = "";
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--page=", 7) == 0) only = argv[i] + 7;
    if (std::strncmp(argv[i], "--way=", 6) == 0) way = argv[i] + 6;
  }
  const bool once = std::strcmp(way, "pieces") != 0, pieces = std::strcmp(way, "once") != 0;
  if (!only || std::strcmp(only, "japanese") == 0) {
    const std::string page = LargeJapanesePage();
    if (once) Steps("japanese", page);
    if (pieces) StepsInPieces("japanese", page);
  }
  if (!only || std::strcmp(only, "nested") == 0) {
    const std::string page = NestedDivsPage();
    if (once) Steps("nested", page);
    if (pieces) StepsInPieces("nested", page);
  }
  return 0;
}
