// Markup positions after a keystroke on Japanese pages of 100 KB and 1 MB: one character typed
// into a paragraph in the middle of the page, then the places the editor asks for right after
// it (the selection's text range at the caret and the markup position of a place near it, as
// the design view's location record reads them). The work should not grow with the page.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/RealPages.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/TextNode.h"
#include "platform/engine/positions/MarkupPosition.h"
#include "platform/engine/positions/TxtRange.h"

using namespace engine;

namespace {

CComPtr<Document> Page(size_t bytes) {
  CComPtr<Document> doc = Document::Create();
  doc->loadFromString(Utf8ToUtf16("<!DOCTYPE html><html lang=\"ja\"><head><title>大きな見本</title></head><body>" +
                                  benchpages::JapaneseBody(bytes) + "</body></html>"));
  return doc;
}

// The first text of the paragraph nearest the middle of the page.
TextNode* MiddleText(Document* doc) {
  size_t paragraphs = 0;
  for (Node* n = doc->body(); n; n = n->nextInTree(doc->body()))
    if (Element* e = n->asElement(); e && e->is(u"p")) ++paragraphs;
  size_t seen = 0;
  for (Node* n = doc->body(); n; n = n->nextInTree(doc->body()))
    if (Element* e = n->asElement(); e && e->is(u"p") && ++seen > paragraphs / 2)
      return static_cast<TextNode*>(e->firstChild());
  return nullptr;
}

void BM_PositionsAfterKeystroke(benchmark::State& state) {
  CComPtr<Document> doc = Page(static_cast<size_t>(state.range(0)));
  TextNode* text = MiddleText(doc);
  if (!text) {
    state.SkipWithError("no paragraph");
    return;
  }
  long position = MarkupPositionOf({text, 3});
  bool typed = false;
  for (auto _ : state) {
    // A character in, or out again, as typing and deleting at one place.
    if (typed)
      text->replaceText(2, 1, u"");
    else
      text->replaceText(2, 0, u"x");
    typed = !typed;
    CComPtr<TxtRange> caret = TxtRange::Create({text, 3}, {text, 3});
    position = MarkupPositionOf(caret->start());
    Boundary back;
    BoundaryAtMarkupPosition(doc, position, back);
    benchmark::DoNotOptimize(back.node);
  }
  state.counters["position"] = static_cast<double>(position);
}
BENCHMARK(BM_PositionsAfterKeystroke)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
