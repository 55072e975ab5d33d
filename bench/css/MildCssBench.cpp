// Full parse and colour-range output of a generated 500 KB style sheet, in MB/s of UTF-16
// text (two bytes per character).
#include <benchmark/benchmark.h>

#include <string>

#include "css/CssArea.h"

namespace {

// Times the style-sheet parser on a sheet built by cycling through fixed rules. One benchmark
// parses the whole sheet afresh each pass; the other parses it once untimed, then keeps that
// parser and times small edits to it. In both, the text is set before parsing and parsing comes
// before analysis.
std::u16string MakeSheet(std::size_t size) {
  const std::u16string rules[] = {
      u"/* section */\nbody, html { margin: 0; padding: 0; font-family: 'Noto Sans', sans-serif; }\n",
      u"a[href^=\"http\"]:hover > span.note#n1::after { content: \"→\"; color: #ff8800; }\n",
      u"@media screen and (max-width: 600px) {\n  .nav li + li { display: none; margin: 0 auto }\n"
      u"  .box { background: rgb(10,20,30) url( 'img/a b.png' ) no-repeat, url(b.png); }\n}\n",
      u"div.card { box-shadow: 0 1px 2px rgba(0,0,0,.2), inset 0 0 4px #333; width: calc(100% - (2px * 3)); }\n",
      u"@keyframes pulse { from { opacity: 0 } 50% { opacity: .5 } to { opacity: 1 } }\n",
      u"@font-face { font-family: X; src: url(x.woff) format('woff'); }\n",
      u"ul > li:nth-child(2n+1):not(.skip) ~ li { border: 1px solid hsl(120, 50%, 50%); }\n"};
  std::u16string sheet;
  for (std::size_t i = 0; sheet.size() < size; ++i) sheet += rules[i % std::size(rules)];
  return sheet;
}

void BM_ParseAndColour(benchmark::State& state) {
  const std::u16string sheet = MakeSheet(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // A new parser each pass keeps earlier parses out of the figure; building and destroying it
    // are timed too.
    CMildCss2 css;
    css.Text().SetText(sheet.c_str());
    css.Dic().ParseRange(0, css.Text().GetLength() - 1);
    css.Dic().Root().Analyse();
    CMildCss::CAreaDic::ColRangeA marks;
    css.Dic().CollectColourRanges(marks);
    benchmark::DoNotOptimize(marks.GetSize());
  }
  // Whole rules are appended until the size is reached, so 500 * 1024 asks for at least 512,000
  // characters, or 1,024,000 bytes a pass.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(sheet.size() * sizeof(char16_t)));
}
BENCHMARK(BM_ParseAndColour)->Arg(500 * 1024)->Unit(benchmark::kMillisecond);

// Typing one character in the middle of the sheet: re-parse from there and re-analyse.
void BM_ReparseAfterEdit(benchmark::State& state) {
  const std::u16string sheet = MakeSheet(static_cast<std::size_t>(state.range(0)));
  CMildCss2 css;
  css.Text().SetText(sheet.c_str());
  css.Dic().ParseRange(0, css.Text().GetLength() - 1);
  css.Dic().Root().Analyse();
  const int at = static_cast<int>(sheet.size() / 2);
  bool inserted = false;
  for (auto _ : state) {
    std::u16string edited = sheet;
    // Passes alternate: the first inserts the x, the second puts the original text back, so the
    // sheet never grows and both directions are timed, along with the string copy.
    if (!inserted) edited.insert(static_cast<std::size_t>(at), u"x");
    inserted = !inserted;
    css.Text().SetText(edited.c_str());
    // The text before this offset is the same in both versions, so parsing can resume here.
    css.Dic().ReparseFrom(at);
    css.Dic().ReanalyseFrom(at);
  }
}
BENCHMARK(BM_ReparseAfterEdit)->Arg(500 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
