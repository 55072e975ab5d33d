// The current style of every element of a ~1 MB page under 2,000 rules of assorted
// selectors: elements per second, the cascade built afresh each round.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/dom/Document.h"

namespace {

// Ten selector shapes chosen by i % 10, with numbers from i % 400. As 400 is a multiple of 10, a
// number always comes with the same shape, and 2,000 rules declare each selector five times. For
// .c0 these are i = 0, 400, 800, 1200 and 1600; the last wins with navy (1600 % 6 is 4) and a 4px
// margin.
std::string MakeRules(int count) {
  std::string css;
  const char* colors[] = {"red", "green", "blue", "#333", "navy", "teal"};
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i % 400);
    std::string c = colors[i % 6];
    switch (i % 10) {
      case 0: css += ".c" + n + " { color: " + c + "; margin: " + std::to_string(i % 7) + "px }\n"; break;
      case 1: css += "div.c" + n + " p { font-size: " + std::to_string(10 + i % 8) + "pt }\n"; break;
      case 2: css += "#s" + n + " > h2 { border-bottom: 1px solid " + c + " }\n"; break;
      case 3: css += "ul.nav li a.c" + n + " { text-decoration: none }\n"; break;
      case 4: css += "p:nth-child(" + std::to_string(i % 5 + 1) + "n+1) span.c" + n + " { font-weight: bold }\n"; break;
      case 5: css += "table td.c" + n + " + td { padding: 2px 4px }\n"; break;
      case 6: css += "[data-k=\"" + n + "\"] { background: " + c + " }\n"; break;
      case 7: css += ".section .c" + n + ":not(.off) { line-height: 1.5 }\n"; break;
      case 8: css += "h2 ~ p.c" + n + " { text-indent: 1em !important }\n"; break;
      // The prefix match takes in longer numbers as well: "page9" matches page9.html and also
      // page90.html to page99.html.
      case 9: css += "li:first-child > a[href^=\"page" + n + "\"] { color: " + c + " }\n"; break;
    }
  }
  return css;
}

// The rules count towards targetBytes. Whole sections are added until the size is reached, so the
// page ends slightly above it.
std::string MakePage(size_t targetBytes, int rules) {
  std::string page = "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>t</title>\n<style>\n" +
                     MakeRules(rules) + "</style></head>\n<body>\n";
  int n = 0;
  while (page.size() < targetBytes) {
    // The class number and the id come from the same n, which goes up only after both are read: n
    // = 401 gives class c1 and id s401. The ids stay unique while the classes repeat.
    std::string i = std::to_string(n % 400);
    std::string id = std::to_string(n++);
    page += "<div class=\"section c" + i + "\" id=\"s" + id + "\">\n<h2>見出し " + id + "</h2>\n";
    page += "<ul class=nav><li><a class=c" + i + " href=\"page" + i + ".html\">前へ</a><li><a href='#top'>上へ</a></ul>\n";
    page += "<p class=c" + i + ">これは段落です。<b>太字</b>と<span class=c" + i + ">強調</span>を含みます。\n";
    page += "<p data-k=\"" + i + "\">A second paragraph with <span class=\"c" + i + " off\">text</span>.\n";
    page += "<table><tr><td class=c" + i + ">1<td>2<td>3</tr></table>\n</div>\n";
  }
  return page + "</body></html>\n";
}

void BM_CurrentStyleOfEveryElement(benchmark::State& state) {
  auto doc = engine::Document::Create();
  doc->loadFromString(Utf8ToUtf16(MakePage(1024 * 1024, 2000)));
  // Filled once before timing; the loop changes no nodes, so the pointers stay good while doc is
  // held.
  std::vector<engine::Element*> elements;
  for (engine::Node* n = doc->firstChild(); n; n = n->nextInTree(doc))
    if (n->kind() == engine::NodeKind::Element) elements.push_back(static_cast<engine::Element*>(n));
  engine::Cascade& cascade = doc->cascade();
  for (auto _ : state) {
    // Inside the timed loop on purpose: without it, later rounds could reuse the styles worked out
    // in the first.
    cascade.invalidate();
    size_t total = 0;
    for (engine::Element* e : elements) {
      total += cascade.currentValue(e, u"color").size();
      total += cascade.currentValue(e, u"font-size").size();
      // The rules set only the margin shorthand, so this read needs it expanded into its sides.
      // Unlike the other two properties, margin-left does not inherit.
      total += cascade.currentValue(e, u"margin-left").size();
    }
    benchmark::DoNotOptimize(total);
  }
  // An item is one element, not one value, though three values are read from each.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * elements.size()));
  state.counters["elements"] = static_cast<double>(elements.size());
}
BENCHMARK(BM_CurrentStyleOfEveryElement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
