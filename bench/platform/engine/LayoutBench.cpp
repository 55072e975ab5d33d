// Layout of a ~1 MB page built from the layout fixtures (a manual page, tables,
// positioned boxes, Japanese text, a form), from scratch and again after a
// one-character change of text, with the font measurer.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"

using namespace engine;

namespace {

// Gives what lies between the body tags, or the whole file when either tag is missing; the opening
// tag must be exactly "<body>", without attributes. A file that cannot be opened gives an empty
// string.
std::string Body(const char* name) {
  std::ifstream in(std::string(QV_FIXTURES_DIR) + "/layout/" + name);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t a = s.find("<body>"), b = s.find("</body>");
  return a == std::string::npos || b == std::string::npos ? s : s.substr(a + 6, b - a - 6);
}

CComPtr<Document> BigPage() {
  std::string style = "<style>.note{float:right;width:180px;border:1px solid #c90}pre{background:#eef}"
                      "th{background:#dde}.box{position:absolute;width:100px}</style>";
  std::string parts = Body("manual.html") + Body("tables.html") + Body("japanese.html") + Body("form.html");
  std::string html = "<html><head>" + style + "</head><body>";
  // Sections are numbered from s0 and added whole, so the page ends up to one section past 1 MB.
  // The relayout case needs s40, which is made only if the first 40 sections stay below that size,
  // about 26 KB each.
  int i = 0;
  while (html.size() < 1024 * 1024) html += "<div class=section id=s" + std::to_string(i++) + ">" + parts + "</div>";
  html += "</body></html>";
  CComPtr<Document> doc = Document::Create();
  doc->loadFromString(Utf8ToUtf16(html));
  doc->layout().setViewportSize(1024, 768);
  return doc;
}

void BM_LayoutFromScratch(benchmark::State& state) {
  CComPtr<Document> doc = BigPage();
  LayoutView& view = doc->layout();
  std::shared_ptr<TextMeasurer> measurer = DefaultTextMeasurer();
  // An untimed layout first, so that work done only once stays out of the timed rounds.
  view.update();
  for (auto _ : state) {
    view.setTextMeasurer(measurer);  // forgets the boxes: restyle and lay out everything
    view.update();
  }
}
BENCHMARK(BM_LayoutFromScratch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RelayoutAfterOneCharacter(benchmark::State& state) {
  CComPtr<Document> doc = BigPage();
  LayoutView& view = doc->layout();
  view.update();
  Element* target = doc->elementById(u"s40");
  Node* text = nullptr;
  // More than 20 units keeps offset 5 inside the text and passes over short runs of white space
  // between tags. Without s40 the loop never runs and the case is skipped with an error.
  for (Node* n = target; n && !text; n = n->nextInTree(target))
    if (n->kind() == NodeKind::Text && n->data().size() > 20) text = n;
  if (!text) {
    state.SkipWithError("no text");
    return;
  }
  bool flip = false;
  for (auto _ : state) {
    // The letters alternate b, a, b, since writing the same one again would leave nothing changed
    // to lay out.
    Document::ReplaceData(text, 5, 1, flip ? u"a" : u"b");
    flip = !flip;
    view.update();
  }
}
BENCHMARK(BM_RelayoutAfterOneCharacter)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
