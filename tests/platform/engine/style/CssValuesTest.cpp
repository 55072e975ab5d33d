/*
 * Runs tables of CSS texts through the parsers for colours, lengths, font sizes, weights and
 * families, and compares each answer with the expected value or refusal. All but the family parser
 * return whether the text was understood and write the result through their last reference
 * argument, so the loops check that flag before they trust the result. Each test builds its own
 * inputs and shares no state with the others. A failed check prints the text of its row.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/platform/engine/EngineTestUtil.h"
#include "platform/engine/style/CssValues.h"

using namespace engine;
using enginetest::Narrow;

TEST(CssValues, Colors) {
  struct Case {
    const char16_t* text;
    // Red sits in the low byte and blue in the third: #f80 doubles its digits to ff, 88, 00 and is
    // expected as 0x0088FF.
    std::optional<uint32_t> colorref;  // none: no colour
  };
  const Case cases[] = {
      {u"#f80", 0x0088FF},
      {u"#FF8000", 0x0080FF},
      {u" #102030 ", 0x302010},
      {u"102030", 0x302010},  // without '#', as legacy pages write
      {u"0f0", 0x00FF00},
      {u"bad", std::nullopt},  // hex letters only: a word, not a colour
      {u"#ff800080", 0x0080FF},  // alpha drawn opaque
      {u"#f808", 0x0088FF},
      {u"#ff800000", std::nullopt},  // fully transparent
      {u"#f800", std::nullopt},
      {u"#12345", std::nullopt},
      {u"#12g", std::nullopt},
      {u"rgb(255, 128, 0)", 0x0080FF},
      {u"RGB(100%, 50%, 0%)", 0x0080FF},
      {u"rgb(255 128 0)", 0x0080FF},
      {u"rgb(300, -5, 0)", 0x0000FF},  // clamped
      {u"rgba(0, 0, 255, 0.5)", 0xFF0000},
      {u"rgb(0 0 255 / 50%)", 0xFF0000},
      {u"rgba(0, 0, 255, 0)", std::nullopt},
      {u"rgb(1, 2)", std::nullopt},
      {u"rgb(1, 2, 3", std::nullopt},
      {u"hsl(0, 100%, 50%)", 0x0000FF},
      {u"hsl(120 100% 25%)", 0x008000},
      {u"hsl(240deg, 100%, 50%)", 0xFF0000},
      {u"hsl(0.5turn, 100%, 25%)", 0x808000},
      {u"hsl(-120, 100%, 50%)", 0xFF0000},  // the circle wraps
      {u"hsl(0, 0%, 100%)", 0xFFFFFF},
      {u"hsla(120, 100%, 50%, 0.3)", 0x00FF00},
      {u"hsla(120, 100%, 50%, 0)", std::nullopt},
      {u"hsl(120, 100%)", std::nullopt},
      {u"red", 0x0000FF},
      {u"  Navy ", 0x800000},
      {u"cornflowerblue", 0xED9564},
      {u"RebeccaPurple", 0x993366},  // of CSS Color 4, which the editor's own list lacks
      {u"ButtonFace", 0xF0F0F0},
      {u"transparent", std::nullopt},
      {u"notacolour", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) {
    // No colour in the table has a top byte other than zero, so a parser that reports success
    // without writing the result fails the comparison below.
    uint32_t out = 0xDEADBEEF;
    bool ok = ParseCssColor(c.text, out);
    EXPECT_EQ(ok, c.colorref.has_value()) << Narrow(c.text);
    if (ok && c.colorref) {
      EXPECT_EQ(out, *c.colorref) << Narrow(c.text);
    }
  }
}

TEST(CssValues, LengthsInEveryUnit) {
  // Absolute units are zoomed; em and ex follow the font, which carries its zoom
  // already; viewport units are shares of the view's real size.
  LengthContext context{20, 2};
  // The sides differ so that the units can be told apart: 10vmin is a tenth of 1000, 10vmax a
  // tenth of 2000. The zoom of 2 must not double either.
  context.viewportWidth = 2000;
  context.viewportHeight = 1000;
  struct Case {
    const char16_t* text;
    Length::Kind kind;
    double value;
  };
  using K = Length::Kind;
  // 12pt is 16 pixels at 96 to the inch, doubled by the zoom to 32. 1rem is 16 times 2, not the
  // context's font size of 20, and an ex counts as half that font size. A bare number reads as
  // pixels.
  const Case cases[] = {
      {u"10px", K::Px, 20},        {u"10", K::Px, 20},       {u"12pt", K::Px, 32},  {u"1pc", K::Px, 32},
      {u"1in", K::Px, 192},        {u"2.54cm", K::Px, 192},  {u"25.4mm", K::Px, 192}, {u"1.5em", K::Px, 30},
      {u"2ex", K::Px, 20},         {u"1rem", K::Px, 32},     {u"5vw", K::Px, 100},  {u"5vh", K::Px, 50},
      {u"10vmin", K::Px, 100},     {u"10vmax", K::Px, 200},  {u"4q", K::Px, 2 * 96.0 / 25.4},
      {u"50%", K::Percent, 50},    {u"auto", K::Auto, 0},    {u" AUTO ", K::Auto, 0}, {u"-4px", K::Px, -8},
      {u"  3PX ", K::Px, 6},       {u".5in", K::Px, 96},
  };
  for (const auto& c : cases) {
    Length out;
    // Stops the test at a refusal, since the kind and value checked next would not come from the
    // text.
    ASSERT_TRUE(ParseCssLength(c.text, context, out)) << Narrow(c.text);
    EXPECT_EQ(out.kind, c.kind) << Narrow(c.text);
    EXPECT_NEAR(out.value, c.value, 1e-9) << Narrow(c.text);
  }
  for (const char16_t* text : {u"", u"px", u"10furlong", u"ten px", u"none"}) {
    Length out;
    EXPECT_FALSE(ParseCssLength(text, context, out)) << Narrow(text);
  }
  Length out;
  // The same text passes in the table above, where the last argument is left at its default; false
  // makes a percentage a refusal.
  EXPECT_FALSE(ParseCssLength(u"50%", context, out, false));
}

TEST(CssValues, FontSizesFromKeywordsAndRelativeToTheParent) {
  struct Case {
    const char16_t* text;
    // The parent size already includes the zoom: at zoom 2, 150% of 20 is 30, while 10px becomes
    // 20.
    double parent, zoom;
    std::optional<double> px;
  };
  // Keywords scale with the zoom, so medium is 16 at zoom 1 and 32 at 2. Smaller and larger divide
  // or multiply the parent by 1.2: 24 gives 20, and 20 gives 24. Sizes stop at 4096.
  const Case cases[] = {
      {u"xx-small", 20, 1, 9},   {u"x-small", 20, 1, 10}, {u"small", 20, 1, 13},   {u"medium", 20, 1, 16},
      {u"large", 20, 1, 18},     {u"x-large", 20, 1, 24}, {u"xx-large", 20, 1, 32}, {u"Medium", 20, 2, 32},
      {u"smaller", 24, 2, 20},   {u"larger", 20, 2, 24},  {u"150%", 20, 2, 30},    {u"2em", 20, 2, 40},
      {u"12pt", 20, 1, 16},      {u"12pt", 20, 2, 32},    {u"10px", 20, 2, 20},    {u"1rem", 20, 1.5, 24},
      {u"5000px", 20, 1, 4096},  {u"-1px", 20, 1, std::nullopt}, {u"auto", 20, 1, std::nullopt},
      {u"inherit", 20, 1, std::nullopt}, {u"big", 20, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    double px = -1;
    bool ok = ParseCssFontSize(c.text, c.parent, c.zoom, px);
    EXPECT_EQ(ok, c.px.has_value()) << Narrow(c.text);
    if (ok && c.px) {
      EXPECT_NEAR(px, *c.px, 1e-9) << Narrow(c.text) << " zoom " << c.zoom;
    }
  }
}

TEST(CssValues, FontWeightsIncludingBolderAndLighter) {
  struct Case {
    const char16_t* text;
    int parent;
    std::optional<int> weight;
  };
  // Only bolder and lighter depend on the parent, and they move in uneven steps: bolder takes 400
  // to 700 but 600 to 900. Numbers from 1 to 1000 go to a hundred between 100 and 900, so 450
  // gives 500 and 1 gives 100.
  const Case cases[] = {
      {u"normal", 700, 400},  {u"bold", 400, 700},    {u"BOLD", 400, 700},     {u"bolder", 300, 400},
      {u"bolder", 400, 700},  {u"bolder", 600, 900},  {u"bolder", 900, 900},   {u"lighter", 500, 100},
      {u"lighter", 600, 400}, {u"lighter", 800, 700}, {u"lighter", 100, 100},  {u"450", 400, 500},
      {u"1", 400, 100},       {u"1000", 400, 900},    {u"0", 400, std::nullopt}, {u"1001", 400, std::nullopt},
      {u"12px", 400, std::nullopt}, {u"inherit", 400, std::nullopt}, {u"", 400, std::nullopt},
  };
  for (const auto& c : cases) {
    int weight = -1;
    bool ok = ParseCssFontWeight(c.text, c.parent, weight);
    EXPECT_EQ(ok, c.weight.has_value()) << Narrow(c.text) << " from " << c.parent;
    // Checked on refusals too: the parser must leave the caller's -1 untouched when it returns
    // false.
    EXPECT_EQ(weight, c.weight.value_or(-1)) << Narrow(c.text) << " from " << c.parent;
  }
}

TEST(CssValues, FirstFontFamily) {
  struct Case {
    const char16_t* text;
    const char* family;
  };
  // Quotes and outer blanks are dropped, and a comma inside quotes does not end the name. Empty
  // text gives an empty name, as there is no flag to report failure.
  const Case cases[] = {
      {u"\"MS Mincho\", serif", "MS Mincho"}, {u"'IPA Gothic'", "IPA Gothic"}, {u"Arial", "Arial"},
      {u"  monospace , serif", "monospace"},  {u"\"a, b\", serif", "a, b"},     {u"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Narrow(ParseCssFontFamily(c.text)), c.family) << Narrow(c.text);
}
