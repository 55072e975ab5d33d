// Parse plus serialise of a ~1 MB realistic page by the engine, beside gumbo's bare
// parse of the same bytes: the ratio says what our tree and serialiser cost. Also a
// one-paragraph page loaded 10,000 times (the engine's fuzz targets load small pages), and
// the load of the real pages' megabyte in a process that has laid a page out (the layout's
// memory lies between the parser's and the system's).
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <string>

#include "bench/RealPages.h"
#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/layout/LayoutView.h"

namespace {

// A page like those people edit: head with styles and scripts, navigation lists,
// article text in Japanese and English with inline markup, tables, forms, comments,
// unclosed paragraphs and list items, entities.
std::string MakePage(size_t targetBytes) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>製品カタログ</title>\n"
      "<style>body{font-family:sans-serif} .item > p { margin: 0 } /* <p> in a comment */</style>\n"
      "<script>function f(a, b) { return a < b && b > 0; }</script></head>\n<body>\n";
  int n = 0;
  while (page.size() < targetBytes) {
    std::string i = std::to_string(n++);
    page += "<div class=\"section\" id=\"s" + i + "\">\n<!-- section " + i + " -->\n";
    page += "<h2>見出し " + i + " &amp; more</h2>\n";
    page += "<ul class=nav><li><a href=\"page" + i + ".html\">前へ</a><li><a href='#top'>上へ</a>\n";
    page += "<li><a href=\"http://example.com/?a=1&b=2\">外部リンク</a></ul>\n";
    page += "<p>これは段落です。<b>太字</b>と<i>斜体</i>を含み、&nbsp;空白もあります。\n";
    page += "<p>A second paragraph with <span style=\"color:red\">styled text</span> and an image "
            "<img src=\"img/p" + i + ".png\" alt=\"写真\" width=120 height=80><br>after a break.\n";
    page += "<table border=1 cellspacing=0><tr><th>品名<th>価格<th>在庫\n";
    for (int r = 0; r < 4; ++r)
      page += "<tr><td>商品" + std::to_string(r) + "<td align=right>&yen;1,200<td>あり\n";
    page += "</table>\n<form action=\"order.cgi\" method=post><input type=text name=q value=\"\">"
            "<select name=n><option>1<option selected>2</select><textarea rows=3>メモ</textarea>"
            "<input type=submit value=\"送信\"></form>\n</div>\n";
  }
  page += "</body></html>\n";
  return page;
}

const std::string& Page() {
  static const std::string page = MakePage(1024 * 1024);
  return page;
}

void BM_GumboParseOnly(benchmark::State& state) {
  const std::string& page = Page();
  for (auto _ : state) {
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(out);
    gumbo_destroy_output(&kGumboDefaultOptions, out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

// The page's load and its outerHTML, as the editor opens a page and shows its source.
void LoadAndSerialise(const std::string& page) {
  // The engine takes text; decoding the bytes is part of loading a page.
  auto doc = engine::Document::Create();
  doc->loadFromString(engine::Document::DecodePage(page));
  std::u16string html = engine::OuterHtml(doc->documentElement());
  benchmark::DoNotOptimize(html.data());
}

void BM_EngineParseAndSerialise(benchmark::State& state) {
  const std::string& page = Page();
  for (auto _ : state) LoadAndSerialise(page);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

void BM_EngineSerialiseOnly(benchmark::State& state) {
  auto doc = engine::Document::Create();
  doc->loadFromString(engine::Document::DecodePage(Page()));
  for (auto _ : state) {
    std::u16string html = engine::OuterHtml(doc->documentElement());
    benchmark::DoNotOptimize(html.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Page().size()));
}

constexpr int kSmallLoads = 10000;
const std::string kSmallPage = "<p>小さな段落です。 A small paragraph.</p>";

void BM_GumboParseSmallPage(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < kSmallLoads; ++i) {
      GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, kSmallPage.data(), kSmallPage.size());
      benchmark::DoNotOptimize(out);
      gumbo_destroy_output(&kGumboDefaultOptions, out);
    }
}

void BM_EngineLoadSmallPage(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < kSmallLoads; ++i) LoadAndSerialise(kSmallPage);
}

constexpr std::size_t kMB = 1u << 20;

void BM_GumboParseRealPages(benchmark::State& state) { benchpages::GumboParse(state); }

// The real pages' megabyte loaded and serialised; with range(0) set, after a layout of the
// same page that stays loaded meanwhile, as the editor keeps the page it shows.
void BM_EngineLoadRealPages(benchmark::State& state) {
  const std::string& page = benchpages::PageUtf8(kMB);
  CComPtr<engine::Document> shown;
  if (state.range(0)) {
    shown = engine::Document::Create();
    shown->loadFromString(engine::Document::DecodePage(page));
    shown->layout().setViewportSize(1024, 768);
    shown->layout().update();
  }
  for (auto _ : state) LoadAndSerialise(page);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

}  // namespace

BENCHMARK(BM_GumboParseSmallPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLoadSmallPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GumboParseRealPages)->Arg(kMB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLoadRealPages)->ArgName("afterLayout")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GumboParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineParseAndSerialise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSerialiseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
