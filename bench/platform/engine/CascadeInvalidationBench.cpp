// What one small edit costs the styles of a page: a page of some four thousand
// elements under three hundred rules (sibling and :nth-child selectors among them);
// one element's class, one text node or one inline style changes, then every
// element's current style is read again, or the page laid out again.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"

namespace {

using engine::Document;
using engine::Element;
using engine::Node;

// Writes count rules in eight selector shapes, chosen by i % 8, with the class, id or data-k
// number taken from i % 60, the same range MakePage gives its classes. Shape and number together
// repeat every 120 rules, so a selector comes back with other values: i = 0, 120 and 240 all give
// .c0 in red, with margins of 0, 1 and 2px, and the last one wins the cascade.
std::string MakeRules(int count) {
  std::string css;
  const char* colors[] = {"red", "green", "blue", "#333", "navy", "teal"};
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i % 60);
    std::string c = colors[i % 6];
    switch (i % 8) {
      case 0: css += ".c" + n + " { color: " + c + "; margin: " + std::to_string(i % 7) + "px }\n"; break;
      case 1: css += "div.c" + n + " p { font-size: " + std::to_string(10 + i % 8) + "pt }\n"; break;
      case 2: css += "#s" + n + " > h2 { border-bottom: 1px solid " + c + " }\n"; break;
      // The step runs from 2n to 4n: i = 3 gives 2n, i = 11 gives 4n and i = 19 gives 3n.
      case 3: css += "li:nth-child(" + std::to_string(i % 3 + 2) + "n) a.c" + n + " { text-decoration: none }\n"; break;
      case 4: css += "h2 + p.c" + n + " { font-weight: bold }\n"; break;
      case 5: css += "[data-k=\"" + n + "\"] { background: " + c + " }\n"; break;
      case 6: css += ".section .c" + n + ":not(.off) { line-height: 1.5 }\n"; break;
      case 7: css += "h2 ~ p.c" + n + " { text-indent: 1em }\n"; break;
    }
  }
  return css;
}

// The benchmarks look up the section s120, so the loop must make at least 121 sections. That
// section has class c0, since 120 % 60 is 0.
CComPtr<Document> MakePage() {
  std::string page = "<!DOCTYPE html>\n<html lang=\"ja\"><head><title>t</title>\n<style>\n" + MakeRules(300) +
                     "</style></head>\n<body>\n";
  for (int n = 0; n < 250; ++n) {
    std::string i = std::to_string(n % 60), id = std::to_string(n);
    page += "<div class=\"section c" + i + "\" id=\"s" + id + "\">\n<h2>見出し " + id + "</h2>\n";
    // This paragraph and the list items below have no end tags; the parser closes them when the
    // next block or item starts.
    page += "<p class=c" + i + ">これは段落です。<b>太字</b>と<span class=c" + i + ">強調</span>を含みます。\n";
    page += "<ul><li><a class=c" + i + " href=\"p.html\">前へ</a><li><a class=c" + i + ">上へ</a><li>三</ul>\n";
    page += "<p data-k=\"" + i + "\">A second paragraph with <span class=\"c" + i + " off\">text</span>.</p>\n</div>\n";
  }
  CComPtr<Document> doc = Document::Create();
  doc->loadFromString(Utf8ToUtf16(page + "</body></html>\n"));
  return doc;
}

// The pointers are borrowed: the caller must keep the document alive and leave its elements in
// place while it uses the list.
std::vector<Element*> ElementsOf(Document* doc) {
  std::vector<Element*> out;
  for (Node* n = doc->firstChild(); n; n = n->nextInTree(doc))
    if (n->kind() == engine::NodeKind::Element) out.push_back(static_cast<Element*>(n));
  return out;
}

// All three properties inherit, so a change on a section can alter the values read from its
// descendants. The summed lengths only give the caller a result to keep.
size_t ReadAll(engine::Cascade& cascade, const std::vector<Element*>& elements) {
  size_t total = 0;
  for (Element* e : elements) {
    total += cascade.currentValue(e, u"color").size();
    total += cascade.currentValue(e, u"font-size").size();
    total += cascade.currentValue(e, u"line-height").size();
  }
  return total;
}

// Switches section s120 between c0 and c1. With c0 the .c0 rules colour it red; with c1 the
// "div.c1 p" rules set its paragraphs to 11pt instead.
void BM_ClassChangeThenEveryCurrentStyle(benchmark::State& state) {
  CComPtr<Document> doc = MakePage();
  std::vector<Element*> elements = ElementsOf(doc);
  engine::Cascade& cascade = doc->cascade();
  Element* target = doc->elementById(u"s120");
  // An untimed pass first, so that the loop does not count the first reading of the page's styles.
  ReadAll(cascade, elements);
  bool flip = false;
  for (auto _ : state) {
    // The page starts with "section c0", so the first round sets c1 and every later round is a
    // real change too.
    Document::SetAttribute(target, u"class", flip ? u"section c0" : u"section c1");
    flip = !flip;
    benchmark::DoNotOptimize(ReadAll(cascade, elements));
  }
  state.counters["elements"] = static_cast<double>(elements.size());
}
BENCHMARK(BM_ClassChangeThenEveryCurrentStyle)->Unit(benchmark::kMillisecond);

void BM_TextEditThenEveryCurrentStyle(benchmark::State& state) {
  CComPtr<Document> doc = MakePage();
  std::vector<Element*> elements = ElementsOf(doc);
  engine::Cascade& cascade = doc->cascade();
  Element* target = doc->elementById(u"s120");
  Node* text = nullptr;
  // More than five characters passes over the line break after the div tag and finds the heading's
  // "見出し 120", which has seven.
  for (Node* n = target; n && !text; n = n->nextInTree(target))
    if (n->kind() == engine::NodeKind::Text && n->data().size() > 5) text = n;
  if (!text) {
    state.SkipWithError("no text");
    return;
  }
  ReadAll(cascade, elements);
  bool flip = false;
  for (auto _ : state) {
    // Swaps the third character for one other, so the length stays the same and offset 2 is valid
    // in every round.
    Document::ReplaceData(text, 2, 1, flip ? u"a" : u"b");
    flip = !flip;
    benchmark::DoNotOptimize(ReadAll(cascade, elements));
  }
  state.counters["elements"] = static_cast<double>(elements.size());
}
BENCHMARK(BM_TextEditThenEveryCurrentStyle)->Unit(benchmark::kMillisecond);

void BM_InlineStyleThenRelayout(benchmark::State& state) {
  CComPtr<Document> doc = MakePage();
  engine::LayoutView& view = doc->layout();
  view.setViewportSize(1024, 768);
  // The first layout is made here, outside the timed loop.
  view.update();
  Element* target = doc->elementById(u"s120");
  bool flip = false;
  for (auto _ : state) {
    // The colour alters painting alone, while the padding, going between 2px and 4px, alters the
    // section's geometry.
    Document::SetAttribute(target, u"style", flip ? u"color: red; padding: 4px" : u"color: blue; padding: 2px");
    flip = !flip;
    view.update();
  }
}
BENCHMARK(BM_InlineStyleThenRelayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
